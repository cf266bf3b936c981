#pragma once

class BattleUnit;

// trunc(attack × attack rate + power − defence × defence rate), at least 0,
// minus the HP change (negative results count as healing).
int DamageFormula(int attack, int defence, int power, int hpChange);
// trunc(magic × attack rate + power), at least 0, plus the HP change.
int HealFormula(int magic, int power, int hpChange);
// amount × the unit's class rate for the attribute / 100; attribute 0 leaves it.
int ApplyAttributeRate(const BattleUnit& unit, int amount, int attribute);
// The amount less the target's damage cut and after its attribute rate, 0..999.
int ApplyDefenceReduction(const BattleUnit& target, int amount, int attribute);
// PercentOf(amount, a random percent in the system's spread range).
int RandomSpread(int amount);

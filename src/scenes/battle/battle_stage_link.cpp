/*
 * Defines the one g_BattleStage object that stage and battle share.
 */
#include "scenes/battle/battle_stage_link.h"

BattleStageLink g_BattleStage;

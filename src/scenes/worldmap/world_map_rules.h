#pragma once

class StageEntry;

// Index of cell (x, y) in the world map's tile list: x clamped into the map;
// a row below 0 gives x alone, other rows are clamped to the last one.
int WorldCellIndex(int x, int y);
// The cleared flag of the entry's stage (0 for none or a stage number
// outside the flags).
int IsEntryCleared(const StageEntry* entry);
// The first party slot holding a unit marked as leader; -1 when none.
int FindLeader();

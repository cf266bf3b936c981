#pragma once

#include "data/event_records.h"
#include "data/world_map_record.h"

namespace sample_game {

// The world map: a 20 x 15 island with a road from the start town past the three stage
// points, each requiring the one before; the last ends the game.
void BuildSampleWorldMap(WorldMapRecord& map);

// The opening event: the leader and two members, money, herbs and a game variable.
// Needs the tables (its commands are clamped to them).
void BuildSampleStartEvent(MapEvent& event);

}  // namespace sample_game

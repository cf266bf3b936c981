#pragma once

// The stage's map and units behind the shop of a stage event; nothing when
// the scene manager holds no stage.
void DrawStageBehindShop();

#pragma once

// The stage's map and units behind the shop of a stage event.
void DrawStageBehindShop();

// The stage scene draws its map and units here once it is joined to the
// shop; until then a stage shop has a blank background.
#include "scenes/camp/shop_stage_view.h"

void DrawStageBehindShop() {}

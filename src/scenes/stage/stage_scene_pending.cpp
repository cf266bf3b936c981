// STAND-IN for the one stage operation whose real body has not landed yet.
// Delete it when it does.
#include "scenes/stage/stage_scene.h"

// ---- Event shop: the command finishes at once without opening a shop ----
int32_t StageScene::CmdShop() {
    return 1;
}

// The battle's pictures, palette effects, fades and music. The states call
// these at the points where the screen changes; their bodies are joined to
// the drawing layer, the fonts and the music start as those are in place.
// Until then they draw nothing and a fade counts as finished at once.
#include "data/progress_record.h"
#include "media/sound/bgm_manager.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/battle_sound.h"

namespace {

constexpr int kSoundAttack = 8;

}  // namespace

void BattleScene::RequestMusic() {
    if (Bgm.IsInitialised()) Bgm.SetFile(3, Progress.m_BgmNames[3]);
}

void BattleScene::LoadPictures() {}

void BattleScene::ReleasePictures() {}

bool BattleScene::RunFade(bool) {
    return true;
}

void BattleScene::ClearScreen() {}

void BattleScene::LoadBackground(int) {}

void BattleScene::Redraw() {}

void BattleScene::DrawCommandMenu() {}

void BattleScene::DrawActionInfo() {}

void BattleScene::DrawSkillList() {}

void BattleScene::DrawItemList() {}

void BattleScene::DrawActionName() {}

void BattleScene::DrawMessage(const CheckedVector<std::string>&) {}

void BattleScene::DrawResults(const CheckedVector<std::string>&) {}

int BattleScene::EffectSheetWidth() const {
    return 0;
}

void BattleScene::ApplyEffectColours(int) {}

void BattleScene::ResetEffectColours() {}

void BattleScene::RestoreEffectPalette() {}

void BattleScene::CycleEffectColours(int) {}

void BattleScene::DrawEffectFrame(int) {}

void BattleScene::PlayActionSound() {
    // The action's own sound file needs the sound volume setting; until it is
    // joined, an attack without a weapon sound plays the attack effect.
    if (m_nActionType == kActionAttack) PlaySystemSound(kSoundAttack);
}

void DamagePopup::PreparePicture() {}

void DamagePopup::DrawPicture(int, int) {}

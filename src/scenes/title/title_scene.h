#pragma once

#include <cstdint>

#include "scenes/framework/scene_base.h"
#include "scenes/title/scene_rect.h"

// Top-left corner of the load list.
inline constexpr SceneRect TitleLayout{152, 32, 0, 0};

// Scene 0: the title picture with its menu (new game, continue, quit) and the
// load list of the save slots. Both ways lead to the camp.
class TitleScene : public SceneBase {
public:
    static constexpr int32_t kMenuNewGame = 0;
    static constexpr int32_t kMenuContinue = 1;
    static constexpr int32_t kMenuQuit = 2;

    TitleScene();
    ~TitleScene() override;

    void Update() override { UpdateScene(3); }
    void Init() override;
    int FadeIn() override;
    int FadeOut() override;

    // States 1 and 2.
    int TitleMenu();
    int LoadList();

    void DrawBackground();
    void DrawMenuWords();

    int32_t m_nMenuCount = 0;
    int32_t m_MenuCodes[3] = {};
    int32_t m_nListTop = 0;
    int32_t m_nListRows = 0;
};

// Registers the title scene's creator with the scene manager.
void RegisterTitleScene();

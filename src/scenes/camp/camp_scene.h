#pragma once

#include <cstdint>

#include "data/friend_record.h"
#include "data/item_slot.h"
#include "foundation/checked_vector.h"
#include "scenes/camp/shop.h"
#include "scenes/framework/scene_base.h"

struct CursorLevel;
struct SD;

// A point of the camp's screen layout.
struct CampPoint {
    int32_t x = 0;
    int32_t y = 0;
};
// 0 main menu, 1 party grid, 2 money line, 3 unit status panel, 4 skill list,
// 5 equipment candidates, 6 item list, 8 save list.
extern const CampPoint CampLayout[9];

// Camp commands (the main menu's entries; command n leads to state n + 2).
constexpr int kCampCommandCount = 12;
constexpr int kCampStatus = 0;
constexpr int kCampEquipment = 1;
constexpr int kCampLeader = 2;
constexpr int kCampShop = 3;
constexpr int kCampHire = 4;
constexpr int kCampRevive = 5;
constexpr int kCampRelease = 6;
constexpr int kCampItems = 7;
constexpr int kCampSave = 8;
constexpr int kCampSortie = 9;
constexpr int kCampDifficulty = 10;
constexpr int kCampQuit = 11;

// The party slot under a party-grid cursor level: column + 8 × row.
int PartyGridIndex(const CursorLevel& level);
// The party as an 8 × 8 grid of unit chips in a window (flag: the chips'
// drawing choice, 0 in the camp).
void DrawPartyGrid(SD* target, int x, int y, int flag);
// "おかね %dS", with the scout points when the game gives a scout bonus.
void DrawMoneyLine(SD* target, int x, int y);

// Scene 1, the intermission between stages: a menu of up to twelve
// commands over the party grid and the money line.
class CampScene : public SceneBase {
public:
    CampScene();
    ~CampScene() override;

    void Update() override { UpdateScene(3); }
    void Init() override;
    int FadeIn() override;
    int FadeOut() override;

    // The party member at the grid cursor level; null for an empty slot or no level.
    static FriendRecord* MemberAtCursor(const CursorLevel* level);

    // The main menu's commands from the system record's camp menu switches
    // (just the status command when every switch is off).
    void BuildCommandList();

    // States 1..13.
    int MainMenu();
    int Status();
    int Equipment();
    int Leader();
    int ShopVisit();
    int Hire();
    int Revive();
    int Release();
    int Items();
    int Save();
    int Sortie();
    int Difficulty();
    int QuitGame();

    void Redraw();
    void DrawMenu();

    int32_t m_nCommands = 0;
    int32_t m_Commands[kCampCommandCount] = {};
    int32_t m_nListTop = 0;
    int32_t m_nListTop2 = 0;  // the skill list of a hire or revive candidate
    int32_t m_nListRows = 0;
    FriendRecord* m_pUnit = nullptr;
    CheckedVector<ItemSlot> m_Candidates;
    Shop m_Shop;

private:
    // A pick on the party grid: moves the cursor and plays its sound; 1
    // decide, 2 cancel, else 0 after drawing the grid with the unit under it.
    int GridPick();
    void DrawGridPick();
    // Cancel back to the main menu, with or without the cancel sound.
    void BackToMenu(bool cancelSound);
    // Sub-step 0 of every command: the cursor level zeroed.
    void StartCommand();
    // The skill list of the selected unit (Status and the candidates' view).
    int SkillList(int32_t& top, bool reorder);
    void DrawSkillScreen(int32_t top, const CursorLevel* held);
    // Hire and revive share their screens.
    int Recruit(bool revive);
    void DrawRecruitList(CheckedVector<FriendRecord>& list, bool revive);
    void DrawListCursor();
    void DrawHeldCursor(const CursorLevel* level);
    void DrawCursorImage(const CursorLevel& level, int sx, int sy, int size);
    void DrawPrice(int price);
    void LoadPictures();
    void ReleasePictures();
    void RequestMusic();
};

// The camp's creator in the scene table.
void RegisterCampScene();

// Hire, revive and release: party members for money.
#include <algorithm>
#include <span>

#include "data/camp_prices.h"
#include "data/progress_record.h"
#include "foundation/sjis_literal.h"
#include "media/draw/dd_context.h"
#include "media/draw/dd_fill.h"
#include "media/sound/ds_sound.h"
#include "media/text/font.h"
#include "media/ui/cursor_stack.h"
#include "scenes/camp/camp_controls.h"
#include "scenes/camp/camp_scene.h"

using namespace camp;

namespace {

// Candidates are shown two to a page, 200 pixels apart.
constexpr int kCandidateStep = 200;

CheckedVector<FriendRecord>& RecruitList(bool revive) {
    return revive ? Progress.m_FallenList : Progress.m_HireList;
}

int RecruitPrice(const FriendRecord& unit, bool revive) {
    return revive ? RevivePrice(unit) : HirePrice(unit);
}

// Gives null for an empty list or a row past its end, which the callers treat as nothing to pick.
// The pointer leads into the list itself, so it must not be kept once entries are added or
// removed.
FriendRecord* Candidate(CheckedVector<FriendRecord>& list, int row) {
    if (row < 0 || row >= static_cast<int>(list.size())) return nullptr;
    return &list.CheckedVectorAt(row);
}

}  // namespace

int CampScene::Hire() {
    return Recruit(false);
}

int CampScene::Revive() {
    return Recruit(true);
}

// Sub-step 1 scrolls through the candidates, 2 offers the actions for one of them and 3 shows its
// skills. Steps 2 and 3 look the unit up again from its cursor row instead of relying on m_pUnit
// across frames. The revive flag picks the list, the price, the captions and the call that moves
// the unit into the party.
int CampScene::Recruit(bool revive) {
    CheckedVector<FriendRecord>& list = RecruitList(revive);
    const int count = static_cast<int>(list.size());
    switch (m_nSubStep) {
        case 0:
            StartCommand();
            m_nListTop = 0;
            [[fallthrough]];
        case 1: {
            MenuCursor.MoveList(Dir(), 1, m_nListTop, 128, kCandidateStep, 0, 2, count, 1, nullptr);
            PlaySeOnKey(Dir(), 3, kSeCursor);
            FriendRecord* candidate = Candidate(list, MenuCursor.m_pCurrent->nRow);
            if (Decided()) {
                if (candidate) {
                    Se(kSeDecide);
                    m_pUnit = candidate;
                    MenuCursor.Push(0);
                    m_nSubStep = 2;
                } else {
                    Se(kSeError);
                }
            } else if (Cancelled()) {
                BackToMenu(true);
            } else {
                DrawRecruitList(list, revive);
                if (candidate) DrawCursorImage(*MenuCursor.m_pCurrent, 0, 0, 32);
            }
            return 0;
        }
        case 2: {
            // The candidate is re-taken from its list: a hire may have removed it.
            m_pUnit = Candidate(list, MenuCursor.m_pPrevious->nRow);
            // No candidate at that row means falling back to the list; the level pushed for the
            // actions has to go with it.
            if (!m_pUnit) {
                MenuCursor.Pop(1);
                m_nSubStep = 1;
                return 0;
            }
            MenuCursor.MoveGrid(Dir(), 264, 320, 0, 16, 1, 3);
            PlaySeOnKey(Dir(), 2, kSeCursor);
            const int price = RecruitPrice(*m_pUnit, revive);
            if (Decided()) {
                switch (MenuCursor.m_pCurrent->nRow) {
                    case 0:
                        Se(kSeDecide);
                        m_nListTop2 = 0;
                        MenuCursor.Push(0);
                        m_nSubStep = 3;
                        break;
                    case 1:
                        // A price equal to the money is allowed: 300 buys a unit at 300 and leaves
                        // 0. A full party is refused before anything changes, for a revival as
                        // well as a hire.
                        if (price > Progress.m_nMoney ||
                            CountOccupiedUnits(std::span<const FriendRecord>(PartyRoster)) >=
                                kPartySize) {
                            Se(kSeError);
                            break;
                        }
                        // A return of 0 leaves without payment. Money is taken after success,
                        // using the price read earlier, because the record m_pUnit points to may
                        // be gone by then.
                        if ((revive ? Progress.Revive(m_pUnit) : Progress.Hire(m_pUnit)) == 0)
                            break;
                        m_pUnit = nullptr;
                        // The subtraction is done in 64 bits so that it cannot overflow before
                        // ClampMoney limits it; 500 less 120 passes in 380.
                        Progress.m_nMoney = ClampMoney(int64_t{Progress.m_nMoney} - price);
                        Se(kSeDone);
                        MenuCursor.Pop(1);
                        m_nSubStep = 1;
                        break;
                    default:
                        Se(kSeDecide);
                        MenuCursor.Pop(1);
                        m_nSubStep = 1;
                        break;
                }
                return 0;
            }
            if (Cancelled()) {
                Se(kSeCancel);
                MenuCursor.Pop(1);
                m_nSubStep = 1;
                return 0;
            }
            DDClear(&BackBuffer, kClearPalette);
            m_pUnit->DrawStatusPanel(&BackBuffer, CampLayout[3].x, CampLayout[3].y, 1);
            DrawPrice(price);
            Fonts[0].DrawTextInWindow(&BackBuffer, 10000, 320, 0, 0,
                                      SjisLiteral(revive ? "スキルをみる\nふっかつ\nもどる"
                                                         : "スキルをみる\nやとう\nもどる"),
                                      16);
            DrawMoneyLine(&BackBuffer, CampLayout[2].x, CampLayout[2].y);
            DrawListCursor();
            return 0;
        }
        default: {
            // The menu, candidate, action and skill levels are stacked as 0 to 3. The depth is 4
            // here, so 4 - 3 = 1 is the candidate's level; an extra push would break this offset.
            CursorLevel& candidateLevel =
                MenuCursor.m_Levels.CheckedVectorAt(MenuCursor.Depth() - 3);
            m_pUnit = Candidate(list, candidateLevel.nRow);
            // Uses its own list top, so the candidate position in m_nListTop is kept. If the unit
            // is null, SkillList returns 2 and control goes back to sub-step 2.
            const int result = SkillList(m_nListTop2, false);
            if (result == 1) {
                Se(kSeDecide);
            } else if (result == 2) {
                Se(kSeCancel);
                MenuCursor.Pop(1);
                m_nSubStep = 2;
            } else if (m_pUnit) {
                DrawPrice(RecruitPrice(*m_pUnit, revive));
            }
            return 0;
        }
    }
}

// Draws up to two candidates from m_nListTop, with panels at y = 64 and 264 and prices at 229 and
// 429. It stops at the first missing row, and a unit of class 0 gets no price. The caller draws
// the cursor afterwards, since this clears the whole buffer.
void CampScene::DrawRecruitList(CheckedVector<FriendRecord>& list, bool revive) {
    DDClear(&BackBuffer, kClearPalette);
    for (int i = 0; i < 2; ++i) {
        FriendRecord* unit = Candidate(list, m_nListTop + i);
        if (!unit) break;
        unit->DrawStatusPanel(&BackBuffer, 24, 64 + kCandidateStep * i, 1);
        if (unit->m_nClass != 0)
            Fonts[0].DrawTextInWindowF(&BackBuffer, 10000, 229 + kCandidateStep * i, 0, 0, "%d S",
                                       RecruitPrice(*unit, revive));
    }
    const char* heading =
        revive ? "ふっかつさせたいなかまをえらんでください" : "やといたいなかまをえらんでください";
    Fonts[0].DrawTextInWindow(&BackBuffer, 10000, 16, 0, 0, SjisLiteral(heading), 0);
    DrawMoneyLine(&BackBuffer, CampLayout[2].x, CampLayout[2].y);
}

int CampScene::Release() {
    switch (m_nSubStep) {
        case 0:
            StartCommand();
            [[fallthrough]];
        case 1: {
            const int pick = GridPick();
            if (pick == 1) {
                if (FriendRecord* unit = MemberAtCursor(MenuCursor.m_pCurrent)) {
                    Se(kSeDecide);
                    m_pUnit = unit;
                    MenuCursor.PushAt(0, 1);
                    m_nSubStep = 2;
                } else {
                    Se(kSeError);
                }
            } else if (pick == 2) {
                BackToMenu(true);
            }
            return 0;
        }
        default: {
            if (!m_pUnit) {
                MenuCursor.Pop(1);
                m_nSubStep = 1;
                return 0;
            }
            MenuCursor.MoveGrid(Dir(), 272, 320, 0, 16, 1, 2);
            PlaySeOnKey(Dir(), 2, kSeCursor);
            if (Decided()) {
                if (MenuCursor.m_pCurrent->nRow == 0) {
                    // The release lock is tested first, so a locked unit keeps its equipment. If
                    // ReturnEquipment fails, nothing is paid or reset and the question stays open.
                    if (m_pUnit->m_bNoRelease != 0 || !m_pUnit->ReturnEquipment()) {
                        Se(kSeError);
                        return 0;
                    }
                    Se(kSeDone);
                    // ReleasePrice reads the unit, so the money is added before Reset changes the
                    // record.
                    Progress.m_nMoney =
                        ClampMoney(int64_t{Progress.m_nMoney} + ReleasePrice(*m_pUnit));
                    // The roster keeps its slot: the record is reset in place, and the class is
                    // set to 0 afterwards, whatever Reset leaves there.
                    m_pUnit->Reset();
                    m_pUnit->m_nClass = 0;
                    m_pUnit = nullptr;
                } else {
                    Se(kSeDecide);
                }
                // Both answers end here and return to the grid; only a refused release has
                // returned earlier.
                MenuCursor.Pop(1);
                m_nSubStep = 1;
                return 0;
            }
            if (Cancelled()) {
                Se(kSeCancel);
                MenuCursor.Pop(1);
                m_nSubStep = 1;
                return 0;
            }
            DDClear(&BackBuffer, kClearPalette);
            DrawMoneyLine(&BackBuffer, CampLayout[2].x, CampLayout[2].y);
            m_pUnit->DrawStatusPanel(&BackBuffer, CampLayout[3].x, CampLayout[3].y, 1);
            DrawPrice(ReleasePrice(*m_pUnit));
            Fonts[0].DrawTextInWindow(&BackBuffer, 10000, 320, 0, 0,
                                      SjisLiteral("ほうしゅつ\nもどる"), 16);
            DrawListCursor();
            return 0;
        }
    }
}

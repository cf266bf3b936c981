// Event triggers: the trigger points, the search for the next page to run, the
// page and presence conditions, and the trigger pass in which the game thread
// waits for the event thread while it serves the thread's music and sound
// requests.
#include <cstdint>

#include "data/progress_record.h"
#include "data/stage_record.h"
#include "data/variable_ops.h"
#include "foundation/worker_thread.h"
#include "scenes/battle/battle_sound.h"
#include "scenes/stage/stage_event_thread.h"
#include "scenes/stage/stage_scene.h"
#include "scenes/title/scene_music.h"

namespace {

// Each pass marks one event as run and the search skips marked events, so the loop ends by itself
// once no candidate is left; this is only an upper bound.
constexpr int kMaxPagesPerPass = 100000;

// Presence ranges and whose units a presence condition looks at.
constexpr int kRangeNone = 0;
constexpr int kRangeMap = 1;
// The unit must stand on exactly the event's own cell.
constexpr int kRangeEventCell = 2;
// The unit must stand on one of the cells of the page's position group.
constexpr int kRangeGroup = 3;
constexpr int kWhoAny = 0;
constexpr int kWhoAllies = 1;
constexpr int kWhoEnemies = 2;
constexpr int kWhoActing = 3;
constexpr int kWhoLeader = 4;
constexpr int kWhoHolder = 5;

constexpr int kCaptionBytes = 32;

// The game thread's wait for the event thread is woken by each request, the
// thread's end and a hold; this bound only keeps a missed wake-up short.
constexpr uint32_t kEventWaitBoundMs = 20;

// Timings that concern one unit: only the event held by the unit passed to RunEvents may answer
// them.
bool IsSingleHolderTiming(int timing) {
    return timing == kTimingHolderActionEnd || timing == kTimingHolderSpecialCommand;
}

bool IsBattleHolderTiming(int timing) {
    // A range test, so the battle holder timings must stay consecutive between these two values.
    return timing >= kTimingHolderBeforeBattle && timing <= kTimingHolderAllyFell;
}

// A request of the event thread, carried out on the game thread.
void ServeRequest(const ThreadRequest& request) {
    switch (request.nKind) {
        case kEventRequestStageMusic:
            PlaySceneMusic(0, 2, TakeStageMusicName(), request.nExtra == kQueuedDuringEvent);
            break;
        case kEventRequestSound:
            PlaySystemSound(request.nValue);
            break;
        default:
            break;  // no other kind is produced
    }
}

// Serves until the queue is empty. It must run on the game thread: RunEvents calls it while it
// waits and once more after the event thread has ended.
void ServeQueuedRequests() {
    ThreadRequest request;
    while (thEvent.TakeRequest(request)) ServeRequest(request);
}

// A caption row holds 31 bytes and its end; a longer label is cut before a
// Shift-JIS character that would not fit whole.
std::string CutCaption(const std::string& label) {
    size_t length = 0;
    while (length < label.size()) {
        const auto lead = static_cast<unsigned char>(label[length]);
        const size_t width =
            ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) ? 2 : 1;
        // With 30 single bytes taken, a two-byte character would make 32, over the limit of 31, so
        // the cut falls at 30. The second test drops a lead byte whose partner is missing at the
        // end of the label.
        if (length + width > kCaptionBytes - 1 || length + width > label.size()) break;
        length += width;
    }
    return label.substr(0, length);
}

}  // namespace

// Marks the unit as having acted before any event runs, then tries the timing of its side, the
// common one and the holder's. The first nonzero result stops the chain, and true tells the caller
// that an event produced a result.
bool StageScene::EndUnitAction(UnitRecord* unit) {
    if (!unit) return false;
    unit->m_bActed = 1;
    if (unit->m_bEnemy == 0 && RunEvents(unit, kTimingAllyActionEnd) != 0) return true;
    if (unit->m_bEnemy == 1 && RunEvents(unit, kTimingEnemyActionEnd) != 0) return true;
    if (RunEvents(unit, kTimingActionEnd) != 0) return true;
    return RunEvents(unit, kTimingHolderActionEnd) != 0;
}

// The side's own timing comes before the common one. A side other than 0 or 1 gets only the common
// timing.
bool StageScene::RunTurnStartEvents(int side) {
    if (side == 0 && RunEvents(nullptr, kTimingAllyTurnStart) != 0) return true;
    if (side == 1 && RunEvents(nullptr, kTimingEnemyTurnStart) != 0) return true;
    return RunEvents(nullptr, kTimingTurnStart) != 0;
}

bool StageScene::EndPhase(int side) {
    if (side == 0) {
        // The acted flags are cleared before the turn end events run, so those events already see
        // the members as ready again. Entries with class 0 are skipped.
        for (FriendRecord& member : PartyRoster)
            if (member.m_nClass != 0) member.m_bActed = 0;
        m_bAllyPhase = 0;
        if (RunEvents(nullptr, kTimingAllyTurnEnd) != 0) return true;
        return RunEvents(nullptr, kTimingTurnEnd) != 0;
    }
    if (side == 1) {
        for (EnemyRecord* enemy : m_Enemies) enemy->m_bActed = 0;
        // The phase flag changes hands before the events too, so the enemy turn end pages run with
        // the ally phase already set.
        m_bAllyPhase = 1;
        if (RunEvents(nullptr, kTimingEnemyTurnEnd) != 0) return true;
        if (RunEvents(nullptr, kTimingTurnEnd) != 0) return true;
        // Counted up last, so the turn end pages of turn 3 still compare against 3 and the counter
        // becomes 4 afterwards. An event result above returns earlier and leaves the turn as it
        // was.
        ++m_nStageTurn;
        return false;
    }
    return false;
}

// Runs the matching pages one after another, each on its own event thread, while the game thread
// waits. It returns 0 when play goes on or the program is quitting, and otherwise the result that
// ended the stage, with m_nState already switched.
int32_t StageScene::RunEvents(UnitRecord* unit, int timing) {
    m_nEventTiming = timing;
    // An event thread ended by WM_QUIT means the program is shutting down: no
    // later pass starts another one, or the game thread could wait for it
    // forever and never see its own WM_QUIT.
    if (m_bEventQuit != 0) return 0;
    // Cheap early exits: without a held event no page could pass the holder tests in
    // FindNextEvent.
    if (IsSingleHolderTiming(timing) && (!unit || !unit->m_pHeldEvent)) return 0;
    if (IsBattleHolderTiming(timing)) {
        // Battle timings need both fighters known, but it is enough that one of them holds an
        // event.
        if (!m_pBattleAlly || !m_pBattleEnemy) return 0;
        if (!m_pBattleAlly->m_pHeldEvent && !m_pBattleEnemy->m_pHeldEvent) return 0;
    }

    // The marks last for one call: an event runs at most once per timing, and may run again at the
    // next one.
    for (MapEvent& event : CurrentStage.m_Events) event.m_bRun = 0;

    for (int pass = 0; pass < kMaxPagesPerPass; ++pass) {
        // The search starts afresh after every page, so a page can change the outcome for the
        // others. If the first event sets a variable, the second event's condition is tested
        // against the new value.
        if (!FindNextEvent(unit, timing)) break;

        if (thEvent.Start([this] { RunEventThreadOf(this); })) {
            while (!thEvent.HasEnded()) {
                // Served inside the wait, so music and sounds start while the page is still
                // running and not after it.
                ServeQueuedRequests();
                thGame.CheckHold();
                thEvent.WaitForRequestOrEnd(thGame, kEventWaitBoundMs);
            }
            // What the thread queued in its last frame is served too.
            ServeQueuedRequests();
            thEvent.ReleaseHandle();
        }
        // A thread that could not be created counts the page as run.
        if (m_bEventQuit != 0) return 0;

        if (m_nEventResult == kEventStageClear) {
            // The new state begins at substep 0, and returning here means that the remaining
            // events of this timing do not run.
            m_nState = kStageClear;
            m_nSubStep = 0;
            return kEventStageClear;
        }
        if (m_nEventResult == kEventGameOver) {
            m_nState = kStageGameOver;
            m_nSubStep = 0;
            return kEventGameOver;
        }
        // The mark belongs to the event, not the page: when two pages of one event match, only the
        // first runs in this call.
        m_pEvent->m_bRun = 1;
    }
    return m_nEventResult;
}

// Takes the first match in stage order, then page order, and leaves it in m_pEvent and m_pPage for
// the event thread. On failure m_pPage is null but m_pEvent still points at the last event tried,
// so only m_pPage or the return value tells whether something was found.
bool StageScene::FindNextEvent(UnitRecord* unit, int timing) {
    m_nEventTiming = timing;
    m_pPage = nullptr;
    for (MapEvent& event : CurrentStage.m_Events) {
        if (event.m_bRun != 0) continue;
        m_pEvent = &event;
        for (EventPage& page : event.m_Pages) {
            m_pPage = &page;
            if (!PageConditionsHold(&page, &event)) continue;
            if (page.m_nTiming != timing) continue;
            // Another unit's held event is passed over even if its page has the right timing.
            if (IsSingleHolderTiming(timing) && (!unit || unit->m_pHeldEvent != &event)) continue;
            if (IsBattleHolderTiming(timing)) {
                const bool ally = m_pBattleAlly && m_pBattleAlly->m_pHeldEvent == &event;
                const bool enemy = m_pBattleEnemy && m_pBattleEnemy->m_pHeldEvent == &event;
                if (!ally && !enemy) continue;
            }
            // Tested last because this call can rewrite m_PresenceMatches, which the cheaper tests
            // above leave alone.
            if (!PresenceConditionHolds(unit, &event, &page, &m_PresenceMatches)) continue;
            return true;
        }
    }
    m_pPage = nullptr;
    return false;
}

// All conditions must hold together, and one left at 0 is not tested. Timing and presence are no
// part of this; the callers check them where they matter.
bool StageScene::PageConditionsHold(EventPage* page, MapEvent* event) {
    if (!page || !event) return false;
    // Turn 0 fits every turn; any other number fits that turn only.
    if (page->m_nTurn != 0 && page->m_nTurn != m_nStageTurn) return false;
    if (page->m_bUseEventVar != 0 &&
        !CompareInts(event->m_nEventVar, page->m_nEventVarValue, page->m_nEventVarCompare))
        return false;
    // Index 0 means "no variable condition", so variable 0 cannot be tested by a page.
    if (page->m_nVarIndex != 0) {
        // A variable the game does not have makes the condition fail.
        if (page->m_nVarIndex < 0 ||
            static_cast<size_t>(page->m_nVarIndex) >= Progress.m_Variables.size())
            return false;
        const int32_t value = Progress.m_Variables.CheckedVectorAt(page->m_nVarIndex);
        if (!CompareInts(value, page->m_nVarValue, page->m_nVarCompare)) return false;
    }
    if (page->m_bFirstClearOnly != 0 && m_bClearedBefore != 0) return false;
    return true;
}

// Looks at neither timing nor presence, which suits the map icon: it shows the page that applies
// now, whatever would trigger it.
EventPage* StageScene::FirstActivePage(MapEvent* event) {
    if (!event) return nullptr;
    for (EventPage& page : event->m_Pages)
        if (PageConditionsHold(&page, event)) return &page;
    return nullptr;
}

bool StageScene::PresenceConditionHolds(UnitRecord* unit, MapEvent* event, EventPage* page,
                                        CheckedVector<UnitRecord*>* list) {
    // Returns before the reversal below, so a page without a range holds whatever
    // m_nPresenceExists says.
    if (page->m_nPresenceRange == kRangeNone) return true;
    bool result = CollectPresenceUnits(list, unit, event, page->m_nPresenceRange,
                                       page->m_nPresenceWho, page->m_nPositionGroup);
    // The value 1 reverses the question: the page holds when nobody is there. One matching unit
    // turns true into false, and the list is emptied because a condition met by absence has no
    // units to offer.
    if (page->m_nPresenceExists == 1) {
        result = !result;
        if (list) list->clear();
    }
    return result;
}

// With a list, all matches are gathered in it; with null, the call only answers yes or no and may
// stop at the first match. The list is cleared here, since the collectors below only append.
bool StageScene::CollectPresenceUnits(CheckedVector<UnitRecord*>* list, UnitRecord* unit,
                                      MapEvent* event, int range, int who, int group) {
    if (list) list->clear();
    if (range == kRangeNone) return true;
    switch (who) {
        case kWhoAny: {
            // The enemies' matches follow the allies' in the same list.
            const bool allies = CollectTargetAllies(list, m_Allies, event, range, group);
            // Without a list one ally settles the answer. With one, the enemies must still be
            // gathered.
            if (allies && !list) return true;
            const bool enemies = CollectTargetEnemies(list, m_Enemies, event, range, group);
            return allies || enemies;
        }
        case kWhoAllies:
            return CollectTargetAllies(list, m_Allies, event, range, group);
        case kWhoEnemies:
            return CollectTargetEnemies(list, m_Enemies, event, range, group);
        case kWhoActing:
            return MatchUnitInRange(list, unit, event, range, group);
        case kWhoLeader:
            return MatchUnitInRange(list, m_pLeader, event, range, group);
        case kWhoHolder:
            return MatchUnitInRange(list, event ? event->m_pHolderRef : nullptr, event, range,
                                    group);
        default:
            // An unknown value matches nobody.
            return false;
    }
}

namespace {

// The range test of one unit, shared by the collectors.
bool UnitInRange(StageScene& scene, const UnitRecord* unit, const MapEvent* event, int range,
                 int group) {
    // A unit that is not active on the map matches no range, not even the whole map.
    if (!scene.IsActiveOnMap(unit)) return false;
    switch (range) {
        case kRangeMap:
            return true;
        case kRangeEventCell:
            return event && scene.IsOnEventCell(unit, event);
        case kRangeGroup: {
            const PositionGroup* cells = CurrentStage.GroupAt(group);
            // A group number that yields no group matches nobody.
            return cells && scene.IsInPositionGroup(unit, cells->m_Cells);
        }
        default:
            return false;
    }
}

template <class Unit>
bool CollectInRange(StageScene& scene, CheckedVector<UnitRecord*>* list,
                    CheckedVector<Unit*>& units, const MapEvent* event, int range, int group) {
    if (range == kRangeNone) return true;
    bool any = false;
    for (Unit* unit : units) {
        if (!UnitInRange(scene, unit, event, range, group)) continue;
        // Nothing to gather, so the first match is enough.
        if (!list) return true;
        list->push_back(unit);
        any = true;
    }
    // With a list the answer also counts what was in it before. Two allies already gathered make
    // the enemies' call return true with no enemy in range; the kWhoAny case joins both answers
    // with "or", so its result stays the same.
    return list ? !list->empty() : any;
}

}  // namespace

bool StageScene::CollectTargetAllies(CheckedVector<UnitRecord*>* list,
                                     CheckedVector<FriendRecord*>& units, MapEvent* event,
                                     int range, int group) {
    return CollectInRange(*this, list, units, event, range, group);
}

bool StageScene::CollectTargetEnemies(CheckedVector<UnitRecord*>* list,
                                      CheckedVector<EnemyRecord*>& units, MapEvent* event,
                                      int range, int group) {
    return CollectInRange(*this, list, units, event, range, group);
}

// The one-unit counterpart of the collectors. A null unit, such as an absent leader or holder,
// simply does not match.
bool StageScene::MatchUnitInRange(CheckedVector<UnitRecord*>* list, UnitRecord* unit,
                                  MapEvent* event, int range, int group) {
    if (range == kRangeNone) return true;
    if (!unit || !IsActiveOnMap(unit)) return false;
    if (!UnitInRange(*this, unit, event, range, group)) return false;
    if (list) list->push_back(unit);
    return true;
}

bool StageScene::IsOnEventCell(const UnitRecord* unit, const MapEvent* event) {
    return unit && event && unit->m_nX == event->m_nX && unit->m_nY == event->m_nY;
}

bool StageScene::IsInPositionGroup(const UnitRecord* unit, const CheckedVector<CellPos>& cells) {
    return unit && CellInCells(unit->m_nX, unit->m_nY, cells) != 0;
}

// Finds the first page that offers a special command and writes its label to caption; on false the
// caption keeps its old value. m_pEvent and m_pPage are not touched, and the null list keeps
// m_PresenceMatches as it was.
bool StageScene::SpecialCommandName(UnitRecord* unit, std::string& caption) {
    for (MapEvent& event : CurrentStage.m_Events) {
        for (EventPage& page : event.m_Pages) {
            if (!PageConditionsHold(&page, &event)) continue;
            if (page.m_nTiming != kTimingSpecialCommand &&
                page.m_nTiming != kTimingHolderSpecialCommand)
                continue;
            if (!PresenceConditionHolds(unit, &event, &page, nullptr)) continue;
            caption = CutCaption(page.m_strLabel);
            return true;
        }
    }
    return false;
}

/*
 * Resets the shared party and progress records, then runs the data actions of the opening event's
 * first page on top of them. The reset comes first because those actions may change the same
 * records, for example the money.
 */
#include "scenes/title/new_game.h"

#include "data/database_tables.h"
#include "data/event_records.h"
#include "data/progress_record.h"
#include "data/system_record.h"
#include "data/world_map_record.h"
#include "scenes/title/event_command_executor.h"

void StartNewGame() {
    for (FriendRecord& slot : PartyRoster) slot.m_nClass = 0;

    Progress.m_nMoney = 0;
    Progress.m_nScoutPoints = 1;
    Progress.m_Inventory.resize(ItemTable.size());
    Progress.m_nWorldX = WorldMapData.m_nStartX;
    Progress.m_nWorldY = WorldMapData.m_nStartY;
    Progress.m_nRound = 0;
    Progress.InitHireList();
    Progress.ResetBgmNames(SystemData.m_strDefaultBgm);
    Progress.m_nDifficulty = SystemData.m_nStartDifficulty;

    // An opening event without pages has no actions: the game starts without them.
    if (StartEvent.m_Pages.empty()) return;
    RunOpeningEventActs(StartEvent.m_Pages.CheckedVectorAt(0));
}

void RunOpeningEventActs(EventPage& page) {
    for (EventAct& act : page.m_Acts) {
        // The code is used as an array index below, so the range test has to come first.
        if (act.m_nCode < 0 || act.m_nCode >= kEventCommandCount) continue;
        EventCommandExecutorFn executor = EventCommandExecutor[static_cast<size_t>(act.m_nCode)];
        if (executor == nullptr) continue;
        // An executor must return nonzero in the end: it is called again at once, with no frame in
        // between.
        while (executor(act) == 0) {
        }
    }
}

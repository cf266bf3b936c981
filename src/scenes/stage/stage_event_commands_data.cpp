// Event commands on game data: the event's own variable, the game variables,
// money, items, the hire list and the party.
#include "data/variable_ops.h"
#include "scenes/stage/stage_event_commands.h"
#include "scenes/stage/stage_scene.h"

int32_t StageScene::CmdEventVariable() {
    if (m_pEvent)
        ApplyVariableOp(&m_pEvent->m_nEventVar, ActParam(*m_pAct, 1), ActParam(*m_pAct, 0), -999999,
                        999999);
    return 1;
}

int32_t StageScene::CmdVariable() {
    return ExecVariableOp(*m_pAct);
}

int32_t StageScene::CmdMoney() {
    return ExecMoneyOp(*m_pAct);
}

int32_t StageScene::CmdItems() {
    return ExecItemOp(*m_pAct);
}

int32_t StageScene::CmdHireShop() {
    return ExecHireShopChange(*m_pAct);
}

int32_t StageScene::CmdParty() {
    return ExecPartyChange(*m_pAct);
}

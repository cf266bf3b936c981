// Event command 13: the shop opened on the map, over the stage.
#include "data/database_tables.h"
#include "data/progress_record.h"
#include "media/ui/cursor_stack.h"
#include "scenes/stage/stage_event_commands.h"
#include "scenes/stage/stage_scene.h"

int32_t StageScene::CmdShop() {
    if (m_nCmdStep == 0) {
        MenuCursor.Push(0);
        // One entry of 99 per listed item, leaving out ids the item table lacks.
        CheckedVector<ItemSlot> goods;
        for (const IntRecord& listed : m_pAct->m_ItemList) {
            if (static_cast<uint32_t>(listed.m_nValue) >= ItemTable.size()) continue;
            goods.push_back(ItemSlot(listed.m_nValue, 99));
        }
        m_Shop.SetGoods(goods);
        if (ActParam(*m_pAct, 0) != 0) {
            for (const ItemSlot& entry : goods) Progress.AddShopGood(entry);
            Progress.SortShopGoods();
        }
        m_nCmdStep = 1;
    }
    if (m_nCmdStep != 1) return 0;
    if (m_Shop.Step() != 1) return 0;
    MenuCursor.Pop(1);
    return 1;
}

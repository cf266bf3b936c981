// The event shop command: the shop opens on the map with the action's goods.
#include "data/database_tables.h"
#include "data/progress_record.h"
#include "media/ui/cursor_stack.h"
#include "scenes/stage/stage_event_commands.h"
#include "scenes/stage/stage_scene.h"

namespace {

constexpr int32_t kEventGoodsCount = 99;

}  // namespace

int32_t StageScene::CmdShop() {
    if (m_nCmdStep == 0) {
        MenuCursor.Push(0);
        CheckedVector<ItemSlot> goods;
        for (const IntRecord& value : m_pAct->m_ItemList) {
            const int32_t item = value.m_nValue;
            if (item < 0 || static_cast<size_t>(item) >= ItemTable.size()) continue;
            goods.emplace_back(item, kEventGoodsCount);
        }
        m_Shop.SetGoods(goods);
        // The goods also stay in the camp's shop.
        if (ActParam(*m_pAct, 0) != 0) {
            for (const ItemSlot& good : goods) Progress.AddShopGood(good);
            Progress.SortShopGoods();
        }
        m_nCmdStep = 1;
    }
    if (m_Shop.Step() != 1) return 0;
    MenuCursor.Pop(1);
    return 1;
}

/*
 * Loads, repairs and saves a stage: its tile grid, position groups, enemy placements, events and
 * condition lists. Groups and conditions clamp themselves against the global CurrentStage, not
 * against an owner passed in, so its size and lists must be in place before they are normalized.
 * Load checks the grid layout first, reads the lists in an order that depends on the file version
 * and ends with Normalize; Save normalizes first and writes the newest order. The cell helpers at
 * the end work on CurrentStage too.
 */
#include "data/stage_record.h"

#include "data/database_tables.h"
#include "data/grid_layout.h"
#include "data/record_lists.h"
#include "foundation/data_file.h"
#include "foundation/sjis_literal.h"

StageRecord CurrentStage;

namespace {

// True only while StageRecord::Load reads the lists of a file before version 102, whose groups
// come after the events.
bool g_deferClamps = false;

// Holds the group-dependent clamps back for the span of a stage load.
class ClampDeferral {
public:
    explicit ClampDeferral(bool defer) : m_previous(g_deferClamps) { g_deferClamps = defer; }
    // Putting the previous value back in the destructor also covers the early returns of a failed
    // load.
    ~ClampDeferral() { g_deferClamps = m_previous; }

private:
    bool m_previous;
};

bool ReadCells(CheckedVector<CellPos>& cells, DataFile& file) {
    int32_t count = 0;
    // The size of a cell is passed along so that the count is checked against the rest of the file
    // before the vector is sized by it.
    if (!file.ReadCount(count, sizeof(CellPos))) return false;
    cells.assign(static_cast<size_t>(count), CellPos());
    for (CellPos& cell : cells) {
        if (!file.ReadInt32(cell.x) || !file.ReadInt32(cell.y)) return false;
    }
    return true;
}

}  // namespace

bool StageClampsDeferred() {
    return g_deferClamps;
}

// PositionGroup

void PositionGroup::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nX, 1);
    RegisterInts(&m_nY, 1);
    RegisterStrings(&m_strName, 1);
}

void PositionGroup::Normalize() {
    const int width = CurrentStage.m_nWidth, height = CurrentStage.m_nHeight;
    // Cells beyond the right or lower edge are dropped, while the group's own position is only
    // reset to 0. In a stage 20 wide, x = 20 is already outside.
    std::erase_if(m_Cells,
                  [=](const CellPos& cell) { return cell.x >= width || cell.y >= height; });
    if (m_nX >= width) m_nX = 0;
    if (m_nY >= height) m_nY = 0;
}

bool PositionGroup::Load(DataFile& file) {
    if (!SerialRecord::Load(file)) return false;
    if (!ReadCells(m_Cells, file)) return false;
    // This relies on the stage's width and height having been read before its groups, as
    // StageRecord::Load does.
    Normalize();
    return true;
}

void PositionGroup::Save(DataFile& file) {
    Normalize();
    SerialRecord::Save(file);
    file.WriteInt32(static_cast<int32_t>(m_Cells.size()));
    for (const CellPos& cell : m_Cells) {
        const int32_t xy[2] = {cell.x, cell.y};
        WriteHookedInts(file, xy, 2);
    }
}

// EnemyPlacement

void EnemyPlacement::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nEnemy, 1);
    RegisterInts(&m_nX, 1);
    RegisterInts(&m_nY, 1);
    RegisterInts(&m_nEnemyGroup, 1);
}

void EnemyPlacement::SetDefaults() {
    Clear();
    // The same pair that StageRecord::Normalize gives to a placement lying beyond the grid.
    m_nX = -1;
    m_nY = -1;
    m_nEnemyGroup = 0;
}

void EnemyPlacement::NormalizeOrders() {
    for (EnemyAiOrder& order : m_Orders) order.Normalize();
}

bool EnemyPlacement::Load(DataFile& file) {
    if (!SerialRecord::Load(file)) return false;
    if (!ReadRecordList(m_Orders, file)) return false;
    NormalizeOrders();
    return true;
}

void EnemyPlacement::Save(DataFile& file) {
    NormalizeOrders();
    SerialRecord::Save(file);
    SaveVector(file, m_Orders);
}

// StageCondition

void StageCondition::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nKind, 1);
    RegisterInts(&m_nPlacement, 1);
    // Files before version 79 do not contain these three numbers; registering them would shift
    // everything read after them.
    if (nVersion >= 79) {
        RegisterInts(&m_nGroup, 1);
        RegisterInts(&m_nX, 1);
        RegisterInts(&m_nY, 1);
    }
    RegisterInts(&m_nAreaGroup, 1);
    RegisterStrings(&m_strText, 1);
}

void StageCondition::Normalize() {
    const StageRecord& stage = CurrentStage;
    // Placement and group numbers are list indices, so both lists must be loaded before this runs.
    // The unsigned casts send negative numbers to the fallback as well.
    if (static_cast<uint32_t>(m_nPlacement) >= stage.m_Placements.size()) m_nPlacement = 0;
    if (static_cast<uint32_t>(m_nGroup) >= stage.m_Groups.size()) m_nGroup = 1;
    // A position too far out moves to the last column or row: 25 becomes 19 in a stage 20 wide.
    if (m_nX >= stage.m_nWidth) m_nX = stage.m_nWidth - 1;
    if (m_nY >= stage.m_nHeight) m_nY = stage.m_nHeight - 1;
    if (static_cast<uint32_t>(m_nAreaGroup) >= stage.m_Groups.size()) m_nAreaGroup = 0;
}

// StageRecord

StageRecord::StageRecord() {
    // The members are registered before SetDefaults, whose Clear works on the registered list.
    RegisterMembers(kDataVersion);
    SetDefaults();
}

void StageRecord::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nWidth, 1);
    RegisterInts(&m_nHeight, 1);
    RegisterInts(&m_nRowStride, 1);
    RegisterInts(&m_nRowShift, 1);
    RegisterInts(&m_nPlacementGroup, 1);
    RegisterInts(&m_nReward, 1);
    if (nVersion >= 83) {
        RegisterInts(&m_nReplayRewardPercent, 1);
        RegisterInts(&m_nExpPercent, 1);
        RegisterInts(&m_nReplayExpPercent, 1);
    }
    RegisterStrings(&m_strName, 1);
    RegisterStrings(&m_strBgm, 1);
}

void StageRecord::SetDefaults() {
    Clear();
    m_strName = SjisLiteral("ステージ");
    m_pPlacementGroup = nullptr;
    // Gives a shift of 5 and a stride of 32, so 32 * 15 = 480 tiles, including the unused ones at
    // the end of each row.
    Resize(20, 15);
    m_Placements.clear();
    m_Events.clear();
    m_Events2.assign(1, MapEvent());
    m_Events2.CheckedVectorAt(0).m_strName = SjisLiteral("デフォルト");
    m_Groups.assign(2, PositionGroup());
    m_Victory.clear();
    m_Defeat.clear();
    m_Other.clear();
    m_nReward = 0;
    m_nReplayRewardPercent = 50;
    m_nExpPercent = 100;
    m_nReplayExpPercent = 50;
}

void StageRecord::Resize(int width, int height) {
    CheckedVector<int32_t> old;
    const int oldWidth = m_nWidth, oldHeight = m_nHeight, oldStride = m_nRowStride;
    const bool keep = !m_Tiles.empty();
    if (keep) old = m_Tiles;

    m_nWidth = width;
    m_nHeight = height;
    // The power of two strictly greater than the width: halvings of width.
    m_nRowShift = 0;
    // A width of 20 runs through 20, 10, 5, 2, 1: five halvings, stride 32. A width of 16 also
    // takes five, so the stride is 32 there too.
    for (int rest = width; rest != 0; rest /= 2) ++m_nRowShift;
    m_nRowStride = 1 << m_nRowShift;
    m_Tiles.assign(static_cast<size_t>(m_nRowStride) * (height > 0 ? height : 0), 0);

    if (!keep) return;
    for (int row = 0; row < oldHeight && row < height; ++row) {
        for (int col = 0; col < oldWidth && col < width; ++col) {
            // The stride may have changed, so the overlap is copied cell by cell. Going from
            // stride 32 to 64, the cell (3, 2) moves from index 67 to 131; cells without an old
            // counterpart stay 0.
            m_Tiles.CheckedVectorAt(col + row * m_nRowStride) =
                old.CheckedVectorAt(col + row * oldStride);
        }
    }
}

// The pointer leads into m_Groups, so it holds only until that list is resized or refilled.
PositionGroup* StageRecord::GroupAt(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_Groups.size()) return nullptr;
    return &m_Groups.CheckedVectorAt(index);
}

void StageRecord::Normalize() {
    if (static_cast<uint32_t>(m_nPlacementGroup) >= m_Groups.size()) m_nPlacementGroup = 0;

    const auto lands = static_cast<uint32_t>(LandTable.size());
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            int32_t& tile = m_Tiles.CheckedVectorAt(x + (y << m_nRowShift));
            if (static_cast<uint32_t>(tile) >= lands) tile = 0;
        }
    }

    for (EnemyPlacement& placement : m_Placements) {
        placement.NormalizeOrders();
        // Such a placement stays in the list, unlike the events below: conditions refer to
        // placements by index, and erasing one would shift the later numbers.
        if (placement.m_nX >= m_nWidth || placement.m_nY >= m_nHeight) {
            placement.m_nX = -1;
            placement.m_nY = -1;
        }
    }

    std::erase_if(m_Events, [this](const MapEvent& event) {
        return event.m_nX >= m_nWidth || event.m_nY >= m_nHeight;
    });

    for (PositionGroup& group : m_Groups) group.Normalize();
    for (auto* conditions : {&m_Victory, &m_Defeat, &m_Other}) {
        for (StageCondition& condition : *conditions) condition.Normalize();
    }
}

bool StageRecord::Load(DataFile& file) {
    const int version = g_fileVersion;
    // Starting from the defaults leaves m_Other empty for files before version 78. A load that
    // fails later does not bring the former stage back.
    SetDefaults();
    if (!SerialRecord::Load(file)) return false;
    // The size decides every cell index: refuse a layout that does not fit.
    if (!GridLayoutValid(m_nWidth, m_nHeight, m_nRowStride, m_nRowShift)) return false;

    // The tile list covers whole strides, not just the visible width, hence stride times height.
    if (!ReadTileList(m_Tiles, file, m_nRowStride * m_nHeight)) return false;

    // From version 102 on the groups come first, so what is read after them can be checked against
    // them at once.
    if (version >= 102) {
        if (!ReadRecordList(m_Groups, file)) return false;
        if (!ReadRecordList(m_Placements, file)) return false;
        if (!ReadRecordList(m_Events, file)) return false;
        if (!ReadRecordList(m_Events2, file)) return false;
    } else {
        // Groups follow the events here: the clamps that read them wait.
        ClampDeferral deferral(true);
        if (!ReadRecordList(m_Placements, file)) return false;
        if (!ReadRecordList(m_Events, file)) return false;
        if (!ReadRecordList(m_Events2, file)) return false;
        if (!ReadRecordList(m_Groups, file)) return false;
    }
    if (!ReadRecordList(m_Victory, file)) return false;
    if (!ReadRecordList(m_Defeat, file)) return false;
    if (version >= 78 && !ReadRecordList(m_Other, file)) return false;

    // Every stage needs a group: the placement area is one.
    if (m_Groups.empty()) return false;
    // The deferral has ended with its block and the groups are loaded, so the event clamps held
    // back above are made up for here.
    if (version < 102) {
        for (MapEvent& event : m_Events) event.NormalizeAll();
        for (MapEvent& event : m_Events2) event.NormalizeAll();
    }
    Normalize();
    return true;
}

void StageRecord::Save(DataFile& file) {
    Normalize();
    SerialRecord::Save(file);
    SaveIntList(file, m_Tiles);
    // Groups go before placements and events, the order Load expects from version 102 on.
    SaveVector(file, m_Groups);
    SaveVector(file, m_Placements);
    SaveVector(file, m_Events);
    SaveVector(file, m_Events2);
    SaveVector(file, m_Victory);
    SaveVector(file, m_Defeat);
    SaveVector(file, m_Other);
}

bool LoadStageFile(std::string_view name) {
    return CurrentStage.LoadNumberedFile(name, "stg", true);
}

// Cell operations

int CellIndex(int x, int y) {
    const StageRecord& stage = CurrentStage;
    // The upper clamp comes before the lower one, so a size of 0 still ends at 0. With 20 × 15
    // cells and shift 5, (25, -3) becomes (19, 0), index 19, and (3, 2) gives 3 + 64 = 67.
    if (x >= stage.m_nWidth) x = stage.m_nWidth - 1;
    if (x < 0) x = 0;
    if (y >= stage.m_nHeight) y = stage.m_nHeight - 1;
    if (y < 0) y = 0;
    return x + (y << stage.m_nRowShift);
}

int CellIndexOf(const CellPos& cell) {
    return CellIndex(cell.x, cell.y);
}

int CellIndexOfPoint(const CellPos* cell) {
    // The pointer is read without a test and must not be null.
    return CellIndex(cell->x, cell->y);
}

int TileAt(int x, int y) {
    // Because CellIndex clamps, a position outside the grid yields the nearest border tile.
    return CurrentStage.m_Tiles.CheckedVectorAt(CellIndex(x, y));
}

int TileAtPoint(const CellPos* cell) {
    return TileAt(cell->x, cell->y);
}

int CellInCells(int x, int y, const CheckedVector<CellPos>& cells) {
    // A linear search for an exact match; unlike CellIndex it clamps nothing, and an empty list
    // gives 0.
    for (const CellPos& cell : cells) {
        if (cell.x == x && cell.y == y) return 1;
    }
    return 0;
}

int PointInCells(const CellPos& cell, const CheckedVector<CellPos>& cells) {
    return CellInCells(cell.x, cell.y, cells);
}

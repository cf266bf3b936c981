/*
 * Builds, loads and saves the world map: a grid of terrain numbers plus two lists of points
 * carrying stage entries. The base record handles the registered numbers and strings; the lists
 * follow by hand, so Load and Save must keep the same order. A tile lies at x + (y <<
 * m_nRowShift), a layout that Resize sets up and Load checks before it reads tiles. Load and Save
 * both run Normalize.
 */
#include "data/world_map_record.h"

#include "data/grid_layout.h"
#include "data/record_lists.h"
#include "foundation/data_file.h"
#include "foundation/sjis_literal.h"

WorldMapRecord WorldMapData;

namespace {

// Sizes of the progress record's fixed lists that entries index.
constexpr int32_t kStageFlagCount = 1000;
constexpr int32_t kVariableCount = 256;

}  // namespace

void WorldTerrain::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nExtra, 1);
    RegisterInts(&m_bBlocked, 1);
    RegisterInts(&m_nChip, 1);
    RegisterStrings(&m_strName, 1);
    RegisterStrings(&m_strText, 1);
}

void StageEntry::RegisterMembers(int nVersion) {
    ClearMembers();
    // Below version 96 m_nKind is not registered and m_nIcon comes first.
    if (nVersion >= 96) RegisterInts(&m_nKind, 1);
    RegisterInts(&m_nIcon, 1);
    RegisterInts(&m_nStage, 1);
    RegisterInts(&m_bNeedDecide, 1);
    RegisterInts(&m_bReplayable, 1);
    RegisterInts(&m_nEnding, 1);
    RegisterInts(&m_nRequiredStage, 1);
    RegisterInts(&m_nVarIndex, 1);
    RegisterInts(&m_nVarValue, 1);
    RegisterInts(&m_nVarCompare, 1);
    RegisterStrings(&m_strStageFile, 1);
}

// Stage numbers run 0 to 999 and variable numbers 0 to 255. The required stage is tested against
// its upper bound only, so a negative number passes.
bool StageEntry::HasValidIndices() const {
    if (m_nStage < 0 || m_nStage >= kStageFlagCount) return false;
    if (m_nRequiredStage >= kStageFlagCount) return false;
    return m_nVarIndex >= 0 && m_nVarIndex < kVariableCount;
}

MapPoint::MapPoint() {
    m_Entries.resize(1);
}

void MapPoint::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nX, 1);
    RegisterInts(&m_nY, 1);
    RegisterStrings(&m_strName, 1);
}

bool MapPoint::Load(DataFile& file) {
    if (!SerialRecord::Load(file)) return false;
    if (!ReadRecordList(m_Entries, file)) return false;
    Normalize();
    return true;
}

void MapPoint::Save(DataFile& file) {
    Normalize();
    SerialRecord::Save(file);
    SaveVector(file, m_Entries);
}

WorldMapRecord::WorldMapRecord() {
    RegisterMembers(kDataVersion);
    SetDefaults();
}

void WorldMapRecord::RegisterMembers(int nVersion) {
    ClearMembers();
    RegisterInts(&m_nWidth, 1);
    RegisterInts(&m_nHeight, 1);
    RegisterInts(&m_nRowStride, 1);
    RegisterInts(&m_nRowShift, 1);
    RegisterInts(&m_nStartX, 1);
    RegisterInts(&m_nStartY, 1);
    RegisterInts(&m_nBackColor, 1);
    RegisterInts(&m_bBackPicture, 1);
    RegisterStrings(&m_strName, 1);
    RegisterStrings(&m_strBackPicture, 1);
}

void WorldMapRecord::SetDefaults() {
    Clear();
    m_strName = SjisLiteral("ワールド");
    m_nStartX = 9;
    m_nStartY = 7;
    m_nBackColor = 16;
    m_bBackPicture = 0;
    m_Terrains.resize(10);
    for (int i = 0; i < 10; ++i) {
        WorldTerrain& terrain = m_Terrains.CheckedVectorAt(i);
        terrain.m_nChip = i;
        terrain.m_bBlocked = i < 5 ? 1 : 0;
        terrain.m_strText = SjisLiteral(i < 5 ? "通行不可" : "通行可");
    }
    // On a map without tiles yet, this makes each cell 0, one of the blocked terrains set up
    // above.
    Resize(20, 15);
    m_Points.clear();
    m_Points2.assign(1, MapPoint());
    m_Points2.CheckedVectorAt(0).m_strName = SjisLiteral("デフォルト");
}

// Keeps the tiles in the area shared by the old and new size; the rest become 0. Start position
// and points are left as they are until Normalize runs.
void WorldMapRecord::Resize(int width, int height) {
    CheckedVector<int32_t> old;
    const int oldWidth = m_nWidth, oldHeight = m_nHeight, oldShift = m_nRowShift;
    const bool keep = !m_Tiles.empty();
    if (keep) old = m_Tiles;

    m_nWidth = width;
    m_nHeight = height;
    // The power of two at least the width: halvings of width - 1.
    m_nRowShift = 0;
    // Width 20 goes 19, 9, 4, 2, 1, 0: five halvings, so the shift is 5, the stride 32, and 15
    // rows take 480 tiles.
    for (int rest = width - 1; rest != 0; rest /= 2) ++m_nRowShift;
    m_nRowStride = 1 << m_nRowShift;
    m_Tiles.assign(static_cast<size_t>(m_nRowStride) * (height > 0 ? height : 0), 0);

    if (!keep) return;
    for (int row = 0; row < oldHeight && row < height; ++row) {
        for (int col = 0; col < oldWidth && col < width; ++col) {
            // The shift can change with the width, so each side uses its own: from width 20 to 40,
            // cell (3, 2) moves from index 67 to 131.
            m_Tiles.CheckedVectorAt(col + (row << m_nRowShift)) =
                old.CheckedVectorAt(col + (row << oldShift));
        }
    }
}

void WorldMapRecord::Normalize() {
    if (m_nStartX >= m_nWidth) m_nStartX = m_nWidth - 1;
    if (m_nStartY >= m_nHeight) m_nStartY = m_nHeight - 1;
    // Columns end at width - 1, so on a map 20 wide a point at x = 20 is dropped. Erasing moves
    // later points, so pointers from FindPoint must not be kept across a Save.
    std::erase_if(m_Points, [this](const MapPoint& point) {
        return point.m_nX >= m_nWidth || point.m_nY >= m_nHeight;
    });
    for (MapPoint& point : m_Points) point.Normalize();
    for (MapPoint& point : m_Points2) point.Normalize();
}

bool WorldMapRecord::Load(DataFile& file) {
    if (!SerialRecord::Load(file)) return false;
    // The size decides every tile index: refuse a layout that does not fit.
    if (!GridLayoutValid(m_nWidth, m_nHeight, m_nRowStride, m_nRowShift)) return false;
    if (!ReadRecordList(m_Terrains, file)) return false;

    // Every cell is drawn and walked as one of the terrains: a map without any
    // cannot be played.
    if (m_Terrains.empty()) return false;

    // The count includes the padding cells between the width and the stride.
    if (!ReadTileList(m_Tiles, file, m_nRowStride * m_nHeight)) return false;
    // A tile naming a terrain the list does not have becomes terrain 0, as a
    // stage's tiles become land 0.
    const auto terrains = static_cast<uint32_t>(m_Terrains.size());
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            int32_t& tile = m_Tiles.CheckedVectorAt(x + (y << m_nRowShift));
            // The unsigned compare also catches negative tiles: -1 becomes 4294967295.
            if (static_cast<uint32_t>(tile) >= terrains) tile = 0;
        }
    }

    if (!ReadRecordList(m_Points, file)) return false;
    if (!ReadRecordList(m_Points2, file)) return false;
    Normalize();
    return true;
}

void WorldMapRecord::Save(DataFile& file) {
    Normalize();
    SerialRecord::Save(file);
    SaveVector(file, m_Terrains);
    SaveIntList(file, m_Tiles);
    SaveVector(file, m_Points);
    SaveVector(file, m_Points2);
}

// Searches m_Points, not m_Points2; if two points share a cell, the first in the list wins.
MapPoint* WorldMapRecord::FindPoint(int x, int y) {
    for (MapPoint& point : m_Points) {
        if (point.m_nX == x && point.m_nY == y) return &point;
    }
    return nullptr;
}

#pragma once

#include <cstdint>
#include <string>

#include "data/cell_pos.h"
#include "foundation/checked_vector.h"
#include "foundation/serial_record.h"

class DataFile;

// One kind of world-map cell.
class WorldTerrain : public SerialRecord {
public:
    void RegisterMembers(int nVersion) override;

    int32_t m_nExtra = 0;
    int32_t m_bBlocked = 0;
    int32_t m_nChip = 0;
    std::string m_strName;
    std::string m_strText;
};

// A stage, road or wall standing on a map point, with the conditions under
// which it is active.
class StageEntry : public SerialRecord {
public:
    void RegisterMembers(int nVersion) override;

    // The stage, required-stage and variable numbers all lie inside the
    // progress record's fixed lists; an entry that fails is never active.
    bool HasValidIndices() const;

    int32_t m_nKind = 0;
    int32_t m_nIcon = 0;
    int32_t m_nStage = 0;
    int32_t m_bNeedDecide = 0;
    int32_t m_bReplayable = 0;
    int32_t m_nEnding = 0;
    int32_t m_nRequiredStage = 0;
    int32_t m_nVarIndex = 0;
    int32_t m_nVarValue = 0;
    int32_t m_nVarCompare = 0;
    std::string m_strStageFile;
};

class MapPoint : public SerialRecord {
public:
    MapPoint();
    void RegisterMembers(int nVersion) override;
    bool Load(DataFile& file) override;
    void Save(DataFile& file) override;
    void Normalize() {}

    int32_t m_nX = 0;
    int32_t m_nY = 0;
    std::string m_strName;
    CheckedVector<StageEntry> m_Entries;
};

class WorldMapRecord : public SerialRecord {
public:
    WorldMapRecord();
    void RegisterMembers(int nVersion) override;
    bool Load(DataFile& file) override;
    void Save(DataFile& file) override;

    void SetDefaults();
    void Resize(int width, int height);
    void Normalize();
    MapPoint* FindPoint(int x, int y);
    MapPoint* FindPointAt(const CellPos& cell) { return FindPoint(cell.x, cell.y); }

    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nRowStride = 0;
    int32_t m_nRowShift = 0;
    int32_t m_nStartX = 0;
    int32_t m_nStartY = 0;
    int32_t m_nBackColor = 0;
    int32_t m_bBackPicture = 0;
    std::string m_strName;
    std::string m_strBackPicture;

    CheckedVector<WorldTerrain> m_Terrains;
    CheckedVector<int32_t> m_Tiles;
    CheckedVector<MapPoint> m_Points;
    CheckedVector<MapPoint> m_Points2;
};

// The world map of the game, read once at start-up.
extern WorldMapRecord WorldMapData;

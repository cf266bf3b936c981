#pragma once

#include <cstdint>
#include <string>

#include "support/stream_builder.h"

// One-record files of version 442, byte by byte, whose chip number is `chip`.
namespace testing_support {

// A terrain: id 0, move cost 1, passable, the chip, flat modifiers of 0, no effect.
inline std::string LandFileWithChip(int32_t chip) {
    StreamBuilder land(442);
    land.Int(8).Ints({0, 1, 0, chip, 0}).Ints({0, 0, 0, 0, 0, 0, 0, 0, 0}).Ints({0, 0});
    land.Int(3).Text("land").Text("").Text("");
    return land.bytes;
}

// Class 1: the chip, move 4, experience rate 100, max level 30, statistics 1,
// then `aptitudes` aptitude entries of 0 and `rates` damage rates of 100.
inline std::string ClassFileWithChip(int32_t chip, int aptitudes, int rates) {
    StreamBuilder cls(442);
    cls.Int(8).Ints({1, chip, 4, 0, 100, 30});
    cls.Ints({1, 1, 1, 1, 1, 1, 1, 1, 1}).Ints({1, 1, 1, 1, 1, 1, 1, 1, 1});
    cls.Int(1).Text("class");
    cls.Int(aptitudes);
    for (int i = 0; i < aptitudes; ++i) cls.Int(0);
    cls.Int(rates);
    for (int i = 0; i < rates; ++i) cls.Int(100);
    return cls.bytes;
}

// A 1 × 1 world map (stride 1, shift 0) of one terrain with the chip, no points.
inline std::string WorldMapFileWithChip(int32_t chip) {
    StreamBuilder map(442);
    map.Record({1, 1, 1, 0, 0, 0, 16, 0}, {"map", ""});
    map.Int(1).Record({0, 0, chip}, {"land", ""});
    map.Int(1).Int(0);  // the one tile: terrain 0
    map.Int(0).Int(0);  // no points in either list
    return map.bytes;
}

}  // namespace testing_support

// The eight ores, in price order, and the treasure: every place that names an ore (selling's
// prices, the pickup labels, the driver's grid legend, the autopilot) reads this one table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace sd {

struct OreKind {
    std::string_view name;     // as the store's lists and the labels spell it
    int price;                 // what the transport ship gets for one
    char gridChar;             // the driver's `grid` legend
    std::uint32_t labelColor;  // the "+Iron" label's colour, 0xRRGGBB
    std::string_view picture;  // the block's art, before its level number
};

inline constexpr int kOreCount = 8;
inline constexpr std::array<OreKind, kOreCount> kOres{{
    {"Iron", 100, 'i', 0xd6bcae, "block/iron"},
    {"Copper", 200, 'c', 0xff9a4a, "block/copper"},
    {"Silver", 500, 's', 0xe4eaf2, "block/silver"},
    {"Gold", 1000, 'g', 0xffd23a, "block/gold"},
    {"Jade", 3000, 'j', 0x5ee08a, "block/jade"},
    {"Platinum", 7000, 'p', 0xd2e4ff, "block/platinum"},
    {"Diamond", 10000, 'd', 0x8ff0ff, "block/diamond"},
    {"Titanium", 20000, 't', 0xb8a8f4, "block/titanium"},
}};

// The treasure is mined like an ore but never sold.
inline constexpr std::string_view kTreasureName = "Treasure";
inline constexpr char kTreasureGridChar = '$';

// The ore's place in the table, or -1 for anything else (the treasure included).
constexpr int OreIndex(std::string_view name) {
    for (int i = 0; i < kOreCount; ++i)
        if (kOres[std::size_t(i)].name == name) return i;
    return -1;
}

}  // namespace sd

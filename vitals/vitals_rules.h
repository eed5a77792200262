// The numbers of the vitals: what one upgrade level is worth, the drains, the warning line.
#pragma once

#include <cstdint>
#include <limits>

namespace sd::vitals {

// Per upgrade level.
inline constexpr int kHullPerLevel = 20;      // maxHp
inline constexpr int kPressPerLevel = 15;     // maxPress, in rows of depth
inline constexpr int kOxPerLevel = 30;        // maxOx, in seconds of air
inline constexpr int kCargoPerLevel = 5;      // maxCap
inline constexpr int kVehiclePerLevel = 10;   // vehicleMaxCap
inline constexpr int kCapacityPerLevel = 20;  // motherMaxCap
inline constexpr int kFoodPerLevel = 100;     // motherMaxFood
inline constexpr int kRefillPricePerLevel = 100;
inline constexpr int kRepairPricePerLevel = 200;

inline constexpr float kTankRefill = 0.65f;           // of maxOx, when a spare tank cuts in
inline constexpr float kSuffocationPerSecond = 1.5f;  // hull points lost without air
inline constexpr float kFoodPerSecondDivisor = 5;     // food falls by dt / 5
inline constexpr float kWarningShare = 0.25f;         // "low" below a quarter of the maximum

// level × per-level, held to what an int holds so a damaged stored level cannot overflow.
inline std::int64_t Product(int perLevel, int level) {
    return std::int64_t(perLevel) * std::int64_t(level);
}
inline int IntProduct(int perLevel, int level) {
    std::int64_t p = Product(perLevel, level);
    if (p > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (p < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(p);
}
inline float FloatProduct(int perLevel, int level) {
    return float(Product(perLevel, level));
}

}  // namespace sd::vitals

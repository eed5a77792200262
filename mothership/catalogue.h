// Everything the mothership can order, as data: the nine upgrades with their level names and
// prices, and the three supplies. The record's named lookups (CostDrill, LevelNameHull, ...)
// and the shop and buy-list steps all read these rows.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "state/vitals_record.h"

namespace sd::catalogue {

// What a delivered level refills at once.
enum class Refill { None, Hull, Oxygen };

struct UpgradeRow {
    std::string_view word;  // the buy-list word
    int VitalsRecord::*level;
    bool gated;  // a submarine upgrade: the copter level caps it
    int levels;  // highest level; the price table has levels - 1 entries
    std::array<std::string_view, 6> names;
    std::array<int, 5> prices;  // price of the step from level i + 1 to i + 2
    Refill refill;
};

using V = VitalsRecord;
// clang-format off
inline constexpr std::array<UpgradeRow, 9> kUpgrades{{
    // word      level field         gated levels
    //           level names
    //           step prices                          refill
    {"drill",    &V::drillUpgrade,    true,  6,
                 {"Lv I", "Lv II", "Lv III", "Lv IV", "Lv V", "Ultra"},
                 {250, 3200, 14000, 50000, 140000},   Refill::None},
    {"hull",     &V::hullUpgrade,     true,  6,
                 {"Lv I", "Lv II", "Lv III", "Lv IV", "Lv V", "Armored"},
                 {100, 2400, 11000, 42000, 100000},   Refill::Hull},
    {"oxygen",   &V::oxygenUpgrade,   true,  6,
                 {"Mini", "Small", "Medium", "Large", "Double B", "Ultra B"},
                 {80, 2000, 10000, 40000, 120000},    Refill::Oxygen},
    {"cargo",    &V::cargoUpgrade,    true,  6,
                 {"Mini", "Small", "Medium", "Long", "Double L", "Ultimate"},
                 {400, 3000, 14400, 54000, 120000},   Refill::None},
    {"engine",   &V::engineUpgrade,   true,  6,
                 {"Thruster I", "A. Thruster", "Electro A", "Gas A20", "Adv Mech", "Titanium"},
                 {250, 2800, 12000, 52000, 116000},   Refill::None},
    {"copter",   &V::copterUpgrade,   false, 3,
                 {"Lv I", "Lv II", "Lv III"},
                 {1500, 42000},                       Refill::None},
    {"vehicle",  &V::vehicleUpgrade,  false, 3,
                 {"Lv I", "Lv II", "Lv III"},
                 {1400, 34000},                       Refill::None},
    {"capacity", &V::capacityUpgrade, false, 3,
                 {"Lv I", "Lv II", "Lv III"},
                 {1000, 24000},                       Refill::None},
    {"food",     &V::foodUpgrade,     false, 3,
                 {"Lv I", "Lv II", "Lv III"},
                 {800, 42000},                        Refill::None},
}};
// clang-format on

// Rows in table order, by role, for the named lookups.
enum Index { kDrill, kHull, kOxygen, kCargo, kEngine, kCopter, kVehicle, kCapacity, kFood };

struct SupplyRow {
    std::string_view word;
    int VitalsRecord::*cost;
    std::string_view report;  // delivery line before the word
};
inline constexpr std::array<SupplyRow, 3> kSupplies{{
    {"bomb", &V::bombCost, "Purchased "},
    {"tank", &V::tankCost, "Purchased "},
    {"supply", &V::supplyCost, "Purchased food "},
}};

inline constexpr int kMaxLevelCode = -1;  // no next level, or not a catalogue word
inline constexpr int kGateCode = -2;      // the copter level forbids the step

inline const UpgradeRow* FindUpgrade(std::string_view word) {
    for (const UpgradeRow& r : kUpgrades)
        if (r.word == word) return &r;
    return nullptr;
}
inline const SupplyRow* FindSupply(std::string_view word) {
    for (const SupplyRow& r : kSupplies)
        if (r.word == word) return &r;
    return nullptr;
}

// Name of level `lv` of an upgrade; "??" outside its levels. Wide so that a stored level near
// the int limits plus an offset cannot overflow.
inline std::string_view LevelName(const UpgradeRow& row, long long lv) {
    if (lv < 1 || lv > row.levels) return "??";
    return row.names[std::size_t(lv - 1)];
}

// Price of the step from `lv` to `lv` + 1, then the copter gate over it.
inline int Cost(const UpgradeRow& row, int lv, int copterLevel) {
    int price = lv >= 1 && lv < row.levels ? row.prices[std::size_t(lv - 1)] : kMaxLevelCode;
    if (row.gated && copterLevel < 3 && (long long)lv >= 2LL * copterLevel) return kGateCode;
    return price;
}

// One level up, as a delivery (or a direct upgrade) gives it: refills what the row says, after
// the vitals step of the new level (`dt` is the frame's). True when that step finds the hull
// gone, so the game is over.
bool Raise(VitalsRecord& v, const UpgradeRow& row, float dt);

// The price of the next step of a buy-list word (a supply's fixed price), or a code: no level
// left (or not a word of the catalogue), or barred by the copter.
int CostUpgrade(const VitalsRecord& v, std::string_view upgrade);
// The name of the upgrade's level `add` steps from the present one; "??" for none.
std::string NameUpgrade(const VitalsRecord& v, std::string_view upgrade, int add);

// Moves up to `count` names from the front of `from` to the end of `to`, in order, in one go
// (a stored list may be long). Returns how many moved: fewer when `from` runs dry first.
inline long long MoveFront(std::vector<std::string>& from, std::vector<std::string>& to,
                           long long count) {
    auto n = std::ptrdiff_t(std::min<long long>(std::max(0LL, count), (long long)from.size()));
    to.insert(to.end(), std::make_move_iterator(from.begin()),
              std::make_move_iterator(from.begin() + n));
    from.erase(from.begin(), from.begin() + n);
    return n;
}

// Money arithmetic that a stored balance near the int limits cannot overflow.
inline int AddClamped(int a, long long b) {
    return int(std::clamp((long long)a + b, (long long)INT_MIN, (long long)INT_MAX));
}

// Appends an integer in plain decimal digits, without allocating beyond the string's capacity.
inline void AppendInt(std::string& out, long long n) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr);
}

// Whole seconds left on a trip, truncated toward zero, as the countdowns show them ("59s"),
// written into `buf`. A stall longer than the time left would go below zero; the label stops
// at "0s".
inline std::string_view SecondsText(std::array<char, 24>& buf, float seconds) {
    double s = std::isfinite(seconds) ? std::trunc(double(seconds)) : 0.0;
    auto r = std::to_chars(buf.data(), buf.data() + buf.size() - 1,
                           (long long)std::clamp(s, 0.0, double(INT_MAX)));
    *r.ptr++ = 's';
    return {buf.data(), std::size_t(r.ptr - buf.data())};
}

}  // namespace sd::catalogue

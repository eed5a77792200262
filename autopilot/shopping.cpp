#include "autopilot/shopping.h"

#include <algorithm>
#include <string>

#include "mothership/catalogue.h"
#include "state/vitals_record.h"

namespace sd::autopilot {

namespace {

using V = VitalsRecord;

struct LevelField {
    const char* word;
    int V::*field;
};
constexpr LevelField kLevelFields[] = {
    {"drill", &V::drillUpgrade},     {"hull", &V::hullUpgrade},
    {"oxygen", &V::oxygenUpgrade},   {"cargo", &V::cargoUpgrade},
    {"engine", &V::engineUpgrade},   {"copter", &V::copterUpgrade},
    {"vehicle", &V::vehicleUpgrade}, {"capacity", &V::capacityUpgrade},
    {"food", &V::foodUpgrade},
};

// The shopping list, in the order a dive needs things: first what makes drilling and the
// round trip quicker, then the mothership's throughput, then the copter that opens the next
// levels. An upgrade row reads "up to this level"; a supply row "hold this many". A row
// counts from the level being played on (`from`), so the deep-level items do not hold back
// the early ones.
struct Want {
    const char* word;
    int upTo;
    int from;
};
constexpr Want kWants[] = {
    {"drill", 2, 1},   {"engine", 2, 1},   {"oxygen", 2, 1},  {"hull", 2, 1},   {"cargo", 2, 1},
    {"food", 2, 1},    {"capacity", 2, 1}, {"vehicle", 2, 1}, {"copter", 2, 1}, {"hull", 3, 2},
    {"drill", 3, 2},   {"oxygen", 3, 2},   {"engine", 3, 2},  {"cargo", 3, 2},  {"bomb", 2, 2},
    {"drill", 4, 3},   {"hull", 4, 3},     {"oxygen", 4, 3},  {"engine", 4, 3}, {"tank", 1, 3},
    {"cargo", 4, 3},   {"copter", 3, 3},   {"drill", 5, 4},   {"hull", 5, 4},   {"capacity", 3, 4},
    {"vehicle", 3, 4}, {"food", 3, 4},     {"drill", 6, 5},   {"engine", 5, 5}, {"oxygen", 5, 5},
    {"cargo", 5, 5},   {"hull", 6, 6},     {"engine", 6, 6},  {"oxygen", 6, 6}, {"cargo", 6, 6},
};

int Count(const V& v, std::string_view word) {
    return int(std::count(v.buylist.begin(), v.buylist.end(), word));
}

bool Met(const V& v, const Want& w, bool bombsWanted) {
    if (std::string_view(w.word) == "bomb" && !bombsWanted) return true;
    return Holding(v, w.word) >= w.upTo;
}

}  // namespace

bool OnBuylist(const V& v, std::string_view word) {
    return Count(v, word) > 0;
}

int Holding(const V& v, std::string_view word) {
    for (const LevelField& f : kLevelFields)
        if (word == f.word) return v.*f.field;
    if (word == "bomb") return v.bomb + Count(v, word);
    if (word == "tank") return v.oTank + Count(v, word);
    return 0;
}

int Reserve(const V& v) {
    int r = std::max(0, 200 * v.hullUpgrade - 200) + std::max(0, 100 * v.oxygenUpgrade - 100);
    if (FoodLow(v) && !OnBuylist(v, "supply")) r += v.supplyCost;
    return r;
}

bool FoodLow(const V& v) {
    return v.motherFood < 0.6f * v.motherMaxFood;
}

bool FoodCritical(const V& v) {
    return v.motherFood < 0.35f * v.motherMaxFood;
}

const char* NextWant(const V& v, int level, bool bombsWanted) {
    for (const Want& w : kWants) {
        if (w.from > level || Met(v, w, bombsWanted)) continue;
        // An upgrade on its way counts as had; the shop shows the cover over its button.
        if (std::string_view(w.word) != "bomb" && OnBuylist(v, w.word)) continue;
        const int price = catalogue::CostUpgrade(v, w.word);
        if (price == -1) continue;  // at the top already
        if (price == -2) {
            // The copter gate: the copter comes first.
            if (!OnBuylist(v, "copter") && catalogue::CostUpgrade(v, "copter") > 0) return "copter";
            continue;
        }
        return w.word;
    }
    return nullptr;
}

const char* NextOrder(const V& v, int level, bool bombsWanted) {
    // The crew starving ends the game whatever the submarine can do; but early on an upgrade
    // earns the food's price back many times over, so the food waits until it runs low.
    const bool supplyDue = FoodLow(v) && !OnBuylist(v, "supply") && v.money >= v.supplyCost;
    if (supplyDue && FoodCritical(v)) return "supply";
    if (const char* want = NextWant(v, level, bombsWanted)) {
        const int price = catalogue::CostUpgrade(v, want);
        if (price >= 1 && v.money - price >= Reserve(v)) return want;
    }
    return supplyDue ? "supply" : nullptr;
}

}  // namespace sd::autopilot

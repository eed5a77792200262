// The rules of the vitals on the plain record: air, hull, depth, holds, food and warnings.
#include <string>
#include <string_view>

#include "state/vitals_record.h"
#include "vitals/vitals_rules.h"
#include "vitals/vitals_step.h"

namespace sd {

namespace vitals {

// The maximum is refreshed first because a spare tank refills from it: at oxygen level 2 it is 60,
// so a tank gives 39.
void UpdateOx(VitalsRecord& v, float dt) {
    v.maxOx = FloatProduct(kOxPerLevel, v.oxygenUpgrade);
    if (v.ox > 0) {
        // May end below zero; a spare tank or the hull loss only comes in on the next call.
        v.ox -= dt;
    } else if (v.oTank >= 1) {
        --v.oTank;
        v.ox = kTankRefill * v.maxOx;
    } else {
        v.hp -= kSuffocationPerSecond * dt;
    }
}

// Only reports: it stays true on every call until `dead` is set or `hp` rises above zero.
bool UpdateHp(VitalsRecord& v) {
    v.maxHp = FloatProduct(kHullPerLevel, v.hullUpgrade);
    return v.hp <= 0 && !v.dead;
}

void UpdatePress(VitalsRecord& v, float y, float dt) {
    v.maxPress = FloatProduct(kPressPerLevel, v.hullUpgrade);
    v.press = 0.0f - y;  // +0 at the surface, not -0
    // Strictly deeper: hull level 2 bears row 30 itself. This loss adds to suffocation, 2.5 points
    // a second together.
    if (v.press > v.maxPress) v.hp -= dt;
}

void UpdateCap(VitalsRecord& v) {
    v.maxCap = IntProduct(kCargoPerLevel, v.cargoUpgrade);
    v.vehicleMaxCap = IntProduct(kVehiclePerLevel, v.vehicleUpgrade);
}

bool Starving(const VitalsRecord& v) {
    return v.motherFood <= 0 && !v.dead;
}

void UpdateFood(VitalsRecord& v, float dt) {
    v.motherMaxFood = FloatProduct(kFoodPerLevel, v.foodUpgrade);
    // No floor at zero, so the store can go negative; `Starving` therefore tests `<= 0`.
    v.motherFood -= dt / kFoodPerSecondDivisor;
}

void UpdateMotherCapacity(VitalsRecord& v) {
    v.motherMaxCap = IntProduct(kCapacityPerLevel, v.capacityUpgrade);
}

// Works from the level, not `motherMaxFood`, which is stale after an upgrade until `UpdateFood`
// runs.
float FullFood(const VitalsRecord& v) {
    return FloatProduct(kFoodPerLevel, v.foodUpgrade);
}

namespace {

struct WarningLine {
    enum Kind { LowOx, LowHp, HighPress, LowFood };
    Kind kind;
    std::string_view line;
};
// In the order the strip lists them.
constexpr WarningLine kWarnings[] = {
    {WarningLine::LowOx, "Low Oxygen"},
    {WarningLine::LowHp, "Low HP"},
    {WarningLine::HighPress, "High Pressure"},
    {WarningLine::LowFood, "Low Mothership Food Supply"},
};

// Compares with the stored maxima, so the updates must run first. With `maxOx` 30, air warns below
// 7.5, not at it.
bool Holds(const VitalsRecord& v, WarningLine::Kind k) {
    switch (k) {
        case WarningLine::LowOx:
            return v.ox < kWarningShare * v.maxOx;
        case WarningLine::LowHp:
            return v.hp < kWarningShare * v.maxHp;
        case WarningLine::HighPress:
            return v.press > v.maxPress;
        case WarningLine::LowFood:
            return v.motherFood < kWarningShare * v.motherMaxFood;
    }
    return false;
}

}  // namespace

int WarningLines(const VitalsRecord& v, std::string& text) {
    text.clear();
    int lines = 0;
    for (const WarningLine& w : kWarnings) {
        if (!Holds(v, w.kind)) continue;
        // Breaks go only between warnings, so the text has exactly `lines` rows.
        if (!text.empty()) text += '\n';
        text += w.line;
        ++lines;
    }
    return lines;
}

}  // namespace vitals

}  // namespace sd

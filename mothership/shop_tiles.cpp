#include "mothership/shop_tiles.h"

#include "mothership/catalogue.h"
#include "vitals/vitals_rules.h"

namespace sd {

namespace cat = catalogue;

namespace {

// "20 → 40 HP": a maximum at this level and the next, from the vitals' per-level value.
std::string Step(int perLevel, int level, std::string_view unit) {
    std::string s;
    cat::AppendInt(s, vitals::Product(perLevel, level));
    s += " \u2192 ";
    cat::AppendInt(s, vitals::Product(perLevel, level + 1));  // only levels with a next one
    if (!unit.empty()) {
        s += ' ';
        s += unit;
    }
    return s;
}

// The highest submarine level a copter level lets the shop sell: the last level whose step
// the gate still allows, found by asking the catalogue's own rule.
int SubLevelsAllowed(int copterLevel) {
    const cat::UpgradeRow& drill = cat::kUpgrades[cat::kDrill];
    int top = 1;
    for (int lv = 1; lv < drill.levels; ++lv)
        if (cat::Cost(drill, lv, copterLevel) != cat::kGateCode) top = lv + 1;
    return top;
}

// The upgrade's next step, in the words a player uses.
std::string Effect(const cat::UpgradeRow& row, int level) {
    namespace vr = vitals;
    switch (cat::Index(&row - cat::kUpgrades.data())) {
        case cat::kDrill: {
            std::string s = "Digs level ";
            cat::AppendInt(s, (long long)level + 1);
            return s;
        }
        case cat::kHull:
            return Step(vr::kHullPerLevel, level, "HP");
        case cat::kOxygen:
            return Step(vr::kOxPerLevel, level, "s");  // seconds of air; "150 → 180 s" fits
        case cat::kCargo:
            return Step(vr::kCargoPerLevel, level, "ore");
        case cat::kEngine:
            return "Speed " + Step(1, level, "");
        case cat::kCopter: {
            std::string s = "Sub Lv ";
            cat::AppendInt(s, SubLevelsAllowed(level));
            s += " \u2192 ";
            cat::AppendInt(s, SubLevelsAllowed(level + 1));
            return s;
        }
        case cat::kVehicle:
            return Step(vr::kVehiclePerLevel, level, "ore");
        case cat::kCapacity:
            return Step(vr::kCapacityPerLevel, level, "ore");
        case cat::kFood:
            return Step(vr::kFoodPerLevel, level, "");
    }
    return {};
}

}  // namespace

ShopTile DescribeTile(const SubmarineVitals& v, std::string_view word) {
    ShopTile t;
    const int price = v.CostUpgrade(word);
    if (const cat::UpgradeRow* row = cat::FindUpgrade(word)) {
        const int level = v.*row->level;
        // At the top level the gate may still answer first; the tile tells the real reason.
        if (level >= row->levels) {
            t.state = ShopTile::State::Maximum;
            t.effect = "Maximum";
            return t;
        }
        if (price == cat::kGateCode) {
            // The copter level that lifts the gate for this step.
            t.state = ShopTile::State::CopterGate;
            const cat::UpgradeRow& copter = cat::kUpgrades[cat::kCopter];
            int need = v.copterUpgrade + 1;
            while (need < copter.levels && cat::Cost(*row, level, need) == cat::kGateCode)
                ++need;
            t.effect = "Copter ";
            t.effect += cat::LevelName(copter, need);
            t.nextLevel = cat::NameUpgrade(v, word, 1);
            return t;
        }
        if (price < 1) {
            t.state = ShopTile::State::Maximum;
            t.effect = "Maximum";
            return t;
        }
        t.effect = Effect(*row, level);
        t.nextLevel = cat::NameUpgrade(v, word, 1);  // as the buy list names the order
    } else if (cat::FindSupply(word)) {
        if (price < 1) {
            t.state = ShopTile::State::Maximum;
            t.effect = "Maximum";
            return t;
        }
        if (word == "tank") {
            if (v.oTank >= 1) {
                t.state = ShopTile::State::Held;
                t.effect = "1 on board";
                return t;
            }
            t.effect = "Air when out";
        } else if (word == "bomb") {
            // The shop's limit shows through its own refusal: ask whether one more is allowed.
            const long long held = (long long)v.bomb + v.NumberOfItemsInBuyList("bomb");
            t.effect.clear();
            cat::AppendInt(t.effect, held);
            t.effect += " on board";
            if (!v.BombRoomLeft()) {
                t.state = ShopTile::State::Held;
                return t;
            }
        } else {
            t.effect = "Food to full";
        }
    } else {
        t.state = ShopTile::State::Maximum;
        t.effect = "Maximum";
        return t;
    }
    t.price = price;
    if (price > v.money) t.state = ShopTile::State::TooDear;
    return t;
}

}  // namespace sd

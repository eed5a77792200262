// The upgrade catalogue: level names, step prices, the copter gate and the word lookups.
#include <gtest/gtest.h>

#include <climits>

#include "tests/support/economy_scene.h"

namespace sd::test {
namespace {

// One row ties an upgrade's word to pointers to its level field, price method and name method, so
// one loop can check the direct methods and the lookups by word against the same data. The number
// of names is the top level, and prices holds one entry fewer. Levels count from 1, so both lists
// are read at level - 1.
struct Upgrade {
    const char* word;
    int SubmarineVitals::*level;
    int (SubmarineVitals::*cost)(int) const;
    std::string (SubmarineVitals::*name)(int) const;
    std::vector<const char*> names;  // one per level
    std::vector<int> prices;         // the step from each level but the last
};

using V = SubmarineVitals;
// clang-format off
const Upgrade kCatalogue[] = {
    {"drill", &V::drillUpgrade, &V::CostDrill, &V::LevelNameDrill,
     {"Lv I", "Lv II", "Lv III", "Lv IV", "Lv V", "Ultra"},
     {250, 3200, 14000, 50000, 140000}},
    {"hull", &V::hullUpgrade, &V::CostHull, &V::LevelNameHull,
     {"Lv I", "Lv II", "Lv III", "Lv IV", "Lv V", "Armored"},
     {100, 2400, 11000, 42000, 100000}},
    {"oxygen", &V::oxygenUpgrade, &V::CostOxygen, &V::LevelNameOxygen,
     {"Mini", "Small", "Medium", "Large", "Double B", "Ultra B"},
     {80, 2000, 10000, 40000, 120000}},
    {"cargo", &V::cargoUpgrade, &V::CostCargo, &V::LevelNameCargo,
     {"Mini", "Small", "Medium", "Long", "Double L", "Ultimate"},
     {400, 3000, 14400, 54000, 120000}},
    {"engine", &V::engineUpgrade, &V::CostEngine, &V::LevelNameEngine,
     {"Thruster I", "A. Thruster", "Electro A", "Gas A20", "Adv Mech", "Titanium"},
     {250, 2800, 12000, 52000, 116000}},
    {"copter", &V::copterUpgrade, &V::CostCopter, &V::LevelNameCopter,
     {"Lv I", "Lv II", "Lv III"}, {1500, 42000}},
    {"vehicle", &V::vehicleUpgrade, &V::CostVehicle, &V::LevelNameVehicle,
     {"Lv I", "Lv II", "Lv III"}, {1400, 34000}},
    {"capacity", &V::capacityUpgrade, &V::CostCapacity, &V::LevelNameCapacity,
     {"Lv I", "Lv II", "Lv III"}, {1000, 24000}},
    {"food", &V::foodUpgrade, &V::CostFood, &V::LevelNameFood,
     {"Lv I", "Lv II", "Lv III"}, {800, 42000}},
};
// clang-format on

// With the copter at its top level nothing is gated: every level's name and price, and the
// word lookups agree with the named ones.
TEST(Catalogue, EveryLevelOfEveryUpgrade) {
    EconomyScene e;
    SubmarineVitals& v = *e.v;
    // At copter level 3 no price turns into the gate's -2, so the table's own prices show.
    v.copterUpgrade = 3;
    for (const Upgrade& u : kCatalogue) {
        int top = int(u.names.size());
        for (int lv = 0; lv <= top + 1; ++lv) {
            SCOPED_TRACE(::testing::Message() << u.word << " level " << lv);
            bool real = lv >= 1 && lv <= top;
            // The top level has a name but no next step. For the drill, level 5 costs 140000 and
            // level 6 gives -1.
            int price = lv >= 1 && lv < top ? u.prices[std::size_t(lv - 1)] : -1;
            std::string name = real ? u.names[std::size_t(lv - 1)] : "??";
            if (std::string(u.word) == "copter") continue;  // its level is the gate's
            EXPECT_EQ((v.*u.cost)(lv), price);
            EXPECT_EQ((v.*u.name)(lv), name);
            v.*u.level = lv;
            EXPECT_EQ(v.CostUpgrade(u.word), price);
            EXPECT_EQ(v.NameUpgrade(u.word, 0), name);
        }
        // For the copter row this also lowers the gate to 1. The rows after it are never gated, so
        // a gated upgrade must stand before the copter in the catalogue.
        v.*u.level = 1;
    }
    // The copter's own price is not gated: at copter level 1 the step to level 2 still shows 1500,
    // and levels 0 and 4 give -1, not -2.
    for (int lv = 0; lv <= 4; ++lv) {
        SCOPED_TRACE(lv);
        v.copterUpgrade = lv;
        EXPECT_EQ(v.CostUpgrade("copter"), lv == 1 ? 1500 : lv == 2 ? 42000 : -1);
        EXPECT_EQ(v.NameUpgrade("copter", 0), lv == 1   ? "Lv I"
                                              : lv == 2 ? "Lv II"
                                              : lv == 3 ? "Lv III"
                                                        : "??");
    }
}

// A gated step must cost -2, which differs from the -1 for a level without a price.
struct GateCase {
    int copter, level;
    bool gated;
};

TEST(Catalogue, CopterGateCapsTheSubmarineUpgrades) {
    // Copter 1 opens the step from level 1 and copter 2 those from levels 2 and 3. The pair at
    // level 6 shows that the gate wins over the missing price: -2 with copter 2, -1 with copter 3.
    const GateCase cases[] = {
        {1, 1, false}, {1, 2, true}, {2, 2, false}, {2, 3, false},
        {2, 4, true},  {2, 6, true}, {3, 5, false}, {3, 6, false},
    };
    EconomyScene e;
    SubmarineVitals& v = *e.v;
    for (const GateCase& c : cases) {
        v.copterUpgrade = c.copter;
        for (const Upgrade& u : kCatalogue) {
            SCOPED_TRACE(::testing::Message()
                         << u.word << " level " << c.level << " copter " << c.copter);
            // Three names mark the mothership's rows. Levels above 3 are left out for them, as
            // their tables end there.
            if (u.names.size() == 3) {
                if (c.level <= 3) {
                    // The mothership upgrades are never gated.
                    EXPECT_NE((v.*u.cost)(c.level), -2);
                }
                continue;
            }
            // Level 6 would index past the five prices, so it is set to -1 here. At level 4 the
            // drill's table says 50000, but copter 2 turns that into -2.
            int table = c.level < 6 ? u.prices[std::size_t(c.level - 1)] : -1;
            EXPECT_EQ((v.*u.cost)(c.level), c.gated ? -2 : table);
        }
    }
}

TEST(Catalogue, SuppliesAndOtherWords) {
    EconomyScene e;
    SubmarineVitals& v = *e.v;
    EXPECT_EQ(v.CostUpgrade("bomb"), 2000);
    EXPECT_EQ(v.CostUpgrade("tank"), 1000);
    EXPECT_EQ(v.CostUpgrade("supply"), 500);
    // A word must match exactly: a capital letter or a trailing space makes it unknown.
    for (const char* word : {"Drill", "BOMB", "drill ", "", "Iron", "??"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(v.CostUpgrade(word), -1);
        EXPECT_EQ(v.NameUpgrade(word, 1), "??");
    }
    // Supplies have a price but no levels, so no offset gives them a name.
    for (int add : {-1, 0, 1, 5}) {
        EXPECT_EQ(v.NameUpgrade("bomb", add), "??");
        EXPECT_EQ(v.NameUpgrade("supply", add), "??");
    }
}

TEST(Catalogue, NameUpgradeLooksAddLevelsAhead) {
    EconomyScene e;
    SubmarineVitals& v = *e.v;
    v.drillUpgrade = 1;
    EXPECT_EQ(v.NameUpgrade("drill", 1), "Lv II");
    EXPECT_EQ(v.NameUpgrade("drill", 5), "Ultra");
    v.drillUpgrade = 6;
    EXPECT_EQ(v.NameUpgrade("drill", 1), "??");
    // 6 - 5 is level 1, so a negative offset looks back down the table.
    EXPECT_EQ(v.NameUpgrade("drill", -5), "Lv I");
    v.engineUpgrade = INT_MAX;  // a damaged save
    EXPECT_EQ(v.NameUpgrade("engine", 1), "??");
    EXPECT_EQ(v.CostUpgrade("engine"), -2) << "the gate is applied over the table";
    v.copterUpgrade = 3;
    EXPECT_EQ(v.CostUpgrade("engine"), -1);
    // The same at the lower end, where INT_MIN - 1 does not fit either. A copter level this low
    // still gates.
    v.hullUpgrade = INT_MIN;
    v.copterUpgrade = INT_MIN;
    EXPECT_EQ(v.CostUpgrade("hull"), -2);
    EXPECT_EQ(v.NameUpgrade("hull", -1), "??");
}

TEST(Catalogue, DirectUpgradesRaiseOneLevelAndRefillHullAndAir) {
    EconomyScene e;
    SubmarineVitals& v = *e.v;
    // Both start low, so the values below prove a refill and not only a higher maximum.
    v.hp = 5;
    v.ox = 5;
    v.UpgradeHull();
    v.UpgradeOxygen();
    EXPECT_EQ(v.hullUpgrade, 2);
    EXPECT_EQ(v.hp, 40.0f);
    EXPECT_EQ(v.maxHp, 40.0f);
    EXPECT_EQ(v.oxygenUpgrade, 2);
    EXPECT_EQ(v.ox, 60.0f);
    v.drillUpgrade = 6;
    v.UpgradeDrill();  // no check of the highest level
    EXPECT_EQ(v.drillUpgrade, 7);
    v.UpgradeCargo();
    v.UpgradeEngine();
    v.UpgradeCopter();
    v.UpgradeVehicle();
    v.UpgradeCapacity();
    v.UpgradeFood();
    // These six each went up exactly once, from 1 to 2.
    for (int level : {v.cargoUpgrade, v.engineUpgrade, v.copterUpgrade, v.vehicleUpgrade,
                      v.capacityUpgrade, v.foodUpgrade})
        EXPECT_EQ(level, 2);
    EXPECT_EQ(v.money, 0) << "free";
}

}  // namespace
}  // namespace sd::test

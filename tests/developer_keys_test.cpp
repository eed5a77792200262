// The developer keys: G fills the record and marks every treasure found, F wipes it all.
#include <gtest/gtest.h>

#include "tests/support/economy_scene.h"

namespace sd::test {
namespace {

// Key presses go in through the engine's input, one frame runs, and the vitals record and saved
// prefs are then compared with what the key should have left. Scenes are built fresh for each
// test, and for each mode within a test, so no prefs carry over. The keys answer only while the
// engine's developerKeys switch is on, so it is set before the press. The flag names here are
// bare; time mode stores them with "TIME" in front.
const char* const kFlags[] = {"FoundAll",  "FoundMap", "FoundStar", "FoundTriangle",
                              "FoundMoon", "FoundBow", "FoundBox"};

// All the keys go down before the single frame and come up after it, so that frame sees them
// together.
void Press(EconomyScene& e, std::initializer_list<Key> keys) {
    for (Key k : keys)
        e.g.engine.input.KeyEvent(k, true);
    e.g.Frames(1);
    for (Key k : keys)
        e.g.engine.input.KeyEvent(k, false);
}

TEST(DeveloperKeys, DoNothingUnlessTurnedOn) {
    EconomyScene e("story");
    ASSERT_FALSE(e.g.engine.developerKeys);
    // Neither key could leave 7 behind: G would make it 10000 and F would make it 0.
    e.v->money = 7;
    Press(e, {Key::G});
    EXPECT_EQ(e.v->money, 7);
    EXPECT_EQ(e.v->drillUpgrade, 1);
    EXPECT_EQ(e.g.prefs.GetInt("FoundMap"), 0);
    Press(e, {Key::F});
    EXPECT_EQ(e.v->money, 7);
    EXPECT_EQ(e.g.prefs.GetString("Mode"), "story");
}

TEST(DeveloperKeys, GFillsTheRecordAndMarksOnlyThisModesTreasures) {
    for (std::string mode : {"story", "time"}) {
        SCOPED_TRACE(mode);
        EconomyScene e(mode);
        e.g.engine.developerKeys = true;
        SubmarineVitals& v = *e.v;
        // Starts well below the maximum so that the refill shows.
        v.hp = 2;
        Press(e, {Key::G});
        EXPECT_EQ(v.money, 10000);
        EXPECT_EQ(v.moonCoin, 100);
        EXPECT_EQ(v.bomb, 10);
        EXPECT_EQ(v.oTank, 10);
        for (int level :
             {v.drillUpgrade, v.hullUpgrade, v.oxygenUpgrade, v.cargoUpgrade, v.engineUpgrade})
            EXPECT_EQ(level, 6);
        for (int level : {v.copterUpgrade, v.vehicleUpgrade, v.capacityUpgrade, v.foodUpgrade})
            EXPECT_EQ(level, 3);
        EXPECT_EQ(v.hp, 20.0f) << "the maximum of the old level";
        // In story mode "FoundMap" must be set and "TIMEFoundMap" must not exist; in time mode it
        // is the reverse.
        std::string other = mode == "story" ? "TIME" : "";
        std::string mine = mode == "story" ? "" : "TIME";
        for (const char* flag : kFlags) {
            EXPECT_EQ(e.g.prefs.GetInt(mine + flag), 1) << mine + flag;
            EXPECT_FALSE(e.g.prefs.HasKey(other + flag)) << other + flag;
        }
        e.g.Frames(1);
        EXPECT_EQ(v.drillPrice->text(), "MAX");
        v.AddToBuylist("drill");
        EXPECT_EQ(e.Message(), "Maximum upgrade reached");
    }
}

TEST(DeveloperKeys, GThenFInOneFrameEndsAsANewGame) {
    EconomyScene e("story");
    e.g.engine.developerKeys = true;
    SubmarineVitals& v = *e.v;
    // G has to act before F: the other order would leave 10000 money and the treasure flags
    // behind.
    Press(e, {Key::G, Key::F});
    for (int level :
         {v.drillUpgrade, v.hullUpgrade, v.oxygenUpgrade, v.cargoUpgrade, v.engineUpgrade,
          v.copterUpgrade, v.vehicleUpgrade, v.capacityUpgrade, v.foodUpgrade})
        EXPECT_EQ(level, 1);
    EXPECT_EQ(v.money, 0);
    EXPECT_EQ(v.moonCoin, 0);
    EXPECT_EQ(v.bomb, 0);
    EXPECT_EQ(v.oTank, 0);
    EXPECT_TRUE(e.g.prefs.All().empty()) << "G's flags went with the rest";
}

TEST(DeveloperKeys, FLeavesWhereverTheThingsAre) {
    EconomyScene e("time");
    e.g.engine.developerKeys = true;
    SubmarineVitals& v = *e.v;
    e.g.prefs.SetFloat("TimeRecord", 321);
    v.hullUpgrade = 4;
    v.oxygenUpgrade = 3;
    v.money = 999;
    e.MoveTo(2, -3);
    // Goods in all three places, the orders and the position are set to values a reset would
    // disturb.
    v.inventory = {"Gold"};
    v.cap = 1;
    v.motherInventory = {"Iron", "Jade"};
    v.motherCap = 2;
    v.sellingInventory = {"Silver"};
    v.vehicleCap = 1;
    v.timeToSell = 30;
    v.buylist = {"drill", "bomb"};
    v.shipped = true;
    v.timeToUpgrade = 40;
    e.g.prefs.SetInt("SettingLeftHanded", 1);

    Press(e, {Key::F});

    EXPECT_EQ(v.hullUpgrade, 1);
    EXPECT_EQ(v.maxHp, 20.0f);
    EXPECT_EQ(v.hp, 20.0f);
    EXPECT_EQ(v.ox, v.maxOx);
    EXPECT_EQ(v.maxOx, 30.0f);
    EXPECT_EQ(v.money, 0);
    // rfind from position 0 matches only at the start of the key, so this is a prefix test.
    for (const Prefs::Entry& kept : e.g.prefs.All())
        EXPECT_EQ(kept.key.rfind("Setting", 0), 0u) << kept.key << ": only the settings stay";
    EXPECT_EQ(e.g.prefs.GetInt("SettingLeftHanded"), 1);
    EXPECT_EQ(v.gameObject().Position(), Vec3(2, -3, 0));
    EXPECT_EQ(v.inventory, std::vector<std::string>{"Gold"});
    EXPECT_EQ(v.motherInventory, (std::vector<std::string>{"Iron", "Jade"}));
    EXPECT_EQ(v.sellingInventory, std::vector<std::string>{"Silver"});
    // A frame has passed, so the timer may have run down slightly from 30.
    EXPECT_GT(v.timeToSell, 29.0f);
    EXPECT_EQ(v.buylist, (std::vector<std::string>{"drill", "bomb"}));
    EXPECT_TRUE(v.shipped);
}

}  // namespace
}  // namespace sd::test

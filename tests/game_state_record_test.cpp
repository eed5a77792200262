// The game state record's start-up: starting values, the loaded slot, full hull and air, the
// first save, and the repaired food of a slot saved while the crew starved.
#include <gtest/gtest.h>

#include <string>

#include "state/submarine_vitals.h"
#include "tests/support/game_fixture.h"
#include "tests/support/vitals_scene.h"
#include "vitals/alert_script.h"

namespace sd {
namespace {

// Runs the record's start-up against a store that each test fills first. Load writes the mode,
// loads the vitals scene and returns the record found on the object tagged "Player", so stored
// values must be in g.prefs before that call. The constructor registers the scene because Load
// asks for it by name.
struct RecordTest : ::testing::Test {
    test::TestGame g;
    RecordTest() { test::RegisterVitalsScene(g.engine); }
    SubmarineVitals& Load(const char* mode = "story") {
        // A null mode leaves whatever mode the store already holds.
        if (mode) g.prefs.SetString("Mode", mode);
        g.Load(test::kVitalsScene);
        SubmarineVitals* v = g.FindOnTag<SubmarineVitals>("Player");
        EXPECT_NE(v, nullptr);
        return *v;
    }
    GameObject& Sub() { return *g.scene().FindWithTag("Player"); }
};

TEST_F(RecordTest, NewStoryGameStartsFromTheStartingValuesAndSaves) {
    SubmarineVitals& v = Load();
    EXPECT_EQ(v.rend, Sub().Get<SpriteRenderer>());
    EXPECT_EQ(v.alert, g.scene().FindWithTag("Alert")->Get<AlertScript>());
    EXPECT_EQ(v.money, 0);
    EXPECT_EQ(v.moonCoin, 0);
    for (int level :
         {v.drillUpgrade, v.hullUpgrade, v.oxygenUpgrade, v.cargoUpgrade, v.engineUpgrade,
          v.copterUpgrade, v.vehicleUpgrade, v.capacityUpgrade, v.foodUpgrade})
        EXPECT_EQ(level, 1);
    EXPECT_EQ(v.hp, 20);
    EXPECT_EQ(v.maxHp, 20);
    EXPECT_EQ(v.ox, 30);
    EXPECT_EQ(v.maxOx, 30);
    EXPECT_EQ(v.cap, 0);
    EXPECT_EQ(v.maxCap, 5);
    EXPECT_EQ(v.motherCap, 0);
    EXPECT_EQ(v.motherFood, 100);
    EXPECT_EQ(v.motherMaxFood, 100);
    EXPECT_TRUE(v.inventory.empty());
    EXPECT_TRUE(v.motherInventory.empty());
    EXPECT_TRUE(v.sellingInventory.empty());
    EXPECT_TRUE(v.buylist.empty());
    EXPECT_TRUE(v.alreadyOpened);
    EXPECT_FALSE(v.dead);
    // These ask the store, not the record, so they show that start-up has already written the
    // slot.
    EXPECT_EQ(g.prefs.GetInt("LevelToLoad"), 1);
    EXPECT_TRUE(g.prefs.HasKey("motherFood"));
    EXPECT_TRUE(g.prefs.HasKey("shipped"));

    // The start values of the maxima hold only until the first frame.
    EXPECT_EQ(v.motherMaxCap, 10);
    EXPECT_EQ(v.maxPress, 5);
    g.Frames(1);
    EXPECT_EQ(v.motherMaxCap, 20);
    EXPECT_EQ(v.maxPress, 15);
}

// One row of the refill test: the level stored under key, and pointers to the two record fields
// that must both equal expected after loading.
struct StoredSlot {
    const char* key;
    int level;
    float SubmarineVitals::*value;
    float SubmarineVitals::*max;
    float expected;
};

TEST_F(RecordTest, EveryLevelBeginsWithAWholeHullAndAFullTank) {
    // Maxima grow in proportion to the level: hull 20 per level, so level 3 gives 60; air 30 per
    // level, so level 2 gives 60.
    const StoredSlot rows[] = {
        {"hullUpgrade", 3, &SubmarineVitals::hp, &SubmarineVitals::maxHp, 60},
        {"oxygenUpgrade", 2, &SubmarineVitals::ox, &SubmarineVitals::maxOx, 60},
    };
    for (const StoredSlot& r : rows) {
        SCOPED_TRACE(r.key);
        // Clears the previous row's upgrade; Load then puts the mode back.
        g.prefs.DeleteAll();
        g.prefs.SetInt(r.key, r.level);
        SubmarineVitals& v = Load();
        EXPECT_EQ(v.*r.value, r.expected);
        EXPECT_EQ(v.*r.max, r.expected);
    }
}

TEST_F(RecordTest, StoredFoodCarriesOverToTheNextLevel) {
    // Below the maximum of 100, so a refill like that of hull and air would show.
    g.prefs.SetFloat("motherFood", 37.5f);
    EXPECT_EQ(Load().motherFood, 37.5f);
}

TEST_F(RecordTest, StartUpUnpausesAndClosesTheMothershipMenu) {
    g.engine.time.Pause(sd::PauseReason::Menu);  // the previous scene ended paused
    SubmarineVitals& v = Load();
    EXPECT_EQ(g.engine.time.timeScale(), 1);
    if (v.mothershipMenu) {
        EXPECT_FALSE(v.mothershipMenu->activeSelf());
    }
}

TEST_F(RecordTest, MenuOpensOnlyAfterLeavingTheSpotAndComingBack) {
    Load();
    g.Frames(30);
    EXPECT_EQ(g.engine.time.timeScale(), 1) << "standing on the spot from the start";
    // One frame away from the spot is enough, but it must be run: without it the record would
    // never see the sub leave.
    Sub().localPosition = {1, 0, 0};
    g.Frames(1);
    Sub().localPosition = {0, 0, 0};
    g.Frames(1);
    EXPECT_EQ(g.engine.time.timeScale(), 0) << "back on the spot";
}

// A slot saved in the frame the food ran out used to restart into a game over, forever.
TEST_F(RecordTest, SlotSavedWithExhaustedFoodRestartsPlayable) {
    struct Row {
        float savedFood;
        int foodLevel;
        float restartFood;
    };
    // Food at or below zero restarts at 100 per food level, so -40 at level 2 gives 200. Anything
    // above zero is kept, even 0.5.
    const Row rows[] = {{0.0f, 1, 100}, {-0.01f, 1, 100}, {-40, 2, 200}, {0.5f, 1, 0.5f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.savedFood);
        g.prefs.DeleteAll();
        SubmarineVitals* v = &Load();
        v->foodUpgrade = r.foodLevel;
        v->motherFood = r.savedFood;
        v->Save();
        g.engine.Frame(1.0f / 60);  // commit

        // The second load replaces the scene, so v must be fetched again.
        v = &Load();
        EXPECT_EQ(v->motherFood, r.restartFood);
        // Read before the test steps another frame, so the repair must have been stored during the
        // load.
        EXPECT_GT(g.prefs.GetFloat("motherFood"), 0) << "the repaired food is saved at once";
        g.Frames(2);
        EXPECT_FALSE(v->dead);
        EXPECT_EQ(g.engine.time.timeScale(), 1);
    }
}

}  // namespace
}  // namespace sd

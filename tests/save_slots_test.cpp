// The two save slots: list text, which keys each mode writes, and how stored values load.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "state/list_text.h"
#include "state/submarine_vitals.h"
#include "tests/support/game_fixture.h"
#include "tests/support/vitals_scene.h"

namespace sd {
namespace {

using List = std::vector<std::string>;

TEST(ListText, JoinsWithCommasAndReadsBack) {
    // The empty list and the repeated entry are the cases most easily lost: nothing must come back
    // as nothing, and duplicates keep their count and order.
    const List lists[] = {{}, {"Iron"}, {"Iron", "Gold", "Iron"}, {"drill", "bomb", "supply"}};
    for (const List& l : lists) {
        std::string text = JoinList(l);
        EXPECT_EQ(text.find(' '), std::string::npos);
        EXPECT_EQ(SplitList(text), l) << text;
    }
    EXPECT_EQ(JoinList({"Iron", "Gold", "Iron"}), "Iron,Gold,Iron");
    EXPECT_EQ(JoinList({}), "");
}

// Splitting removes a single empty piece, the first one found, and keeps any further ones.
// "Iron,,Gold," has the pieces Iron, empty, Gold, empty: the first empty goes and the last stays.
// The empty text is one empty piece, so it reads as an empty list.
TEST(ListText, DropsOneEmptyPiece) {
    struct Row {
        const char* text;
        List list;
    };
    const Row rows[] = {
        {"", {}},
        {",", {""}},
        {"Iron,", {"Iron"}},
        {",Iron", {"Iron"}},
        {"Iron,,Gold", {"Iron", "Gold"}},
        {"Iron,,Gold,", {"Iron", "Gold", ""}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(SplitList(r.text), r.list) << '"' << r.text << '"';
}

// Each test gets its own game and store. The scene is registered in the constructor because Load
// can only open it by name afterwards.
struct SlotTest : ::testing::Test {
    test::TestGame g;
    SlotTest() { test::RegisterVitalsScene(g.engine); }
    // A null mode leaves the "Mode" key as it is, which in a new store means absent. Opening the
    // scene runs the record's start-up, so the result has already loaded and saved. Tests take the
    // record again after each call instead of keeping the earlier one.
    SubmarineVitals& Load(const char* mode) {
        if (mode) g.prefs.SetString("Mode", mode);
        g.Load(test::kVitalsScene);
        return *g.FindOnTag<SubmarineVitals>("Player");
    }
    std::set<std::string> Keys() const {
        std::set<std::string> keys;
        for (const Prefs::Entry& e : g.prefs.All())
            keys.insert(e.key);
        return keys;
    }
};

// Names as the story slot stores them; the time slot puts TIME in front, so money becomes
// TIMEmoney. The keys moonCoin and timeAttackSeconds are left out because they carry no prefix in
// either mode.
const char* const kSlotKeys[] = {
    "LevelToLoad",  "motherFood",    "drillUpgrade",    "hullUpgrade",    "oxygenUpgrade",
    "cargoUpgrade", "engineUpgrade", "copterUpgrade",   "vehicleUpgrade", "capacityUpgrade",
    "foodUpgrade",  "bomb",          "oTank",           "money",          "cap",
    "inventory",    "motherCap",     "motherInventory", "vehicleCap",     "sellingInventory",
    "timeToSell",   "timeToUpgrade", "buylist",         "shipped"};

TEST_F(SlotTest, EachModeWritesOnlyItsOwnSlot) {
    struct Row {
        const char* mode;
        const char* prefix;
        std::vector<std::string> extra;
    };
    // The extra keys are written as they stand, without the row's prefix.
    const Row rows[] = {
        {"story", "", {"moonCoin"}},
        {"time", "TIME", {"moonCoin", "timeAttackSeconds"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        // Clears the previous row's keys, which would otherwise count as belonging to the other
        // slot.
        g.prefs.DeleteAll();
        Load(r.mode);  // start-up saves
        std::set<std::string> want{"Mode"};
        for (const char* k : kSlotKeys)
            want.insert(r.prefix + std::string(k));
        want.insert(r.extra.begin(), r.extra.end());
        // Other parts of the scene may keep flags of their own; none may be a slot key.
        std::set<std::string> got = Keys();
        // Wanted keys must be present, but additional ones are tolerated here; the next loop
        // rejects only those that belong to the other slot.
        for (const std::string& k : want)
            EXPECT_TRUE(got.count(k)) << k;
        for (const std::string& k : got) {
            bool storyKey = false, timeKey = false;
            for (const char* s : kSlotKeys) {
                storyKey = storyKey || k == s;
                timeKey = timeKey || k == "TIME" + std::string(s);
            }
            // The story prefix is empty, so its first character is the terminator and tests false:
            // the story row then refuses TIME keys, and the time row refuses plain ones.
            EXPECT_FALSE(r.prefix[0] ? storyKey : timeKey) << k << " belongs to the other slot";
        }
        // Nothing stored a level beforehand, so this 1 was put there by start-up.
        EXPECT_EQ(g.prefs.GetInt(r.prefix + std::string("LevelToLoad")), 1);
    }
}

TEST_F(SlotTest, WithoutAModeNothingIsReadOrWritten) {
    g.prefs.SetInt("money", 500);
    // Both slots hold money, so reading either one by mistake would show up as 500 or 700 instead
    // of 0.
    g.prefs.SetInt("TIMEmoney", 700);
    SubmarineVitals& v = Load(nullptr);
    EXPECT_EQ(v.money, 0);
    // Differs from both stored amounts, so a stray save would change one of them. The key set is
    // compared exactly, which also catches any newly added key.
    v.money = 9;
    v.Save();
    EXPECT_EQ(Keys(), (std::set<std::string>{"money", "TIMEmoney"}));
    EXPECT_EQ(g.prefs.GetInt("money"), 500);
}

TEST_F(SlotTest, MoonCoinsAreOneBalanceForBothModes) {
    SubmarineVitals* v = &Load("time");
    v->moonCoin = 30;
    // A half is exact in binary, so the stored float can be compared for equality.
    v->timeAttackSeconds = 42.5f;
    v->Save();
    EXPECT_EQ(g.prefs.GetInt("moonCoin"), 30);
    EXPECT_FALSE(g.prefs.HasKey("TIMEmoonCoin"));
    EXPECT_EQ(g.prefs.GetFloat("timeAttackSeconds"), 42.5f);
    // The balance saved in time mode is read back by the story record, which proves both modes use
    // the same key.
    EXPECT_EQ(Load("story").moonCoin, 30);
}

// Start-up fills in level 1 only when none is stored; here the stored 3 has to survive the load
// and the save that follows it.
TEST_F(SlotTest, SavedLevelStaysUnlessMissing) {
    g.prefs.SetInt("LevelToLoad", 3);
    Load("story");
    EXPECT_EQ(g.prefs.GetInt("LevelToLoad"), 3);
}

TEST_F(SlotTest, RecordRoundTripsThroughItsSlot) {
    for (const char* mode : {"story", "time"}) {
        SCOPED_TRACE(mode);
        g.prefs.DeleteAll();
        // This first load only supplies a started record to fill; its start-up values are
        // overwritten below and saved again.
        SubmarineVitals* v = &Load(mode);
        v->money = 1234;
        v->hullUpgrade = 2;
        v->bomb = 3;
        v->motherFood = 61.25f;
        v->timeToSell = 12.5f;
        // Iron appears twice so that a store which merged equal items would be noticed; cap is set
        // to the matching count of three.
        v->inventory = {"Iron", "Gold", "Iron"};
        v->cap = 3;
        v->buylist = {"drill", "bomb"};
        v->shipped = true;
        v->Save();
        // The flag is stored as an integer under the slot's own key, so the raw value is checked
        // as well as the round trip.
        EXPECT_EQ(g.prefs.GetInt(std::string(mode) == "time" ? "TIMEshipped" : "shipped"), 1);

        // Opening the scene again builds the record from the store, so the values below cannot
        // simply be left over in memory.
        v = &Load(mode);
        EXPECT_EQ(v->money, 1234);
        EXPECT_EQ(v->hullUpgrade, 2);
        EXPECT_EQ(v->bomb, 3);
        EXPECT_EQ(v->motherFood, 61.25f);
        EXPECT_EQ(v->timeToSell, 12.5f);
        EXPECT_EQ(v->inventory, (List{"Iron", "Gold", "Iron"}));
        EXPECT_EQ(v->cap, 3);
        EXPECT_EQ(v->buylist, (List{"drill", "bomb"}));
        EXPECT_TRUE(v->shipped);
        // Never filled above, so it is saved as empty text and relies on SplitList dropping that
        // one empty piece.
        EXPECT_TRUE(v->motherInventory.empty()) << "an empty list is not one empty entry";
    }
}

// Load straight into a started record, so start-up does not stand in the way.
TEST_F(SlotTest, StoredValuesLoadByTheZeroRule) {
    SubmarineVitals& v = Load("story");
    // Each row stores a raw value, sets the field to a known starting value, and tests the field
    // after loading. The starting value matters because some stored values leave the field alone:
    // food 0 keeps the 100 already there, while 12.5 and even -3 replace it.
    struct Row {
        const char* what;
        void (*store)(Prefs&);
        void (*before)(SubmarineVitals&);
        bool (*check)(const SubmarineVitals&);
    };
    // The flag follows a different rule from the numbers: 1 gives true, 0 or a missing key gives
    // false, and 2 leaves whatever was there, hence its two rows with opposite starting values.
    // Upgrade levels below 1 are ignored, so -3 keeps 1, but there is no upper limit at 7.
    const Row rows[] = {
        {"food 0 keeps 100", [](Prefs& p) { p.SetFloat("motherFood", 0); },
         [](SubmarineVitals& r) { r.motherFood = 100; },
         [](const SubmarineVitals& r) { return r.motherFood == 100; }},
        {"food 12.5", [](Prefs& p) { p.SetFloat("motherFood", 12.5f); },
         [](SubmarineVitals& r) { r.motherFood = 100; },
         [](const SubmarineVitals& r) { return r.motherFood == 12.5f; }},
        {"negative food unchanged", [](Prefs& p) { p.SetFloat("motherFood", -3); },
         [](SubmarineVitals& r) { r.motherFood = 100; },
         [](const SubmarineVitals& r) { return r.motherFood == -3; }},
        {"cap 0 keeps 0", [](Prefs& p) { p.SetInt("cap", 0); },
         [](SubmarineVitals& r) { r.cap = 0; },
         [](const SubmarineVitals& r) { return r.cap == 0; }},
        {"negative bombs unchanged", [](Prefs& p) { p.SetInt("bomb", -2); },
         [](SubmarineVitals& r) { r.bomb = 0; },
         [](const SubmarineVitals& r) { return r.bomb == -2; }},
        {"shipped 1", [](Prefs& p) { p.SetInt("shipped", 1); },
         [](SubmarineVitals& r) { r.shipped = false; },
         [](const SubmarineVitals& r) { return r.shipped; }},
        {"shipped 0", [](Prefs& p) { p.SetInt("shipped", 0); },
         [](SubmarineVitals& r) { r.shipped = true; },
         [](const SubmarineVitals& r) { return !r.shipped; }},
        {"shipped absent", [](Prefs& p) { p.DeleteKey("shipped"); },
         [](SubmarineVitals& r) { r.shipped = true; },
         [](const SubmarineVitals& r) { return !r.shipped; }},
        {"shipped 2 leaves true", [](Prefs& p) { p.SetInt("shipped", 2); },
         [](SubmarineVitals& r) { r.shipped = true; },
         [](const SubmarineVitals& r) { return r.shipped; }},
        {"shipped 2 leaves false", [](Prefs& p) { p.SetInt("shipped", 2); },
         [](SubmarineVitals& r) { r.shipped = false; },
         [](const SubmarineVitals& r) { return !r.shipped; }},
        {"a list of the wrong type reads empty", [](Prefs& p) { p.SetInt("inventory", 4); },
         [](SubmarineVitals& r) { r.inventory = {"Iron"}; },
         [](const SubmarineVitals& r) { return r.inventory.empty(); }},
        {"level below 1 is no level", [](Prefs& p) { p.SetInt("hullUpgrade", -3); },
         [](SubmarineVitals& r) { r.hullUpgrade = 1; },
         [](const SubmarineVitals& r) { return r.hullUpgrade == 1; }},
        {"level above the catalogue kept", [](Prefs& p) { p.SetInt("hullUpgrade", 7); },
         [](SubmarineVitals& r) { r.hullUpgrade = 1; },
         [](const SubmarineVitals& r) { return r.hullUpgrade == 7; }},
    };
    // The store is not cleared between rows, so earlier values remain. That does no harm because
    // each row writes or deletes the key it tests and resets that field just before loading.
    for (const Row& r : rows) {
        r.store(g.prefs);
        r.before(v);
        v.Load();
        EXPECT_TRUE(r.check(v)) << r.what;
    }
}

}  // namespace
}  // namespace sd

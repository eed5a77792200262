// Whatever the store holds, the game loads it and stays playable: odd levels, counts, lists,
// floats and keys of the wrong type, in both modes, through the scenes that read the store.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "state/submarine_vitals.h"
#include "tests/support/game_fixture.h"
#include "tests/support/vitals_scene.h"

namespace sd {
namespace {

using Type = Prefs::Type;

// The fields are filled by position: key, type, int, float, string. Only the slot that the type
// names carries the value, and Store reads only that one.
Prefs::Entry Int(const char* k, int v) {
    return {k, Type::Int, v, 0, {}};
}
Prefs::Entry Float(const char* k, float v) {
    return {k, Type::Float, 0, v, {}};
}
Prefs::Entry Text(const char* k, std::string v) {
    return {k, Type::String, 0, 0, std::move(v)};
}

// The comma goes before each word but the first, so Many("Iron", 3) gives "Iron,Iron,Iron" with no
// empty piece at either end. A count of zero or less gives an empty string.
std::string Many(const char* word, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i) s += ',';
        s += word;
    }
    return s;
}

// These are the keys without the time-attack prefix. Store adds it where the mode needs it, so the
// same list serves both modes.
const char* const kLevels[] = {"drillUpgrade",   "hullUpgrade",     "oxygenUpgrade",
                               "cargoUpgrade",   "engineUpgrade",   "copterUpgrade",
                               "vehicleUpgrade", "capacityUpgrade", "foodUpgrade"};

std::vector<Prefs::Entry> AllLevels(int v) {
    std::vector<Prefs::Entry> out;
    for (const char* k : kLevels)
        out.push_back(Int(k, v));
    return out;
}

// The label is a bare pointer, so it has to point at text that outlives the row, as the string
// literals in BadSaves do.
struct BadSave {
    const char* what;
    std::vector<Prefs::Entry> entries;
};

std::vector<BadSave> BadSaves() {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // A row names only the keys it spoils. Store empties the store first, so every other key is
    // absent and the game has to cope with that as well.
    std::vector<BadSave> rows = {
        {"level 0", {Int("LevelToLoad", 0)}},
        {"level 7", {Int("LevelToLoad", 7)}},
        {"level -3", {Int("LevelToLoad", -3)}},
        {"level 2e9", {Int("LevelToLoad", 2000000000)}},
        {"upgrades 7", AllLevels(7)},
        {"upgrades -3", AllLevels(-3)},
        {"upgrades 2e9", AllLevels(2000000000)},
        {"upgrades int min", AllLevels(std::numeric_limits<int>::min())},
        {"counts negative",
         {Int("bomb", -5), Int("oTank", -3), Int("money", -2000000000), Int("cap", -4),
          Int("motherCap", -1), Int("vehicleCap", -9), Int("moonCoin", -7)}},
        {"counts huge",
         {Int("bomb", 2000000000), Int("oTank", 2000000000), Int("money", 2147483647),
          Int("cap", 2000000000), Int("motherCap", 2000000000), Int("vehicleCap", 2000000000),
          Int("moonCoin", 2147483647)}},
        {"counts without their lists",
         {Int("cap", 3), Int("motherCap", 12), Int("vehicleCap", 5), Float("timeToSell", -1)}},
        {"lists with odd words and empty pieces",
         {Text("inventory", "Iron,,Gold,,"), Text("motherInventory", ",,,,"),
          Text("sellingInventory", "Unobtainium,Treasure,drill"),
          Text("buylist", "drill,,rocket,Iron,bomb,bomb,bomb,bomb,bomb,bomb"), Int("shipped", 1)}},
        {"lists of thousands",
         {Text("inventory", Many("Iron", 5000)), Int("cap", 5000),
          Text("motherInventory", Many("Diamond", 5000)), Int("motherCap", 5000),
          Text("sellingInventory", Many("Gold", 5000)), Int("vehicleCap", 5000),
          Text("buylist", Many("hull", 5000)), Int("shipped", 1)}},
        {"floats odd",
         {Float("motherFood", -50), Float("timeToSell", 1e30f), Float("timeToUpgrade", -1e30f),
          Float("timeAttackSeconds", 3e9f)}},
        {"floats not numbers",
         {Float("motherFood", kNaN), Float("timeToSell", kInf), Float("timeToUpgrade", -kInf),
          Float("timeAttackSeconds", kNaN)}},
        {"food exhausted", {Float("motherFood", -0.01f), Int("foodUpgrade", 3)}},
        {"wrong types",
         {Text("LevelToLoad", "three"), Int("motherFood", 5), Int("inventory", 3),
          Text("hullUpgrade", "max"), Float("money", 1.5f), Text("shipped", "yes"),
          Float("FoundMap", 1)}},
        {"flags odd",
         {Int("FoundMap", 2), Int("FoundAll", 7), Int("shipped", 5), Int("SawTutorial", 3),
          Int("BeatGame", -1), Float("TimeRecord", -5)}},
        {"flags all set",
         {Int("FoundMap", 1), Int("FoundMoon", 1), Int("FoundStar", 1), Int("FoundTriangle", 1),
          Int("FoundBow", 1), Int("FoundBox", 1)}},
    };
    return rows;
}

// Each row once for each mode: the time-attack slot takes the same keys with "TIME" in front.
void Store(Prefs& prefs, const BadSave& row, const char* mode) {
    // Clearing first means the store holds nothing but the mode and this row, whatever was there
    // before.
    prefs.DeleteAll();
    prefs.SetString("Mode", mode);
    for (const Prefs::Entry& e : row.entries) {
        std::string key = e.key;
        // These five keys are written under one name in both modes. Any other key gets the prefix
        // in time mode: "cap" becomes "TIMEcap", while "moonCoin" stays as it is.
        bool shared = key == "moonCoin" || key == "timeAttackSeconds" || key == "TimeRecord" ||
                      key == "BeatGame" || key == "SawTutorial";
        if (std::string(mode) == "time" && !shared) key = "TIME" + key;
        // The setter follows the type given in the row, not the type the game expects for the key.
        // That is how "LevelToLoad" can end up holding the text "three".
        switch (e.type) {
            case Type::Int:
                prefs.SetInt(key, e.i);
                break;
            case Type::Float:
                prefs.SetFloat(key, e.f);
                break;
            case Type::String:
                prefs.SetString(key, e.s);
                break;
        }
    }
}

// The limits are loose on purpose: the odd values may be clamped, dropped or replaced in different
// ways, as long as the submarine is alive and its maxima are above zero.
void ExpectPlayable(test::TestGame& g) {
    SubmarineVitals* v = g.FindOnTag<SubmarineVitals>("Player");
    if (!v) return;  // a scene without a record
    EXPECT_FALSE(v->dead);
    EXPECT_GT(v->hp, 0);
    EXPECT_GT(v->maxOx, 0);
    EXPECT_GT(v->maxCap, 0);
    EXPECT_GT(v->motherMaxFood, 0);
    // Every comparison with a NaN is false, so the first half alone would fail for the row that
    // stores one as the food. The second half accepts it.
    EXPECT_TRUE(v->motherFood > 0 || std::isnan(v->motherFood)) << v->motherFood;
}

TEST(BadSaves, LoadAndRunInEveryScene) {
    const char* const scenes[] = {test::kVitalsScene, "Game", "MainMenu"};
    for (const BadSave& row : BadSaves()) {
        for (const char* mode : {"story", "time"}) {
            for (const char* scene : scenes) {
                SCOPED_TRACE(std::string(row.what) + " / " + mode + " / " + scene);
                // A new game for each combination keeps a bad row from leaking into the next one.
                // The order below matters too: the store must be filled before the scene loads, or
                // the load would not see the row.
                test::TestGame g;
                test::RegisterVitalsScene(g.engine);
                Store(g.prefs, row, mode);
                g.Load(scene);
                // Running on after the load gives values that only matter over time, such as
                // timers of 1e30 or infinity, a chance to do harm.
                g.Frames(300);
                // The game may have moved to another scene during those frames. The vitals are
                // then not checked, and the row passes by having loaded and run without failing.
                if (g.engine.ActiveSceneName() == scene) ExpectPlayable(g);
            }
        }
    }
}

}  // namespace
}  // namespace sd

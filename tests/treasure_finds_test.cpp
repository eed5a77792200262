// Treasure finds: which find plays for the stored mode and level, what it stores, and how it
// holds the game while it plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cutscene/characters_controller.h"
#include "cutscene/dialog_controller.h"
#include "gameview/driver_hooks.h"
#include "mining/ore_script.h"
#include "state/submarine_vitals.h"
#include "story/story_commander.h"
#include "tests/support/game_fixture.h"

namespace sd {
namespace {

using test::TestGame;

constexpr float kDt = 1.0f / 60.0f;

const char* const kAllFlags[] = {
    "FoundMap",      "FoundMoon",         "FoundStar",    "FoundTriangle",
    "FoundBow",      "FoundBox",          "TIMEFoundMap", "TIMEFoundMoon",
    "TIMEFoundStar", "TIMEFoundTriangle", "TIMEFoundBow", "TIMEFoundBox",
};

struct FindGame {
    TestGame g;
    StoryCommander* commander = nullptr;
    std::size_t before = 0;
    // A level already under way: the tutorial has been seen.
    void Enter() {
        g.prefs.SetInt("SawTutorial", 1);
        g.Load("Game");
        g.Frames(3);
        commander = g.FindOnTag<StoryCommander>("Commander");
        before = commander->commands->size();
    }
    std::vector<BasicCommand*> Appended() const {
        std::vector<BasicCommand*> out;
        for (std::size_t i = before; i < commander->commands->size(); ++i)
            out.push_back((*commander->commands)[i].get());
        return out;
    }
    // Plays the queue to its end, tapping through the lines; returns the lines.
    std::vector<std::string> Play() {
        std::vector<std::string> lines;
        for (int i = 0; i < 5000; ++i) {
            BasicCommand* cur = commander->Current();
            if (commander->commandIndex + 1 == int(commander->commands->size()) && cur->isDone)
                break;
            if (cur->type == CommandType::text && cur->isDone) {
                lines.push_back(g.Find<DialogController>()->dialog->text());
                g.engine.input.PointerEvent(true, {360, 200});
                g.engine.Frame(kDt);
                g.engine.input.PointerEvent(false, {360, 200});
            } else {
                g.engine.Frame(kDt);
            }
        }
        return lines;
    }
};

TEST(TreasureFinds, TheModeAndStoredLevelPickTheFind) {
    struct Case {
        const char* name;
        const char* mode;
        int level, timeLevel;  // stored values; 0 stores nothing
        const char* picture;   // nullptr: nothing plays
        const char* flag;      // the one flag stored, nullptr for none
    };
    const Case cases[] = {
        {"story, level 3", "story", 3, 0, "StarRune", "FoundStar"},
        {"story, nothing stored yet", "story", 0, 0, "Map", "FoundMap"},
        {"story, level 6", "story", 6, 2, "Box", "FoundBox"},
        {"time, level 6 whatever the story level", "time", 2, 6, "Box", "TIMEFoundBox"},
        {"time, before its level was stored", "time", 4, 0, "Map", "TIMEFoundMap"},
        {"time, level 5", "time", 0, 5, "BowRune", "TIMEFoundBow"},
        {"story, level 7", "story", 7, 0, nullptr, nullptr},
        {"story, level -1", "story", -1, 0, nullptr, nullptr},
        {"time, level 9", "time", 1, 9, nullptr, nullptr},
        {"a foreign mode", "arcade", 3, 3, "Map", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FindGame f;
        f.g.prefs.SetString("Mode", k.mode);
        if (k.level) f.g.prefs.SetInt("LevelToLoad", k.level);
        if (k.timeLevel) f.g.prefs.SetInt("TIMELevelToLoad", k.timeLevel);
        f.Enter();
        const int coins = f.g.prefs.GetInt("moonCoin");
        f.commander->FindTreasure();
        std::vector<BasicCommand*> cmds = f.Appended();
        // The flag is stored before anything of the find has run.
        for (const char* flag : kAllFlags)
            EXPECT_EQ(f.g.prefs.GetInt(flag), k.flag && std::string(flag) == k.flag ? 1 : 0)
                << flag;
        EXPECT_EQ(f.g.prefs.GetInt("moonCoin"), coins + (k.flag ? 10 : 0));
        if (!k.picture) {
            EXPECT_TRUE(cmds.empty());
            continue;
        }
        ASSERT_GE(cmds.size(), 6u);
        EXPECT_EQ(cmds.front()->type, CommandType::pauseGame);
        auto* make = dynamic_cast<MakeCharacterCommand*>(cmds[1]);
        ASSERT_NE(make, nullptr);
        EXPECT_EQ(make->charName, k.picture);
        EXPECT_EQ(make->posX, 0.0f);
        EXPECT_FALSE(make->flip);
        auto* remove = dynamic_cast<RemoveCharacterCommand*>(cmds[cmds.size() - 3]);
        ASSERT_NE(remove, nullptr);
        EXPECT_EQ(remove->charName, k.picture);
        EXPECT_EQ(cmds[cmds.size() - 2]->type, CommandType::closeDialog);
        EXPECT_EQ(cmds.back()->type, CommandType::startGame);
        for (std::size_t i = 2; i + 3 < cmds.size(); ++i)
            EXPECT_EQ(cmds[i]->type, CommandType::text);
    }
}

// The map find from pause to resume: the game holds still, the picture fades in anyway, and
// play goes on on the same level in the same scene.
TEST(TreasureFinds, AFindHoldsTheGameWhileItPlaysAndResumesOnTheSameLevel) {
    FindGame f;
    f.g.prefs.SetString("Mode", "story");
    f.g.prefs.SetInt("LevelToLoad", 1);
    f.Enter();
    Scene* scene = &f.g.scene();
    f.commander->FindTreasure();
    f.g.engine.Frame(kDt);
    EXPECT_EQ(f.g.engine.time.timeScale(), 0.0f);
    f.g.engine.Frame(kDt);
    auto* stage = f.g.Find<CharactersController>();
    SingleCharacterController* map = stage->FindCharacterByName("Map");
    ASSERT_NE(map, nullptr);
    f.g.Frames(40);
    EXPECT_EQ(map->sprite->color.a, 1.0f);  // real time, while paused
    EXPECT_EQ(map->sprite->color.r, 0.5f);  // Dace speaks without a picture of his own
    std::vector<std::string> lines = f.Play();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines.front(), "There it is!");
    EXPECT_EQ(lines.back(), "You can now use the WORLD MAP to find the other treasures!");
    EXPECT_EQ(f.g.engine.time.timeScale(), 1.0f);
    EXPECT_EQ(stage->FindCharacterByName("Map"), nullptr);
    EXPECT_FALSE(f.g.Find<DialogController>()->isDialogOpen);
    f.g.Frames(5);
    EXPECT_EQ(&f.g.scene(), scene);
    EXPECT_EQ(f.g.prefs.GetInt("LevelToLoad"), 1);
}

TEST(TreasureFinds, EachFindGrantsMoonCoinsOnce) {
    FindGame f;
    f.g.prefs.SetString("Mode", "story");
    f.g.prefs.SetInt("LevelToLoad", 2);
    f.g.prefs.SetInt("moonCoin", 5);
    f.Enter();
    auto* vitals = f.g.FindOnTag<SubmarineVitals>("Player");
    ASSERT_NE(vitals, nullptr);
    const int held = vitals->moonCoin;
    f.commander->FindTreasure();
    EXPECT_EQ(f.g.prefs.GetInt("moonCoin"), 15);  // kept even if the run ends before a save
    EXPECT_EQ(vitals->moonCoin, held + 10);
    f.commander->FindTreasure();  // the same treasure again: the flag is already set
    EXPECT_EQ(f.g.prefs.GetInt("moonCoin"), 15);
    EXPECT_EQ(vitals->moonCoin, held + 10);
}

// Drilled for real, with the hold full: the treasure is no ore and still plays its find.
TEST(TreasureFinds, AFullHoldStillPlaysTheFind) {
    FindGame f;
    f.g.prefs.SetString("Mode", "story");
    f.g.prefs.SetInt("LevelToLoad", 1);
    f.Enter();
    auto* vitals = f.g.FindOnTag<SubmarineVitals>("Player");
    ASSERT_NE(vitals, nullptr);
    GameObject* treasure = nullptr;
    for (GameObject* o : f.g.scene().objects())
        if (o && !o->destroyed())
            if (auto* ore = o->Get<OreScript>(); ore && ore->ore == "Treasure") treasure = o;
    ASSERT_NE(treasure, nullptr);
    vitals->inventory.assign(std::size_t(vitals->maxCap), "Iron");
    vitals->cap = vitals->maxCap;
    vitals->hp = vitals->maxHp = 1000;  // the deep squeezes the hull while it drills
    Vec3 at = treasure->Position();
    std::string err;
    ASSERT_TRUE(MakeDriverHooks().place(f.g.scene(), int(at.x), int(at.y) + 1, err)) << err;
    f.g.engine.input.KeyEvent(Key::Down, true);
    for (int i = 0; i < 600 && f.g.prefs.GetInt("FoundMap") != 1; ++i)
        f.g.engine.Frame(kDt);
    f.g.engine.input.KeyEvent(Key::Down, false);
    EXPECT_EQ(f.g.prefs.GetInt("FoundMap"), 1);
    std::vector<BasicCommand*> cmds = f.Appended();
    ASSERT_GE(cmds.size(), 2u);
    auto* make = dynamic_cast<MakeCharacterCommand*>(cmds[1]);
    ASSERT_NE(make, nullptr);
    EXPECT_EQ(make->charName, "Map");
    EXPECT_EQ(vitals->cap, vitals->maxCap);
    EXPECT_EQ(vitals->inventory.size(), std::size_t(vitals->maxCap));
}

TEST(TreasureFinds, AStoredBalanceAtTheTopDoesNotOverflow) {
    FindGame f;
    f.g.prefs.SetString("Mode", "time");
    f.g.prefs.SetInt("moonCoin", 2147483647);
    f.Enter();
    f.commander->FindTreasure();
    EXPECT_EQ(f.g.prefs.GetInt("moonCoin"), 2147483647);
}

}  // namespace
}  // namespace sd

// Level and scene changes from the game, and the end of a time-attack run.
#include <gtest/gtest.h>

#include "menus/visible_when_player_pref.h"
#include "menus/world_map_script.h"
#include "state/loader_script.h"
#include "state/submarine_vitals.h"
#include "tests/support/game_fixture.h"

namespace sd {
namespace {

// These tests start the "Game" scene in story or time mode, call the loader and then look at the
// stored preferences and the active scene. Play() writes the mode before loading and looks up the
// loader and the vitals again, because each load brings new objects. EndRun() builds on it to
// finish a time-attack run with a chosen clock. Time-mode progress sits under keys starting with
// "TIME" beside the story keys, and much of the checking is that one set changes without the
// other.
class LoaderTest : public ::testing::Test {
  protected:
    test::TestGame g;
    LoaderScript* loader = nullptr;
    SubmarineVitals* vitals = nullptr;
    void Play(const char* mode) {
        g.prefs.SetString("Mode", mode);
        g.prefs.SetInt("SawTutorial", 1);  // the first visit would store "LevelToLoad" = 1
        g.Load("Game");
        loader = g.Find<LoaderScript>();
        vitals = g.FindOnTag<SubmarineVitals>("Player");
        ASSERT_NE(loader, nullptr);
        ASSERT_EQ(loader->vitals, vitals);
    }
    void EndRun(float clock) {
        Play("time");
        // No frame runs between setting the clock and the call to LoadScene, so the record can be
        // compared with the exact value.
        vitals->timeAttackSeconds = clock;
        loader->LoadScene("StoryEnd");
        // The scene change is not finished when LoadScene returns; the frames let it complete
        // before the name is checked.
        g.Frames(3);
        ASSERT_EQ(g.engine.ActiveSceneName(), "StoryEnd");
    }
};

TEST_F(LoaderTest, BestTimeOnlyGetsSmaller) {
    struct Step {
        float run, best;
    };
    // The first run has no record to beat and must store its own time, so a missing record must
    // not count as a best time of zero. After that 950 leaves 900.4 in place and 880 replaces it.
    for (Step s : {Step{900.4f, 900.4f}, Step{950, 900.4f}, Step{900.4f, 900.4f}, Step{880, 880}}) {
        EndRun(s.run);
        EXPECT_FLOAT_EQ(g.prefs.GetFloat("TimeRecord"), s.best) << "run " << s.run;
    }
}

TEST_F(LoaderTest, EndOfARunClearsTheRunAndKeepsTheRest) {
    g.prefs.SetInt("TIMEFoundMap", 1);
    g.prefs.SetInt("TIMEFoundAll", 1);
    g.prefs.SetInt("TIMELevelToLoad", 4);
    g.prefs.SetInt("BeatGame", 1);
    g.prefs.SetInt("moonCoin", 30);
    g.prefs.SetInt("LevelToLoad", 5);
    g.prefs.SetInt("money", 777);
    EndRun(100);
    for (const auto& e : g.prefs.All()) {
        // rfind with position 0 matches only at the start of the key, and it is case-sensitive, so
        // "TimeRecord" is allowed to remain while "TIMEFoundMap" is not.
        EXPECT_NE(e.key.rfind("TIME", 0), 0u) << e.key;
        EXPECT_NE(e.key, "timeAttackSeconds");
    }
    EXPECT_EQ(g.prefs.GetInt("moonCoin"), 30);
    EXPECT_EQ(g.prefs.GetInt("BeatGame"), 1);
    EXPECT_EQ(g.prefs.GetInt("LevelToLoad"), 5);
    EXPECT_EQ(g.prefs.GetInt("money"), 777);
    EXPECT_FLOAT_EQ(g.prefs.GetFloat("TimeRecord"), 100);
}

TEST_F(LoaderTest, LoadGameStoresTheLevelOfTheModeOnly) {
    // The story slot holds a different number from the one passed to LoadGame, so a write to the
    // wrong slot would show as 4 instead of 2.
    g.prefs.SetInt("LevelToLoad", 2);
    Play("time");
    loader->LoadGame(4);
    g.Frames(3);
    EXPECT_EQ(g.prefs.GetInt("TIMELevelToLoad"), 4);
    EXPECT_EQ(g.prefs.GetInt("LevelToLoad"), 2);
    EXPECT_EQ(g.engine.ActiveSceneName(), "Game");
}

TEST_F(LoaderTest, LoadSceneStoryEndInStoryModeChangesNoKey) {
    Play("story");
    g.Frames(1);
    auto before = g.prefs.All();
    // The game is paused first so that a time scale of 1 afterwards proves that LoadScene lifts
    // the pause.
    g.engine.time.Pause(sd::PauseReason::Menu);
    loader->LoadScene("StoryEnd");
    EXPECT_EQ(g.engine.time.timeScale(), 1.0f);
    auto after = g.prefs.All();
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i].key, after[i].key);
}

TEST_F(LoaderTest, FlagWidgetsFollowTheFlagOfTheCurrentMode) {
    struct Case {
        const char* mode;
        const char* key;
        bool shown;
    };
    const Case cases[] = {{"story", "FoundMap", true},
                          {"story", "TIMEFoundMap", false},
                          {"time", "FoundMap", false},
                          {"time", "TIMEFoundMap", true}};
    for (const Case& c : cases) {
        // Clears the flag of the previous case; otherwise both flags would be set and the mode
        // could not be told apart.
        g.prefs.DeleteAll();
        g.prefs.SetInt(c.key, 1);
        Play(c.mode);
        g.Frames(1);
        // The loop skips objects without a matching widget, so this guards against passing when
        // none was there to check.
        bool found = false;
        for (GameObject* o : g.scene().objects()) {
            auto* w = o ? o->Get<VisibleWhenPlayerPref>() : nullptr;
            if (!w || w->playerPref.find("FoundMap") == std::string::npos) continue;
            found = true;
            EXPECT_EQ(w->img->enabled, c.shown) << c.mode << " " << c.key;
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(LoaderTest, WorldMapOffersLevelsAfterThePreviousTreasure) {
    g.prefs.SetInt("FoundMap", 1);
    g.prefs.SetInt("FoundMoon", 1);
    Play("story");
    auto* map = g.Find<WorldMapScript>();
    ASSERT_NE(map, nullptr);
    // Indexed by level - 1. The flags for the map and the moon open levels 2 and 3, level 1 needs
    // none, and level 4 still waits for the star.
    const bool offered[] = {true, true, true, false, false, false};
    for (int level = 1; level <= 6; ++level)
        EXPECT_EQ(map->Offered(level), offered[level - 1]) << level;
    EXPECT_FALSE(map->EndingOffered());
    // With these four, all six treasure flags are set. No frame runs in between, so the map must
    // read the preferences at the time it is asked.
    for (const char* f : {"FoundStar", "FoundTriangle", "FoundBow", "FoundBox"})
        g.prefs.SetInt(f, 1);
    EXPECT_TRUE(map->EndingOffered());
}

}  // namespace
}  // namespace sd

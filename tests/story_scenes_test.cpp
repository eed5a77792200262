// The story scenes: when the opening, the tutorial and the ending play, and what they store.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cutscene/background_controller.h"
#include "cutscene/characters_controller.h"
#include "cutscene/dialog_controller.h"
#include "story/story_commander.h"
#include "tests/support/game_fixture.h"

namespace sd {
namespace {

using test::TestGame;

constexpr float kDt = 1.0f / 60.0f;
constexpr Vec2 kTouch{360, 200};

StoryCommander* Commander(TestGame& g) {
    return g.FindOnTag<StoryCommander>("Commander");
}
std::size_t QueueSize(TestGame& g) {
    StoryCommander* c = Commander(g);
    return c && c->commands ? c->commands->size() : 0;
}

// Plays the scene's queue, tapping whenever a line is done, until another scene is loaded.
// Returns every line shown whole, in order.
std::vector<std::string> PlayThrough(TestGame& g, int maxFrames = 20000) {
    std::vector<std::string> lines;
    const std::string start = g.engine.ActiveSceneName();
    for (int i = 0; i < maxFrames && g.engine.ActiveSceneName() == start; ++i) {
        StoryCommander* c = Commander(g);
        BasicCommand* cur = c ? c->Current() : nullptr;
        if (cur && cur->type == CommandType::text && cur->isDone) {
            lines.push_back(g.Find<DialogController>()->dialog->text());
            g.engine.input.PointerEvent(true, kTouch);
            g.engine.Frame(kDt);
            g.engine.input.PointerEvent(false, kTouch);
        } else {
            g.engine.Frame(kDt);
        }
    }
    return lines;
}

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// The opening waits for a touch held down at least a second into the scene.
TEST(StoryStart, TheOpeningWaitsForATouchAfterTheFirstSecond) {
    struct Case {
        const char* name;
        int downAt, upAt;  // frames; -1 never (a down at 0 is held from before the scene)
        bool plays;
    };
    const Case cases[] = {
        {"held from before the scene", 0, -1, true},
        {"released within the first second", 10, 30, false},
        {"no touch", -1, -1, false},
        {"a touch after two seconds", 120, 125, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestGame g;
        if (k.downAt == 0) g.engine.input.PointerEvent(true, kTouch);
        g.Load("StoryStart");
        EXPECT_EQ(QueueSize(g), 1u);
        EXPECT_FALSE(g.Find<DialogController>()->isDialogOpen);
        for (int f = 1; f <= 200; ++f) {
            if (f == k.downAt) g.engine.input.PointerEvent(true, kTouch);
            if (f == k.upAt) g.engine.input.PointerEvent(false, kTouch);
            g.engine.Frame(kDt);
            if (f < 60) {
                EXPECT_EQ(QueueSize(g), 1u) << "frame " << f;
            }
        }
        EXPECT_EQ(QueueSize(g) > 1, k.plays);
        EXPECT_EQ(g.Find<DialogController>()->isDialogOpen, k.plays);
    }
}

TEST(StoryStart, TheOpeningPlaysIntoTheGame) {
    TestGame g;
    g.prefs.SetString("Mode", "story");
    g.engine.input.PointerEvent(true, kTouch);
    g.Load("StoryStart");
    auto* bg = g.Find<BackgroundController>();
    const ImageId newspaper = bg->BG->sprite.image;
    g.Frames(70);
    g.engine.input.PointerEvent(false, kTouch);
    EXPECT_EQ(QueueSize(g), 24u);
    // Follow it until the last command, to see what stands on the stage at the end.
    bool mapAtEnd = false;
    ImageId lastBackground = -1;
    std::vector<std::string> lines;
    for (int i = 0; i < 20000 && g.engine.ActiveSceneName() == "StoryStart"; ++i) {
        StoryCommander* c = Commander(g);
        if (c->commandIndex + 1 == int(c->commands->size())) {
            mapAtEnd = g.Find<CharactersController>()->FindCharacterByName("Map") != nullptr;
            lastBackground = bg->BG->sprite.image;
        }
        std::vector<std::string> more = PlayThrough(g, 1);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    EXPECT_EQ(g.engine.ActiveSceneName(), "Game");
    EXPECT_EQ(lines.size(), 19u);
    EXPECT_TRUE(Has(lines, "This is it!"));
    EXPECT_TRUE(Has(lines, "I'll get the crew and the submarine ready!"));
    EXPECT_TRUE(mapAtEnd);
    EXPECT_NE(lastBackground, newspaper);
    EXPECT_EQ(lastBackground, g.engine.resources.FindImage("BG/Book"));
}

TEST(StoryGame, TheTutorialPlaysOnTheFirstVisitOnlyInEitherMode) {
    for (const char* mode : {"story", "time"}) {
        SCOPED_TRACE(mode);
        TestGame g;
        g.prefs.SetString("Mode", mode);
        g.prefs.SetInt("TIMELevelToLoad", 3);
        g.Load("Game");
        // Stored at once, in the shared keys, whatever the mode.
        EXPECT_EQ(g.prefs.GetInt("SawTutorial"), 1);
        EXPECT_EQ(g.prefs.GetInt("LevelToLoad"), 1);
        EXPECT_EQ(g.prefs.GetInt("TIMELevelToLoad"), 3);
        g.Frames(55);
        EXPECT_EQ(g.engine.time.timeScale(), 1.0f);  // the game runs for the first second
        g.Frames(10);
        EXPECT_EQ(g.engine.time.timeScale(), 0.0f);
        std::vector<std::string> lines;
        for (int i = 0; i < 3000 && g.engine.time.timeScale() == 0.0f; ++i) {
            std::vector<std::string> more = PlayThrough(g, 1);
            lines.insert(lines.end(), more.begin(), more.end());
        }
        EXPECT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines.front(), "You control a submarine that extracts ore from the ocean floor.");
        g.Frames(2);
        EXPECT_EQ(g.engine.time.timeScale(), 1.0f);
        EXPECT_FALSE(g.Find<DialogController>()->isDialogOpen);

        // Another level, or a restart after a game over: nothing is queued.
        g.Load("Game");
        g.Frames(150);
        EXPECT_EQ(QueueSize(g), 1u);
        EXPECT_EQ(g.engine.time.timeScale(), 1.0f);

        // Deleting every save brings it back.
        g.prefs.DeleteAll();
        g.prefs.SetString("Mode", mode);
        g.Load("Game");
        g.Frames(70);
        EXPECT_GT(QueueSize(g), 1u);
        EXPECT_EQ(g.engine.time.timeScale(), 0.0f);
        g.engine.time.Resume(sd::PauseReason::Menu);
    }
}

TEST(StoryEnd, BeatGameIsStoredAtOnceEvenIfTheEndingIsLeftEarly) {
    TestGame g;
    g.Load("StoryEnd");
    g.Load("MainMenu");
    g.Frames(1);
    EXPECT_EQ(g.prefs.GetInt("BeatGame"), 1);
}

TEST(StoryEnd, TheEndingStartsWithoutATapAndReturnsToTheMenu) {
    TestGame g;
    g.Load("StoryEnd");
    g.Frames(65);
    StoryCommander* c = Commander(g);
    EXPECT_EQ(c->commands->size(), 43u);
    EXPECT_GE(c->commandIndex, 2);  // the first picture is up and the first line started
    auto* stage = g.Find<CharactersController>();
    EXPECT_NE(stage->FindCharacterByName("MoonRune"), nullptr);

    // The runes glide together while "..." is typed after the four moves.
    std::vector<std::string> lines;
    for (int i = 0; i < 20000 && lines.size() < 6; ++i) {
        std::vector<std::string> more = PlayThrough(g, 1);
        lines.insert(lines.end(), more.begin(), more.end());
    }
    ASSERT_EQ(lines.back(), "Let's put them all together.");
    g.Frames(40);
    const float middle = stage->gameObject().Position().x;
    for (const char* rune : {"MoonRune", "StarRune", "TriangleRune", "BowRune"})
        EXPECT_NEAR(stage->FindCharacterByName(rune)->gameObject().Position().x, middle, 20)
            << rune;

    std::vector<std::string> rest = PlayThrough(g);
    EXPECT_EQ(g.engine.ActiveSceneName(), "MainMenu");
    EXPECT_TRUE(Has(rest, "THE END"));
    EXPECT_TRUE(Has(rest, "This is going to be worth a pretty penny..."));
    EXPECT_EQ(lines.size() + rest.size(), 21u);
}

}  // namespace
}  // namespace sd

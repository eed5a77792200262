// The main menu: what a fresh install offers, how the start buttons pick the scene and the
// slot, the best-time line, and the reset that asks first.
#include <gtest/gtest.h>

#include "menus/main_menu_script.h"
#include "platform/ui/widgets.h"
#include "tests/support/game_fixture.h"

namespace sd {
namespace {

// The tests prepare preferences, open the main menu and press its buttons by calling their
// handlers, then check the stored mode, the visible widgets and the scene that follows. Clicks act
// at once on the preferences, while scene changes and visibility show only after further frames,
// hence the Frames() calls between steps. Click() fails on a button that is missing or not usable,
// so a test cannot press something the player could not.
class MainMenuTest : public ::testing::Test {
  protected:
    test::TestGame g;
    MainMenuScript* menu = nullptr;
    void Open() {
        g.Load("MainMenu");
        menu = g.Find<MainMenuScript>();
        ASSERT_NE(menu, nullptr);
        g.Frames(1);
    }
    // A missing button and one under an inactive parent both count as not shown.
    bool Shown(const char* button) {
        UiButton* b = FindButton(g.scene(), button);
        return b && b->gameObject().ActiveInHierarchy();
    }
    void Click(const char* button) {
        UiButton* b = FindButton(g.scene(), button);
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->Usable()) << button;
        b->onClick();
    }
};

TEST_F(MainMenuTest, FreshInstallHidesTheTimeAttackAndStartsTheOpening) {
    Open();
    EXPECT_FALSE(Shown("TimeAttack"));
    EXPECT_FALSE(menu->timeAttackText->gameObject().ActiveInHierarchy());
    Click("Story");
    g.Frames(2);  // loads in the background
    EXPECT_EQ(g.engine.ActiveSceneName(), "StoryStart");
    EXPECT_EQ(g.prefs.GetString("Mode"), "story");
}

TEST_F(MainMenuTest, StartButtonsContinueInTheGameWhenTheirSlotHasALevel) {
    struct Case {
        const char* button;
        const char* levelKey;
        const char* mode;
    };
    for (const Case& c :
         {Case{"Story", "LevelToLoad", "story"}, Case{"TimeAttack", "TIMELevelToLoad", "time"}}) {
        g.prefs.DeleteAll();
        // The time-attack button is hidden until the game has been beaten, and DeleteAll has just
        // removed that flag.
        g.prefs.SetInt("BeatGame", 1);
        g.prefs.SetInt(c.levelKey, 3);
        Open();
        Click(c.button);
        // The mode is checked before any frame runs: it must be stored by the click itself, ahead
        // of the scene that will read it.
        EXPECT_EQ(g.prefs.GetString("Mode"), c.mode);
        g.Frames(2);
        EXPECT_EQ(g.engine.ActiveSceneName(), "Game") << c.button;
    }
}

TEST_F(MainMenuTest, BestTimeLine) {
    struct Case {
        float record;
        const char* text;
    };
    // Seconds are cut off, not rounded, and minutes never turn into hours: 754.9 is 12 * 60 + 34.9
    // and shows 12m 34s, while 59.99 stays at 0m 59s.
    const Case cases[] = {
        {0, "Best Time: NONE"},
        {60, "Best Time: 1m 0s"},
        {59.99f, "Best Time: 0m 59s"},
        {754.9f, "Best Time: 12m 34s"},
        {62 * 60 + 5.5f, "Best Time: 62m 5s"},
    };
    g.prefs.SetInt("BeatGame", 1);
    Open();
    for (const Case& c : cases) {
        // No record is represented by the key being absent, so this case deletes it instead of
        // storing a zero.
        if (c.record == 0)
            g.prefs.DeleteKey("TimeRecord");
        else
            g.prefs.SetFloat("TimeRecord", c.record);
        // The menu stays open through all the cases; one frame is enough for the line to follow a
        // changed record.
        g.Frames(1);
        EXPECT_EQ(menu->timeAttackText->text(), c.text);
        EXPECT_TRUE(Shown("TimeAttack"));
    }
}

TEST_F(MainMenuTest, ResetAsksFirstAndCancelKeepsEverything) {
    g.prefs.SetInt("BeatGame", 1);
    g.prefs.SetInt("moonCoin", 40);
    g.prefs.SetString("Mode", "time");
    Open();
    Click("DeleteProgress");
    // The three keys are the ones set above, so neither opening the menu nor the first click has
    // added or removed one.
    EXPECT_EQ(g.prefs.All().size(), 3u);  // nothing gone yet
    g.Frames(1);
    Click("CancelDelete");
    g.Frames(1);
    EXPECT_FALSE(Shown("ConfirmDelete"));
    EXPECT_EQ(g.prefs.GetInt("moonCoin"), 40);
    Click("DeleteProgress");
    // Gives the question a frame to appear, since Click() requires the confirm button to be
    // usable.
    g.Frames(1);
    Click("ConfirmDelete");
    g.Frames(1);
    EXPECT_TRUE(g.prefs.All().empty());
    EXPECT_FALSE(Shown("TimeAttack"));  // from the next frame on
}

}  // namespace
}  // namespace sd

// Back (Escape, a phone's back gesture) closes the topmost panel first and pauses only when
// none is open; leaving a dive with ore in the hold asks first; the game's sounds play where a
// player expects them.
#include <gtest/gtest.h>

#include <string>

#include "menus/settings_panel.h"
#include "menus/world_map_script.h"
#include "platform/ui/widgets.h"
#include "state/submarine_vitals.h"
#include "tests/support/game_fixture.h"
#include "vitals/alert_script.h"

namespace sd {
namespace {

struct Dive {
    test::TestGame g;
    Scene* s = nullptr;
    SubmarineVitals* v = nullptr;
    PauseMenu* pause = nullptr;
    Dive() {
        g.prefs.SetString("Mode", "story");
        g.prefs.SetInt("LevelToLoad", 1);
        g.prefs.SetInt("SawTutorial", 1);
        s = &g.Load("Game");
        g.Frames(2);
        v = g.FindOnTag<SubmarineVitals>("Player");
        pause = g.Find<PauseMenu>();
    }
    void Back() {
        g.engine.input.KeyEvent(Key::Escape, true);
        g.Frames(1);
        g.engine.input.KeyEvent(Key::Escape, false);
        g.Frames(1);
    }
    void Click(const char* name) {
        UiButton* b = FindButton(*s, name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(Reachable(*s, *b)) << name;
        b->Click();
    }
    bool Open(const char* what) {
        if (std::string(what) == "alert")
            return s->FindWithTag("Alert")->Get<AlertScript>()->alert->activeSelf();
        if (std::string(what) == "menu") return v->mothershipMenu->activeSelf();
        if (std::string(what) == "map") return pause->worldMap->IsOpen();
        if (std::string(what) == "settings") return pause->settings->IsOpen();
        if (std::string(what) == "help") return pause->help->IsOpen();
        if (std::string(what) == "pause") return pause->IsPaused();
        return false;
    }
};

TEST(Back, ClosesTheTopmostPanelFirstThenPauses) {
    Dive d;
    ASSERT_NE(d.pause, nullptr);
    // An alert over the mothership menu: the alert goes first, then the menu, then it pauses.
    d.v->OpenMenu();
    d.v->alert->MakeAlert("Alert", "Not enough money", 1);
    d.g.Frames(1);
    ASSERT_TRUE(d.Open("alert"));
    d.Back();
    EXPECT_FALSE(d.Open("alert"));
    EXPECT_TRUE(d.Open("menu"));
    EXPECT_FALSE(d.Open("pause"));
    d.Back();
    EXPECT_FALSE(d.Open("menu"));
    EXPECT_FALSE(d.Open("pause"));
    d.Back();
    EXPECT_TRUE(d.Open("pause"));

    // Settings and help open over the pause panel and close back to it.
    for (const char* button : {"Settings", "Help"}) {
        SCOPED_TRACE(button);
        d.Click(button);
        EXPECT_TRUE(d.Open(std::string(button) == "Settings" ? "settings" : "help"));
        d.Back();
        EXPECT_FALSE(d.Open("settings"));
        EXPECT_FALSE(d.Open("help"));
        EXPECT_TRUE(d.Open("pause"));
    }
    d.Back();
    EXPECT_FALSE(d.Open("pause"));

    // The world map closes before anything pauses.
    d.pause->worldMap->Open();
    d.Back();
    EXPECT_FALSE(d.Open("map"));
    EXPECT_FALSE(d.Open("pause"));
}

TEST(Back, InTheMainMenuClosesWhatIsOpenAndNothingElse) {
    test::TestGame g;
    Scene& s = g.Load("MainMenu");
    g.Frames(1);
    auto back = [&] {
        g.engine.input.KeyEvent(Key::Back, true);
        g.Frames(1);
        g.engine.input.KeyEvent(Key::Back, false);
        g.Frames(1);
    };
    auto* settings = g.Find<SettingsPanel>();
    auto* help = g.Find<HelpPanel>();
    FindButton(s, "Settings")->Click();
    ASSERT_TRUE(settings->IsOpen());
    back();
    EXPECT_FALSE(settings->IsOpen());
    FindButton(s, "Help")->Click();
    FindButton(s, "HelpNext")->Click();
    EXPECT_EQ(help->page(), 1);
    back();
    EXPECT_FALSE(help->IsOpen());
    FindButton(s, "DeleteProgress")->Click();
    GameObject* confirm = s.FindByName("ConfirmScrim");
    ASSERT_TRUE(confirm->activeSelf());
    back();
    EXPECT_FALSE(confirm->activeSelf());
    back();  // nothing open: Back does nothing, the menu stays
    EXPECT_EQ(g.engine.ActiveSceneName(), "MainMenu");
}

TEST(Back, TheGameOverWaitsForItsTap) {
    Dive d;
    d.v->hp = 0;
    for (int i = 0; i < 1200 && !d.Open("alert"); ++i)  // the sinking, then the alert
        d.g.Frames(1);
    ASSERT_TRUE(d.v->dead);
    ASSERT_TRUE(d.Open("alert"));
    d.Back();
    EXPECT_TRUE(d.Open("alert"));
    EXPECT_FALSE(d.Open("pause"));
}

TEST(Back, ThePausePanelDimsTheGameAndTakesItsTaps) {
    Dive d;
    d.Click("Pause");
    EXPECT_TRUE(d.Open("pause"));
    // The arrows are still drawn, under the dimming, but no finger reaches them.
    UiButton* left = FindButton(*d.s, "Left");
    ASSERT_TRUE(left->Usable());
    EXPECT_FALSE(Reachable(*d.s, *left));
}

TEST(Back, LeavingWithOreInTheHoldAsksFirst) {
    struct Case {
        int ore;
        bool asks;
    } cases[] = {{0, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ore);
        Dive d;
        d.v->inventory.assign(std::size_t(c.ore), "Iron");
        d.v->cap = c.ore;
        d.Click("Pause");
        d.Click("MainMenu");
        d.g.Frames(2);
        if (!c.asks) {
            EXPECT_EQ(d.g.engine.ActiveSceneName(), "MainMenu");
            continue;
        }
        EXPECT_EQ(d.g.engine.ActiveSceneName(), "Game");
        d.Click("CancelLeave");  // stay: back on the pause panel
        EXPECT_TRUE(d.Open("pause"));
        d.Click("MainMenu");
        d.Back();  // Back is "stay" too
        EXPECT_TRUE(d.Open("pause"));
        d.Click("MainMenu");
        d.Click("ConfirmLeave");
        d.g.Frames(2);
        EXPECT_EQ(d.g.engine.ActiveSceneName(), "MainMenu");
    }
}

TEST(GameSounds, ButtonsClickSalesRingAndDeliveriesLand) {
    Dive d;
    const ClipId click = d.g.engine.clips.Find("click");
    const ClipId coin = d.g.engine.clips.Find("coin");
    const ClipId delivery = d.g.engine.clips.Find("delivery");
    EXPECT_EQ(d.g.audio.music, d.g.engine.clips.Find("music/dive"));
    d.Click("Pause");
    d.Click("Resume");
    EXPECT_EQ(d.g.audio.Played(click), 2);
    d.v->sellingInventory = {"Gold"};
    d.v->SellCargo();
    EXPECT_EQ(d.g.audio.Played(coin), 1);
    d.v->buylist = {"bomb"};
    d.v->UpgradeAll();
    EXPECT_EQ(d.g.audio.Played(delivery), 1);
    // Holding an arrow is movement, not a click.
    UiButton* left = FindButton(*d.s, "Left");
    left->onHold(true);
    left->onHold(false);
    EXPECT_EQ(d.g.audio.Played(click), 2);
}

}  // namespace
}  // namespace sd

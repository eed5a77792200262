// The readings added around the HUD: the depth, the hull's limit on the gauge, and the legend
// of the counters that a first dive shows once.
#include <gtest/gtest.h>

#include "state/submarine_vitals.h"
#include "tests/support/game_fixture.h"

namespace sd {
namespace {

std::string Text(Scene& s, const char* name) {
    GameObject* o = s.FindByName(name);
    UiText* t = o ? o->Get<UiText>() : nullptr;
    return t ? t->text() : "(none)";
}

TEST(HudExtras, DepthAndTheHullsLimitReadAtAGlance) {
    test::TestGame g;
    g.prefs.SetString("Mode", "story");
    g.prefs.SetInt("LevelToLoad", 1);
    g.prefs.SetInt("SawTutorial", 1);
    Scene& s = g.Load("Game");
    g.Frames(2);
    EXPECT_EQ(Text(s, "Depth"), "Depth 0");
    EXPECT_EQ(Text(s, "PressureLimit"), "15");
    GameObject* legend = s.FindByName("HudLegend");
    ASSERT_NE(legend, nullptr);
    EXPECT_TRUE(legend->ActiveInHierarchy());  // a first dive names the counters
    auto* v = g.FindOnTag<SubmarineVitals>("Player");
    v->hullUpgrade = 3;
    v->gameObject().SetPosition({2, -7, 0});
    g.Frames(2);
    EXPECT_EQ(Text(s, "Depth"), "Depth 7");
    EXPECT_EQ(Text(s, "PressureLimit"), "45");
    EXPECT_FALSE(legend->ActiveInHierarchy());
    EXPECT_EQ(g.prefs.GetInt("SawHudLegend"), 1);

    // Once seen, not again.
    Scene& again = g.Load("Game");
    g.Frames(1);
    EXPECT_FALSE(again.FindByName("HudLegend")->ActiveInHierarchy());
}

}  // namespace
}  // namespace sd

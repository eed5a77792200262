// The HUD readouts: texts, bars, the gauge, the bomb button, and a layout a phone can read.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/render/draw_list.h"
#include "state/submarine_vitals.h"
#include "tests/support/game_fixture.h"
#include "tests/support/vitals_scene.h"

namespace sd {
namespace {

// The HUD tests write values straight into SubmarineVitals, run a zero-length frame and then read
// the widgets the vitals object points to. Because the frame takes no time, nothing drains between
// the write and the check, so expected values can be exact. Most tests use a small vitals scene
// loaded in the constructor; the last one loads the real "Game" scene, where the HUD shares the
// screen with the controls. A check must follow a Show() or Frame(0), since that is what carries
// new values into the readouts.
struct HudTest : ::testing::Test {
    test::TestGame g;
    SubmarineVitals* v = nullptr;
    HudTest() {
        test::RegisterVitalsScene(g.engine);
        g.prefs.SetString("Mode", "story");
        g.Load(test::kVitalsScene);
        v = g.FindOnTag<SubmarineVitals>("Player");
    }
    void Show() { g.engine.Frame(0); }  // a frame without drains: the readouts show the record
    // Depth counts downwards and y upwards, so a depth of 7.5 becomes y = -7.5.
    void Place(float x, float depth) {
        g.scene().FindWithTag("Player")->localPosition = {x, -depth, 0};
    }
};

TEST_F(HudTest, ReadoutsShowTheRecord) {
    struct Row {
        int hull, oxygen, cap, motherCap, money, moonCoin, bomb, tank;
        float hp, ox, food;
        const char *capacity, *storage, *refill, *repair;
        float hullBar, airBar, foodBar, hullWidth, airWidth;
    };
    // Bars are fractions of a maximum that grows with the upgrade: in the second row hull level 3
    // gives 30 / (3 * 20) = 0.5 and oxygen level 2 gives 15 / (2 * 30) = 0.25. The prices in these
    // rows follow the level and not the amount missing: 100 for each oxygen level above the first
    // and 200 for each hull level above the first, so level 1 shows $0.
    const Row rows[] = {
        {1, 1, 3, 0, 0, 0, 0, 0, 20, 30, 100, "3/5", "0/20", "$0", "$0", 1, 1, 1, 1 / 6.f, 1 / 6.f},
        {3,  2,     0,      7,      1250,   40,   2,     1,    30,   15,
         50, "0/5", "7/20", "$100", "$400", 0.5f, 0.25f, 0.5f, 0.5f, 2 / 6.f},
        {6, 6, 5, 20, -30, 3, 5, 0, 0, 0, 0, "5/5", "20/20", "$500", "$1000", 0, 0, 0, 1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.capacity);
        v->hullUpgrade = r.hull;
        v->oxygenUpgrade = r.oxygen;
        v->cap = r.cap;
        v->motherCap = r.motherCap;
        v->money = r.money;
        v->moonCoin = r.moonCoin;
        v->bomb = r.bomb;
        v->oTank = r.tank;
        v->hp = r.hp > 0 ? r.hp : 0.001f;  // keep the game going
        v->ox = r.ox;
        v->motherFood = r.food > 0 ? r.food : 0.001f;
        Show();
        EXPECT_EQ(v->capacityText->text(), r.capacity);
        EXPECT_EQ(v->motherCapacityText->text(), r.storage);
        EXPECT_EQ(v->moneyText->text(), std::to_string(r.money));
        EXPECT_EQ(v->moonCoinText->text(), std::to_string(r.moonCoin));
        EXPECT_EQ(v->bombNumber->text(), std::to_string(r.bomb));
        EXPECT_EQ(v->tankNumber->text(), std::to_string(r.tank));
        // The price and cargo texts may be null in a scene that lacks them; they are checked only
        // where they exist.
        if (v->refillOxPrice) {
            EXPECT_EQ(v->refillOxPrice->text(), r.refill);
        }
        if (v->repairHullPrice) {
            EXPECT_EQ(v->repairHullPrice->text(), r.repair);
        }
        // No row touches vehicleUpgrade, so the limit stays at the scene's starting value in all
        // three.
        if (v->cargoLimitText) {
            EXPECT_EQ(v->cargoLimitText->text(), "10");
        }
        // The tolerance also absorbs the 0.001 written in place of zero: 0.001 / 120 for the hull
        // and 0.001 / 100 for the food are both far below 1e-4.
        EXPECT_NEAR(v->hpSlider->value(), r.hullBar, 1e-4);
        EXPECT_NEAR(v->oxSlider->value(), r.airBar, 1e-4);
        EXPECT_NEAR(v->foodSlider->value(), r.foodBar, 1e-4);
        // An upgrade shows as the object's x scale, level / 6, so level 6 is full width. The other
        // axes must stay at 1 or the bar would change its height too.
        Vec3 hs = v->hpSlider->gameObject().localScale, as = v->oxSlider->gameObject().localScale;
        EXPECT_FLOAT_EQ(hs.x, r.hullWidth);
        EXPECT_FLOAT_EQ(as.x, r.airWidth);
        EXPECT_EQ(hs.y, 1);
        EXPECT_EQ(as.z, 1);
    }
}

TEST_F(HudTest, BarsWidenFromTheirLeftEdge) {
    Show();
    Rect before = v->hpSlider->gameObject().Get<UiRect>()->ScreenRect();
    v->hullUpgrade = 3;
    Show();
    Rect after = v->hpSlider->gameObject().Get<UiRect>()->ScreenRect();
    // Scaling about the centre would move x to the left as the bar grows; an unchanged x shows
    // that the left edge is the fixed point.
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_GT(after.w, before.w);
}

TEST_F(HudTest, GaugeShowsDepthAndStaysFullBeyondTheLimit) {
    struct Row {
        float depth, fill;
    };
    // The fill is depth / 15, held at 1: 7.5 gives 0.5, and 40 gives 1 instead of 2.67.
    for (Row r : {Row{0, 0}, Row{7.5f, 0.5f}, Row{15, 1}, Row{40, 1}}) {
        Place(1, r.depth);
        Show();
        EXPECT_FLOAT_EQ(v->pressKnob->fillAmount, r.fill) << r.depth;
    }
}

TEST_F(HudTest, BombButtonFollowsTheBombsInTheSameFrame) {
    struct Row {
        int bomb;
        bool shown;
    };
    // The order switches the button on, off, on and off again, so both directions are covered. A
    // negative count hides it just as zero does.
    for (Row r : {Row{1, true}, Row{0, false}, Row{3, true}, Row{-2, false}}) {
        v->bomb = r.bomb;
        Show();
        EXPECT_EQ(v->bombButton->activeSelf(), r.shown) << r.bomb;
    }
}

TEST_F(HudTest, CargoLimitShowsTheTransportCapacity) {
    if (!v->cargoLimitText) GTEST_SKIP() << "no transport readout in this scene";
    v->vehicleUpgrade = 3;
    Show();
    EXPECT_EQ(v->cargoLimitText->text(), "30");
}

// Readable on a phone held upright: no text under 32 px, the HUD off the controls at the bottom
// and out of the middle of the play view.
TEST_F(HudTest, HudKeepsToTheTopAndReadsAtPhoneSize) {
    v->hp = 1;
    v->ox = 1;
    v->motherFood = 1;
    Place(1, 40);  // every warning line
    Show();
    GameObject* hud = g.scene().FindByName("HudLayer");
    ASSERT_NE(hud, nullptr);
    int texts = 0;
    ForEachUiObject(g.scene(), [&](GameObject& o) {
        GameObject* root = &o;
        // Climbs to the topmost parent, so that widgets at any nesting depth count as HUD and
        // other UI trees are passed over.
        while (root->parent())
            root = root->parent();
        if (root != hud) return;
        Rect r = o.Get<UiRect>()->ScreenRect();
        EXPECT_GE(r.x, 0) << o.name;
        EXPECT_LE(r.x + r.w, kCanvasW + 0.5f) << o.name;
        // The layer itself is exempt from the height limit; it still has to fit the canvas width
        // like its children.
        if (o.name != "HudLayer") {
            EXPECT_LE(r.y + r.h, 560) << o.name;
        }
        if (auto* t = o.Get<UiText>()) {
            ++texts;
            EXPECT_GE(t->fontSize, 32) << o.name;
        }
    });
    // Without a minimum count the size check would pass on a HUD that had no texts at all.
    EXPECT_GE(texts, 7);
}

}  // namespace
}  // namespace sd

namespace sd {
namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: one spanning x
// 0 to 10 and one starting at 10 give 10 < 10, which is false.
bool Overlap(Rect a, Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// In the real scene: nothing of the HUD, warnings included, sits over a control.
TEST(HudInTheGameScene, StaysClearOfTheControls) {
    test::TestGame g;
    g.prefs.SetString("Mode", "story");
    g.prefs.SetInt("SawTutorial", 1);
    g.Load("Game");
    auto* v = g.FindOnTag<SubmarineVitals>("Player");
    ASSERT_NE(v, nullptr);
    v->ox = 1;
    v->hp = 1;
    v->motherFood = 1;
    v->bomb = 1;  // the bomb button too
    g.engine.Frame(0);
    // The warning has to be up, or the comparison below would say nothing about it.
    ASSERT_TRUE(v->warningPanel->activeSelf());
    std::vector<Rect> hud;
    std::vector<std::pair<std::string, Rect>> buttons;
    GameObject* hudRoot = g.scene().FindByName("HudLayer");
    ForEachUiObject(g.scene(), [&](GameObject& o) {
        GameObject* root = &o;
        while (root->parent())
            root = root->parent();
        Rect r = o.Get<UiRect>()->ScreenRect();
        // Only the descendants of the layer are collected. A usable button among them would land
        // in both lists and collide with itself, so this test also demands that the HUD holds no
        // usable button.
        if (root == hudRoot && &o != hudRoot) hud.push_back(r);
        if (auto* b = o.Get<UiButton>(); b && b->Usable()) buttons.emplace_back(b->buttonName, r);
    });
    EXPECT_FALSE(buttons.empty());
    for (const auto& [name, b] : buttons)
        for (Rect h : hud)
            EXPECT_FALSE(Overlap(h, b)) << name;
}

}  // namespace
}  // namespace sd

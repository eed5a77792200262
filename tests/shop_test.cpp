// The shop labels and the mothership menu they sit on.
#include <gtest/gtest.h>

#include "tests/support/economy_scene.h"

namespace sd::test {
namespace {

// One shop row: which two labels to read, and the text each should hold. Pointers to members let
// one table serve any SubmarineVitals, through ->* on a pointer or .* on a reference.
struct Labels {
    UiText* SubmarineVitals::*level;
    UiText* SubmarineVitals::*price;
    const char* levelText;
    const char* priceText;
};

using V = SubmarineVitals;

TEST(Shop, NewGameLabels) {
    const Labels expected[] = {
        {&V::drillLevel, &V::drillPrice, "Lv I", "Upgrade\n$250"},
        {&V::hullLevel, &V::hullPrice, "Lv I", "Upgrade\n$100"},
        {&V::oxygenLevel, &V::oxygenPrice, "Mini", "Upgrade\n$80"},
        {&V::cargoLevel, &V::cargoPrice, "Mini", "Upgrade\n$400"},
        {&V::engineLevel, &V::enginePrice, "Thruster I", "Upgrade\n$250"},
        {&V::copterLevel, &V::copterPrice, "Lv I", "Upgrade\n$1500"},
        {&V::vehicleLevel, &V::vehiclePrice, "Lv I", "Upgrade\n$1400"},
        {&V::capacityLevel, &V::capacityPrice, "Lv I", "Upgrade\n$1000"},
        {&V::foodLevel, &V::foodPrice, "Lv I", "Upgrade\n$800"},
    };
    // In the real game scene, as its builders wire it.
    TestGame g;
    g.prefs.SetString("Mode", "story");
    g.prefs.SetInt("SawTutorial", 1);
    g.Load("Game");
    g.Frames(1);
    auto* v = g.FindOnTag<SubmarineVitals>("Player");
    // Stops the test here, as the lines below go through the pointer. The label pointers are
    // asserted in the loop for the same reason, since a label left unwired would be null.
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->money, 0) << "the price shows whatever the money";
    for (const Labels& l : expected) {
        ASSERT_NE(v->*l.level, nullptr);
        ASSERT_NE(v->*l.price, nullptr);
        EXPECT_EQ((v->*l.level)->text(), l.levelText);
        EXPECT_EQ((v->*l.price)->text(), l.priceText);
    }
}

// Walks the drill through the copter gate, then puts every row at its top, then outside its range.
// The fields are written directly, so UpdateShop is called after each change to bring the labels
// up to date.
TEST(Shop, GatedAndMaxedLevels) {
    EconomyScene e;
    SubmarineVitals& v = *e.v;
    v.drillUpgrade = 2;
    v.UpdateShop();
    EXPECT_EQ(v.drillLevel->text(), "Lv II");
    EXPECT_EQ(v.drillPrice->text(), "Can't Upgrade");
    // Raising the copter to 2 is all that changes, and the drill's refusal turns into a price of
    // $3200: the gate depends on the copter's level, not on the drill's own.
    v.copterUpgrade = 2;
    v.UpdateShop();
    EXPECT_EQ(v.drillPrice->text(), "Upgrade\n$3200");
    EXPECT_EQ(v.copterLevel->text(), "Lv II");
    EXPECT_EQ(v.copterPrice->text(), "Upgrade\n$42000");

    v.copterUpgrade = 3;
    // These five rows top out at 6, while the copter and the three rows on the next line top out
    // at 3.
    v.drillUpgrade = v.hullUpgrade = v.oxygenUpgrade = v.cargoUpgrade = v.engineUpgrade = 6;
    v.vehicleUpgrade = v.capacityUpgrade = v.foodUpgrade = 3;
    v.UpdateShop();
    const Labels maxed[] = {
        {&V::drillLevel, &V::drillPrice, "Ultra", "MAX"},
        {&V::hullLevel, &V::hullPrice, "Armored", "MAX"},
        {&V::oxygenLevel, &V::oxygenPrice, "Ultra B", "MAX"},
        {&V::cargoLevel, &V::cargoPrice, "Ultimate", "MAX"},
        {&V::engineLevel, &V::enginePrice, "Titanium", "MAX"},
        {&V::copterLevel, &V::copterPrice, "Lv III", "MAX"},
        {&V::vehicleLevel, &V::vehiclePrice, "Lv III", "MAX"},
        {&V::capacityLevel, &V::capacityPrice, "Lv III", "MAX"},
        {&V::foodLevel, &V::foodPrice, "Lv III", "MAX"},
    };
    for (const Labels& l : maxed) {
        EXPECT_EQ((v.*l.level)->text(), l.levelText);
        EXPECT_EQ((v.*l.price)->text(), l.priceText);
    }

    v.vehicleUpgrade = 0;  // odd stored levels read as no level
    v.engineUpgrade = 7;
    v.UpdateShop();
    EXPECT_EQ(v.vehicleLevel->text(), "??");
    EXPECT_EQ(v.vehiclePrice->text(), "MAX");
    EXPECT_EQ(v.engineLevel->text(), "??");
    EXPECT_EQ(v.enginePrice->text(), "MAX");
}

// Every button the driver and the tests name is in the scene.
TEST(Menu, HoldsEveryNamedButton) {
    EconomyScene e;
    for (const char* name :
         {"CloseMenu",    "Repair",        "Refill",         "Sell",        "RushSell",
          "Send",         "Cancel",        "RushUpgrade",    "TabDock",     "TabShop",
          "Order:drill",  "Order:hull",    "Order:oxygen",   "Order:cargo", "Order:engine",
          "Order:copter", "Order:vehicle", "Order:capacity", "Order:food",  "Order:bomb",
          "Order:tank",   "Order:supply"})
        EXPECT_NE(e.Button(name), nullptr) << name;
    // The menu is still closed here, so the lookups above find buttons under an inactive parent
    // too.
    EXPECT_FALSE(e.v->mothershipMenu->activeSelf());
}

// Presses a button with the pointer, as a finger would: down on one frame, up on the next.
void Tap(EconomyScene& e, std::string_view name) {
    UiButton* b = e.Button(name);
    // A failed assertion returns from Tap alone; the calling test runs on, and its next checks
    // fail as well.
    ASSERT_NE(b, nullptr) << name;
    Rect r = b->gameObject().Get<UiRect>()->ScreenRect();
    // The middle of the button on screen. A rect at x 100 with width 40 is pressed at x 120.
    Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    e.g.engine.input.PointerEvent(true, at);
    // Press and release need a frame each, so that the engine sees the button held before it is
    // let go.
    e.g.Frames(1);
    e.g.engine.input.PointerEvent(false, at);
    e.g.Frames(1);
}

// Taps go through the pointer, so whatever lies over a button takes the press. The hull costs
// $100: one order leaves 900, and a second getting through the cover would leave 800 and list
// "hull" twice.
TEST(Menu, OrdersThroughTheButtonsAndTheCoverStopsASecondOrder) {
    EconomyScene e;
    SubmarineVitals& v = *e.v;
    v.money = 1000;
    e.Arrive();
    ASSERT_TRUE(v.mothershipMenu->activeSelf());
    Tap(e, "TabShop");
    Tap(e, "Order:hull");
    EXPECT_EQ(v.buylist, std::vector<std::string>{"hull"});
    Tap(e, "Order:hull");
    EXPECT_EQ(v.buylist, std::vector<std::string>{"hull"}) << "covered";
    EXPECT_EQ(v.money, 900);
    Tap(e, "Send");
    EXPECT_TRUE(v.shipped);
    EXPECT_TRUE(e.Shown(v.rushUpgradeButton));
    // Cancel still works after Send: the full 100 comes back, making 1000 again, and the cover
    // goes, so the hull can be ordered once more.
    Tap(e, "Cancel");
    EXPECT_EQ(v.money, 1000);
    Tap(e, "Order:hull");
    EXPECT_EQ(v.buylist, std::vector<std::string>{"hull"}) << "uncovered again";
    Tap(e, "TabDock");
    Tap(e, "CloseMenu");
    EXPECT_FALSE(v.mothershipMenu->activeSelf());
    // Closing the menu has to leave game time running at normal speed, or the dive would stay
    // frozen.
    EXPECT_EQ(e.g.engine.time.timeScale(), 1.0f);
}

}  // namespace
}  // namespace sd::test

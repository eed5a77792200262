// What each shop tile says before a tap: the next level's gain, the reason it cannot be
// ordered, whether the price is within reach; and that the card shows it.
#include "mothership/shop_tiles.h"

#include <gtest/gtest.h>

#include "platform/ui/widgets.h"
#include "tests/support/economy_scene.h"

namespace sd {
namespace {

using State = ShopTile::State;

struct Case {
    const char* what;
    const char* word;
    void (*setUp)(SubmarineVitals&);
    State state;
    const char* effect;
    const char* nextLevel;
    int price;
};

TEST(ShopTiles, ReadTheCatalogueAsAPlayerWould) {
    const Case cases[] = {
        {"affordable cargo", "cargo", [](SubmarineVitals& v) { v.money = 500; }, State::Offer,
         "5 \u2192 10 ore", "Small", 400},
        {"cargo out of reach", "cargo", [](SubmarineVitals& v) { v.money = 399; }, State::TooDear,
         "5 \u2192 10 ore", "Small", 400},
        {"storage, a level up", "capacity",
         [](SubmarineVitals& v) {
             v.capacityUpgrade = 2;
             v.money = 100000;
         },
         State::Offer, "40 \u2192 60 ore", "Lv III", 24000},
        {"drill, names the rock", "drill", [](SubmarineVitals& v) { v.money = 250; }, State::Offer,
         "Digs level 2", "Lv II", 250},
        {"hull behind the copter gate", "hull",
         [](SubmarineVitals& v) {
             v.hullUpgrade = 2;
             v.money = 100000;
         },
         State::CopterGate, "Copter Lv II", "Lv III", 0},
        {"engine needs the top copter", "engine",
         [](SubmarineVitals& v) {
             v.engineUpgrade = 4;
             v.copterUpgrade = 2;
         },
         State::CopterGate, "Copter Lv III", "Adv Mech", 0},
        {"oxygen at its top level", "oxygen",
         [](SubmarineVitals& v) {
             v.oxygenUpgrade = 6;
             v.copterUpgrade = 1;  // the gate would answer first; the tile says why
         },
         State::Maximum, "Maximum", "", 0},
        {"copter at its top level", "copter", [](SubmarineVitals& v) { v.copterUpgrade = 3; },
         State::Maximum, "Maximum", "", 0},
        {"copter lifts the gate", "copter", [](SubmarineVitals& v) { v.money = 1500; },
         State::Offer, "Sub Lv 2 \u2192 4", "Lv II", 1500},
        {"a spare tank already held", "tank", [](SubmarineVitals& v) { v.oTank = 1; }, State::Held,
         "1 on board", "", 0},
        {"bombs at the limit, counting those ordered", "bomb",
         [](SubmarineVitals& v) {
             v.bomb = 4;
             v.buylist = {"bomb"};
             v.money = 100000;
         },
         State::Held, "5 on board", "", 0},
        {"food supply", "supply", [](SubmarineVitals& v) { v.money = 0; }, State::TooDear,
         "Food to full", "", 500},
        {"a damaged stored level", "drill", [](SubmarineVitals& v) { v.drillUpgrade = -40; },
         State::Maximum, "Maximum", "", 0},
        {"not a shop word", "submarine", [](SubmarineVitals&) {}, State::Maximum, "Maximum", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::EconomyScene e;
        c.setUp(*e.v);
        ShopTile t = DescribeTile(*e.v, c.word);
        EXPECT_EQ(int(t.state), int(c.state));
        EXPECT_EQ(t.effect, c.effect);
        EXPECT_EQ(t.nextLevel, c.nextLevel);
        EXPECT_EQ(t.price, c.price);
    }
}

TEST(ShopTiles, TheCardShowsItsLineAndAPriceOutOfReachInRed) {
    test::EconomyScene e;
    e.v->money = 300;
    e.g.Frames(1);
    e.v->OpenMenu();
    FindButton(e.g.scene(), "TabShop")->Click();
    e.g.Frames(2);
    auto text = [&](const char* name) -> UiText* {
        GameObject* o = e.g.scene().FindByName(name);
        return o ? o->Get<UiText>() : nullptr;
    };
    ASSERT_NE(text("Gives:cargo"), nullptr);
    EXPECT_EQ(text("Gives:cargo")->text(), "5 \u2192 10 ore");
    UiText* cargoPrice = FindButton(e.g.scene(), "Order:cargo")->gameObject().Get<UiText>();
    UiText* drillPrice = FindButton(e.g.scene(), "Order:drill")->gameObject().Get<UiText>();
    EXPECT_EQ(cargoPrice->text(), "Upgrade\n$400");              // the shop's own text, unchanged
    EXPECT_GT(cargoPrice->color.r, cargoPrice->color.g + 0.2f);  // $400 > $300: red
    EXPECT_EQ(drillPrice->color.g, 1.0f);                        // $250: white
}

}  // namespace
}  // namespace sd

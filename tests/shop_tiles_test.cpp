// What each shop tile says before a tap: the level an order brings and what it gives, the reason
// it cannot be ordered, whether the price is within reach; and that the card shows it.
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
    const char* shownLevel;  // the card's level line: the level now, or what a supply is
};

// The card of a word, opened as a player opens it: the menu, then the shop tab.
struct OpenShop {
    test::EconomyScene& e;
    explicit OpenShop(test::EconomyScene& scene) : e(scene) {
        e.g.Frames(1);
        e.v->OpenMenu();
        FindButton(e.g.scene(), "TabShop")->Click();
        e.g.Frames(2);
    }
    UiText* Text(const std::string& name) {
        GameObject* o = e.g.scene().FindByName(name);
        return o ? o->Get<UiText>() : nullptr;
    }
};

// Each case is read twice: as the tile's description, and on the card the shop shows. The
// card names the level an order brings under the level now, and an order then appears on the
// buy list under that same name.
TEST(ShopTiles, ReadTheCatalogueAsAPlayerWould) {
    const Case cases[] = {
        {"affordable cargo", "cargo", [](SubmarineVitals& v) { v.money = 500; }, State::Offer,
         "5 \u2192 10 ore", "Small", 400, "Mini"},
        {"cargo out of reach", "cargo", [](SubmarineVitals& v) { v.money = 399; }, State::TooDear,
         "5 \u2192 10 ore", "Small", 400, "Mini"},
        {"the longest pair of names", "engine", [](SubmarineVitals& v) { v.money = 250; },
         State::Offer, "Speed 1 \u2192 2", "A. Thruster", 250, "Thruster I"},
        {"oxygen halfway up", "oxygen",
         [](SubmarineVitals& v) {
             v.oxygenUpgrade = 4;
             v.copterUpgrade = 3;
             v.money = 40000;
         },
         State::Offer, "120 \u2192 150 s", "Double B", 40000, "Large"},
        {"storage, a level up", "capacity",
         [](SubmarineVitals& v) {
             v.capacityUpgrade = 2;
             v.money = 100000;
         },
         State::Offer, "40 \u2192 60 ore", "Lv III", 24000, "Lv II"},
        {"drill, names the rock", "drill", [](SubmarineVitals& v) { v.money = 250; }, State::Offer,
         "Digs level 2", "Lv II", 250, "Lv I"},
        {"hull behind the copter gate", "hull",
         [](SubmarineVitals& v) {
             v.hullUpgrade = 2;
             v.money = 100000;
         },
         State::CopterGate, "Copter Lv II", "Lv III", 0, "Lv II"},
        {"engine needs the top copter", "engine",
         [](SubmarineVitals& v) {
             v.engineUpgrade = 4;
             v.copterUpgrade = 2;
         },
         State::CopterGate, "Copter Lv III", "Adv Mech", 0, "Gas A20"},
        {"oxygen at its top level", "oxygen",
         [](SubmarineVitals& v) {
             v.oxygenUpgrade = 6;
             v.copterUpgrade = 1;  // the gate would answer first; the tile says why
         },
         State::Maximum, "Maximum", "", 0, "Ultra B"},
        {"copter at its top level", "copter", [](SubmarineVitals& v) { v.copterUpgrade = 3; },
         State::Maximum, "Maximum", "", 0, "Lv III"},
        {"copter lifts the gate", "copter", [](SubmarineVitals& v) { v.money = 1500; },
         State::Offer, "Sub Lv 2 \u2192 4", "Lv II", 1500, "Lv I"},
        {"a spare tank already held", "tank", [](SubmarineVitals& v) { v.oTank = 1; }, State::Held,
         "1 on board", "", 0, "Spare air"},
        {"bombs at the limit, counting those ordered", "bomb",
         [](SubmarineVitals& v) {
             v.bomb = 4;
             v.buylist = {"bomb"};
             v.money = 100000;
         },
         State::Held, "5 on board", "", 0, "Timer bomb"},
        {"food supply", "supply", [](SubmarineVitals& v) { v.money = 0; }, State::TooDear,
         "Food to full", "", 500, "Refill food"},
        {"a damaged stored level", "drill", [](SubmarineVitals& v) { v.drillUpgrade = -40; },
         State::Maximum, "Maximum", "", 0, "??"},
        {"not a shop word", "submarine", [](SubmarineVitals&) {}, State::Maximum, "Maximum", "", 0,
         nullptr},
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
        if (!c.shownLevel) continue;  // no card

        OpenShop shop(e);
        const std::string word = c.word;
        UiText* level = shop.Text("Level:" + word);
        UiText* next = shop.Text("Next:" + word);
        UiText* gives = shop.Text("Gives:" + word);
        ASSERT_NE(level, nullptr);
        ASSERT_NE(gives, nullptr);
        EXPECT_EQ(level->text(), c.shownLevel);  // the level now keeps its own line
        EXPECT_EQ(gives->text(), c.effect);
        const bool supply = word == "bomb" || word == "tank" || word == "supply";
        if (supply) {
            EXPECT_EQ(next, nullptr) << "a supply has no levels";
        } else {
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->text(), *c.nextLevel ? std::string("\u2192 ") + c.nextLevel : "");
        }
        if (c.state != State::Offer || supply) continue;
        // Ordered, the buy list names the same level.
        FindButton(e.g.scene(), "Order:" + word)->Click();
        e.g.Frames(1);
        EXPECT_EQ(e.v->buylistText->text(), word + " - " + c.nextLevel + "\n");
        EXPECT_EQ(level->text(), c.shownLevel) << "levels change only at the delivery";
    }
}

TEST(ShopTiles, TheCardShowsItsLineAndAPriceOutOfReachInRed) {
    test::EconomyScene e;
    e.v->money = 300;
    OpenShop shop(e);
    ASSERT_NE(shop.Text("Gives:cargo"), nullptr);
    EXPECT_EQ(shop.Text("Gives:cargo")->text(), "5 \u2192 10 ore");
    UiText* cargoPrice = FindButton(e.g.scene(), "Order:cargo")->gameObject().Get<UiText>();
    UiText* drillPrice = FindButton(e.g.scene(), "Order:drill")->gameObject().Get<UiText>();
    EXPECT_EQ(cargoPrice->text(), "Upgrade\n$400");              // the shop's own text, unchanged
    EXPECT_GT(cargoPrice->color.r, cargoPrice->color.g + 0.2f);  // $400 > $300: red
    EXPECT_EQ(drillPrice->color.g, 1.0f);                        // $250: white
}

}  // namespace
}  // namespace sd

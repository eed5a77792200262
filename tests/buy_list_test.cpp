// The buy list: ordering with its checks, sending, rushing, cancelling with the refund, the
// delivery and its report, the list text and the covers over ordered items.
#include <gtest/gtest.h>

#include <functional>

#include "mothership/economy.h"
#include "tests/support/economy_scene.h"
#include "tests/support/record_sink.h"

namespace sd::test {
namespace {

// A case adjusts a fresh record, orders the word and expects the given message. Where two rules
// are broken at once, the message shows which check comes first.
struct RefusalCase {
    const char* what;
    std::function<void(VitalsRecord&)> setUp;
    const char* word;
    const char* message;
};

TEST(BuyList, RefusalsComeInOrderAndChangeNothing) {
    const RefusalCase cases[] = {
        {"gate before money",
         [](VitalsRecord& v) {
             // The money is 0 as well, so getting the gate's message proves that the gate is
             // checked before the price.
             v.drillUpgrade = 2;
             v.money = 0;
         },
         "drill", "Requires Copter upgrade"},
        {"highest level",
         [](VitalsRecord& v) {
             // The copter level and the money are ample here, so only the level limit is left to
             // refuse the order.
             v.copterUpgrade = 3;
             v.drillUpgrade = 6;
             v.money = 1000000;
         },
         "drill", "Maximum upgrade reached"},
        {"copter at the top", [](VitalsRecord& v) { v.copterUpgrade = 3; }, "copter",
         "Maximum upgrade reached"},
        {"not a word", [](VitalsRecord& v) { v.money = 1000000; }, "Drill",
         "Maximum upgrade reached"},
        {"short by one", [](VitalsRecord& v) { v.money = 249; }, "drill", "Not enough money"},
        {"money before the tank limit",
         [](VitalsRecord& v) {
             // Both the spare tank and the lack of money would refuse this order, and the money is
             // the one reported.
             v.oTank = 1;
             v.money = 10;
         },
         "tank", "Not enough money"},
        {"a spare tank held",
         [](VitalsRecord& v) {
             v.oTank = 1;
             v.money = 5000;
         },
         "tank", "You can only have 1 spare oxygen tank"},
        {"bombs held and listed",
         [](VitalsRecord& v) {
             // Three held and two on the list make five. The hull between them shows that only
             // entries with the same word are counted.
             v.bomb = 3;
             v.buylist = {"bomb", "hull", "bomb"};
             v.money = 5000;
         },
         "bomb", "You can only have 5 timer bombs"},
        {"as long as a save may hold",
         [](VitalsRecord& v) {
             // The list is filled to exactly its limit and money is plentiful, so the length alone
             // refuses one more.
             v.buylist.assign(kLongestBuylist, "supply");
             v.money = 1000000;
         },
         "supply", "The buy list is full"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        VitalsRecord v;  // the rules alone: no scene, no widget
        RecordSink out;
        c.setUp(v);
        // Copies taken before the order let the test show that a refusal neither charges anything
        // nor touches the list.
        int money = v.money;
        auto list = v.buylist;
        EXPECT_FALSE(economy::AddToBuylist(v, c.word, out));
        EXPECT_EQ(out.alerts, 1);
        EXPECT_EQ(out.title, "Alert");
        EXPECT_EQ(out.message, c.message);
        EXPECT_EQ(out.size, 1);
        EXPECT_TRUE(out.cues.empty());
        EXPECT_EQ(v.money, money);
        EXPECT_EQ(v.buylist, list);
    }
}

TEST(BuyList, ExactMoneyBuys) {
    VitalsRecord v;
    RecordSink out;
    // The drill costs 250 at this level. The refusal table has the other side of the limit, where
    // 249 is too little.
    v.money = 250;
    EXPECT_TRUE(economy::AddToBuylist(v, "drill", out));
    EXPECT_EQ(v.money, 0);
    EXPECT_EQ(v.buylist, std::vector<std::string>{"drill"});
    EXPECT_EQ(out.alerts, 0);
}

TEST(BuyList, FiveBombsCountingThoseOnTheList) {
    VitalsRecord v;
    RecordSink out;
    // Three held and one listed make four, so there is room for one more. It costs 2000, taking
    // 10000 to 8000, and the next order is refused at five.
    v.bomb = 3;
    v.buylist = {"bomb"};
    v.money = 10000;
    EXPECT_TRUE(economy::AddToBuylist(v, "bomb", out));
    EXPECT_EQ(economy::NumberOfItemsInBuyList(v, "bomb"), 2);
    EXPECT_EQ(v.money, 8000);
    EXPECT_FALSE(economy::BombRoomLeft(v));
    EXPECT_FALSE(economy::AddToBuylist(v, "bomb", out));
    EXPECT_EQ(economy::NumberOfItemsInBuyList(v, "bomb"), 2);
    EXPECT_EQ(out.message, "You can only have 5 timer bombs");
}

TEST(BuyList, AnOrderedItemIsCoveredUntilDeliveredOrCancelled) {
    EconomyScene e;
    SubmarineVitals& v = *e.v;
    v.money = 10000;
    e.g.Frames(1);
    GameObject* tankCover = e.g.scene().FindByName("Blocked:tank");
    ASSERT_NE(tankCover, nullptr);
    EXPECT_FALSE(tankCover->activeSelf());
    EXPECT_EQ(e.g.scene().FindByName("Blocked:bomb"), nullptr) << "bombs are never covered";

    v.AddToBuylist("tank");
    v.AddToBuylist("bomb");
    // The covers are compared after a frame has run, since that is when the scene gets to bring
    // them in line with the list.
    e.g.Frames(1);
    EXPECT_TRUE(tankCover->activeSelf());
    EXPECT_FALSE(e.g.scene().FindByName("Blocked:drill")->activeSelf());

    v.CancelUpgrades();
    e.g.Frames(1);
    EXPECT_FALSE(tankCover->activeSelf());

    v.AddToBuylist("tank");
    v.RequestUpgrades();
    // Setting the time to zero skips the flight, so the arrival can deliver at once.
    v.timeToUpgrade = 0;
    e.Arrive();
    e.g.Frames(1);
    EXPECT_EQ(v.oTank, 1);
    EXPECT_FALSE(tankCover->activeSelf());
}

TEST(BuyList, CancelDuringAFlightRefundsEverything) {
    EconomyScene e;
    SubmarineVitals& v = *e.v;
    v.money = 5000;
    // The four orders cost 2850 together and leave 2150. The cancel must bring back exactly that
    // sum.
    for (const char* w : {"drill", "hull", "bomb", "supply"})
        v.AddToBuylist(w);
    EXPECT_EQ(v.money, 5000 - 250 - 100 - 2000 - 500);
    v.RequestUpgrades();
    e.ShopStep(3);
    EXPECT_TRUE(e.Shown(v.rushUpgradeButton));

    // Any alert still open is closed first, so the check below can only see one raised by the
    // cancel.
    e.HideAlert();
    v.CancelUpgrades();
    EXPECT_EQ(v.money, 5000);
    EXPECT_TRUE(v.buylist.empty());
    EXPECT_FALSE(v.shipped);
    EXPECT_EQ(v.timeToUpgrade, 0.0f);
    EXPECT_FALSE(e.AlertShown());
    // The button's state is read after one more shop step, because the cancel itself need not hide
    // it.
    e.ShopStep(1 / 60.0f);
    EXPECT_FALSE(e.Shown(v.rushUpgradeButton));

    v.CancelUpgrades();  // an empty list: nothing happens
    EXPECT_EQ(v.money, 5000);
}

TEST(BuyList, ARefundNeverTakesMoney) {
    VitalsRecord v;
    RecordSink out;
    v.money = 100;
    // The hull costs the whole 100. Once its level has changed the list entry no longer brings
    // that price back, but the money must stay at 0, not fall below it, and the list is still
    // emptied.
    EXPECT_TRUE(economy::AddToBuylist(v, "hull", out));
    v.hullUpgrade = 2;  // raised behind the list's back (the developer key does this)
    economy::CancelUpgrades(v);
    EXPECT_EQ(v.money, 0);
    EXPECT_TRUE(v.buylist.empty());
}

TEST(BuyList, RequestStartsAndRestartsTheFlight) {
    EconomyScene e;
    SubmarineVitals& v = *e.v;
    v.maxTimeToUpgrade = 60;
    v.RequestUpgrades();
    EXPECT_FALSE(v.shipped) << "an empty list sends for nothing";
    EXPECT_EQ(v.timeToUpgrade, 0.0f);

    v.buylist = {"food"};
    v.RequestUpgrades();
    EXPECT_TRUE(v.shipped);
    EXPECT_TRUE(e.Shown(v.rushUpgradeButton));
    // 60 - 20.5 leaves 39.5 seconds, and the text shows 39, so the fraction is dropped and not
    // rounded.
    e.ShopStep(20.5f);
    EXPECT_EQ(v.upgradeTimerText->text(), "39s");
    // A request during a flight sets the time back to the full 60 seconds and does not carry on
    // from 39.5.
    v.RequestUpgrades();
    EXPECT_EQ(v.timeToUpgrade, 60.0f);
}

TEST(BuyList, RushNeedsTenMoonCoins) {
    EconomyScene e;
    SubmarineVitals& v = *e.v;
    v.buylist = {"drill"};
    v.RequestUpgrades();
    // One coin short: the rush must spend nothing and leave the flight time alone, and it explains
    // itself in an alert.
    v.moonCoin = 9;
    v.RushUpgrade();
    EXPECT_EQ(v.moonCoin, 9);
    EXPECT_EQ(v.timeToUpgrade, 60.0f);
    EXPECT_EQ(e.Title(), "Alert");
    EXPECT_EQ(e.Message(), "You need 10 Moon Coins to rush the helicopter");

    v.moonCoin = 10;
    // The submarine is moved away first, so a time of zero alone does not deliver. The check at
    // (2, -4) changes nothing, and the one at (0, 0) raises the drill.
    e.MoveTo(2, -4);
    v.RushUpgrade();
    EXPECT_EQ(v.moonCoin, 0);
    EXPECT_EQ(v.timeToUpgrade, 0.0f);
    v.CheckPostionToOpenMenu();
    EXPECT_EQ(v.drillUpgrade, 1) << "delivered at the next arrival";
    e.MoveTo(0, 0);
    v.CheckPostionToOpenMenu();
    EXPECT_EQ(v.drillUpgrade, 2);
}

TEST(BuyList, DeliveryAppliesEveryItemAndReportsIt) {
    EconomyScene e;
    SubmarineVitals& v = *e.v;
    // Hull and oxygen start nearly empty, so the values of 40 and 60 below show that these
    // upgrades refill to the new maximum and not the old one.
    v.hp = 3;
    v.maxHp = 20;
    v.ox = 2;
    v.maxOx = 30;
    v.motherFood = 40;
    v.motherMaxFood = 100;
    v.buylist = {"hull", "oxygen", "food", "supply", "bomb", "tank", "engine", "Drill"};
    v.shipped = true;
    // The flag was set directly and not through RequestUpgrades, so the button has to be shown by
    // hand for the delivery to have something to hide.
    v.rushUpgradeButton->SetActive(true);
    v.UpgradeAll();

    EXPECT_EQ(v.hullUpgrade, 2);
    EXPECT_EQ(v.hp, 40.0f);
    EXPECT_EQ(v.oxygenUpgrade, 2);
    EXPECT_EQ(v.ox, 60.0f);
    EXPECT_EQ(v.foodUpgrade, 2);
    EXPECT_EQ(v.motherFood, 100.0f) << "the supply fills to the maximum in force";
    EXPECT_EQ(v.bomb, 1);
    EXPECT_EQ(v.oTank, 1);
    EXPECT_EQ(v.engineUpgrade, 2);
    EXPECT_EQ(v.drillUpgrade, 1);
    EXPECT_TRUE(v.buylist.empty());
    EXPECT_FALSE(v.shipped);
    EXPECT_FALSE(e.Shown(v.rushUpgradeButton));
    EXPECT_EQ(e.Title(), "Transport Helicopter Arrived");
    EXPECT_EQ(e.alert().lastSize, 2);
    // The report has one line per entry in list order, and each upgrade names the level just
    // reached.
    EXPECT_EQ(e.Message(),
              "Upgraded hull to Lv II\n"
              "Upgraded oxygen to Small\n"
              "Upgraded food to Lv II\n"
              "Purchased food supply\n"
              "Purchased bomb\n"
              "Purchased tank\n"
              "Upgraded engine to A. Thruster\n"
              "Upgraded Drill to ??\n");
}

// The delivery's rule on a plain record: the report and the landing sound go to the sink, and
// a hull found gone is handed back rather than ending the game itself.
TEST(BuyList, DeliveryOnThePlainRecordReportsAndAsksForItsSound) {
    VitalsRecord v;
    RecordSink out;
    v.buylist = {"bomb", "engine"};
    v.shipped = true;
    EXPECT_FALSE(economy::UpgradeAll(v, out, 0));
    EXPECT_EQ(v.bomb, 1);
    EXPECT_EQ(v.engineUpgrade, 2);
    EXPECT_FALSE(v.shipped);
    EXPECT_EQ(out.title, "Transport Helicopter Arrived");
    EXPECT_EQ(out.message, "Purchased bomb\nUpgraded engine to A. Thruster\n");
    EXPECT_EQ(out.size, 2);
    EXPECT_EQ(out.cues, std::vector<EconomyCue>{EconomyCue::Delivery});

    v.buylist = {"hull"};
    v.shipped = true;
    // The return value reports the hull as it was found, while the refill happens in the same
    // call. A caller must therefore go by the result, because hp reads 40 afterwards.
    v.hp = 0;
    EXPECT_TRUE(economy::UpgradeAll(v, out, 0)) << "the step of the new level finds no hull";
    EXPECT_EQ(v.hp, 40.0f) << "and the delivery still refills it";
}

TEST(BuyList, FoodRaisesTheStoreButDoesNotFillIt) {
    EconomyScene e;
    SubmarineVitals& v = *e.v;
    v.motherFood = 50;
    v.buylist = {"food"};
    v.shipped = true;
    v.UpgradeAll();
    EXPECT_EQ(v.motherFood, 50.0f);
    // The larger maximum appears only after a frame. The food is then checked against an upper
    // bound, with a little room for rounding, because it may fall during that frame but must not
    // jump towards 200.
    e.g.Frames(1);
    EXPECT_EQ(v.motherMaxFood, 200.0f);
    EXPECT_LT(v.motherFood, 50.0f + 1e-3f);
}

TEST(BuyList, ListTextShowsTheLevelEachOrderBrings) {
    EconomyScene e;
    SubmarineVitals& v = *e.v;
    // The drill is at level 1 and the text shows Lv II, the level the order will bring. Items
    // without levels show the bare word, once for each entry.
    v.buylist = {"drill", "bomb", "bomb"};
    v.UpdateBuyList();
    EXPECT_EQ(v.buylistText->text(), "drill - Lv II\nbomb\nbomb\n");
    v.cargoUpgrade = 3;
    v.buylist = {"cargo", "tank", "supply", "nonsense"};
    v.UpdateBuyList();
    EXPECT_EQ(v.buylistText->text(), "cargo - Long\ntank\nsupply\nnonsense - ??\n");
    v.buylist.clear();
    // The list was changed directly, so the text has to be rebuilt by hand. An empty list must
    // clear the old lines.
    v.UpdateBuyList();
    EXPECT_EQ(v.buylistText->text(), "");
}

}  // namespace
}  // namespace sd::test

// Selling ore: loading the transport ship, the real-time trip, the rush and the sale report.
#include <gtest/gtest.h>

#include "mothership/economy.h"
#include "tests/support/economy_scene.h"
#include "tests/support/record_sink.h"

namespace sd::test {
namespace {

std::vector<std::string> Ores(int n, const char* name = "Iron") {
    return std::vector<std::string>(std::size_t(n), name);
}

// The count is taken before the list is moved away; the other way round it would be read from a
// moved-from vector. It leaves motherCap equal to the number of stored ores, so a storage set up
// here is exactly full.
void Store(VitalsRecord& v, std::vector<std::string> ores) {
    v.motherCap = int(ores.size());
    v.motherInventory = std::move(ores);
}

// The storage check comes before the trip check. Both conditions hold here, an empty storage and a
// ship at sea, and the player gets the alert that belongs to the storage. The refusal leaves the
// trip as it was, with its three ores and its 30 seconds.
TEST(Selling, EmptyStorageIsRefusedFirst) {
    VitalsRecord v;  // the rules alone: no scene, no widget
    RecordSink out;
    v.sellingInventory = Ores(3);  // even with a trip under way
    v.vehicleCap = 3;
    v.timeToSell = 30;
    EXPECT_FALSE(economy::SendToSell(v, out));
    EXPECT_EQ(out.title, "Sell Cargo");
    EXPECT_EQ(out.message, "No cargo to sell");
    EXPECT_EQ(out.size, 1);
    EXPECT_EQ(v.sellingInventory.size(), 3u);
    EXPECT_EQ(v.timeToSell, 30.0f);
}

// With ore in storage the trip alone decides, and the refusal is silent: no alert is raised, and
// neither list nor the clock changes.
TEST(Selling, ATripUnderWayIgnoresTheRequest) {
    VitalsRecord v;
    RecordSink out;
    Store(v, Ores(4, "Gold"));
    v.sellingInventory = Ores(1);
    v.vehicleCap = 1;
    // Room for nine more ores, so the refusal can't come from a full ship.
    v.vehicleMaxCap = 10;
    v.timeToSell = 12;
    EXPECT_FALSE(economy::SendToSell(v, out));
    EXPECT_EQ(out.alerts, 0);
    EXPECT_EQ(v.motherCap, 4);
    EXPECT_EQ(v.sellingInventory, Ores(1));
    EXPECT_EQ(v.timeToSell, 12.0f);
}

// One load: aboard is the smaller of stored and ten times vehicleLevel, and the message tells
// whether anything stayed behind.
struct LoadCase {
    int stored, vehicleLevel;
    int aboard;
    const char* message;
};

TEST(Selling, TheShipTakesWhatItCarriesFromTheFrontOfStorage) {
    const char* full =
        "All cargo sent to transport ship. Money will be accounted once the ship arrives";
    const char* partial =
        "Some cargo sent to transport ship. Money will be accounted once the ship arrives";
    // 25 ores at level 2 meet a limit of 20, so 20 go and 5 stay, which is a partial load. Ten
    // ores at level 1 fit exactly and must still count as a full one.
    const LoadCase cases[] = {
        {25, 2, 20, partial},
        {10, 1, 10, full},
        {3, 1, 3, full},
        {31, 3, 30, partial},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stored << " ore, vehicle level " << c.vehicleLevel);
        EconomyScene e;
        SubmarineVitals& v = *e.v;
        std::vector<std::string> ores;
        // Numbered names make the order visible: with 20 aboard the ship must hold Ore0 to Ore19,
        // which a list of equal names could not show.
        for (int i = 0; i < c.stored; ++i)
            ores.push_back("Ore" + std::to_string(i));
        Store(v, ores);
        v.vehicleUpgrade = c.vehicleLevel;
        v.vehicleMaxCap = 10 * c.vehicleLevel;
        v.maxTimeToSell = 45;

        v.SendToSell();

        EXPECT_EQ(v.vehicleCap, c.aboard);
        EXPECT_EQ(v.motherCap, c.stored - c.aboard);
        // Sizes are asserted, not just expected, because front() and back() on an empty vector are
        // undefined.
        ASSERT_EQ(int(v.sellingInventory.size()), c.aboard);
        ASSERT_EQ(int(v.motherInventory.size()), v.motherCap);
        EXPECT_EQ(v.sellingInventory.front(), "Ore0");
        EXPECT_EQ(v.sellingInventory.back(), "Ore" + std::to_string(c.aboard - 1));
        EXPECT_EQ(v.timeToSell, 45.0f);
        EXPECT_TRUE(e.Shown(v.rushSellButton));
        EXPECT_EQ(e.Title(), "Sell Cargo");
        EXPECT_EQ(e.Message(), c.message);
        EXPECT_EQ(v.money, 0) << "loading pays nothing";
    }
}

// The two Iron entries stay separate lines on either side of Gold, so the report neither groups
// nor sorts. The sum is 100 + 1000 + 100 = 1200, added to the 50 already held.
TEST(Selling, TheReportListsTheOreInLoadingOrder) {
    EconomyScene e;
    SubmarineVitals& v = *e.v;
    v.money = 50;
    v.sellingInventory = {"Iron", "Gold", "Iron"};
    v.vehicleCap = 3;
    // Shown beforehand, so that finding it hidden later proves the sale hid it.
    v.rushSellButton->SetActive(true);
    v.SellCargo();
    EXPECT_EQ(v.money, 1250);
    EXPECT_TRUE(v.sellingInventory.empty());
    EXPECT_EQ(v.vehicleCap, 0);
    EXPECT_FALSE(e.Shown(v.rushSellButton));
    EXPECT_EQ(e.Title(), "Cargo Sold!");
    EXPECT_EQ(e.Message(), "Total: 1200\n\nIron - $100\nGold - $1000\nIron - $100\n");
    EXPECT_EQ(e.alert().lastSize, 2);
}

// A name without a price neither stops the sale nor drops out of the report. It adds 0, so the
// total of 20000 is the Titanium alone, and the whole cargo is still cleared with a single coin
// cue.
TEST(Selling, UnknownNamesSellForNothingButAreListed) {
    VitalsRecord v;
    RecordSink out;
    v.sellingInventory = {"iron", "Treasure", "Titanium"};
    v.vehicleCap = 3;
    economy::SellCargo(v, out);
    EXPECT_EQ(v.money, 20000);
    EXPECT_EQ(v.vehicleCap, 0);
    EXPECT_EQ(out.message, "Total: 20000\n\niron - $0\nTreasure - $0\nTitanium - $20000\n");
    EXPECT_EQ(out.size, 2);
    EXPECT_EQ(out.cues, std::vector<EconomyCue>{EconomyCue::Coin});
}

// Names match exactly: another letter case or a trailing space makes the ore worth 0, just as an
// unknown name does.
TEST(Selling, PriceTable) {
    const std::pair<const char*, int> prices[] = {
        {"Iron", 100},
        {"Copper", 200},
        {"Silver", 500},
        {"Gold", 1000},
        {"Jade", 3000},
        {"Platinum", 7000},
        {"Diamond", 10000},
        {"Titanium", 20000},
        {"IRON", 0},
        {"Gold ", 0},
        {"", 0},
        {"Treasure", 0},
    };
    for (auto [name, price] : prices)
        EXPECT_EQ(economy::CheckPriceOf(name), price) << name;
}

// Seconds are cut down, not rounded: 60 - 0.3 = 59.7 reads "59s". The button follows one step
// behind the clock, since the step that passes zero still leaves it shown and the one after hides
// it.
TEST(Selling, CountdownShowsWholeSecondsAndStopsAtZero) {
    EconomyScene e;
    SubmarineVitals& v = *e.v;
    e.g.engine.time.Pause(sd::PauseReason::Menu);  // the menu is open: real time still counts
    v.timeToSell = 60;
    // Hidden at first, so the step itself has to show it.
    v.rushSellButton->SetActive(false);
    e.ShopStep(0.3f);
    EXPECT_EQ(v.sellTimerText->text(), "59s");
    EXPECT_TRUE(e.Shown(v.rushSellButton));
    e.ShopStep(58.9f);
    EXPECT_EQ(v.sellTimerText->text(), "0s");  // 0.8 left
    e.ShopStep(5.0f);                          // a stall: far past the end
    EXPECT_EQ(v.sellTimerText->text(), "0s");
    EXPECT_TRUE(e.Shown(v.rushSellButton)) << "hidden by the next step";
    e.ShopStep(1 / 60.0f);
    EXPECT_FALSE(e.Shown(v.rushSellButton));
    EXPECT_EQ(v.sellTimerText->text(), "0s") << "keeps its last text";
}

// Tests both sides of the limit: 9 coins are refused and nothing is spent, 10 are just enough and
// leave 0. A rush only sets the clock to zero; the sale is made by CheckPostionToOpenMenu, and
// only once the submarine is on the spot.
TEST(Selling, RushNeedsTenMoonCoins) {
    for (int coins : {9, 10}) {
        SCOPED_TRACE(coins);
        EconomyScene e;
        SubmarineVitals& v = *e.v;
        v.moonCoin = coins;
        v.sellingInventory = {"Gold"};
        v.vehicleCap = 1;
        v.timeToSell = 40;
        e.MoveTo(3, -2);  // away from the spot
        // Clears whatever alert is up, so the one checked below can only come from RushSell.
        e.HideAlert();
        v.RushSell();
        if (coins < 10) {
            EXPECT_EQ(v.moonCoin, 9);
            EXPECT_EQ(v.timeToSell, 40.0f);
            EXPECT_EQ(e.Title(), "Alert");
            EXPECT_EQ(e.Message(), "You need 10 Moon Coins to rush the transport ship");
        } else {
            EXPECT_EQ(v.moonCoin, 0);
            EXPECT_EQ(v.timeToSell, 0.0f);
            EXPECT_FALSE(e.AlertShown());
            v.CheckPostionToOpenMenu();
            EXPECT_EQ(v.money, 0) << "the money waits for the next docking";
            e.MoveTo(0, 0);
            v.CheckPostionToOpenMenu();
            EXPECT_EQ(v.money, 1000);
        }
    }
}

// Free room has to follow from the ore really aboard. Reckoned from the count it would be 10 - 10
// = 0 and nothing could ever be loaded. Loading also repairs the count, which ends at 5 like the
// list.
TEST(Selling, StaleShipCountFromADamagedSaveDoesNotBlockSales) {
    VitalsRecord v;
    RecordSink out;
    Store(v, Ores(5));
    v.vehicleCap = 10;  // nothing aboard, whatever the count says
    v.vehicleMaxCap = 10;
    EXPECT_TRUE(economy::SendToSell(v, out));
    EXPECT_EQ(v.sellingInventory.size(), 5u);
    EXPECT_EQ(v.vehicleCap, 5);
}

}  // namespace
}  // namespace sd::test

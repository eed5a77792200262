// Docking: the latch that opens the menu once per stay, the cargo transfer, and what is
// settled on the spot (sale, then delivery).
#include <gtest/gtest.h>

#include "mothership/economy.h"
#include "tests/support/economy_scene.h"
#include "tests/support/record_sink.h"

namespace sd::test {
namespace {

// Docking is checked at two levels: the transfer and service rules run on a bare VitalsRecord with
// a RecordSink catching their alerts, while the menu latch and the order of settling run in a full
// EconomyScene. Cargo, storage and the load for sale are each a list of names with a separate
// count beside it, so tests that fill a list set its count too. Ores builds such a list from one
// repeated name.
std::vector<std::string> Ores(int n, const char* name = "Iron") {
    return std::vector<std::string>(std::size_t(n), name);
}

// The expected move is the smaller of the cargo and the free room: with 7 aboard and 15 of 20
// stored, 5 move and 2 stay.
struct TransferCase {
    const char* what;
    int cargo, stored, storageMax;
    int movedExpected;
    const char* message;  // null: no alert
};

TEST(Dock, TransferMovesWhatFitsOldestFirst) {
    const TransferCase cases[] = {
        {"free storage", 3, 0, 20, 3, "All ore transfered to mothership storage"},
        {"nearly full", 7, 15, 20, 5,
         "Mothership capacity reached! Some ore was left on the submarine"},
        {"full", 4, 20, 20, 0, "Mothership capacity reached! Some ore was left on the submarine"},
        {"empty cargo", 0, 5, 20, 0, nullptr},
    };
    for (const TransferCase& c : cases) {
        SCOPED_TRACE(c.what);
        VitalsRecord v;  // the rules alone: no scene, no widget
        RecordSink out;
        // Numbered names make the order visible: in the nearly full case Ore0 to Ore4 land in
        // slots 15 to 19 and Ore5 becomes the first left aboard.
        for (int i = 0; i < c.cargo; ++i)
            v.inventory.push_back("Ore" + std::to_string(i));
        v.cap = c.cargo;
        v.motherInventory = Ores(c.stored, "Old");
        v.motherCap = c.stored;
        v.motherMaxCap = c.storageMax;

        economy::TransferCargoToMothership(v, out);

        EXPECT_EQ(v.motherCap, c.stored + c.movedExpected);
        EXPECT_EQ(v.cap, c.cargo - c.movedExpected);
        // These must stop the test on failure, because the lines below index into the lists by
        // these counts.
        ASSERT_EQ(int(v.motherInventory.size()), v.motherCap);
        ASSERT_EQ(int(v.inventory.size()), v.cap);
        for (int i = 0; i < c.movedExpected; ++i)
            EXPECT_EQ(v.motherInventory[std::size_t(c.stored + i)], "Ore" + std::to_string(i));
        if (c.cargo > c.movedExpected) {
            EXPECT_EQ(v.inventory.front(), "Ore" + std::to_string(c.movedExpected));
        }
        // Docking with nothing aboard stays silent, even though nothing was moved.
        EXPECT_EQ(out.alerts, c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(out.title, "Transfer");
            EXPECT_EQ(out.message, c.message);
            EXPECT_EQ(out.size, 1);
        }
    }
}

// The count claims 9 but only 2 ores exist. The transfer moves those 2, drops the count to 0
// rather than 7, and reports a complete transfer.
TEST(Dock, CountAboveItsListStopsWhenTheListRunsDry) {
    VitalsRecord v;
    RecordSink out;
    v.inventory = Ores(2);
    v.cap = 9;  // a damaged save
    v.motherMaxCap = 20;
    economy::TransferCargoToMothership(v, out);
    EXPECT_EQ(v.motherInventory.size(), 2u);
    EXPECT_EQ(v.motherCap, 2);
    EXPECT_EQ(v.cap, 0);
    EXPECT_EQ(out.message, "All ore transfered to mothership storage");
}

TEST(Dock, MenuOpensOncePerStay) {
    EconomyScene e("story");
    SubmarineVitals& v = *e.v;
    GameObject* menu = v.mothershipMenu;
    ASSERT_NE(menu, nullptr);
    // Start-up on the spot: docked with the menu closed.
    v.CheckPostionToOpenMenu();
    EXPECT_FALSE(menu->activeSelf());

    v.inventory = Ores(2);
    v.cap = 2;
    v.motherMaxCap = 20;
    e.Arrive();
    EXPECT_TRUE(menu->activeSelf());
    // Game time stands still while the menu is open, and closing it sets the scale back to 1.
    EXPECT_EQ(e.g.engine.time.timeScale(), 0.0f);
    EXPECT_EQ(v.motherCap, 2);
    EXPECT_EQ(e.g.prefs.GetInt("motherCap"), 2) << "opening saves";

    v.CloseMenu();
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(e.g.engine.time.timeScale(), 1.0f);
    // The check may run again and again while docked; without the latch the menu would reopen
    // right after being closed.
    for (int i = 0; i < 5; ++i)
        v.CheckPostionToOpenMenu();
    EXPECT_FALSE(menu->activeSelf()) << "staying on the spot keeps it closed";

    // A new arrival opens the menu again and adds to the store: 2 Iron and 1 Gold give the saved
    // count of 3.
    v.inventory = Ores(1, "Gold");
    v.cap = 1;
    e.Arrive();
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_EQ(v.motherInventory.back(), "Gold");
    EXPECT_EQ(e.g.prefs.GetInt("motherCap"), 3);
}

TEST(Dock, ArrivalTransfersThenSellsThenDelivers) {
    EconomyScene e;
    SubmarineVitals& v = *e.v;
    v.motherMaxCap = 20;
    v.inventory = Ores(1, "Gold");
    v.cap = 1;
    v.sellingInventory = Ores(2);
    v.vehicleCap = 2;
    // Both timers have run out, one at exactly 0 and the other slightly below it, and both count
    // as due.
    v.timeToSell = 0;
    v.buylist = {"drill"};
    v.shipped = true;
    v.timeToUpgrade = -0.2f;

    e.Arrive();

    // The Gold just brought in stays in storage; the 200 comes from the two Iron already loaded
    // for sale, 100 each.
    EXPECT_EQ(v.motherInventory, Ores(1, "Gold"));
    EXPECT_EQ(v.money, 200);
    EXPECT_TRUE(v.sellingInventory.empty());
    EXPECT_EQ(v.drillUpgrade, 2);
    EXPECT_TRUE(v.buylist.empty());
    EXPECT_FALSE(v.shipped);
    // The alert left standing is the delivery's, since delivery is settled last.
    EXPECT_EQ(e.Title(), "Transport Helicopter Arrived");
    EXPECT_EQ(e.Message(), "Upgraded drill to Lv II\n");
    EXPECT_EQ(e.alert().lastSize, 2);
}

TEST(Dock, NothingIsSettledAwayFromTheSpot) {
    EconomyScene e;
    SubmarineVitals& v = *e.v;
    v.sellingInventory = Ores(1);
    v.vehicleCap = 1;
    v.buylist = {"hull"};
    v.shipped = true;
    e.MoveTo(0, -1);
    v.CheckPostionToOpenMenu();
    EXPECT_EQ(v.sellingInventory.size(), 1u);
    EXPECT_EQ(v.buylist.size(), 1u);
    // With the latch released away from the spot, the next arrival can open the menu.
    EXPECT_FALSE(v.alreadyOpened);
}

TEST(Dock, ItemsNeverSentAreNeverDelivered) {
    EconomyScene e;
    SubmarineVitals& v = *e.v;
    v.buylist = {"drill", "bomb"};
    // The timer is due but the order was never shipped, and the timer alone must not deliver it.
    v.shipped = false;
    v.timeToUpgrade = 0;
    e.Arrive();
    for (int i = 0; i < 100; ++i)
        v.CheckPostionToOpenMenu();
    EXPECT_EQ(v.buylist.size(), 2u);
    EXPECT_EQ(v.drillUpgrade, 1);
    EXPECT_EQ(v.bomb, 0);
}

// One row covers either service: repair picks the hull, otherwise the oxygen tank, and level is
// that part's upgrade level, which sets the fee.
struct ServiceCase {
    bool repair;
    int level, money;
    int moneyAfter;
    const char* message;
};

// Level 1 is free, hull level 3 costs 400 and oxygen level 4 costs 300. With 399 against a fee of
// 400, all the money is taken, the hull is still filled completely and only the message differs.
TEST(Dock, RepairAndRefillAlwaysFillAndChargeWhatTheyCan) {
    const ServiceCase cases[] = {
        {true, 1, 0, 0, "The submarine's hull was completly repaired!"},
        {true, 3, 400, 0, "The submarine's hull was completly repaired!"},
        {true, 3, 1000, 600, "The submarine's hull was completly repaired!"},
        {true, 3, 399, 0, "You managed to repair the hull with all the money you had."},
        {false, 1, 0, 0, "Oxygen tank was refilled!"},
        {false, 4, 300, 0, "Oxygen tank was refilled!"},
        {false, 4, 299, 0, "You managed to refill your oxygen with all the money you had."},
    };
    for (const ServiceCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.repair ? "repair" : "refill") << " level "
                                          << c.level << " money " << c.money);
        VitalsRecord v;
        RecordSink out;
        (c.repair ? v.hullUpgrade : v.oxygenUpgrade) = c.level;
        v.money = c.money;
        // The maximums are set by hand, apart from the levels, so the fill is measured against the
        // record's own maximum.
        v.maxHp = 60;
        v.hp = 3;
        v.maxOx = 120;
        v.ox = 4;
        if (c.repair)
            economy::RepairHull(v, out);
        else
            economy::RefillOxigen(v, out);
        EXPECT_EQ(v.money, c.moneyAfter);
        EXPECT_EQ(c.repair ? v.hp : v.ox, c.repair ? 60.0f : 120.0f);
        EXPECT_EQ(out.title, c.repair ? "Repair Hull" : "Refill Oxygen");
        EXPECT_EQ(out.message, c.message);
    }
}

}  // namespace
}  // namespace sd::test

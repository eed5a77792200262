// Selling ore: the transport ship takes ore from storage on a trip of real time; the money is
// counted when it is back and the submarine is docked.
#include <algorithm>
#include <array>

#include "mothership/catalogue.h"
#include "state/submarine_vitals.h"

namespace sd {

namespace {

struct OrePrice {
    std::string_view name;
    int price;
};
constexpr std::array<OrePrice, 8> kOrePrices{{
    {"Iron", 100},
    {"Copper", 200},
    {"Silver", 500},
    {"Gold", 1000},
    {"Jade", 3000},
    {"Platinum", 7000},
    {"Diamond", 10000},
    {"Titanium", 20000},
}};

constexpr int kRushCoins = 10;

}  // namespace

int SubmarineVitals::CheckPriceOf(std::string_view item) const {
    for (const OrePrice& o : kOrePrices)
        if (o.name == item) return o.price;
    return 0;
}

void SubmarineVitals::SendToSell() {
    if (motherCap < 1) {
        Messages().MakeAlert("Sell Cargo", "No cargo to sell", 1);
        return;
    }
    if (!sellingInventory.empty()) return;  // a trip is under way
    // Nothing is aboard, whatever a damaged save says the count is.
    vehicleCap = 0;
    long long room = std::max(0LL, (long long)vehicleMaxCap - vehicleCap);
    long long want = std::min(room, (long long)motherCap);
    long long moved = catalogue::MoveFront(motherInventory, sellingInventory, want);
    vehicleCap = int(moved);
    motherCap = int(motherCap - moved);
    if (moved < want) motherCap = int(motherInventory.size());
    timeToSell = maxTimeToSell;
    if (rushSellButton) rushSellButton->SetActive(true);
    Messages().MakeAlert(
        "Sell Cargo",
        motherCap <= 0
            ? "All cargo sent to transport ship. Money will be accounted once the ship arrives"
            : "Some cargo sent to transport ship. Money will be accounted once the ship "
              "arrives",
        1);
}

void SubmarineVitals::RushSell() {
    if (!(timeToSell > 0)) return;  // nothing on its way to hurry
    if (moonCoin < kRushCoins) {
        Messages().MakeAlert("Alert", "You need 10 Moon Coins to rush the transport ship", 1);
        return;
    }
    moonCoin -= kRushCoins;
    timeToSell = 0;
}

void SubmarineVitals::SellCargo() {
    std::string report;
    long long total = 0;
    for (const std::string& ore : sellingInventory) {
        int price = CheckPriceOf(ore);
        total += price;
        money = catalogue::AddClamped(money, price);
        report += ore;
        report += " - $";
        catalogue::AppendInt(report, price);
        report += '\n';
    }
    sellingInventory.clear();
    vehicleCap = 0;
    if (rushSellButton) rushSellButton->SetActive(false);
    std::string message = "Total: ";
    catalogue::AppendInt(message, total);
    message += "\n\n";
    message += report;
    Messages().MakeAlert("Cargo Sold!", message, 2);
    Messages().Play(EconomyCue::Coin);
}

void StepSaleTimer(SubmarineVitals& v) {
    if (v.timeToSell > 0) {
        if (!std::isfinite(v.timeToSell)) v.timeToSell = v.maxTimeToSell;
        v.timeToSell -= v.Eng().time.unscaledDeltaTime;
        std::array<char, 24> buf;
        if (v.sellTimerText) v.sellTimerText->SetText(catalogue::SecondsText(buf, v.timeToSell));
        if (v.rushSellButton && !v.rushSellButton->activeSelf()) v.rushSellButton->SetActive(true);
    } else if (v.rushSellButton && v.rushSellButton->activeSelf()) {
        v.rushSellButton->SetActive(false);
    }
}

}  // namespace sd

// Selling ore: the transport ship takes ore from storage on a trip of real time; the money is
// counted when it is back and the submarine is docked.
#include <algorithm>
#include <array>

#include "mothership/catalogue.h"
#include "mothership/economy.h"
#include "world/ores.h"

namespace sd {

namespace economy {

namespace {

constexpr int kRushCoins = 10;

}  // namespace

int CheckPriceOf(std::string_view item) {
    const int i = OreIndex(item);
    return i < 0 ? 0 : kOres[std::size_t(i)].price;
}

bool SendToSell(VitalsRecord& v, MessageSink& out) {
    if (v.motherCap < 1) {
        out.MakeAlert("Sell Cargo", "No cargo to sell", 1);
        return false;
    }
    if (!v.sellingInventory.empty()) return false;  // a trip is under way
    // Nothing is aboard, whatever a damaged save says the count is.
    v.vehicleCap = 0;
    long long room = std::max(0LL, (long long)v.vehicleMaxCap - v.vehicleCap);
    long long want = std::min(room, (long long)v.motherCap);
    long long moved = catalogue::MoveFront(v.motherInventory, v.sellingInventory, want);
    v.vehicleCap = int(moved);
    v.motherCap = int(v.motherCap - moved);
    if (moved < want) v.motherCap = int(v.motherInventory.size());
    v.timeToSell = v.maxTimeToSell;
    out.MakeAlert(
        "Sell Cargo",
        v.motherCap <= 0
            ? "All cargo sent to transport ship. Money will be accounted once the ship arrives"
            : "Some cargo sent to transport ship. Money will be accounted once the ship "
              "arrives",
        1);
    return true;
}

void RushSell(VitalsRecord& v, MessageSink& out) {
    if (!(v.timeToSell > 0)) return;  // nothing on its way to hurry
    if (v.moonCoin < kRushCoins) {
        out.MakeAlert("Alert", "You need 10 Moon Coins to rush the transport ship", 1);
        return;
    }
    v.moonCoin -= kRushCoins;
    v.timeToSell = 0;
}

void SellCargo(VitalsRecord& v, MessageSink& out) {
    std::string report;
    long long total = 0;
    for (const std::string& ore : v.sellingInventory) {
        int price = CheckPriceOf(ore);
        total += price;
        v.money = catalogue::AddClamped(v.money, price);
        report += ore;
        report += " - $";
        catalogue::AppendInt(report, price);
        report += '\n';
    }
    v.sellingInventory.clear();
    v.vehicleCap = 0;
    std::string message = "Total: ";
    catalogue::AppendInt(message, total);
    message += "\n\n";
    message += report;
    out.MakeAlert("Cargo Sold!", message, 2);
    out.Play(EconomyCue::Coin);
}

bool StepSaleTimer(VitalsRecord& v, float dt) {
    if (!(v.timeToSell > 0)) return false;
    if (!std::isfinite(v.timeToSell)) v.timeToSell = v.maxTimeToSell;
    v.timeToSell -= dt;
    return true;
}

}  // namespace economy

}  // namespace sd

// The buy list: items are paid when ordered, sent for together, and applied when the
// helicopter has landed and the submarine is docked. Cancelling refunds the whole list.
#include <algorithm>

#include "mothership/catalogue.h"
#include "mothership/economy.h"

namespace sd {

namespace cat = catalogue;

namespace economy {

namespace {

constexpr int kRushCoins = 10;
constexpr int kMaxBombs = 5;

}  // namespace

int NumberOfItemsInBuyList(const VitalsRecord& v, std::string_view upgrade) {
    return int(std::count(v.buylist.begin(), v.buylist.end(), upgrade));
}

bool BombRoomLeft(const VitalsRecord& v) {
    return (long long)v.bomb + NumberOfItemsInBuyList(v, "bomb") < kMaxBombs;
}

bool AddToBuylist(VitalsRecord& v, std::string_view upgrade, MessageSink& out) {
    const char* refusal = nullptr;
    int price = cat::CostUpgrade(v, upgrade);
    if (price < 1 || price > v.money) {
        refusal = price == cat::kGateCode       ? "Requires Copter upgrade"
                  : price == cat::kMaxLevelCode ? "Maximum upgrade reached"
                                                : "Not enough money";
    } else if (upgrade == "tank" && v.oTank >= 1) {
        refusal = "You can only have 1 spare oxygen tank";
    } else if (upgrade == "bomb" && !BombRoomLeft(v)) {
        refusal = "You can only have 5 timer bombs";
    } else if (v.buylist.size() >= kLongestBuylist) {
        refusal = "The buy list is full";  // a save holds no more
    }
    if (refusal) {
        out.MakeAlert("Alert", refusal, 1);
        return false;
    }
    v.buylist.emplace_back(upgrade);
    v.money -= price;
    return true;
}

bool RequestUpgrades(VitalsRecord& v) {
    if (v.buylist.empty()) return false;
    v.shipped = true;
    v.timeToUpgrade = v.maxTimeToUpgrade;
    return true;
}

void CancelUpgrades(VitalsRecord& v) {
    if (v.buylist.empty()) return;
    v.timeToUpgrade = 0;
    v.shipped = false;
    // Levels only change at a delivery, so today's prices are what was paid. A level raised
    // since by other means has no price any more; such an entry refunds nothing rather than
    // taking the code off the balance.
    for (const std::string& item : v.buylist)
        v.money = cat::AddClamped(v.money, std::max(0, cat::CostUpgrade(v, item)));
    v.buylist.clear();
}

void RushUpgrade(VitalsRecord& v, MessageSink& out) {
    if (!(v.timeToUpgrade > 0)) return;  // nothing in the air to hurry
    if (v.moonCoin < kRushCoins) {
        out.MakeAlert("Alert", "You need 10 Moon Coins to rush the helicopter", 1);
        return;
    }
    v.moonCoin -= kRushCoins;
    v.timeToUpgrade = 0;
}

bool UpgradeAll(VitalsRecord& v, MessageSink& out, float dt) {
    std::string report;
    bool hullGone = false;
    for (const std::string& item : v.buylist) {
        if (item == "bomb") {
            v.bomb = cat::AddClamped(v.bomb, 1);
        } else if (item == "tank") {
            v.oTank = cat::AddClamped(v.oTank, 1);
        } else if (item == "supply") {
            v.motherFood = v.motherMaxFood;
        } else if (const cat::UpgradeRow* row = cat::FindUpgrade(item)) {
            hullGone = cat::Raise(v, *row, dt) || hullGone;
        }
        if (const cat::SupplyRow* s = cat::FindSupply(item)) {
            report += s->report;
            report += item;
        } else {
            report += "Upgraded ";
            report += item;
            report += " to ";
            report += cat::NameUpgrade(v, item, 0);
        }
        report += '\n';
    }
    v.buylist.clear();
    out.MakeAlert("Transport Helicopter Arrived", report, 2);
    out.Play(EconomyCue::Delivery);
    v.shipped = false;
    return hullGone;
}

void BuyListText(const VitalsRecord& v, std::string& text) {
    text.clear();
    for (const std::string& item : v.buylist) {
        text += item;
        if (!cat::FindSupply(item)) {
            text += " - ";
            const cat::UpgradeRow* row = cat::FindUpgrade(item);
            text += row ? cat::LevelName(*row, (long long)(v.*row->level) + 1) : "??";
        }
        text += '\n';
    }
}

bool StepDeliveryTimer(VitalsRecord& v, float dt) {
    if (!(v.timeToUpgrade > 0)) return false;
    if (!std::isfinite(v.timeToUpgrade)) v.timeToUpgrade = v.maxTimeToUpgrade;
    v.timeToUpgrade -= dt;
    return true;
}

}  // namespace economy

}  // namespace sd

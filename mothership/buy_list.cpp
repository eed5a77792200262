// The buy list: items are paid when ordered, sent for together, and applied when the
// helicopter has landed and the submarine is docked. Cancelling refunds the whole list.
#include <algorithm>

#include "mothership/catalogue.h"
#include "state/submarine_vitals.h"

namespace sd {

namespace cat = catalogue;

namespace {

constexpr int kRushCoins = 10;
constexpr int kMaxBombs = 5;

}  // namespace

int SubmarineVitals::NumberOfItemsInBuyList(std::string_view upgrade) const {
    return int(std::count(buylist.begin(), buylist.end(), upgrade));
}

bool SubmarineVitals::BombRoomLeft() const {
    return (long long)bomb + NumberOfItemsInBuyList("bomb") < kMaxBombs;
}

void SubmarineVitals::AddToBuylist(std::string_view upgrade) {
    const char* refusal = nullptr;
    int price = CostUpgrade(upgrade);
    if (price < 1 || price > money) {
        refusal = price == cat::kGateCode       ? "Requires Copter upgrade"
                  : price == cat::kMaxLevelCode ? "Maximum upgrade reached"
                                                : "Not enough money";
    } else if (upgrade == "tank" && oTank >= 1) {
        refusal = "You can only have 1 spare oxygen tank";
    } else if (upgrade == "bomb" && !BombRoomLeft()) {
        refusal = "You can only have 5 timer bombs";
    } else if (buylist.size() >= kLongestBuylist) {
        refusal = "The buy list is full";  // a save holds no more
    }
    if (refusal) {
        Messages().MakeAlert("Alert", refusal, 1);
        return;
    }
    buylist.emplace_back(upgrade);
    money -= price;
}

void SubmarineVitals::RequestUpgrades() {
    if (buylist.empty()) return;
    shipped = true;
    timeToUpgrade = maxTimeToUpgrade;
    if (rushUpgradeButton) rushUpgradeButton->SetActive(true);
}

void SubmarineVitals::CancelUpgrades() {
    if (buylist.empty()) return;
    timeToUpgrade = 0;
    shipped = false;
    // Levels only change at a delivery, so today's prices are what was paid. A level raised
    // since by other means has no price any more; such an entry refunds nothing rather than
    // taking the code off the balance.
    for (const std::string& item : buylist)
        money = cat::AddClamped(money, std::max(0, CostUpgrade(item)));
    buylist.clear();
}

void SubmarineVitals::RushUpgrade() {
    if (!(timeToUpgrade > 0)) return;  // nothing in the air to hurry
    if (moonCoin < kRushCoins) {
        Messages().MakeAlert("Alert", "You need 10 Moon Coins to rush the helicopter", 1);
        return;
    }
    moonCoin -= kRushCoins;
    timeToUpgrade = 0;
}

void SubmarineVitals::UpgradeAll() {
    std::string report;
    for (const std::string& item : buylist) {
        if (item == "bomb") {
            bomb = cat::AddClamped(bomb, 1);
        } else if (item == "tank") {
            oTank = cat::AddClamped(oTank, 1);
        } else if (item == "supply") {
            motherFood = motherMaxFood;
        } else if (const cat::UpgradeRow* row = cat::FindUpgrade(item)) {
            cat::Raise(*this, *row);
        }
        if (const cat::SupplyRow* s = cat::FindSupply(item)) {
            report += s->report;
            report += item;
        } else {
            report += "Upgraded ";
            report += item;
            report += " to ";
            report += NameUpgrade(item, 0);
        }
        report += '\n';
    }
    buylist.clear();
    Messages().MakeAlert("Transport Helicopter Arrived", report, 2);
    Messages().Play(EconomyCue::Delivery);
    shipped = false;
    if (rushUpgradeButton) rushUpgradeButton->SetActive(false);
}

void SubmarineVitals::UpdateBuyList() {
    frameText_.clear();
    for (const std::string& item : buylist) {
        frameText_ += item;
        if (!cat::FindSupply(item)) {
            frameText_ += " - ";
            const cat::UpgradeRow* row = cat::FindUpgrade(item);
            frameText_ += row ? cat::LevelName(*row, (long long)(this->*row->level) + 1) : "??";
        }
        frameText_ += '\n';
    }
    if (buylistText) buylistText->SetText(frameText_);
}

void StepDeliveryTimer(SubmarineVitals& v) {
    if (v.timeToUpgrade > 0) {
        if (!std::isfinite(v.timeToUpgrade)) v.timeToUpgrade = v.maxTimeToUpgrade;
        v.timeToUpgrade -= v.Eng().time.unscaledDeltaTime;
        std::array<char, 24> buf;
        if (v.upgradeTimerText) v.upgradeTimerText->SetText(cat::SecondsText(buf, v.timeToUpgrade));
        if (v.rushUpgradeButton && !v.rushUpgradeButton->activeSelf())
            v.rushUpgradeButton->SetActive(true);
    } else if (v.rushUpgradeButton && v.rushUpgradeButton->activeSelf()) {
        v.rushUpgradeButton->SetActive(false);
    }
}

}  // namespace sd

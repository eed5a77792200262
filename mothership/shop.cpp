// The shop refresh: both countdowns, then the level name and next price of every upgrade.
// Runs every frame, so the labels are built in the record's scratch text and only copied
// when they change.
#include "mothership/catalogue.h"
#include "state/submarine_vitals.h"

namespace sd {

namespace cat = catalogue;

namespace {

// The shop's two labels of each catalogue row, in the catalogue's order.
struct RowLabels {
    UiText* SubmarineVitals::*level;
    UiText* SubmarineVitals::*price;
};
using V = SubmarineVitals;
constexpr RowLabels kLabels[] = {
    {&V::drillLevel, &V::drillPrice},     {&V::hullLevel, &V::hullPrice},
    {&V::oxygenLevel, &V::oxygenPrice},   {&V::cargoLevel, &V::cargoPrice},
    {&V::engineLevel, &V::enginePrice},   {&V::copterLevel, &V::copterPrice},
    {&V::vehicleLevel, &V::vehiclePrice}, {&V::capacityLevel, &V::capacityPrice},
    {&V::foodLevel, &V::foodPrice},
};
static_assert(std::size(kLabels) == cat::kUpgrades.size(), "two labels for every upgrade");

}  // namespace

void SubmarineVitals::UpdateShop() {
    StepSaleTimer();
    StepDeliveryTimer();
    for (std::size_t i = 0; i < cat::kUpgrades.size(); ++i) {
        const cat::UpgradeRow& row = cat::kUpgrades[i];
        int level = this->*row.level;
        if (UiText* label = this->*kLabels[i].level) label->SetText(cat::LevelName(row, level));
        UiText* price = this->*kLabels[i].price;
        if (!price) continue;
        int cost = cat::Cost(row, level, copterUpgrade);
        if (cost >= 0) {
            frameText_.assign("Upgrade\n$");
            cat::AppendInt(frameText_, cost);
            price->SetText(frameText_);
        } else {
            price->SetText(cost == cat::kGateCode ? "Can't Upgrade" : "MAX");
        }
    }
}

}  // namespace sd

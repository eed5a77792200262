// The shop refresh: both countdowns, then the level name and next price of every upgrade.
// Runs every frame, so the labels are built in the record's scratch text and only copied
// when they change.
#include "mothership/catalogue.h"
#include "state/submarine_vitals.h"

namespace sd {

namespace cat = catalogue;

void SubmarineVitals::UpdateShop() {
    StepSaleTimer(*this);
    StepDeliveryTimer(*this);
    for (const cat::UpgradeRow& row : cat::kUpgrades) {
        int level = this->*row.level;
        if (UiText* label = this->*row.levelLabel) label->SetText(cat::LevelName(row, level));
        UiText* price = this->*row.priceLabel;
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

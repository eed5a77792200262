// Being written.
#include "state/submarine_vitals.h"

namespace sd {
void SubmarineVitals::AddToBuylist(std::string_view) {}
int SubmarineVitals::NumberOfItemsInBuyList(std::string_view) const { return 0; }
void SubmarineVitals::RequestUpgrades() {}
void SubmarineVitals::CancelUpgrades() {}
void SubmarineVitals::UpdateBuyList() {}
void SubmarineVitals::UpgradeAll() {}
void SubmarineVitals::RushUpgrade() {}
}  // namespace sd

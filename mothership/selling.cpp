// Being written.
#include "state/submarine_vitals.h"

namespace sd {
void SubmarineVitals::SendToSell() {}
void SubmarineVitals::RushSell() {}
void SubmarineVitals::SellCargo() {}
int SubmarineVitals::CheckPriceOf(std::string_view) const { return 0; }
}  // namespace sd

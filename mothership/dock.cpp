// Being written.
#include "state/submarine_vitals.h"

namespace sd {
void SubmarineVitals::OpenMenu() {}
void SubmarineVitals::CloseMenu() {}
void SubmarineVitals::CheckPostionToOpenMenu() {}
void SubmarineVitals::TransferCargoToMothership() {}
void SubmarineVitals::RepairHull() {}
void SubmarineVitals::RefillOxigen() {}
}  // namespace sd

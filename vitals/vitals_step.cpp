// Being written.
#include "state/submarine_vitals.h"

namespace sd {
void SubmarineVitals::UpdateOx() {}
void SubmarineVitals::UpdateHp() {}
void SubmarineVitals::UpdatePress() {}
void SubmarineVitals::UpdateCap() {}
void SubmarineVitals::UpdateFood() {}
void SubmarineVitals::UpdateMotherCapacity() {}
void SubmarineVitals::CheckWarning() {}
Routine SubmarineVitals::DeathRoutine() { co_return; }
}  // namespace sd

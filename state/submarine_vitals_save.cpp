// Being written.
#include "state/submarine_vitals.h"

namespace sd {
void SubmarineVitals::Save() {}
void SubmarineVitals::Load() {}
}  // namespace sd

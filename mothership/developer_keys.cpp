// Being written.
#include "state/submarine_vitals.h"

namespace sd {
void SubmarineVitals::Cheat() {}
}  // namespace sd

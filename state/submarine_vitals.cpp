// Being written: start-up and the per-frame step.
#include "state/submarine_vitals.h"

namespace sd {
void SubmarineVitals::OnCreate() {}
void SubmarineVitals::OnFrame() {}
}  // namespace sd

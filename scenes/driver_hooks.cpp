#include "scenes/driver_hooks.h"

namespace sd {

DriverHooks MakeDriverHooks() { return DriverHooks{}; }

}  // namespace sd

// What the headless driver needs to know about this game: the game's members of the dump,
// `set`, `place` and `grid`. main() adds the screenshot function of its backend.
#pragma once

#include "platform/headless/driver.h"

namespace sd {

// Every hook but `screenshot`, which stays empty.
DriverHooks MakeDriverHooks();

}  // namespace sd

// The driver's `screenshot FILE.png`: the current scene drawn off-screen and saved.
#pragma once

#include <string>

#include "platform/core/engine.h"

namespace sd {

bool SaveScreenshot(Engine& engine, const std::string& path, std::string& err);

}  // namespace sd

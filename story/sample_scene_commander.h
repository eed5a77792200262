// A small demonstration script for the "Sample" scene: two people trade a line each.
#pragma once

#include "cutscene/basic_commander_controller.h"

namespace sd {

class SampleSceneCommander : public BasicCommanderController {
  public:
    void AddCommands() override;
};

}  // namespace sd

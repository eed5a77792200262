// Kept for scenes that name it; it has nothing to do.
#pragma once

#include "platform/core/engine.h"

namespace sd {

class PlayAnimationOnActive : public Behaviour {
  public:
    PlayAnimationOnActive() { stepsEachFrame = false; }
    void OnCreate() override {}
    void OnFrame() override {}
};

}  // namespace sd

// The state of the four on-screen direction buttons: true while a button is held.
#pragma once

#include "platform/core/engine.h"

namespace sd {

class JoystickScript : public Behaviour {
  public:
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;

    JoystickScript() { stepsEachFrame = false; }
    void SetLeft(bool b) { left = b; }
    void SetRight(bool b) { right = b; }
    void SetUp(bool b) { up = b; }
    void SetDown(bool b) { down = b; }
};

}  // namespace sd

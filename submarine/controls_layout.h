// Places the on-screen controls for the hand that holds the phone: the direction pad under one
// thumb, the bomb and the corner buttons under the other. Left-handed mirrors them across the
// screen; the setting applies the moment it changes.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace sd {

class ControlsLayout : public Behaviour {
  public:
    // Each control with its centre's x for either hand. The pad moves across as a whole: its
    // Left arrow stays on its left.
    struct Placed {
        GameObject* object;
        float rightHandedX, leftHandedX;
    };
    std::vector<Placed> controls;
    bool leftHanded = false;   // as laid out now
    UiButton* bomb = nullptr;  // the bomb key (a gamepad's, or B) presses it where a finger could

    void OnStart() override { Place(); }
    void OnFrame() override;

  private:
    void Place();
    bool placed_ = false;
};

// The bomb count printed on the bomb button.
class BombCountLabel : public Behaviour {
  public:
    const int* bombs = nullptr;
    UiText* text = nullptr;
    void OnFrame() override;

  private:
    int shown_ = -1;
};

}  // namespace sd

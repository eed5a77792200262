// Tells the player when a tap is wanted: a blinking mark once a line is whole and waits, or a
// "tap to begin" before a script that starts on a touch.
#pragma once

#include "platform/core/engine.h"

namespace sd {

class BasicCommanderController;

class TapPrompt : public Behaviour {
  public:
    BasicCommanderController* commander = nullptr;
    GameObject* prompt = nullptr;  // shown while a tap is wanted
    // true: wanted while the queue still holds only its first command, from `after` seconds on
    // (the opening waits for a touch); false: wanted while a finished line waits.
    bool beforeScript = false;
    float after = 1;

    void OnCreate() override { Show(false); }
    void OnFrame() override;

  private:
    void Show(bool on);
};

}  // namespace sd

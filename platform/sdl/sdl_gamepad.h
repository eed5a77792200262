// Game controllers through SDL's GameController API: plugged in or out at any time, any number
// at once. The stick and the d-pad are the arrow keys; A confirms (presses the selected button
// or taps), B is Back, X drops a bomb, Start pauses.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/input/input.h"

namespace sd {

class SdlGamepad {
  public:
    SdlGamepad() = default;
    ~SdlGamepad();
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;

    // Starts SDL's controller subsystem and opens what is plugged in; false when there is none.
    bool Open();
    void Close();
    // Takes the controller events (true) and leaves every other event alone (false).
    bool HandleEvent(const SDL_Event& e, Input& input);
    int connected() const { return int(pads_.size()); }

    // How far the stick must lean to count as a direction, and where it lets go again.
    static constexpr int kPress = 16000, kRelease = 9000;

  private:
    struct Pad {
        SDL_GameController* controller;
        SDL_JoystickID id;
    };
    void Add(int deviceIndex);
    void Remove(SDL_JoystickID id, Input& input);
    // A direction is held while the d-pad or the stick holds it, on any pad.
    void SetDirection(int dir, int source, bool on, Input& input);

    std::vector<Pad> pads_;
    bool subsystem_ = false;
    // Per direction (left, right, up, down): held by the d-pad (bit 0) or the stick (bit 1).
    unsigned held_[4] = {0, 0, 0, 0};
};

}  // namespace sd

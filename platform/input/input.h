// Keys held and pressed this frame, and the primary pointer (mouse or touch).
#pragma once

#include <array>

#include "platform/core/math.h"

namespace sd {

// Bomb, Start and Confirm come from a gamepad (and B from the keyboard): drop a bomb, pause,
// press the selected button or tap the screen.
enum class Key {
    Left,
    Right,
    Up,
    Down,
    G,
    F,
    Escape,
    Back,
    Space,
    Enter,
    Bomb,
    Start,
    Confirm,
    Count
};

class Input {
  public:
    // Backend side: feed events as they come; the engine latches them at the frame start.
    void KeyEvent(Key k, bool down) {
        auto i = std::size_t(k);
        if (down && !raw_[i]) wentDown_[i] = true;
        raw_[i] = down;
    }
    // Pointer position in canvas pixels (720 x 1280, y down).
    void PointerEvent(bool down, Vec2 canvasPos) {
        pointerPos = canvasPos;
        if (down && !pointerRaw_) pointerWentDown_ = true;
        if (!down && pointerRaw_) pointerWentUp_ = true;
        pointerRaw_ = down;
    }
    void PointerMove(Vec2 canvasPos) { pointerPos = canvasPos; }
    // A tap from something that is not a finger (a gamepad's confirm): down at the next frame,
    // up at the one after.
    void Tap(Vec2 canvasPos) {
        if (pointerRaw_) return;
        PointerEvent(true, canvasPos);
        releaseTap_ = true;
    }

    void BeginFrame() {
        for (std::size_t i = 0; i < held_.size(); ++i) {
            pressed_[i] = wentDown_[i];
            held_[i] = raw_[i];
            wentDown_[i] = false;
        }
        pointerPressed_ = pointerWentDown_;
        pointerReleased_ = pointerWentUp_;
        pointerHeld_ = pointerRaw_;
        pointerWentDown_ = pointerWentUp_ = false;
        if (releaseTap_ && pointerPressed_) {
            releaseTap_ = false;
            PointerEvent(false, pointerPos);
        }
    }
    void ReleaseAll() {
        raw_.fill(false);
        pointerRaw_ = false;
        releaseTap_ = false;
    }

    bool GetKey(Key k) const { return held_[std::size_t(k)]; }
    bool GetKeyDown(Key k) const { return pressed_[std::size_t(k)]; }
    bool GetPointer() const { return pointerHeld_; }
    bool GetPointerDown() const { return pointerPressed_; }
    bool GetPointerUp() const { return pointerReleased_; }
    Vec2 pointerPos{};

  private:
    static constexpr std::size_t N = std::size_t(Key::Count);
    std::array<bool, N> raw_{}, wentDown_{}, held_{}, pressed_{};
    bool pointerRaw_ = false, pointerWentDown_ = false, pointerWentUp_ = false;
    bool pointerHeld_ = false, pointerPressed_ = false, pointerReleased_ = false;
    bool releaseTap_ = false;
};

}  // namespace sd

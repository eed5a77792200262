// Keys held and pressed this frame, the primary pointer (mouse or first finger) and every
// finger on the screen, for the on-screen buttons.
#pragma once

#include <array>
#include <cstddef>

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
    Suspend,  // no key of a keyboard: the backend presses it when the window or page goes away
    Count
};

class Input {
  public:
    // Pointer 0 is the primary one (the mouse, or the first finger down); further fingers
    // take the ids after it.
    static constexpr int kPointers = 10;
    struct PointerChange {
        int id = 0;
        bool down = false;
        Vec2 pos{};
    };

    // Backend side: feed events as they come; the engine latches them at the frame start.
    void KeyEvent(Key k, bool down) {
        auto i = std::size_t(k);
        if (down && !raw_[i]) wentDown_[i] = true;
        raw_[i] = down;
    }
    // The primary pointer, in canvas pixels (720 wide, y down).
    void PointerEvent(bool down, Vec2 canvasPos) {
        pointerPos = canvasPos;
        if (down && !pointerRaw_) pointerWentDown_ = true;
        if (!down && pointerRaw_) pointerWentUp_ = true;
        pointerRaw_ = down;
        TouchEvent(0, down, canvasPos);
    }
    void PointerMove(Vec2 canvasPos) { pointerPos = canvasPos; }
    // Any pointer by id (0 is the primary one: use PointerEvent for it). Only changes count.
    void TouchEvent(int id, bool down, Vec2 canvasPos) {
        if (id < 0 || id >= kPointers || touchRaw_[std::size_t(id)] == down) return;
        touchRaw_[std::size_t(id)] = down;
        if (queued_ < queue_.size()) queue_[queued_++] = {id, down, canvasPos};
    }
    // A tap from something that is not a finger (a gamepad's confirm): down at the next frame,
    // up at the one after.
    void Tap(Vec2 canvasPos) {
        if (pointerRaw_) return;
        PointerEvent(true, canvasPos);
        releaseTap_ = true;
    }

    void BeginFrame() {
        // A press and its release within one frame still count as held for that frame, so a
        // quick tap or key stroke is never lost.
        for (std::size_t i = 0; i < held_.size(); ++i) {
            pressed_[i] = wentDown_[i];
            held_[i] = raw_[i] || wentDown_[i];
            wentDown_[i] = false;
        }
        pointerPressed_ = pointerWentDown_;
        pointerReleased_ = pointerWentUp_;
        pointerHeld_ = pointerRaw_ || pointerWentDown_;
        pointerWentDown_ = pointerWentUp_ = false;
        changes_ = queue_;
        changeCount_ = queued_;
        queued_ = 0;
        touchHeld_ = touchRaw_;
        if (releaseTap_ && pointerPressed_) {
            releaseTap_ = false;
            PointerEvent(false, pointerPos);
        }
    }
    void ReleaseAll() {
        raw_.fill(false);
        pointerRaw_ = false;
        releaseTap_ = false;
        touchRaw_.fill(false);
        queued_ = 0;
    }

    bool GetKey(Key k) const { return held_[std::size_t(k)]; }
    bool GetKeyDown(Key k) const { return pressed_[std::size_t(k)]; }
    bool GetPointer() const { return pointerHeld_; }
    bool GetPointerDown() const { return pointerPressed_; }
    bool GetPointerUp() const { return pointerReleased_; }
    Vec2 pointerPos{};

    // This frame's pointer presses and releases, in the order they came.
    std::size_t ChangeCount() const { return changeCount_; }
    const PointerChange& Change(std::size_t i) const { return changes_[i]; }
    // Down at the start of this frame (its later changes are among the changes).
    bool PointerHeld(int id) const {
        return id >= 0 && id < kPointers && touchHeld_[std::size_t(id)];
    }

  private:
    static constexpr std::size_t N = std::size_t(Key::Count);
    std::array<bool, N> raw_{}, wentDown_{}, held_{}, pressed_{};
    bool pointerRaw_ = false, pointerWentDown_ = false, pointerWentUp_ = false;
    bool pointerHeld_ = false, pointerPressed_ = false, pointerReleased_ = false;
    bool releaseTap_ = false;
    // A frame holds a few changes at most; beyond the queue's room they are dropped, and a
    // button whose release was dropped lets go when its pointer is seen up.
    std::array<PointerChange, 32> queue_{}, changes_{};
    std::size_t queued_ = 0, changeCount_ = 0;
    std::array<bool, kPointers> touchRaw_{}, touchHeld_{};
};

}  // namespace sd

/*
 * Turns SDL controller events into the game's key events. Open starts the subsystem and takes in
 * the pads already there, and HandleEvent then deals with pads coming and going, buttons and the
 * left stick. Buttons pass straight through to Input, while directions go through SetDirection,
 * which keeps in held_ what holds each one and reports only changes.
 */
#include "platform/sdl/sdl_gamepad.h"

#include <algorithm>

namespace sd {

namespace {

// The order is the direction index used by DpadDirection, held_ and the lean calls in HandleEvent,
// so all of them must change together.
constexpr Key kDirKeys[4] = {Key::Left, Key::Right, Key::Up, Key::Down};
enum { kDpad = 1, kStick = 2 };

// The buttons that act, and what they are.
bool ButtonKey(Uint8 button, Key& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            out = Key::Confirm;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = Key::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = Key::Bomb;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = Key::Start;
            return true;
        default:
            return false;
    }
}

int DpadDirection(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return 0;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return 1;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return 2;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return 3;
        default:
            return -1;
    }
}

}  // namespace

SdlGamepad::~SdlGamepad() {
    Close();
}

bool SdlGamepad::Open() {
    if (!subsystem_) {
        // SDL counts subsystem starts, so subsystem_ pairs this one with a single quit in Close; a
        // repeated Open only looks for pads again.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
        subsystem_ = true;
    }
    // Pads already plugged in also arrive as "added" events; Add ignores one opened twice.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) Add(i);
    return true;
}

void SdlGamepad::Close() {
    for (Pad& p : pads_)
        SDL_GameControllerClose(p.controller);
    pads_.clear();
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        subsystem_ = false;
    }
}

void SdlGamepad::Add(int deviceIndex) {
    // A device index can shift as pads come and go; the instance id stays with the pad while it is
    // plugged in, so that is what pads_ keeps.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const Pad& p : pads_)
        if (p.id == id) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) pads_.push_back({c, id});
}

void SdlGamepad::Remove(SDL_JoystickID id, Input& input) {
    for (std::size_t i = 0; i < pads_.size(); ++i) {
        if (pads_[i].id != id) continue;
        SDL_GameControllerClose(pads_[i].controller);
        pads_.erase(pads_.begin() + std::ptrdiff_t(i));
        // A pad pulled out mid-move lets go of everything it held.
        for (int d = 0; d < 4; ++d) {
            SetDirection(d, kDpad, false, input);
            SetDirection(d, kStick, false, input);
        }
        return;
    }
}

void SdlGamepad::SetDirection(int dir, int source, bool on, Input& input) {
    const unsigned before = held_[dir];
    held_[dir] = on ? (before | unsigned(source)) : (before & ~unsigned(source));
    // Only a change between held by nothing and held by something is sent: with the stick on right
    // (2), pressing the d-pad gives 3 and releasing it 2, both silent, and centring the stick
    // gives 0 and the key's release.
    if ((before != 0) != (held_[dir] != 0)) input.KeyEvent(kDirKeys[dir], held_[dir] != 0);
}

bool SdlGamepad::HandleEvent(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Add(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here the event carries an instance id, whereas the added event carries a device
            // index.
            Remove(e.cdevice.which, input);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            Key k;
            if (int d = DpadDirection(e.cbutton.button); d >= 0)
                SetDirection(d, kDpad, down, input);
            else if (ButtonKey(e.cbutton.button, k))
                input.KeyEvent(k, down);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int v = e.caxis.value;
            auto lean = [&](int negDir, int posDir) {
                // Past kPress a direction holds; it lets go under kRelease, so a stick resting
                // near the threshold does not flutter.
                const bool neg = (held_[negDir] & kStick) ? v < -kRelease : v < -kPress;
                // At 12000 a right already held by the stick stays held, and one not held stays
                // off.
                const bool pos = (held_[posDir] & kStick) ? v > kRelease : v > kPress;
                SetDirection(negDir, kStick, neg, input);
                SetDirection(posDir, kStick, pos, input);
            };
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) lean(0, 1);
            // SDL's vertical axis grows downward, so negative is up.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) lean(2, 3);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace sd

/*
 * Moves the on-screen controls to suit the stored hand setting, passes the bomb key to its button
 * and keeps the bomb count's text current.
 */
#include "submarine/controls_layout.h"

#include <string>

#include "state/settings.h"

namespace sd {

void ControlsLayout::Place() {
    const bool want = Eng().prefs.GetInt(kLeftHandedKey) == 1;
    // The setting is read each frame, but controls move only on the first call or after a change.
    if (placed_ && want == leftHanded) return;
    placed_ = true;
    leftHanded = want;
    for (const Placed& c : controls) {
        if (!c.object) continue;
        Vec3 p = c.object->Position();
        const float x = want ? c.leftHandedX : c.rightHandedX;
        if (p.x != x) c.object->SetPosition({x, p.y, p.z});  // icons and labels follow
    }
}

void ControlsLayout::OnFrame() {
    Place();
    if (bomb && Eng().input.GetKeyDown(Key::Bomb) && Reachable(scene(), *bomb)) bomb->Click();
}

void BombCountLabel::OnFrame() {
    if (!bombs || !text || *bombs == shown_) return;
    shown_ = *bombs;
    text->SetText("x" + std::to_string(shown_));
}

}  // namespace sd

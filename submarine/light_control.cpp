/*
 * Crossfades sunlight and lamp by depth: at y = -25 each is at half strength, and at y = 0 or
 * above the lamp is dark.
 */
#include "submarine/light_control.h"

#include <algorithm>

namespace sd {

namespace {
constexpr float kDarkDepth = 50.0f;
}

void LightControl::OnCreate() {
    if (shipLight) originalIntensity = shipLight->intensity;
}

void LightControl::OnFrame() {
    if (!player) return;
    const float t = std::clamp(player->Position().y / -kDarkDepth, 0.0f, 1.0f);
    if (sunlight) sunlight->intensity = 1 - t;
    if (shipLight) shipLight->intensity = t * originalIntensity;
}

}  // namespace sd

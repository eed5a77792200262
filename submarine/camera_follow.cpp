#include "submarine/camera_follow.h"

#include <algorithm>

#include "world/terrain_generator.h"

namespace sd {

namespace {
constexpr float kEase = 3.0f;  // share of the remaining distance covered per second
}

void CameraFollow::OnCreate() {
    cam = gameObject().Get<Camera>();
    if (target) offset = gameObject().Position() - target->Position();
}

void CameraFollow::OnFrame() {
    GameObject& o = gameObject();
    Vec3 here = o.Position();
    if (target) {
        Vec3 goal = target->Position() + offset;
        if (X) goal.x = here.x;
        if (Y) goal.y = here.y;
        if (Z) goal.z = here.z;
        here = Lerp(here, goal, std::min(1.0f, kEase * Eng().time.deltaTime));
    }
    if (cam && terrain) {
        const float hw = 0.25f * Distance(cam->ViewportToWorldPoint({1, 0, 0}),
                                          cam->ViewportToWorldPoint({-1, 0, 0}));
        const float edge = float(terrain->halfWidth) + 0.5f;
        const float lo = -edge + hw, hi = edge - hw;
        // A view wider than the grid has lo above hi: the first test wins.
        if (here.x < lo)
            here.x = lo;
        else if (here.x > hi)
            here.x = hi;
    }
    o.SetPosition(here);
}

}  // namespace sd

/*
 * Files a collider with its scene once on awake, and withdraws it on detach only if filed.
 */
#include "platform/core/collider.h"

#include <cmath>

#include "platform/core/scene.h"

namespace sd {

void Collider2D::OnSceneAwake() {
    if (registered_) return;
    Vec3 p = gameObject().Position();
    center_ = {p.x, p.y};
    // Nearest cell, halves away from zero: 2.5 gives 3.
    cellX_ = int(std::lround(p.x));
    cellY_ = int(std::lround(p.y));
    scene().RegisterCollider(this);
    registered_ = true;
}

void Collider2D::OnDetach() {
    if (!registered_) return;
    scene().UnregisterCollider(this);
    registered_ = false;
}

}  // namespace sd

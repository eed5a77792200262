// A box the 2D ray casts can hit: one per solid cell, filed by cell in its scene.
#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sd {

class Collider2D : public Component {
  public:
    static constexpr int kIgnoreRaycastLayer = 2;
    Vec2 size{0.98f, 0.98f};  // never larger than the cell
    int layer = 0;
    void OnSceneAwake() override;
    void OnDetach() override;

  private:
    friend class Scene;
    bool registered_ = false;
    int cellX_ = 0, cellY_ = 0;
    Vec2 center_{};
    // The others of its cell, in the order they came: a cell's list lives in its colliders.
    Collider2D* prevInCell_ = nullptr;
    Collider2D* nextInCell_ = nullptr;
};

}  // namespace sd

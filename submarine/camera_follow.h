// The camera eases after the submarine and never shows past the sides of the grid.
#pragma once

#include "platform/core/engine.h"
#include "platform/render/render.h"

namespace sd {

class TerrainGenerator;

class CameraFollow : public Behaviour {
  public:
    GameObject* target = nullptr;
    bool X = false, Y = false, Z = false;  // a set axis is not followed
    Vec3 offset{};
    TerrainGenerator* terrain = nullptr;
    Camera* cam = nullptr;

    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace sd

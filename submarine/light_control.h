// Daylight fades and the submarine's lamp brightens over the first 50 cells of depth.
#pragma once

#include "platform/core/engine.h"
#include "platform/render/render.h"

namespace sd {

class LightControl : public Behaviour {
  public:
    Light* sunlight = nullptr;
    Light* shipLight = nullptr;
    GameObject* player = nullptr;
    float originalIntensity = 0;

    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace sd

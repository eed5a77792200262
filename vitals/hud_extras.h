// Readings added around the HUD's own: the depth in rows below the surface, the depth the hull
// bears written on the pressure gauge, and a legend of the counters for a first dive.
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace sd {

class SubmarineVitals;

class DepthReadout : public Behaviour {
  public:
    const SubmarineVitals* vitals = nullptr;
    UiText* depthText = nullptr;  // "Depth 12"
    UiText* limitText = nullptr;  // the hull's limit, inside the gauge
    void OnFrame() override;

  private:
    long long depth_ = -1, limit_ = -1;
};

// Names the counters on the first dive, until the submarine is a few rows down; stored, so it
// shows once (a reset of progress shows it again).
class HudLegend : public Behaviour {
  public:
    static constexpr const char* kSeenKey = "SawHudLegend";
    static constexpr float kDepthToHide = 3;
    const SubmarineVitals* vitals = nullptr;
    GameObject* card = nullptr;
    void OnStart() override;
    void OnFrame() override;
};

}  // namespace sd

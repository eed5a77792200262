// The drawer of runs without a window: builds every frame's draw list and its fingerprint as
// the window would, so the driver, the autopilot and the tests walk the same draw path that
// players see, and a state that cannot be drawn shows up there first.
#pragma once

#include <cstdint>

#include "platform/core/engine.h"
#include "platform/render/draw_list.h"

namespace sd {

class HeadlessDrawer : public FrameDrawer {
  public:
    void Draw(Scene& scene) override;

    const DrawList& list() const { return list_; }
    std::uint64_t fingerprint() const { return fingerprint_; }
    std::int64_t framesDrawn() const { return framesDrawn_; }
    // Frames whose picture differed from the one before (what a window would redraw).
    std::int64_t framesChanged() const { return framesChanged_; }

  private:
    DrawList list_;
    const Scene* lastScene_ = nullptr;
    std::int64_t lastSceneFrame_ = 0;
    std::uint64_t terrainVersion_ = 0;
    std::uint64_t fingerprint_ = 0;
    std::int64_t framesDrawn_ = 0;
    std::int64_t framesChanged_ = 0;
};

}  // namespace sd

// Two drawers on one GPU renderer in a hidden window, for checking the kept frames: each frame
// of a scene is drawn as the window draws it (kept in a texture, only what changed drawn
// again) and whole, straight into the back buffer, and both are read back. Needs a display
// and a renderer that is not SDL's software one; no SDL header is needed to use it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace sd {

class GpuFramePair {
  public:
    GpuFramePair(const ImageBank& images, Log& log, int w, int h);
    ~GpuFramePair();
    GpuFramePair(const GpuFramePair&) = delete;
    GpuFramePair& operator=(const GpuFramePair&) = delete;

    bool ok() const;
    std::string rendererName() const;
    struct Result {
        bool drew = false;   // the window's drawer drew a new frame
        bool parts = false;  // in parts, over the frame it kept
        std::int64_t differ = 0;
        int x = -1, y = -1;  // the first pixel that differs
    };
    Result Draw(Scene& scene);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sd

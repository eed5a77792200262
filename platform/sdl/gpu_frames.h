// The window's drawer on a GPU renderer in a hidden window, for tests and benchmarks. Needs a
// display and a renderer that is not SDL's software one; no SDL header is needed to use it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace sd {

struct HiddenGpuWindow;

// Two drawers on one renderer, for checking the kept frames: each frame of a scene is drawn as
// the window draws it (kept in a texture, only what changed drawn again) and whole, straight
// into the back buffer, and both are read back.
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
    std::unique_ptr<HiddenGpuWindow> impl_;
};

// The window's drawer alone, presenting each new frame as the window does; with `keepFrames`
// off, every frame is drawn whole into the back buffer (benchmarks compare the two).
class GpuWindow : public FrameDrawer {
  public:
    GpuWindow(const ImageBank& images, Log& log, int w, int h, bool keepFrames);
    ~GpuWindow() override;
    GpuWindow(const GpuWindow&) = delete;
    GpuWindow& operator=(const GpuWindow&) = delete;

    bool ok() const;
    std::string rendererName() const;
    void Draw(Scene& scene) override;
    int presented() const { return presented_; }

  private:
    std::unique_ptr<HiddenGpuWindow> impl_;
    int presented_ = 0;
};

}  // namespace sd

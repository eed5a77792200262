// The off-screen canvas: SDL's software renderer on a 720 x 1280 surface. Screenshots, tests
// and benchmarks draw through it; no SDL header is needed to use it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/sdl/draw_cache_use.h"

namespace sd {

class SoftwareCanvas {
  public:
    SoftwareCanvas(const ImageBank& images, Log& log, int w = 720, int h = 1280);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    bool ok() const;
    bool hasFonts() const;
    // Draws the scene as it stands (the terrain included, whatever was cached before).
    void DrawScene(Scene& scene);
    void Render(const DrawList& list);
    void RebuildTerrain();
    // 0xAARRGGBB; 0 outside.
    std::uint32_t Pixel(int x, int y) const;
    bool SavePng(const std::string& path, std::string& err) const;
    std::vector<DrawCacheUse> CacheUses() const;
    // For an engine that draws each frame onto this canvas.
    FrameDrawer& drawer();
    // What that drawer drew since last asked: nothing (the frame matched the last); parts of
    // the frame, over one whose world differed by less than a pixel; parts, the frame then
    // showing the scene exactly as it is now; or a whole frame.
    enum class Drawn { Nothing, Part, ExactPart, Whole };
    Drawn TakeDrawn();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sd

// The dark of the deep: a small light map of the view, lamps multiplied in, scaled up over
// everything drawn below the UI.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_draw_util.h"

namespace sd {

class SdlLightMap {
  public:
    // With the software renderer, `surface` (or the window's surface) is its target: the dark
    // is then applied straight to its pixels, far cheaper than SDL's blended copies in software.
    SdlLightMap(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window, bool software);
    ~SdlLightMap();
    SdlLightMap(const SdlLightMap&) = delete;
    SdlLightMap& operator=(const SdlLightMap&) = delete;

    // Darkens what is on the target within `clip` (output pixels).
    void Draw(const DrawLights& lights, const WorldView& view, const Letterbox& letterbox,
              const SDL_Rect& clip);

  private:
    static constexpr int kLightW = 90, kLightH = 160;
    static constexpr int kLightMaxH = int(Letterbox::kMaxCanvasH * kLightW / kCanvasW) + 1;
    // As many rows as the canvas is tall (a taller screen shows more of the dark).
    static int LightRows(const Letterbox& lb) {
        return std::clamp(int(std::ceil(lb.canvasH * kLightW / kCanvasW)), kLightH, kLightMaxH);
    }
    int lightTexH_ = 0;
    SDL_Renderer* r_;
    SDL_Surface* surface_;
    SDL_Window* window_;
    bool software_;
    std::vector<std::uint8_t> lightmap_;
    std::uint8_t falloff_[256];
    SDL_Texture* lightTex_ = nullptr;
    std::vector<std::uint8_t> uploaded_;    // what the texture holds (accelerated renderers)
    std::vector<std::uint16_t> lightRows_;  // the light map widened to the output, per row
};

}  // namespace sd

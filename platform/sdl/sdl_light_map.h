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
    std::vector<std::uint8_t> uploaded_;  // what the texture holds (accelerated renderers)
    // What the map was last worked out from: the same lamps over the same view give it again.
    struct LightKey {
        float base;
        int rows, lamps;
        struct {
            float x, y, inv2, strength;
        } lamp[16];
    };
    LightKey mapKey_{};
    bool haveMap_ = false;
    // The light map widened to the output, per row, for the columns it was widened for; a
    // row is widened again only when its part of the map changed.
    struct Column {
        std::uint8_t i0, i1;
        std::uint16_t fu;
    };
    std::vector<std::uint16_t> lightRows_;
    std::vector<Column> cols_;
    std::vector<std::uint8_t> widened_;      // per map row: lightRows_ holds it
    std::vector<std::uint8_t> widenedFrom_;  // the map rows lightRows_ was widened from
    // Per widened row, the columns [lo, hi) a lamp changes (none: w, 0), and the base dark's
    // widened value everywhere else.
    struct Lit {
        int lo, hi;
        std::uint16_t flat;
    };
    std::vector<Lit> lit_;
    bool haveRows_ = false;
    int rowsW_ = 0, rowsX_ = 0, rowsH_ = 0;
    float rowsScale_ = 0, rowsOffX_ = 0;
};

}  // namespace sd

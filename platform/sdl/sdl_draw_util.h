// Small helpers the SDL drawing files share: colour bytes, pixel rounding and the world view.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/math.h"
#include "platform/render/render.h"

namespace sd {

inline std::uint8_t To8(float v) {
    return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// 0xRRGGBBAA.
inline std::uint32_t Pack(Color c) {
    return std::uint32_t(To8(c.r)) << 24 | std::uint32_t(To8(c.g)) << 16 |
           std::uint32_t(To8(c.b)) << 8 | To8(c.a);
}

inline int Round(float v) {
    return int(std::floor(v + 0.5f));
}

// 0xRRGGBBAA (art) to 0xAARRGGBB (SDL's ARGB8888).
inline std::uint32_t ToArgb(std::uint32_t rgba) {
    return (rgba >> 8) | (rgba << 24);
}

inline Color Darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// The camera of the list being drawn: world units to canvas pixels (y down).
struct WorldView {
    Vec2 cam{};
    float ppu = 60, halfW = 6, halfH = 10.6667f;
    Vec2 ToCanvas(Vec2 w) const {
        return {(w.x - (cam.x - halfW)) * ppu, ((cam.y + halfH) - w.y) * ppu};
    }
};

}  // namespace sd

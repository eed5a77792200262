// Pictures and sounds as plain buffers: art/ paints and synthesises these at start-up,
// a backend turns them into textures and clips.
#pragma once

#include <cstdint>
#include <vector>

namespace sd {

// RGBA8 pixels, row-major, top row first. Pixel value 0xRRGGBBAA.
struct PixelImage {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;
    PixelImage() = default;
    PixelImage(int w_, int h_, std::uint32_t fill = 0)
        : w(w_), h(h_), px(std::size_t(w_) * h_, fill) {}
    std::uint32_t& at(int x, int y) { return px[std::size_t(y) * w + x]; }
    std::uint32_t at(int x, int y) const { return px[std::size_t(y) * w + x]; }
    void Set(int x, int y, std::uint32_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) at(x, y) = c;
    }
};

constexpr std::uint32_t Rgba(unsigned r, unsigned g, unsigned b, unsigned a = 255) {
    return (std::uint32_t(r & 255) << 24) | (std::uint32_t(g & 255) << 16) |
           (std::uint32_t(b & 255) << 8) | std::uint32_t(a & 255);
}

// Mono 16-bit PCM.
struct SoundClip {
    int rate = 22050;
    std::vector<std::int16_t> samples;
    float Seconds() const { return rate > 0 ? float(samples.size()) / float(rate) : 0.0f; }
};

}  // namespace sd

// Pictures and sounds as plain buffers: art/ paints and synthesises these at start-up,
// a backend turns them into textures and clips.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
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

// What makes a long clip's samples as it plays, so a loop of many seconds keeps no buffer.
// A place always gives the same sample, however the reads are cut, and from any thread.
class SampleMaker {
  public:
    virtual ~SampleMaker() = default;
    virtual std::size_t size() const = 0;
    // Samples [from, from + count), all inside the clip.
    virtual void Make(std::size_t from, std::size_t count, std::int16_t* out) const = 0;
};

// Mono 16-bit PCM: kept whole, or made as it plays.
struct SoundClip {
    int rate = 22050;
    std::vector<std::int16_t> samples;
    std::shared_ptr<const SampleMaker> maker;  // when set, `samples` stays empty
    std::size_t size() const { return maker ? maker->size() : samples.size(); }
    bool empty() const { return size() == 0; }
    float Seconds() const { return rate > 0 ? float(size()) / float(rate) : 0.0f; }
    // Samples [from, from + count) clipped to the clip; returns how many were written.
    std::size_t Read(std::size_t from, std::size_t count, std::int16_t* out) const {
        const std::size_t n = size();
        if (from >= n) return 0;
        count = std::min(count, n - from);
        if (maker)
            maker->Make(from, count, out);
        else
            std::copy_n(samples.begin() + std::ptrdiff_t(from), count, out);
        return count;
    }
    std::vector<std::int16_t> All() const {
        std::vector<std::int16_t> out(size());
        Read(0, out.size(), out.data());
        return out;
    }
};

}  // namespace sd

// A cheap fingerprint of everything a draw list would put on screen, widget states included,
// so a frame that matches the one on screen need not be drawn again. Backend-neutral: the
// window skips such frames, and headless runs fingerprint every frame they build.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/render/draw_list.h"

namespace sd {

// A multiply-xorshift mix, a word at a time: the terrain's thousands of sprites are hashed
// whenever a block breaks.
struct FrameHasher {
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    void W(std::uint64_t v) {
        h = (h ^ v) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    void Bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        std::uint64_t acc = 0;
        for (std::size_t i = 0; i < n; ++i) {
            acc = acc << 8 | b[i];
            if (i % 8 == 7) {
                W(acc);
                acc = 0;
            }
        }
        W(acc ^ n);
    }
    void F(float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        W(u);
    }
    void I(std::int64_t v) { W(std::uint64_t(v)); }
    // A value as the screen will show it: rounded to `steps` per unit, so motion or a drain
    // smaller than a pixel (or a colour step) does not count as a new picture.
    void Q(float v, float steps) {
        double x = double(v) * double(steps);
        if (!(x == x)) x = 0;
        I(std::int64_t(std::clamp(x, -9.0e15, 9.0e15) + (x < 0 ? -0.5 : 0.5)));
    }
    void C(const Color& c) {
        Q(c.r, 255);
        Q(c.g, 255);
        Q(c.b, 255);
        Q(c.a, 255);
    }
    void QR(const Rect& r, float steps) {
        Q(r.x, steps);
        Q(r.y, steps);
        Q(r.w, steps);
        Q(r.h, steps);
    }
    void R(const Rect& r) {
        F(r.x);
        F(r.y);
        F(r.w);
        F(r.h);
    }
    void S(const Sprite& s) {
        W(std::uint64_t(std::uint32_t(s.image)) << 32 | std::uint32_t(s.sx));
        W(std::uint64_t(std::uint32_t(s.sy)) << 32 | std::uint32_t(s.sw));
        I(s.sh);
    }
    void Str(const std::string& s) {
        I(std::int64_t(s.size()));
        Bytes(s.data(), s.size());
    }
};

// Never 0, which means "nothing drawn yet".
std::uint64_t HashDrawList(const DrawList& list);
// The same in parts: everything but the UI, and one UI item (a backend that can redraw part
// of the screen compares these).
std::uint64_t HashDrawListWorld(const DrawList& list);
std::uint64_t HashDrawUi(const DrawUi& d);

}  // namespace sd

// Paints the web build's icons from the game's own art: the submarine over the sea, at
// 192 and 512 pixels, and a maskable one whose picture stays inside the central safe circle.
// Usage: paint_icons OUTDIR
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "art/art.h"
#include "platform/sdl/png_writer.h"

namespace {

std::uint32_t Argb(std::uint32_t rgba) {
    return (rgba & 0xffu) << 24 | rgba >> 8;
}

// Sea from light at the top to deep at the bottom, the 16 x 16 sprite scaled up by whole
// pixels in the middle, taking `share` of the width.
std::vector<std::uint32_t> Icon(const sd::PixelImage& sub, int size, float share) {
    std::vector<std::uint32_t> px(std::size_t(size) * std::size_t(size));
    for (int y = 0; y < size; ++y) {
        float t = float(y) / float(size - 1);
        auto mix = [t](int a, int b) {
            return std::uint32_t(float(a) + (float(b) - float(a)) * t);
        };
        std::uint32_t c =
            0xff000000u | mix(0x2a, 0x0c) << 16 | mix(0x6f, 0x1a) << 8 | mix(0xb0, 0x38);
        for (int x = 0; x < size; ++x)
            px[std::size_t(y) * std::size_t(size) + std::size_t(x)] = c;
    }
    int scale = std::max(1, int(float(size) * share) / sub.w);
    int ox = (size - sub.w * scale) / 2, oy = (size - sub.h * scale) / 2;
    for (int y = 0; y < sub.h * scale; ++y)
        for (int x = 0; x < sub.w * scale; ++x) {
            std::uint32_t s = sub.at(x / scale, y / scale);
            unsigned a = s & 0xffu;
            if (a == 0) continue;
            std::uint32_t& d = px[std::size_t(oy + y) * std::size_t(size) + std::size_t(ox + x)];
            std::uint32_t src = Argb(s);
            auto ch = [&](int sh) {
                unsigned sv = (src >> sh) & 0xffu, dv = (d >> sh) & 0xffu;
                return ((sv * a + dv * (255 - a)) / 255) << sh;
            };
            d = 0xff000000u | ch(16) | ch(8) | ch(0);
        }
    return px;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: paint_icons OUTDIR\n");
        return 2;
    }
    sd::ImageBank images;
    sd::art::PaintAll(images);
    const sd::PixelImage* sub = images.Get(images.Find("sub/idle"));
    if (!sub || sub->w <= 0) {
        std::fprintf(stderr, "paint_icons: no submarine picture\n");
        return 1;
    }
    struct Out {
        const char* name;
        int size;
        float share;
    };
    // A maskable icon may be cut to a circle of 80 % of its width: the picture stays inside.
    for (Out o : {Out{"icon-192.png", 192, 0.75f}, Out{"icon-512.png", 512, 0.75f},
                  Out{"icon-maskable-512.png", 512, 0.5f}}) {
        std::vector<std::uint32_t> px = Icon(*sub, o.size, o.share);
        std::string err;
        if (!sd::WritePng(std::string(argv[1]) + "/" + o.name, o.size, o.size, px.data(),
                          std::size_t(o.size), err)) {
            std::fprintf(stderr, "paint_icons: %s\n", err.c_str());
            return 1;
        }
    }
    return 0;
}

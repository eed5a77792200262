#include "platform/sdl/pixel_runs.h"

#include <algorithm>

#include "platform/sdl/soft_blend.h"

namespace sd {

namespace {

// A clear gap shorter than this between visible pixels is kept in the run: the row kernel
// does eight pixels a step, and a run costs it a call.
constexpr int kMinGap = 8;
constexpr int kMaxRun = 0xffff;
static_assert(kMinGap >= 7, "a run made up to eights never reaches the next");

bool Seen(std::uint32_t p) {
    return (p >> 24) != 0;
}

}  // namespace

void PixelRuns::Start(int width, int height) {
    runs.clear();
    rowAt.clear();
    w = std::max(0, width);
    h = 0;
    if (w <= 0) return;
    rowAt.reserve(std::size_t(std::max(0, height)));
    // Room for runs worth keeping (half the pixels) without growing as the rows come.
    runs.reserve(std::size_t(w) * std::size_t(std::max(0, height)) / 2 + 2 * std::size_t(w));
}

void PixelRuns::AddRow(const std::uint32_t* row) {
    if (w <= 0) return;
    rowAt.push_back(std::uint32_t(runs.size()));
    for (int x = 0; x < w;) {
        int start = x;
        while (start < w && start - x < kMaxRun && !Seen(row[start]))
            ++start;
        // On through gaps shorter than kMinGap; `last` is past the last visible pixel.
        int end = start, last = start;
        while (end < w && end - start < kMaxRun && end - last < kMinGap)
            if (Seen(row[end++])) last = end;
        // A whole number of eights where the row has room (clear pixels around it): the row
        // kernel then takes no ragged last step.
        if (last > start) {
            const int want = std::min(kMaxRun, (last - start + 7) / 8 * 8);
            last = std::min(w, start + want);
            start = std::max(x, last - want);
        }
        runs.push_back(std::uint32_t(start - x) << 16 | std::uint32_t(last - start));
        const std::size_t at = runs.size();
        runs.insert(runs.end(), row + start, row + last);
        // Clear pixels kept in a run as 0, like every clear pixel.
        std::uint32_t* p = runs.data() + at;
        for (int i = 0; i < last - start; ++i)
            p[i] = p[i] >> 24 ? p[i] : 0u;
        x = last;
    }
    ++h;
}

void PixelRuns::Fit() {
    if (runs.capacity() > runs.size()) runs.shrink_to_fit();
    if (rowAt.capacity() > rowAt.size()) rowAt.shrink_to_fit();
}

void PixelRuns::Keep(const std::uint32_t* px, int pitchPx, int width, int height) {
    Start(width > 0 && height > 0 ? width : 0, height);
    for (int y = 0; w > 0 && y < height; ++y)
        AddRow(px + std::size_t(y) * std::size_t(pitchPx));
    if (h == 0) w = 0;
    Fit();
}

void PixelRuns::Row(int y, std::uint32_t* out) const {
    std::size_t i = rowAt[std::size_t(y)];
    for (int x = 0; x < w;) {
        const std::uint32_t run = runs[i++];
        const int clear = int(run >> 16), seen = int(run & 0xffffu);
        std::fill(out + x, out + x + clear, 0u);
        std::copy(runs.begin() + std::ptrdiff_t(i), runs.begin() + std::ptrdiff_t(i + seen),
                  out + x + clear);
        i += std::size_t(seen);
        x += clear + seen;
    }
}

void BlendRuns(const PixelRuns& img, int fx, int fy, int fw, int fh, std::uint32_t* dst,
               std::ptrdiff_t pitch) {
    const int x1 = fx + fw;
    const PixelsRowBlend wide = LongPixelsRow();
    for (int y = 0; y < fh; ++y) {
        const std::uint32_t* p = img.runs.data() + img.rowAt[std::size_t(fy + y)];
        std::uint32_t* row = dst + y * pitch;
        for (int x = 0; x < x1;) {
            const std::uint32_t run = *p++;
            const int start = x + int(run >> 16), end = start + int(run & 0xffffu);
            const int a = std::max(start, fx), b = std::min(end, x1);
            if (b - a >= 8)
                wide(row + (a - fx), p + (a - start), b - a);
            else if (a < b)
                BlendPixelsRow(row + (a - fx), p + (a - start), b - a);
            p += end - start;
            x = end;
        }
    }
}

}  // namespace sd

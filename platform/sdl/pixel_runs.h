// A picture kept as runs: most pixels of a text or an icon are fully clear, and a clear pixel
// leaves the target as it is, so only the visible ones are kept and blended. No SDL here, so
// the tests can hold the blend to SDL's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sd {

struct PixelRuns {
    int w = 0, h = 0;
    // Each row: a word (clear count << 16 | pixel count) and that many ARGB pixels, repeated
    // to the row's end. Clear gaps under eight pixels between visible ones, and what rounds a
    // run up to eights, are kept as pixels of 0 (they blend as clear ones do): fewer runs,
    // each a whole number of the row kernel's steps.
    std::vector<std::uint32_t> runs;
    std::vector<std::uint32_t> rowAt;  // where each row's runs start
    void Keep(const std::uint32_t* px, int pitchPx, int width, int height);
    // Row by row: Start, then AddRow `height` times.
    void Start(int width, int height);
    void AddRow(const std::uint32_t* px);
    void Fit();                                 // the vectors at their size
    void Row(int y, std::uint32_t* out) const;  // clear pixels come out as 0
    std::size_t bytes() const { return (runs.capacity() + rowAt.capacity()) * 4; }
    // At most `share` of the plain pixels' bytes: past that, a plain copy costs less (a
    // picture drawn row by row in full pays for each row's runs more than they skip).
    bool Within(double share) const { return double(bytes()) <= share * 4.0 * w * h; }
};

// The part (fx, fy, fw, fh) of `img` blended onto `dst` (that part's top left, rows `pitch`
// pixels apart) exactly as BlendPixelsRows blends the same pixels.
void BlendRuns(const PixelRuns& img, int fx, int fy, int fw, int fh, std::uint32_t* dst,
               std::ptrdiff_t pitch);

}  // namespace sd

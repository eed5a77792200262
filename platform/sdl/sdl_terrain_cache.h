// The static terrain, cached in render-target strips of art pixels (16 per world unit): a
// strip is drawn again only when a sprite on it changed and it is next in view, and the strips
// longest out of view go first when the cache is over its byte budget.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/draw_list.h"
#include "platform/sdl/sdl_draw_util.h"
#include "platform/sdl/sdl_painter.h"

namespace sd {

class SdlTerrainCache {
  public:
    SdlTerrainCache(SdlPainter& painter, Log& log) : painter_(painter), log_(log) {}
    ~SdlTerrainCache();
    SdlTerrainCache(const SdlTerrainCache&) = delete;
    SdlTerrainCache& operator=(const SdlTerrainCache&) = delete;

    // A new terrain: the strips whose sprites changed are marked, none is drawn yet.
    void Update(const std::vector<DrawSprite>& terrain);
    // The same, taking the sprites rather than a copy of them.
    void Take(std::vector<DrawSprite>&& terrain);
    // Gives the sprites back, so the next terrain is listed in their room rather than beside
    // them; nothing is drawn until it is taken.
    std::vector<DrawSprite> Release() {
        std::vector<DrawSprite> out;
        out.swap(terrain_);
        return out;
    }
    // The strips in view onto the output, each drawn first if it is marked or was evicted.
    void Blit(const WorldView& view);
    // Marks in `rows` (h of them, cleared first) the output rows, w wide from column 0, that
    // Blit(view) will certainly overwrite whole as the strips stand: every column in a solid
    // span (copied as it is, without blending) of a strip drawn already. Whatever is under
    // them before then never shows, so a clear can leave them be.
    void SolidRows(const WorldView& view, int w, int h, std::vector<std::uint8_t>& rows);
    // Render targets were lost: every strip is drawn again when next in view.
    void Invalidate();
    // Draws every cached strip again now (benchmarks measure this).
    void Rebuild();
    // Evicts strips out of view for `staleFrames` drawn frames, then strips not used this frame
    // until the cache fits its budget.
    void KeepInBudget(std::int64_t staleFrames = SdlPainter::kStaleFrames);
    void SetBudget(std::size_t bytes);
    std::size_t bytes() const { return bytes_; }
    std::size_t budget() const { return budget_; }
    int chunksDrawn() const { return chunksDrawn_; }

  private:
    struct Chunk {
        SDL_Texture* tex = nullptr;
        int x = 0, y = 0, w = 0, h = 0;  // art pixels in cache space
        std::uint64_t hash = 0;
        bool dirty = true;  // drawn again when next in view
        std::int64_t lastUse = 0;
        // Column spans, alternately see-through and solid, starting see-through: solid ones are
        // copied without blending, the fast path, above all in software.
        std::vector<int> spans;
        std::vector<std::uint32_t> sprites;
        // Software: the strip as the view shows it, each span scaled to its output width once
        // (by SDL, as the copy to the screen would scale it), at the strip's own rows, so a
        // frame copies its rows as they are. Made again when the strip changed or its spans
        // land at other widths;
        // `drawn` are the spans' art columns and output edges it was made for, relative to
        // its first (empty: to be made again).
        std::vector<std::uint32_t> scaled;  // ARGB, scaledW x scaledH, copied by hand
        int scaledW = 0, scaledH = 0;
        std::vector<int> drawn;
        bool clearCut = true;  // every pixel fully opaque or fully clear: blends the same 1:1
    };
    // The cache in view, in art pixels, and where it lands in the output.
    struct Reach {
        float viewL, viewR, viewT, viewB, scale, canvasX0, canvasY0;
        int r0, r1;
    };
    Reach InView(const WorldView& view) const;
    // The part of `c` in view (art pixels) and its output rows; false when none.
    static bool ChunkInView(const Chunk& c, const Reach& v, int& sx0, int& sx1, int& sy0, int& sy1,
                            int& dy0, int& dy1);
    void Place();  // lays the new terrain_ out in strips and marks those that changed
    void DrawChunk(Chunk& c);
    void DropScaled(Chunk& c);
    void Drop(Chunk& c);  // its strip and its copy
    // Copies the spans of `c` between art columns sx0 and sx1 at (dx[k], dy0), dh tall, from
    // its scaled copy, made first if need be. False when it cannot, to draw them as before.
    // Only its rows row0 to row0 + rowsN are in view (all of them, or the part at an edge).
    bool BlitScaled(Chunk& c, int sx0, int sx1, const std::vector<int>& dx, int dy0, int dh,
                    int row0, int rowsN);
    // Which source row SDL's nearest scaling takes for each of `dh` output rows from `srcH`
    // (null when it cannot tell). Kept for the last few heights asked: at most kRowMaps of
    // a byte per output row, a few hundred bytes in all.
    const std::vector<std::uint8_t>* RowMap(int srcH, int dh);
    struct RowMapEntry {
        int srcH;
        std::vector<std::uint8_t> rows;
    };
    static constexpr std::size_t kRowMaps = 4;
    std::vector<RowMapEntry> rowMaps_;
    std::vector<int> dx_, key_;
    std::vector<std::uint8_t> blendsScaled_;  // per span of the copy being put
    std::vector<std::pair<int, int>> runs_;
    std::vector<std::uint32_t> readBack_;
    SDL_Texture* scratch_ = nullptr;  // where SDL scales a strip before it is read back
    int scratchW_ = 0, scratchH_ = 0;

    SdlPainter& painter_;
    Log& log_;
    std::vector<DrawSprite> terrain_;
    std::vector<Chunk> chunks_;
    float originX_ = 0, originTop_ = 0;
    int cacheW_ = 0, cacheH_ = 0, chunkCols_ = 0;
    int chunksDrawn_ = 0;
    std::size_t bytes_ = 0, budget_ = 0;
    bool targetWarned_ = false;
    std::vector<std::uint8_t> coverage_;
};

}  // namespace sd

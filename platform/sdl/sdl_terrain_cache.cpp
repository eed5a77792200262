#include "platform/sdl/sdl_terrain_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "platform/render/draw_list_hash.h"
#include "platform/sdl/sdl_draw_util.h"
#include "platform/sdl/soft_blend.h"

namespace sd {

namespace {

constexpr int kArtPx = 16;     // art pixels per world unit
constexpr int kChunkW = 1024;  // terrain strip width, art pixels
constexpr int kChunkH = 16;    // terrain strip height: one row of cells
constexpr int kScaledRowsBeside = 2;
constexpr int kStripRowsBeside = 4;

}  // namespace

SdlTerrainCache::~SdlTerrainCache() {
    for (Chunk& c : chunks_)
        if (c.tex) SDL_DestroyTexture(c.tex);
    if (scratch_) SDL_DestroyTexture(scratch_);
}

void SdlTerrainCache::DropScaled(Chunk& c) {
    if (c.scaled.empty()) return;
    std::vector<std::uint32_t>().swap(c.scaled);
    bytes_ -= TextureBytes(c.scaledW, c.scaledH);
    c.drawn.clear();
}

void SdlTerrainCache::Invalidate() {
    for (Chunk& c : chunks_) {
        c.dirty = true;
        DropScaled(c);
    }
}

void SdlTerrainCache::Rebuild() {
    chunksDrawn_ = 0;
    for (Chunk& c : chunks_)
        if (c.tex) DrawChunk(c);
}

void SdlTerrainCache::SetBudget(std::size_t bytes) {
    budget_ = bytes;
    KeepInBudget();
}

void SdlTerrainCache::Update(const std::vector<DrawSprite>& terrain) {
    terrain_ = terrain;
    Place();
}

void SdlTerrainCache::Take(std::vector<DrawSprite>&& terrain) {
    terrain_ = std::move(terrain);
    Place();
}

void SdlTerrainCache::Place() {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const DrawSprite& s : terrain_) {
        minX = std::min(minX, s.world.x);
        minY = std::min(minY, s.world.y);
        maxX = std::max(maxX, s.world.x + s.world.w);
        maxY = std::max(maxY, s.world.y + s.world.h);
    }
    float ox = 0, otop = 0;
    int w = 0, h = 0;
    if (!terrain_.empty()) {
        ox = std::floor(minX * kArtPx) / kArtPx;
        otop = std::ceil(maxY * kArtPx) / kArtPx;
        w = int(std::ceil((maxX - ox) * kArtPx));
        h = int(std::ceil((otop - minY) * kArtPx));
        // A stored level can ask for anything; keep the cache to a sane size.
        w = std::clamp(w, 1, 8192);
        h = std::clamp(h, 1, 65536);
    }
    if (ox != originX_ || otop != originTop_ || w != cacheW_ || h != cacheH_) {
        for (Chunk& c : chunks_) {
            if (c.tex) SDL_DestroyTexture(c.tex);
            if (!c.scaled.empty()) bytes_ -= TextureBytes(c.scaledW, c.scaledH);
        }
        chunks_.clear();
        bytes_ = scratch_ ? TextureBytes(scratchW_, scratchH_) : 0;  // the scratch stays
        originX_ = ox;
        originTop_ = otop;
        cacheW_ = w;
        cacheH_ = h;
        chunkCols_ = (w + kChunkW - 1) / kChunkW;
        int rows = (h + kChunkH - 1) / kChunkH;
        chunks_.resize(std::size_t(chunkCols_) * std::size_t(rows));
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < chunkCols_; ++i) {
                Chunk& c = chunks_[std::size_t(j) * chunkCols_ + i];
                c.x = i * kChunkW;
                c.y = j * kChunkH;
                c.w = std::min(kChunkW, w - c.x);
                c.h = std::min(kChunkH, h - c.y);
            }
    }
    for (Chunk& c : chunks_)
        c.sprites.clear();
    int rows = chunkCols_ > 0 ? int(chunks_.size()) / chunkCols_ : 0;
    for (std::size_t i = 0; i < terrain_.size(); ++i) {
        const DrawSprite& s = terrain_[i];
        int x0 = Round((s.world.x - originX_) * kArtPx);
        int x1 = Round((s.world.x + s.world.w - originX_) * kArtPx);
        int y0 = Round((originTop_ - (s.world.y + s.world.h)) * kArtPx);
        int y1 = Round((originTop_ - s.world.y) * kArtPx);
        if (x1 <= x0 || y1 <= y0) continue;
        int c0 = std::max(0, x0 / kChunkW), c1 = std::min(chunkCols_ - 1, (x1 - 1) / kChunkW);
        int r0 = std::max(0, y0 / kChunkH), r1 = std::min(rows - 1, (y1 - 1) / kChunkH);
        for (int rr = r0; rr <= r1; ++rr)
            for (int cc = c0; cc <= c1; ++cc)
                chunks_[std::size_t(rr) * chunkCols_ + cc].sprites.push_back(std::uint32_t(i));
    }
    // Changed strips are only marked here: each is drawn when it is next in view, so no frame
    // draws the whole terrain.
    chunksDrawn_ = 0;
    for (Chunk& c : chunks_) {
        FrameHasher h;
        for (std::uint32_t i : c.sprites) {
            const DrawSprite& s = terrain_[i];
            h.S(s.sprite);
            h.R(s.world);
            h.C(s.color);
            h.I(s.flipX);
        }
        std::uint64_t hv = h.h | 1;
        if (hv != c.hash) {
            c.hash = hv;
            c.dirty = true;
            c.drawn.clear();  // the scaled copy is made again, in the same texture if it fits
        }
    }
}

void SdlTerrainCache::DrawChunk(Chunk& c) {
    if (c.w <= 0 || c.h <= 0) return;
    if (!c.tex) {
        c.tex = SDL_CreateTexture(painter_.renderer(), SDL_PIXELFORMAT_ARGB8888,
                                  SDL_TEXTUREACCESS_TARGET, c.w, c.h);
        if (!c.tex) {
            if (!targetWarned_)
                log_.Warn(std::string("seadig: no terrain cache (") + SDL_GetError() +
                          "); the terrain is not drawn");
            targetWarned_ = true;
            return;
        }
        SDL_SetTextureScaleMode(c.tex, SDL_ScaleModeNearest);
        bytes_ += TextureBytes(c.w, c.h);
    }
    c.dirty = false;
    ++chunksDrawn_;
    coverage_.assign(std::size_t(c.w) * c.h, 0);
    // Drawn from within a frame, maybe one kept in a texture: back to it afterwards, as it
    // was (SDL restores the window's viewport and clip itself, not a texture's).
    SDL_Renderer* r = painter_.renderer();
    SDL_Texture* was = SDL_GetRenderTarget(r);
    SDL_Rect viewport, clip;
    SDL_RenderGetViewport(r, &viewport);
    const bool clipped = SDL_RenderIsClipEnabled(r);
    SDL_RenderGetClipRect(r, &clip);
    SDL_SetRenderTarget(painter_.renderer(), c.tex);
    SDL_SetRenderDrawBlendMode(painter_.renderer(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(painter_.renderer(), 0, 0, 0, 0);
    SDL_RenderClear(painter_.renderer());
    for (std::uint32_t i : c.sprites) {
        if (i >= terrain_.size()) break;  // given back, not yet taken again
        const DrawSprite& s = terrain_[i];
        int x0 = Round((s.world.x - originX_) * kArtPx) - c.x;
        int x1 = Round((s.world.x + s.world.w - originX_) * kArtPx) - c.x;
        int y0 = Round((originTop_ - (s.world.y + s.world.h)) * kArtPx) - c.y;
        int y1 = Round((originTop_ - s.world.y) * kArtPx) - c.y;
        SDL_Rect src;
        if (!painter_.SourceRect(s.sprite.image, s.sprite, src)) continue;
        SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
        painter_.Blit(s.sprite.image, src, dst, s.color, s.flipX);
        if (s.color.a >= 1 && painter_.SourceOpaque(s.sprite.image, src)) {
            int cx0 = std::max(0, x0), cx1 = std::min(c.w, x1);
            int cy0 = std::max(0, y0), cy1 = std::min(c.h, y1);
            for (int y = cy0; y < cy1; ++y)
                std::memset(&coverage_[std::size_t(y) * c.w + cx0], 1,
                            std::size_t(std::max(0, cx1 - cx0)));
        }
    }
    if (painter_.software()) {
        // A see-through span blends 1:1 exactly as it blends scaled only where every pixel
        // is fully opaque or fully clear; a strip with any other pixel is blended as SDL
        // would blend each of its spans.
        readBack_.resize(std::size_t(c.w) * std::size_t(c.h));
        bool ok = SDL_RenderReadPixels(painter_.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       readBack_.data(), c.w * 4) == 0;
        for (std::size_t i = 0; ok && i < readBack_.size(); ++i) {
            std::uint32_t a = readBack_[i] >> 24;
            ok = a == 0 || a == 255;
        }
        c.clearCut = ok;
        c.drawn.clear();
    }
    SDL_SetRenderTarget(r, was);
    if (was) {
        SDL_RenderSetViewport(r, &viewport);
        SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
    }
    c.spans.clear();
    bool solid = false;
    for (int x = 0; x < c.w; ++x) {
        bool col = true;
        for (int y = 0; y < c.h && col; ++y)
            col = coverage_[std::size_t(y) * c.w + x] != 0;
        if (col != solid) {
            c.spans.push_back(x);
            solid = col;
        }
    }
    c.spans.push_back(c.w);
}

// Strips out of view for half a second go, as the painter's copies do: a cutscene or a menu
// over the world does not keep the level's terrain, nor a dive the strips far above. Then,
// while over budget, the strips longest out of view; those drawn this frame always stay.
void SdlTerrainCache::Drop(Chunk& c) {
    DropScaled(c);
    if (c.tex) {
        SDL_DestroyTexture(c.tex);
        c.tex = nullptr;
        bytes_ -= TextureBytes(c.w, c.h);
    }
    c.dirty = true;
}

void SdlTerrainCache::KeepInBudget(std::int64_t staleFrames) {
    auto drop = [&](Chunk& c) { Drop(c); };
    const std::int64_t now = painter_.frame();
    for (Chunk& c : chunks_)
        if ((c.tex || !c.scaled.empty()) && now - c.lastUse > staleFrames) drop(c);
    while (bytes_ > budget_) {
        Chunk* oldest = nullptr;
        for (Chunk& c : chunks_)
            if ((c.tex || !c.scaled.empty()) && c.lastUse < now &&
                (!oldest || c.lastUse < oldest->lastUse))
                oldest = &c;
        if (!oldest) return;
        drop(*oldest);
    }
}

SdlTerrainCache::Reach SdlTerrainCache::InView(const WorldView& view) const {
    Reach v;
    v.viewL = (view.cam.x - view.halfW - originX_) * kArtPx;
    v.viewR = (view.cam.x + view.halfW - originX_) * kArtPx;
    v.viewT = (originTop_ - (view.cam.y + view.halfH)) * kArtPx;
    // A taller screen sees further down; the top stays where a 9:16 screen has it.
    const float viewHeight = painter_.letterbox().canvasH / view.ppu;
    v.viewB = (originTop_ - (view.cam.y + view.halfH - viewHeight)) * kArtPx;
    int rows = int(chunks_.size()) / chunkCols_;
    v.r0 = std::max(0, int(std::floor(v.viewT)) / kChunkH);
    v.r1 = std::min(rows - 1, int(std::floor(v.viewB)) / kChunkH);
    // Output pixels per art pixel, and where the cache's corner lands in the output.
    const float ls = painter_.letterbox().scale;
    v.scale = view.ppu / kArtPx * ls;
    v.canvasX0 = (originX_ - (view.cam.x - view.halfW)) * view.ppu * ls + painter_.letterbox().offX;
    v.canvasY0 =
        ((view.cam.y + view.halfH) - originTop_) * view.ppu * ls + painter_.letterbox().offY;
    return v;
}

bool SdlTerrainCache::ChunkInView(const Chunk& c, const Reach& v, int& sx0, int& sx1, int& sy0,
                                  int& sy1, int& dy0, int& dy1) {
    sx0 = std::max(c.x, int(std::floor(v.viewL)));
    sx1 = std::min(c.x + c.w, int(std::ceil(v.viewR)));
    sy0 = std::max(c.y, int(std::floor(v.viewT)));
    sy1 = std::min(c.y + c.h, int(std::ceil(v.viewB)));
    if (sx1 <= sx0 || sy1 <= sy0) return false;
    dy0 = Round(v.canvasY0 + float(sy0) * v.scale);
    dy1 = Round(v.canvasY0 + float(sy1) * v.scale);
    return dy1 > dy0;
}

void SdlTerrainCache::SolidRows(const WorldView& view, int w, int h,
                                std::vector<std::uint8_t>& rows) {
    rows.assign(std::size_t(std::max(0, h)), 0);
    if (chunks_.empty() || w <= 0) return;
    const Reach v = InView(view);
    for (int rr = v.r0; rr <= v.r1; ++rr) {
        runs_.clear();
        int rowY0 = 0, rowY1 = 0;
        bool same = true;
        for (int cc = 0; cc < chunkCols_ && same; ++cc) {
            const Chunk& c = chunks_[std::size_t(rr) * chunkCols_ + cc];
            // A strip drawn first by Blit may come out otherwise: only those drawn count.
            if (c.sprites.empty() || c.dirty || !c.tex) continue;
            int sx0, sx1, sy0, sy1, dy0, dy1;
            if (!ChunkInView(c, v, sx0, sx1, sy0, sy1, dy0, dy1)) continue;
            if (runs_.empty()) {
                rowY0 = dy0;
                rowY1 = dy1;
            }
            same = dy0 == rowY0 && dy1 == rowY1;
            int from = 0;
            for (std::size_t k = 0; k < c.spans.size(); ++k) {
                int to = c.spans[k];
                int a = std::max(sx0, c.x + from), b = std::min(sx1, c.x + to);
                from = to;
                if (k % 2 == 0 || b <= a) continue;
                int dx0 = Round(v.canvasX0 + float(a) * v.scale),
                    dx1 = Round(v.canvasX0 + float(b) * v.scale);
                if (dx1 > dx0) runs_.emplace_back(dx0, dx1);
            }
        }
        if (!same || runs_.empty()) continue;
        std::sort(runs_.begin(), runs_.end());
        int reach = 0;
        for (const auto& [x0, x1] : runs_) {
            if (x0 > reach) break;
            reach = std::max(reach, x1);
        }
        if (reach < w) continue;
        for (int y = std::max(0, rowY0); y < std::min(h, rowY1); ++y)
            rows[std::size_t(y)] = 1;
    }
}

void SdlTerrainCache::Blit(const WorldView& view) {
    if (chunks_.empty()) return;
    const Reach v = InView(view);
    // A strip's copy at the output's width is a few times its own size and quick to make
    // again: only the rows in view and a couple each side keep theirs.
    // Strips a few rows away go at once too: the view comes back to them only by crossing
    // the rows between, a row of cells at a time, slowly enough to draw each again.
    const int rows = int(chunks_.size()) / chunkCols_;
    const int away = kStripRowsBeside;
    for (int rr = 0; rr < rows; ++rr)
        if (rr < v.r0 - kScaledRowsBeside || rr > v.r1 + kScaledRowsBeside)
            for (int cc = 0; cc < chunkCols_; ++cc) {
                Chunk& c = chunks_[std::size_t(rr) * chunkCols_ + cc];
                if (rr < v.r0 - away || rr > v.r1 + away)
                    Drop(c);
                else
                    DropScaled(c);
            }
    for (int rr = v.r0; rr <= v.r1; ++rr)
        for (int cc = 0; cc < chunkCols_; ++cc) {
            Chunk& c = chunks_[std::size_t(rr) * chunkCols_ + cc];
            if (c.sprites.empty()) continue;
            if (c.dirty || !c.tex) DrawChunk(c);
            if (!c.tex) continue;
            c.lastUse = painter_.frame();
            int sx0, sx1, sy0, sy1, dy0, dy1;
            if (!ChunkInView(c, v, sx0, sx1, sy0, sy1, dy0, dy1)) continue;
            const float scale = v.scale, canvasX0 = v.canvasX0;
            // In software a strip is copied from its scaled copy: the same pixels the scaled
            // copies below give, for far less work, and clipped to any part of the frame
            // without moving a pixel. Seen in part (at the top or bottom of the view), only
            // where SDL would scale it whole first (see BlitScaled).
            if (painter_.software()) {
                dx_.clear();
                int from = 0;
                for (std::size_t k = 0; k < c.spans.size(); ++k) {
                    int to = c.spans[k];
                    int a = std::max(sx0, c.x + from), b = std::min(sx1, c.x + to);
                    from = to;
                    dx_.push_back(b > a ? Round(canvasX0 + float(a) * scale) : 0);
                    dx_.push_back(b > a ? Round(canvasX0 + float(b) * scale) : 0);
                }
                if (BlitScaled(c, sx0, sx1, dx_, dy0, dy1 - dy0, sy0 - c.y, sy1 - sy0)) continue;
            }
            // Span by span: see-through ones blended, solid ones copied as they are.
            int from = 0;
            for (std::size_t k = 0; k < c.spans.size(); ++k) {
                int to = c.spans[k];
                int a = std::max(sx0, c.x + from), b = std::min(sx1, c.x + to);
                from = to;
                if (b <= a) continue;
                int dx0 = Round(canvasX0 + float(a) * scale),
                    dx1 = Round(canvasX0 + float(b) * scale);
                if (dx1 <= dx0) continue;
                SDL_Rect src{a - c.x, sy0 - c.y, b - a, sy1 - sy0};
                SDL_Rect dst{dx0, dy0, dx1 - dx0, dy1 - dy0};
                SDL_SetTextureBlendMode(c.tex, k % 2 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                painter_.NoteScaled(dst);
                SDL_RenderCopy(painter_.renderer(), c.tex, &src, &dst);
            }
        }
}

}  // namespace sd

namespace sd {

bool SdlTerrainCache::BlitScaled(Chunk& c, int sx0, int sx1, const std::vector<int>& dx, int dy0,
                                 int dh, int row0, int rowsN) {
    // What the copy must be made for: the visible columns, and each span's output width.
    key_.clear();
    key_.push_back(sx0);
    key_.push_back(sx1);
    int base = 0;
    bool first = true;
    for (std::size_t k = 0; k + 1 < dx.size(); k += 2) {
        if (dx[k + 1] <= dx[k]) {
            key_.push_back(-1);
            key_.push_back(-1);
            continue;
        }
        if (first) base = dx[k];
        first = false;
        key_.push_back(dx[k] - base);
        key_.push_back(dx[k + 1] - base);
    }
    if (first) return true;  // nothing of it in view
    SDL_Renderer* r = painter_.renderer();
    if (!c.tex) return false;
    // SDL's nearest scaling takes each output row from one source row, whatever the columns:
    // the copy is scaled across only, at the strip's own rows, and each output row copies the
    // row SDL would take. A strip whose height on screen changes by a pixel as the view
    // moves then keeps its copy.
    SDL_Surface* target = painter_.HandTarget();
    if (!target || row0 < 0 || rowsN <= 0 || row0 + rowsN > c.h) return false;
    SDL_Rect area{0, 0, target->w, target->h}, clip;
    if (SDL_RenderIsClipEnabled(r)) {
        SDL_RenderGetClipRect(r, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area)) return true;
    }
    // How SDL would put each span: one of its own size, or one it scales that does not fit
    // in the target whole (scaled into a surface of its own first), is blended as a copy of
    // the same size; any other with its scaled blitter, which blends otherwise.
    blendsScaled_.assign(dx.size() / 2, 0);
    {
        int from = 0;
        for (std::size_t k = 0; k < c.spans.size() && 2 * k + 1 < dx.size(); ++k) {
            int to = c.spans[k];
            int a = std::max(sx0, c.x + from), b = std::min(sx1, c.x + to);
            from = to;
            const int x0 = dx[2 * k], x1 = dx[2 * k + 1];
            if (b <= a || x1 <= x0) continue;
            const bool fits = x0 >= 0 && dy0 >= 0 && x1 <= target->w && dy0 + dh <= target->h;
            // Part of a strip: SDL scales a copy that does not fit in the target whole, then
            // puts it clipped, so the clip never moves a pixel of it. Every span must be such
            // a copy.
            if (rowsN != c.h && fits) return false;
            if (!fits || (b - a == x1 - x0 && rowsN == dh)) continue;
            blendsScaled_[k] = 1;
            // SDL's scaled blitter samples a copy by what the clip leaves of it: one the clip
            // cuts is left to SDL, as a strip with see-through pixels always was.
            SDL_Rect dst{x0, dy0, x1 - x0, dh}, part;
            if (!c.clearCut &&
                (!SDL_IntersectRect(&dst, &area, &part) || part.w != dst.w || part.h != dst.h))
                return false;
        }
    }
    const std::vector<std::uint8_t>* rows = RowMap(rowsN, dh);
    if (!rows) return false;
    if (c.scaled.empty() || c.drawn != key_) {
        int w = 0;
        for (std::size_t k = 0; k + 1 < dx.size(); k += 2)
            if (dx[k + 1] > dx[k]) w = dx[k + 1] - base;
        if (w <= 0 || dh <= 0) return false;
        if (!scratch_ || scratchW_ < w || scratchH_ < c.h) {
            if (scratch_) {
                SDL_DestroyTexture(scratch_);
                bytes_ -= TextureBytes(scratchW_, scratchH_);
            }
            scratchW_ = std::max(scratchW_, w);
            scratchH_ = std::max(scratchH_, c.h);
            scratch_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         scratchW_, scratchH_);
            if (!scratch_) {
                scratchW_ = scratchH_ = 0;
                return false;
            }
            bytes_ += TextureBytes(scratchW_, scratchH_);
        }
        if (!c.scaled.empty()) bytes_ -= TextureBytes(c.scaledW, c.scaledH);
        c.scaledW = w;
        c.scaledH = c.h;
        // A fresh vector of just this size: resized up from a narrower copy, the old one
        // would be given room for twice that, bytes the budget never counts.
        std::vector<std::uint32_t>(std::size_t(w) * std::size_t(c.h)).swap(c.scaled);
        bytes_ += TextureBytes(w, c.h);
        c.drawn = key_;
        SDL_Rect clip;
        const bool clipped = SDL_RenderIsClipEnabled(r);
        SDL_RenderGetClipRect(r, &clip);
        SDL_SetRenderTarget(r, scratch_);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        SDL_SetTextureBlendMode(c.tex, SDL_BLENDMODE_NONE);
        int from = 0;
        for (std::size_t k = 0; k < c.spans.size(); ++k) {
            int to = c.spans[k];
            int a = std::max(sx0, c.x + from), b = std::min(sx1, c.x + to);
            from = to;
            if (b <= a || dx[2 * k + 1] <= dx[2 * k]) continue;
            SDL_Rect src{a - c.x, 0, b - a, c.h};
            SDL_Rect dst{dx[2 * k] - base, 0, dx[2 * k + 1] - dx[2 * k], c.h};
            SDL_RenderCopy(r, c.tex, &src, &dst);
        }
        SDL_Rect all{0, 0, w, c.h};
        const bool read =
            SDL_RenderReadPixels(r, &all, SDL_PIXELFORMAT_ARGB8888, c.scaled.data(), w * 4) == 0;
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
        if (!read) {
            DropScaled(c);
            return false;
        }
    }
    // By hand onto the target, within the clip: a solid span as it is; a see-through one of
    // a strip whose every pixel is fully opaque or clear pixel by pixel, where it is opaque
    // (SDL's blends put an opaque pixel as it is and leave a clear one); any other blended as
    // SDL would blend that span.
    if (SDL_RenderFlush(r) != 0 || SDL_LockSurface(target) != 0) return false;
    const bool dstHasAlpha = target->format->format == SDL_PIXELFORMAT_ARGB8888;
    for (std::size_t k = 0; k + 1 < dx.size(); k += 2) {
        if (dx[k + 1] <= dx[k]) continue;
        SDL_Rect dst{dx[k], dy0, dx[k + 1] - dx[k], dh}, part;
        if (!SDL_IntersectRect(&dst, &area, &part)) continue;
        const bool solid = (k / 2) % 2 != 0;
        for (int y = part.y; y < part.y + part.h; ++y) {
            const std::uint32_t* from =
                &c.scaled[std::size_t(row0 + (*rows)[std::size_t(y - dy0)]) *
                              std::size_t(c.scaledW) +
                          std::size_t(part.x - base)];
            auto* to =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                 std::size_t(y) * std::size_t(target->pitch)) +
                part.x;
            if (solid) {
                std::memcpy(to, from, std::size_t(part.w) * 4);
            } else if (!c.clearCut) {
                if (blendsScaled_[k / 2])
                    BlendScaledRow(to, from, part.w, dstHasAlpha);
                else
                    BlendPixelsRow(to, from, part.w);
            } else {
                for (int x = 0; x < part.w; ++x)
                    if (from[x] >> 24) to[x] = from[x];
            }
        }
    }
    SDL_UnlockSurface(target);
    return true;
}

}  // namespace sd

namespace sd {

// Asked of SDL itself: a column whose every pixel names its row, scaled from `srcH` rows to
// `dh` as a strip's copy is (the same formats and blend), and read back.
const std::vector<std::uint8_t>* SdlTerrainCache::RowMap(int srcH, int dh) {
    if (srcH <= 0 || srcH > 255 || dh <= 0) return nullptr;
    for (const RowMapEntry& e : rowMaps_)
        if (e.srcH == srcH && e.rows.size() == std::size_t(dh)) return &e.rows;
    SDL_Renderer* r = painter_.renderer();
    SDL_Texture* column =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, srcH);
    SDL_Texture* out =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, dh);
    std::vector<std::uint32_t> px(std::size_t(std::max(srcH, dh)));
    bool ok = column && out;
    if (ok) {
        for (int i = 0; i < srcH; ++i)
            px[std::size_t(i)] = 0xff000000u | std::uint32_t(i);
        SDL_SetTextureScaleMode(column, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(column, SDL_BLENDMODE_NONE);
        ok = SDL_UpdateTexture(column, nullptr, px.data(), 4) == 0;
    }
    if (ok) {
        SDL_Rect clip;
        const bool clipped = SDL_RenderIsClipEnabled(r);
        SDL_RenderGetClipRect(r, &clip);
        SDL_SetRenderTarget(r, out);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_Rect src{0, 0, 1, srcH}, dst{0, 0, 1, dh};
        ok = SDL_RenderCopy(r, column, &src, &dst) == 0 &&
             SDL_RenderReadPixels(r, &dst, SDL_PIXELFORMAT_ARGB8888, px.data(), 4) == 0;
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
    }
    if (column) SDL_DestroyTexture(column);
    if (out) SDL_DestroyTexture(out);
    for (int j = 0; ok && j < dh; ++j)
        ok = (px[std::size_t(j)] & 0xffffffu) < std::uint32_t(srcH);
    if (!ok) return nullptr;
    // A handful of heights at most are ever in use (a strip's, and the last row's).
    if (rowMaps_.size() >= kRowMaps) rowMaps_.erase(rowMaps_.begin());
    RowMapEntry e{srcH, std::vector<std::uint8_t>(std::size_t(dh))};
    for (int j = 0; j < dh; ++j)
        e.rows[std::size_t(j)] = std::uint8_t(px[std::size_t(j)] & 0xffu);
    rowMaps_.push_back(std::move(e));
    return &rowMaps_.back().rows;
}

}  // namespace sd

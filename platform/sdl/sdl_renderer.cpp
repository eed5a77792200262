#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sd {

namespace {

constexpr int kArtPx = 16;     // art pixels per world unit
constexpr int kChunkW = 1024;  // terrain strip width, art pixels
constexpr int kChunkH = 16;    // terrain strip height: one row of cells
constexpr std::size_t kMiB = 1024 * 1024;

}  // namespace

// Field by field: the key's padding bytes hold whatever was there before.
std::size_t SdlRenderer::ScaledKeyHash::operator()(const ScaledKey& k) const {
    FrameHasher h;
    h.W(std::uint64_t(std::uint32_t(k.id)) << 32 | std::uint32_t(k.sx));
    h.W(std::uint64_t(std::uint32_t(k.sy)) << 32 | std::uint32_t(k.sw));
    h.W(std::uint64_t(std::uint32_t(k.sh)) << 32 | std::uint32_t(k.w));
    h.W(std::uint64_t(std::uint32_t(k.h)) << 32 | k.tint);
    h.I(k.flip);
    return std::size_t(h.h);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const ImageBank& images, SdlFonts* fonts, Log& log,
                         SDL_Surface* surface, SDL_Window* window)
    : r_(renderer), images_(images), log_(log), texts_(renderer, fonts) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    light_ = std::make_unique<SdlLightMap>(r_, surface, window, software_);
    SetBudgets();
}

SdlRenderer::~SdlRenderer() {
    for (SDL_Texture* t : imageTex_)
        if (t) SDL_DestroyTexture(t);
    scaled_.Clear();
    for (Chunk& c : chunks_)
        if (c.tex) SDL_DestroyTexture(c.tex);
}

// ---- textures of the image bank ----

SDL_Texture* SdlRenderer::ImageTexture(ImageId id) {
    const PixelImage* img = images_.Get(id);
    if (!img || img->w <= 0 || img->h <= 0) return nullptr;
    if (std::size_t(id) >= imageTex_.size()) imageTex_.resize(std::size_t(id) + 1, nullptr);
    SDL_Texture*& t = imageTex_[std::size_t(id)];
    if (t) return t;
    t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img->w, img->h);
    if (!t) return nullptr;
    std::vector<std::uint32_t> px(img->px.size());
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = ToArgb(img->px[i]);
    SDL_UpdateTexture(t, nullptr, px.data(), img->w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

bool SdlRenderer::SourceRect(ImageId id, const Sprite& s, SDL_Rect& out) const {
    const PixelImage* img = images_.Get(id);
    if (!img) return false;
    int x0 = s.sw > 0 ? s.sx : 0, y0 = s.sw > 0 ? s.sy : 0;
    int x1 = s.sw > 0 ? s.sx + s.sw : img->w, y1 = s.sw > 0 ? s.sy + (s.sh > 0 ? s.sh : 0) : img->h;
    x0 = std::clamp(x0, 0, img->w);
    x1 = std::clamp(x1, 0, img->w);
    y0 = std::clamp(y0, 0, img->h);
    y1 = std::clamp(y1, 0, img->h);
    out = {x0, y0, x1 - x0, y1 - y0};
    return out.w > 0 && out.h > 0;
}

// Software blending of a scaled, tinted or flipped copy is slow in SDL; a copy of the exact
// size with the tint baked in blends quickly, so the software path keeps such copies. A tint
// that changes every frame (a fade) is applied to an untinted copy as it is drawn instead, so
// a fade does not make a copy a frame.
SDL_Texture* SdlRenderer::ScaledCopy(ImageId id, const SDL_Rect& src, const SDL_Rect& dst,
                                     std::uint32_t tint, bool flip) {
    ScaledKey key{id, src.x, src.y, src.w, src.h, dst.w, dst.h, tint, flip};
    if (CachedTexture* c = scaled_.Find(key)) return c->tex;
    if (TextureBytes(dst.w, dst.h) > scaled_.budget()) return nullptr;
    SDL_Texture* copy =
        SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, dst.w, dst.h);
    if (!copy) return nullptr;
    const PixelImage& img = *images_.Get(id);
    std::uint32_t tr = tint >> 24, tg = tint >> 16 & 255, tb = tint >> 8 & 255, ta = tint & 255;
    copyPx_.resize(std::size_t(dst.w) * dst.h);
    // Source columns once per copy, and whole rows repeated when the source row is the same.
    copyCols_.resize(std::size_t(dst.w));
    for (int x = 0; x < dst.w; ++x) {
        int fx = flip ? dst.w - 1 - x : x;
        copyCols_[std::size_t(x)] = src.x + int(std::int64_t(fx) * src.w / dst.w);
    }
    const bool white = tint == 0xffffffffu;
    int lastSy = -1;
    for (int y = 0; y < dst.h; ++y) {
        int sy = src.y + int(std::int64_t(y) * src.h / dst.h);
        std::uint32_t* row = &copyPx_[std::size_t(y) * dst.w];
        if (sy == lastSy) {
            std::memcpy(row, row - dst.w, std::size_t(dst.w) * 4);
            continue;
        }
        lastSy = sy;
        for (int x = 0; x < dst.w; ++x) {
            std::uint32_t p = img.at(copyCols_[std::size_t(x)], sy);
            if (white) {
                row[x] = ToArgb(p);
                continue;
            }
            std::uint32_t r = (p >> 24) * tr / 255, g = ((p >> 16) & 255) * tg / 255,
                          b = ((p >> 8) & 255) * tb / 255, a = (p & 255) * ta / 255;
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    SDL_UpdateTexture(copy, nullptr, copyPx_.data(), dst.w * 4);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    if (copyPx_.size() > 64 * 1024) std::vector<std::uint32_t>().swap(copyPx_);
    if (copyCols_.size() > 4096) std::vector<int>().swap(copyCols_);
    CachedTexture* c = scaled_.Insert(key, copy, dst.w, dst.h);
    return c ? c->tex : nullptr;
}

// A source whose pixels are all one colour (the white square that fills draw with) looks the
// same at any size: one tile of it is kept and repeated, never a copy of the whole rectangle.
bool SdlRenderer::SourceUniform(ImageId id, const SDL_Rect& src) {
    std::uint64_t key = std::uint64_t(std::uint32_t(id)) << 32 ^ std::uint64_t(src.x) << 24 ^
                        std::uint64_t(src.y) << 16 ^ std::uint64_t(src.w) << 8 ^
                        std::uint64_t(src.h);
    auto it = uniformSrc_.find(key);
    if (it != uniformSrc_.end()) return it->second;
    const PixelImage* img = images_.Get(id);
    bool uniform = img != nullptr;
    const std::uint32_t first = uniform ? img->at(src.x, src.y) : 0;
    for (int y = src.y; uniform && y < src.y + src.h; ++y)
        for (int x = src.x; x < src.x + src.w; ++x)
            if (img->at(x, y) != first) {
                uniform = false;
                break;
            }
    uniformSrc_.emplace(key, uniform);
    return uniform;
}

void SdlRenderer::Blit(ImageId id, const SDL_Rect& src, const SDL_Rect& dst, Color tint,
                       bool flip) {
    if (dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
    SDL_Texture* tex = ImageTexture(id);
    if (!tex) return;
    const std::uint32_t packed = Pack(tint);
    bool plain = dst.w == src.w && dst.h == src.h && !flip && packed == 0xffffffffu;
    if (software_ && !plain) {
        constexpr int kTile = 256;
        const bool tiled = SourceUniform(id, src) && (dst.w > kTile || dst.h > kTile);
        const SDL_Rect size =
            tiled ? SDL_Rect{0, 0, std::min(dst.w, kTile), std::min(dst.h, kTile)} : dst;
        if (tiled) flip = false;
        SDL_Texture* copy = nullptr;
        bool modulate = false;
        ScaledKey key{id, src.x, src.y, src.w, src.h, size.w, size.h, packed, flip};
        if (CachedTexture* c = scaled_.Find(key)) {
            copy = c->tex;
        } else {
            // The same picture missed with another tint a frame or two ago: the tint is moving.
            std::size_t geom =
                ScaledKeyHash{}(ScaledKey{id, src.x, src.y, src.w, src.h, size.w, size.h, 0, flip});
            bool moving = false;
            for (const RecentMiss& m : recentMisses_)
                moving = moving || (m.geom == geom && frame_ != m.frame && frame_ - m.frame <= 2);
            recentMisses_[missNext_++ % recentMisses_.size()] = {geom, frame_};
            modulate = moving;
            copy = ScaledCopy(id, src, size, moving ? 0xffffffffu : packed, flip);
        }
        if (copy) {
            if (modulate) {
                SDL_SetTextureColorMod(copy, To8(tint.r), To8(tint.g), To8(tint.b));
                SDL_SetTextureAlphaMod(copy, To8(tint.a));
            }
            for (int y = dst.y; y < dst.y + dst.h; y += size.h)
                for (int x = dst.x; x < dst.x + dst.w; x += size.w) {
                    SDL_Rect part{0, 0, std::min(size.w, dst.x + dst.w - x),
                                  std::min(size.h, dst.y + dst.h - y)};
                    SDL_Rect at{x, y, part.w, part.h};
                    SDL_RenderCopy(r_, copy, &part, &at);
                }
            if (modulate) {
                SDL_SetTextureColorMod(copy, 255, 255, 255);
                SDL_SetTextureAlphaMod(copy, 255);
            }
            return;
        }
        // Larger than the whole budget: drawn by SDL as it is, slower but in bounded memory.
    }
    SDL_SetTextureColorMod(tex, To8(tint.r), To8(tint.g), To8(tint.b));
    SDL_SetTextureAlphaMod(tex, To8(tint.a));
    if (flip)
        SDL_RenderCopyEx(r_, tex, &src, &dst, 0, nullptr, SDL_FLIP_HORIZONTAL);
    else
        SDL_RenderCopy(r_, tex, &src, &dst);
}

void SdlRenderer::DrawImage(const Sprite& s, const SDL_Rect& dst, Color tint, bool flip) {
    SDL_Rect src;
    if (!SourceRect(s.image, s, src)) return;
    Blit(s.image, src, dst, tint, flip);
}

void SdlRenderer::NineSlice(const Sprite& s, const SDL_Rect& dst, int border, float cornerPx,
                            Color tint) {
    SDL_Rect src;
    if (!SourceRect(s.image, s, src)) return;
    int b = std::clamp(border, 0, std::min(src.w, src.h) / 2);
    if (b == 0) {
        Blit(s.image, src, dst, tint, false);
        return;
    }
    int c = std::max(1, Round(float(b) * cornerPx));
    c = std::min({c, dst.w / 2, dst.h / 2});
    if (c <= 0) return;
    int sx[4] = {src.x, src.x + b, src.x + src.w - b, src.x + src.w};
    int sy[4] = {src.y, src.y + b, src.y + src.h - b, src.y + src.h};
    int dx[4] = {dst.x, dst.x + c, dst.x + dst.w - c, dst.x + dst.w};
    int dy[4] = {dst.y, dst.y + c, dst.y + dst.h - c, dst.y + dst.h};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            SDL_Rect ps{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            SDL_Rect pd{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            if (ps.w > 0 && ps.h > 0 && pd.w > 0 && pd.h > 0) Blit(s.image, ps, pd, tint, false);
        }
}

void SdlRenderer::Fill(const SDL_Rect& r, Color c) {
    if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
    SDL_SetRenderDrawBlendMode(r_, c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, To8(c.r), To8(c.g), To8(c.b), To8(c.a));
    SDL_RenderFillRect(r_, &r);
}

void SdlRenderer::RadialFill(const Sprite& s, const Rect& r, float amount, Color tint) {
    SDL_Rect src;
    SDL_Texture* tex = ImageTexture(s.image);
    bool hasImage = tex && SourceRect(s.image, s, src);
    const PixelImage* img = images_.Get(s.image);
    // A fan from the centre, clockwise from twelve o'clock, with the rectangle's corners as
    // extra stops so the edges stay straight.
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2, hw = r.w / 2, hh = r.h / 2;
    if (hw <= 0 || hh <= 0) return;
    const float kTau = 6.2831853f, sweep = std::clamp(amount, 0.0f, 1.0f) * kTau;
    float stops[40];
    int n = 0;
    for (int i = 0; i <= 32; ++i)
        stops[n++] = sweep * float(i) / 32;
    float ca = std::atan2(hw, hh);  // angle of the top-right corner from twelve o'clock
    for (float a : {ca, kTau / 2 - ca, kTau / 2 + ca, kTau - ca})
        if (a < sweep) stops[n++] = a;
    std::sort(stops, stops + n);
    SDL_Color col{To8(tint.r), To8(tint.g), To8(tint.b), To8(tint.a)};
    auto vertex = [&](float dx, float dy) {
        SDL_Vertex v;
        v.position = {cx + dx, cy + dy};
        v.color = col;
        if (hasImage && img) {
            float u = (float(src.x) + (dx + hw) / r.w * float(src.w)) / float(img->w);
            float t = (float(src.y) + (dy + hh) / r.h * float(src.h)) / float(img->h);
            // The edge points land a rounding error past the rectangle; the software
            // renderer drops a whole triangle whose coordinates leave [0, 1].
            v.tex_coord = {std::clamp(u, 0.0f, 1.0f), std::clamp(t, 0.0f, 1.0f)};
        } else {
            v.tex_coord = {0, 0};
        }
        return v;
    };
    std::vector<SDL_Vertex> verts;
    verts.reserve(std::size_t(n) * 3);
    auto edge = [&](float a) {
        float dx = std::sin(a), dy = -std::cos(a);
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
        return vertex(dx * t, dy * t);
    };
    for (int i = 0; i + 1 < n; ++i) {
        if (stops[i + 1] - stops[i] <= 1e-6f) continue;
        verts.push_back(vertex(0, 0));
        verts.push_back(edge(stops[i]));
        verts.push_back(edge(stops[i + 1]));
    }
    if (verts.empty()) return;
    if (hasImage) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_RenderGeometry(r_, hasImage ? tex : nullptr, verts.data(), int(verts.size()), nullptr, 0);
}

// ---- the view ----

Vec2 SdlRenderer::WorldToCanvas(Vec2 w) const {
    return view_.ToCanvas(w);
}

Vec2 SdlRenderer::Out(Vec2 canvas) const {
    return letterbox_.ToOutput(canvas);
}

SDL_Rect SdlRenderer::OutRect(const Rect& c) const {
    Vec2 a = Out({c.x, c.y}), b = Out({c.x + c.w, c.y + c.h});
    int x0 = Round(a.x), y0 = Round(a.y), x1 = Round(b.x), y1 = Round(b.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect SdlRenderer::WorldRect(const Rect& w) const {
    Vec2 tl = WorldToCanvas({w.x, w.y + w.h});
    Vec2 br = WorldToCanvas({w.x + w.w, w.y});
    return OutRect({tl.x, tl.y, br.x - tl.x, br.y - tl.y});
}

void SdlRenderer::Clip(const SDL_Rect* r) {
    if (!r) {
        SDL_RenderSetClipRect(r_, &frameClip_);
        return;
    }
    SDL_Rect both;
    if (!SDL_IntersectRect(r, &frameClip_, &both)) both = {frameClip_.x, frameClip_.y, 0, 0};
    SDL_RenderSetClipRect(r_, &both);
}

// ---- the terrain cache ----

bool SdlRenderer::SourceOpaque(ImageId id, const SDL_Rect& src) {
    std::uint64_t key = std::uint64_t(std::uint32_t(id)) << 32 ^ std::uint64_t(src.x) << 24 ^
                        std::uint64_t(src.y) << 16 ^ std::uint64_t(src.w) << 8 ^
                        std::uint64_t(src.h);
    auto it = opaqueSrc_.find(key);
    if (it != opaqueSrc_.end()) return it->second;
    const PixelImage* img = images_.Get(id);
    bool opaque = img != nullptr;
    for (int y = src.y; opaque && y < src.y + src.h; ++y)
        for (int x = src.x; x < src.x + src.w; ++x)
            if ((img->at(x, y) & 255) != 255) {
                opaque = false;
                break;
            }
    opaqueSrc_.emplace(key, opaque);
    return opaque;
}

void SdlRenderer::UpdateTerrain(const DrawList& list) {
    if (!list.terrainRebuilt) return;
    terrainVersion_ = list.terrainVersion;
    terrain_ = list.terrain;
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
        for (Chunk& c : chunks_)
            if (c.tex) SDL_DestroyTexture(c.tex);
        chunks_.clear();
        terrainBytes_ = 0;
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
        }
    }
}

void SdlRenderer::DrawChunk(Chunk& c) {
    if (c.w <= 0 || c.h <= 0) return;
    if (!c.tex) {
        c.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, c.w, c.h);
        if (!c.tex) {
            if (!targetWarned_)
                log_.Warn(std::string("seadig: no terrain cache (") + SDL_GetError() +
                          "); the terrain is not drawn");
            targetWarned_ = true;
            return;
        }
        SDL_SetTextureScaleMode(c.tex, SDL_ScaleModeNearest);
        terrainBytes_ += TextureBytes(c.w, c.h);
    }
    c.dirty = false;
    ++chunksDrawn_;
    coverage_.assign(std::size_t(c.w) * c.h, 0);
    SDL_SetRenderTarget(r_, c.tex);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
    for (std::uint32_t i : c.sprites) {
        const DrawSprite& s = terrain_[i];
        int x0 = Round((s.world.x - originX_) * kArtPx) - c.x;
        int x1 = Round((s.world.x + s.world.w - originX_) * kArtPx) - c.x;
        int y0 = Round((originTop_ - (s.world.y + s.world.h)) * kArtPx) - c.y;
        int y1 = Round((originTop_ - s.world.y) * kArtPx) - c.y;
        SDL_Rect src;
        if (!SourceRect(s.sprite.image, s.sprite, src)) continue;
        SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
        Blit(s.sprite.image, src, dst, s.color, s.flipX);
        if (s.color.a >= 1 && SourceOpaque(s.sprite.image, src)) {
            int cx0 = std::max(0, x0), cx1 = std::min(c.w, x1);
            int cy0 = std::max(0, y0), cy1 = std::min(c.h, y1);
            for (int y = cy0; y < cy1; ++y)
                std::memset(&coverage_[std::size_t(y) * c.w + cx0], 1,
                            std::size_t(std::max(0, cx1 - cx0)));
        }
    }
    SDL_SetRenderTarget(r_, nullptr);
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

void SdlRenderer::InvalidateTargets() {
    for (Chunk& c : chunks_)
        c.dirty = true;
    ForceRedraw();
}

void SdlRenderer::RebuildTerrain() {
    chunksDrawn_ = 0;
    for (Chunk& c : chunks_)
        if (c.tex) DrawChunk(c);
}

// The strips longest out of view go first; those drawn this frame always stay.
void SdlRenderer::KeepTerrainInBudget() {
    while (terrainBytes_ > terrainBudget_) {
        Chunk* oldest = nullptr;
        for (Chunk& c : chunks_)
            if (c.tex && c.lastUse < frame_ && (!oldest || c.lastUse < oldest->lastUse))
                oldest = &c;
        if (!oldest) return;
        SDL_DestroyTexture(oldest->tex);
        oldest->tex = nullptr;
        oldest->dirty = true;
        terrainBytes_ -= TextureBytes(oldest->w, oldest->h);
    }
}

void SdlRenderer::BlitTerrain(const DrawList&) {
    if (chunks_.empty()) return;
    // Visible part of the cache, in art pixels.
    float viewL = (view_.cam.x - view_.halfW - originX_) * kArtPx,
          viewR = (view_.cam.x + view_.halfW - originX_) * kArtPx;
    float viewT = (originTop_ - (view_.cam.y + view_.halfH)) * kArtPx;
    float viewB = (originTop_ - (view_.cam.y + view_.halfH - ViewHeight())) * kArtPx;
    int rows = int(chunks_.size()) / chunkCols_;
    int r0 = std::max(0, int(std::floor(viewT)) / kChunkH);
    int r1 = std::min(rows - 1, int(std::floor(viewB)) / kChunkH);
    // Output pixels per art pixel, and where the cache's corner lands in the output.
    const float ls = letterbox_.scale, scale = view_.ppu / kArtPx * ls;
    const float canvasX0 =
        (originX_ - (view_.cam.x - view_.halfW)) * view_.ppu * ls + letterbox_.offX;
    const float canvasY0 =
        ((view_.cam.y + view_.halfH) - originTop_) * view_.ppu * ls + letterbox_.offY;
    for (int rr = r0; rr <= r1; ++rr)
        for (int cc = 0; cc < chunkCols_; ++cc) {
            Chunk& c = chunks_[std::size_t(rr) * chunkCols_ + cc];
            if (c.sprites.empty()) continue;
            if (c.dirty || !c.tex) DrawChunk(c);
            if (!c.tex) continue;
            c.lastUse = frame_;
            int sx0 = std::max(c.x, int(std::floor(viewL))),
                sx1 = std::min(c.x + c.w, int(std::ceil(viewR)));
            int sy0 = std::max(c.y, int(std::floor(viewT))),
                sy1 = std::min(c.y + c.h, int(std::ceil(viewB)));
            if (sx1 <= sx0 || sy1 <= sy0) continue;
            int dy0 = Round(canvasY0 + float(sy0) * scale),
                dy1 = Round(canvasY0 + float(sy1) * scale);
            if (dy1 <= dy0) continue;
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
                SDL_RenderCopy(r_, c.tex, &src, &dst);
            }
        }
}

// ---- world sprites and texts ----

void SdlRenderer::PaintSprite(const DrawSprite& s) {
    SDL_Rect dst = WorldRect(s.world);
    if (!SDL_HasIntersection(&dst, &canvasOut_)) return;
    DrawImage(s.sprite, dst, s.color, s.flipX);
}

void SdlRenderer::PaintWorldText(const DrawWorldText& t) {
    if (t.text.empty()) return;
    Vec2 c = WorldToCanvas(t.center);
    const float ch = letterbox_.canvasH;
    if (c.x < -kCanvasW || c.x > 2 * kCanvasW || c.y < -ch || c.y > 2 * ch) return;
    int px = std::max(1, Round(t.size * view_.ppu * letterbox_.scale));
    Vec2 o = Out(c);
    DrawText(t.text, px, true, t.color, true, TextAlign::Center, 0,
             {o.x - 2 * kCanvasW, o.y - float(px), 4 * kCanvasW, 2 * float(px)});
}

// ---- texts ----

void SdlRenderer::DrawText(const std::string& text, int px, bool bold, Color color, bool outline,
                           TextAlign align, int wrapWidth, const Rect& box, bool top) {
    if (color.a <= 0) return;
    CachedTexture* c = texts_.Get(text, px, bold, color, outline, align, wrapWidth);
    if (!c) return;
    float x = align == TextAlign::Left    ? box.x
              : align == TextAlign::Right ? box.x + box.w - float(c->w)
                                          : box.x + (box.w - float(c->w)) / 2;
    float y = top ? box.y : box.y + (box.h - float(c->h)) / 2;
    SDL_Rect dst{Round(x), Round(y), c->w, c->h};
    SDL_SetTextureAlphaMod(c->tex, To8(color.a));
    SDL_RenderCopy(r_, c->tex, nullptr, &dst);
}

// ---- UI ----

void SdlRenderer::DrawUiItem(const DrawUi& d) {
    const float s = letterbox_.scale;
    SDL_Rect rect = OutRect(d.rect);
    Vec2 at = Out({d.rect.x, d.rect.y});
    Rect box{at.x, at.y, d.rect.w * s, d.rect.h * s};  // output pixels, unrounded
    switch (d.kind) {
        case DrawUi::Image: {
            const DrawUiImage& img = d.image;
            Sprite sprite = img.sprite;
            Color tint = img.color;
            bool ownLook = false;
            if (d.pressed || d.disabled) {
                const Sprite& alt = d.disabled ? img.disabledSprite : img.pressedSprite;
                if (alt.image >= 0) {
                    sprite = alt;
                    ownLook = true;
                }
            }
            if (!ownLook && d.disabled)
                tint = {tint.r * 0.5f, tint.g * 0.5f, tint.b * 0.5f, tint.a * 0.8f};
            else if (!ownLook && d.pressed)
                tint = Darker(tint, 0.7f);
            if (img.fill != UiImage::Fill::None && !(img.fillAmount > 0)) return;
            if (img.fill == UiImage::Fill::Radial && img.fillAmount < 1) {
                RadialFill(sprite, box, img.fillAmount, tint);
                return;
            }
            bool clipped = false;
            if ((img.fill == UiImage::Fill::Horizontal || img.fill == UiImage::Fill::Vertical) &&
                img.fillAmount < 1) {
                SDL_Rect clip = rect;
                if (img.fill == UiImage::Fill::Horizontal) {
                    clip.w = Round(float(rect.w) * img.fillAmount);
                } else {  // fills from the bottom up
                    int h = Round(float(rect.h) * img.fillAmount);
                    clip.y = rect.y + rect.h - h;
                    clip.h = h;
                }
                if (clip.w <= 0 || clip.h <= 0) return;
                Clip(&clip);
                clipped = true;
            }
            if (sprite.image < 0)
                Fill(rect, tint);
            else if (img.sliced)
                NineSlice(sprite, rect, img.sliceBorder, img.pixelScale * s, tint);
            else
                DrawImage(sprite, rect, tint, d.flipX);
            if (clipped) Clip(nullptr);
            break;
        }
        case DrawUi::SliderBack:
        case DrawUi::SliderFill: {
            const DrawUiSlider& sl = d.slider;
            bool back = d.kind == DrawUi::SliderBack;
            const Sprite& sp = back ? sl.backSprite : sl.fillSprite;
            Color col = back ? sl.back : sl.fillColor;
            SDL_Rect r = rect;
            if (!back) {
                r.w = Round(float(rect.w) * sl.value);
                if (r.w <= 0) return;
            }
            SDL_Rect src;
            if (sp.image >= 0 && SourceRect(sp.image, sp, src)) {
                // Bar art fits the bar's height; its ends keep their shape.
                if (!back) Clip(&r);
                NineSlice(sp, rect, 4, float(rect.h) / float(src.h), col);
                if (!back) Clip(nullptr);
            } else {
                Fill(r, col);
            }
            break;
        }
        case DrawUi::Text: {
            const DrawUiText& t = d.text;
            Color c = t.color;
            if (d.disabled) c.a *= 0.6f;
            int px = std::max(1, Round(t.fontSize * s));
            DrawText(t.text, px, t.bold, c, t.outline, t.align, t.wrap ? std::max(1, rect.w) : 0,
                     box, t.alignTop);
            break;
        }
    }
}

// ---- the frame ----

// Budgets follow the output's size, as the pictures they hold do: about one and a half
// screens of scaled copies, half a screen of texts, and for the terrain two views' worth of
// strips (at least a screen's).
void SdlRenderer::SetBudgets() {
    const std::size_t screen =
        TextureBytes(std::max(1, letterbox_.outW), std::max(1, letterbox_.outH));
    scaled_.SetBudget(std::max<std::size_t>(2 * kMiB, screen * 3 / 2));
    texts_.SetBudget(std::max<std::size_t>(kMiB, screen / 2));
    terrainBudget_ = std::max<std::size_t>(kMiB, screen / 3);
    KeepTerrainInBudget();
}

std::vector<DrawCacheUse> SdlRenderer::CacheUses() const {
    return {{"scaled copies", scaled_.bytes(), scaled_.budget()},
            {"texts", texts_.bytes(), texts_.budget()},
            {"terrain", terrainBytes_, terrainBudget_}};
}

void SdlRenderer::Render(const DrawList& list, const SDL_Rect* only) {
    ++frame_;
    view_.halfH = list.orthoSize > 0 ? list.orthoSize : 10.6667f;
    // A backdrop zooms to cover a taller canvas; the play view keeps its scale and shows more.
    const float fitH = list.cover ? letterbox_.canvasH : kCanvasH;
    view_.ppu = fitH / (2 * view_.halfH);
    view_.halfW = kCanvasW / 2 / view_.ppu;
    view_.cam = list.cameraPos;

    UpdateTerrain(list);

    // Output pixels throughout: each edge is rounded once, so nothing leaves a seam at any
    // window size, and software copies are made at their final size.
    SDL_RenderSetScale(r_, 1, 1);
    SDL_RenderSetViewport(r_, nullptr);
    SDL_RenderSetClipRect(r_, nullptr);
    canvasOut_ = OutRect({0, 0, kCanvasW, letterbox_.canvasH});
    frameClip_ = canvasOut_;
    bool bars = canvasOut_.x > 0 || canvasOut_.y > 0 ||
                canvasOut_.x + canvasOut_.w < letterbox_.outW ||
                canvasOut_.y + canvasOut_.h < letterbox_.outH;
    if (only) {
        // Part of a frame still on the target: everything is drawn again within it only.
        if (!SDL_IntersectRect(only, &canvasOut_, &frameClip_))
            frameClip_ = {canvasOut_.x, canvasOut_.y, 0, 0};
        Clip(nullptr);
        Fill(frameClip_, {list.clear.r, list.clear.g, list.clear.b, 1});
    } else if (bars) {
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
        Clip(nullptr);
        Fill(canvasOut_, {list.clear.r, list.clear.g, list.clear.b, 1});
    } else {
        SDL_SetRenderDrawColor(r_, To8(list.clear.r), To8(list.clear.g), To8(list.clear.b), 255);
        SDL_RenderClear(r_);
        Clip(nullptr);
    }

    if (list.hasCamera) {
        // Sprites and texts merge by layer and order; the terrain cache sits at its layer and
        // the dark goes over everything below the UI layer.
        std::size_t si = 0, ti = 0;
        bool terrainDone = false, darkDone = false;
        auto key = [](int layer, int order) {
            return std::int64_t(layer) * (std::int64_t(1) << 32) + order;
        };
        while (true) {
            bool haveS = si < list.sprites.size(), haveT = ti < list.texts.size();
            bool takeSprite =
                haveS && (!haveT || key(list.sprites[si].layer, list.sprites[si].order) <=
                                        key(list.texts[ti].layer, list.texts[ti].order));
            int layer = takeSprite ? list.sprites[si].layer
                        : haveT    ? list.texts[ti].layer
                                   : kLayerUI + 1;
            if (!terrainDone && layer >= kLayerTerrain) {
                BlitTerrain(list);
                terrainDone = true;
            }
            if (!darkDone && layer >= kLayerUI) {
                light_->Draw(list.lights, view_, letterbox_, frameClip_);
                darkDone = true;
            }
            if (!haveS && !haveT) break;
            if (takeSprite)
                PaintSprite(list.sprites[si++]);
            else
                PaintWorldText(list.texts[ti++]);
        }
    }
    for (const DrawUi& d : list.ui)
        DrawUiItem(d);
    SDL_RenderSetClipRect(r_, nullptr);
    KeepTerrainInBudget();
}

void SdlRenderer::Draw(Scene& scene) {
    // A new scene may reuse the old one's address and count its terrain versions the same
    // way, so a scene change always draws the terrain again.
    if (&scene != lastScene_ || scene.frame < lastSceneFrame_) terrainVersion_ = 0;
    lastScene_ = &scene;
    lastSceneFrame_ = scene.frame;
    BuildDrawList(scene, list_, terrainVersion_);
    std::uint64_t h = HashDrawList(list_);
    if (h == lastHash_ && !list_.terrainRebuilt) return;
    // In software the last frame stays on the target: when only some UI items changed (a line
    // of a dialog typed on, a counter), only the areas they cover, before and now, are drawn.
    bool partial = software_ && lastHash_ != 0 && !list_.terrainRebuilt;
    std::uint64_t world = HashDrawListWorld(list_);
    partial = partial && world == lastWorld_ && list_.ui.size() == lastUi_.size();
    dirty_.clear();
    for (std::size_t i = 0; i < list_.ui.size(); ++i) {
        UiDrawn now{HashDrawUi(list_.ui[i]), UiExtent(list_.ui[i])};
        if (partial && now.hash != lastUi_[i].hash)
            for (const SDL_Rect& r : {lastUi_[i].extent, now.extent})
                if (r.w > 0 && r.h > 0) dirty_.push_back(r);
        if (i < lastUi_.size())
            lastUi_[i] = now;
        else
            lastUi_.push_back(now);
    }
    lastUi_.resize(list_.ui.size());
    lastWorld_ = world;
    // Overlapping areas become one; many, or most of the screen, cost no less drawn whole.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < dirty_.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < dirty_.size() && !merged; ++j)
                if (SDL_HasIntersection(&dirty_[i], &dirty_[j])) {
                    SDL_UnionRect(&dirty_[i], &dirty_[j], &dirty_[i]);
                    dirty_.erase(dirty_.begin() + std::ptrdiff_t(j));
                    merged = true;
                }
    }
    std::int64_t area = 0;
    for (const SDL_Rect& r : dirty_)
        area += std::int64_t(r.w) * r.h;
    if (dirty_.empty() || dirty_.size() > 4 || area * 2 > std::int64_t(canvasOut_.w) * canvasOut_.h)
        partial = false;
    if (partial) {
        for (const SDL_Rect& r : dirty_)
            Render(list_, &r);
    } else {
        Render(list_);
    }
    lastHash_ = h;
    pending_ = true;
}

// Where a UI item can put pixels, in output pixels: its rectangle, and for a text the text as
// drawn (it may spill out of its rectangle), with a pixel of margin for rounding.
SDL_Rect SdlRenderer::UiExtent(const DrawUi& d) {
    SDL_Rect r = OutRect(d.rect);
    if (d.kind == DrawUi::Text) {
        const DrawUiText& t = d.text;
        const float s = letterbox_.scale;
        int px = std::max(1, Round(t.fontSize * s));
        CachedTexture* c = texts_.Get(t.text, px, t.bold, t.color, t.outline, t.align,
                                      t.wrap ? std::max(1, r.w) : 0);
        if (c) {
            Vec2 at = Out({d.rect.x, d.rect.y});
            Rect box{at.x, at.y, d.rect.w * s, d.rect.h * s};
            float x = t.align == TextAlign::Left    ? box.x
                      : t.align == TextAlign::Right ? box.x + box.w - float(c->w)
                                                    : box.x + (box.w - float(c->w)) / 2;
            float y = t.alignTop ? box.y : box.y + (box.h - float(c->h)) / 2;
            SDL_Rect text{Round(x), Round(y), c->w, c->h};
            SDL_UnionRect(&r, &text, &r);
        }
    }
    return {r.x - 2, r.y - 2, r.w + 4, r.h + 4};
}

}  // namespace sd

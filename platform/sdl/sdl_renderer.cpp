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

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const ImageBank& images, SdlFonts* fonts, Log& log,
                         SDL_Surface* surface, SDL_Window* window)
    : r_(renderer),
      log_(log),
      painter_(renderer, images),
      texts_(renderer, fonts),
      light_(renderer, surface, window, painter_.software()) {
    SetBudgets();
}

SdlRenderer::~SdlRenderer() {
    for (Chunk& c : chunks_)
        if (c.tex) SDL_DestroyTexture(c.tex);
}

// ---- the view ----

Vec2 SdlRenderer::WorldToCanvas(Vec2 w) const {
    return view_.ToCanvas(w);
}

SDL_Rect SdlRenderer::WorldRect(const Rect& w) const {
    Vec2 tl = WorldToCanvas({w.x, w.y + w.h});
    Vec2 br = WorldToCanvas({w.x + w.w, w.y});
    return painter_.OutRect({tl.x, tl.y, br.x - tl.x, br.y - tl.y});
}

// ---- the terrain cache ----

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
            if (c.tex && c.lastUse < painter_.frame() && (!oldest || c.lastUse < oldest->lastUse))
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
    const float ls = painter_.letterbox().scale, scale = view_.ppu / kArtPx * ls;
    const float canvasX0 =
        (originX_ - (view_.cam.x - view_.halfW)) * view_.ppu * ls + painter_.letterbox().offX;
    const float canvasY0 =
        ((view_.cam.y + view_.halfH) - originTop_) * view_.ppu * ls + painter_.letterbox().offY;
    for (int rr = r0; rr <= r1; ++rr)
        for (int cc = 0; cc < chunkCols_; ++cc) {
            Chunk& c = chunks_[std::size_t(rr) * chunkCols_ + cc];
            if (c.sprites.empty()) continue;
            if (c.dirty || !c.tex) DrawChunk(c);
            if (!c.tex) continue;
            c.lastUse = painter_.frame();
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
    painter_.DrawImage(s.sprite, dst, s.color, s.flipX);
}

void SdlRenderer::PaintWorldText(const DrawWorldText& t) {
    if (t.text.empty()) return;
    Vec2 c = WorldToCanvas(t.center);
    const float ch = painter_.letterbox().canvasH;
    if (c.x < -kCanvasW || c.x > 2 * kCanvasW || c.y < -ch || c.y > 2 * ch) return;
    int px = std::max(1, Round(t.size * view_.ppu * painter_.letterbox().scale));
    Vec2 o = painter_.Out(c);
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
    const float s = painter_.letterbox().scale;
    SDL_Rect rect = painter_.OutRect(d.rect);
    Vec2 at = painter_.Out({d.rect.x, d.rect.y});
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
                painter_.RadialFill(sprite, box, img.fillAmount, tint);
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
                painter_.Clip(&clip);
                clipped = true;
            }
            if (sprite.image < 0)
                painter_.Fill(rect, tint);
            else if (img.sliced)
                painter_.NineSlice(sprite, rect, img.sliceBorder, img.pixelScale * s, tint);
            else
                painter_.DrawImage(sprite, rect, tint, d.flipX);
            if (clipped) painter_.Clip(nullptr);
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
            if (sp.image >= 0 && painter_.SourceRect(sp.image, sp, src)) {
                // Bar art fits the bar's height; its ends keep their shape.
                if (!back) painter_.Clip(&r);
                painter_.NineSlice(sp, rect, 4, float(rect.h) / float(src.h), col);
                if (!back) painter_.Clip(nullptr);
            } else {
                painter_.Fill(r, col);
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
    const std::size_t screen = TextureBytes(std::max(1, painter_.letterbox().outW),
                                            std::max(1, painter_.letterbox().outH));
    painter_.SetScaledBudget(std::max<std::size_t>(2 * kMiB, screen * 3 / 2));
    texts_.SetBudget(std::max<std::size_t>(kMiB, screen / 2));
    terrainBudget_ = std::max<std::size_t>(kMiB, screen / 3);
    KeepTerrainInBudget();
}

std::vector<DrawCacheUse> SdlRenderer::CacheUses() const {
    return {{"scaled copies", painter_.scaledBytes(), painter_.scaledBudget()},
            {"texts", texts_.bytes(), texts_.budget()},
            {"terrain", terrainBytes_, terrainBudget_}};
}

void SdlRenderer::Render(const DrawList& list, const SDL_Rect* only) {
    painter_.NextFrame();
    view_.halfH = list.orthoSize > 0 ? list.orthoSize : 10.6667f;
    // A backdrop zooms to cover a taller canvas; the play view keeps its scale and shows more.
    const float fitH = list.cover ? painter_.letterbox().canvasH : kCanvasH;
    view_.ppu = fitH / (2 * view_.halfH);
    view_.halfW = kCanvasW / 2 / view_.ppu;
    view_.cam = list.cameraPos;

    UpdateTerrain(list);

    // Output pixels throughout: each edge is rounded once, so nothing leaves a seam at any
    // window size, and software copies are made at their final size.
    SDL_RenderSetScale(r_, 1, 1);
    SDL_RenderSetViewport(r_, nullptr);
    SDL_RenderSetClipRect(r_, nullptr);
    canvasOut_ = painter_.OutRect({0, 0, kCanvasW, painter_.letterbox().canvasH});
    SDL_Rect frameClip = canvasOut_;
    painter_.SetFrameClip(frameClip);
    bool bars = canvasOut_.x > 0 || canvasOut_.y > 0 ||
                canvasOut_.x + canvasOut_.w < painter_.letterbox().outW ||
                canvasOut_.y + canvasOut_.h < painter_.letterbox().outH;
    if (only) {
        // Part of a frame still on the target: everything is drawn again within it only.
        if (!SDL_IntersectRect(only, &canvasOut_, &frameClip))
            frameClip = {canvasOut_.x, canvasOut_.y, 0, 0};
        painter_.SetFrameClip(frameClip);
        painter_.Clip(nullptr);
        painter_.Fill(frameClip, {list.clear.r, list.clear.g, list.clear.b, 1});
    } else if (bars) {
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
        painter_.Clip(nullptr);
        painter_.Fill(canvasOut_, {list.clear.r, list.clear.g, list.clear.b, 1});
    } else {
        SDL_SetRenderDrawColor(r_, To8(list.clear.r), To8(list.clear.g), To8(list.clear.b), 255);
        SDL_RenderClear(r_);
        painter_.Clip(nullptr);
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
                light_.Draw(list.lights, view_, painter_.letterbox(), painter_.frameClip());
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
    bool partial = painter_.software() && lastHash_ != 0 && !list_.terrainRebuilt;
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
    SDL_Rect r = painter_.OutRect(d.rect);
    if (d.kind == DrawUi::Text) {
        const DrawUiText& t = d.text;
        const float s = painter_.letterbox().scale;
        int px = std::max(1, Round(t.fontSize * s));
        CachedTexture* c = texts_.Get(t.text, px, t.bold, t.color, t.outline, t.align,
                                      t.wrap ? std::max(1, r.w) : 0);
        if (c) {
            Vec2 at = painter_.Out({d.rect.x, d.rect.y});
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

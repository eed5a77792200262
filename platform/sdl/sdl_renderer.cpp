#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sd {

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const ImageBank& images, SdlFonts* fonts, Log& log,
                         SDL_Surface* surface, SDL_Window* window)
    : r_(renderer),
      painter_(renderer, images),
      texts_(painter_, fonts),
      light_(renderer, surface, window, painter_.software()),
      terrain_(painter_, log),
      ui_(painter_, texts_) {
    painter_.SetTarget(surface, window);
    SetBudgets();
}

SdlRenderer::~SdlRenderer() {
    if (frame_) SDL_DestroyTexture(frame_);
}

std::size_t SdlRenderer::keptFrameBytes() const {
    return frame_ ? TextureBytes(frameW_, frameH_) : 0;
}

// The texture the frame is kept in, of the output's size (made again when that changes, and
// given back while not `wanted`); false in software, whose target keeps its pixels anyway, and
// where no such texture can be made.
bool SdlRenderer::FrameTexture(bool wanted) {
    const int w = painter_.letterbox().outW, h = painter_.letterbox().outH;
    if (frame_ && (!wanted || !keepFrames_ || frameW_ != w || frameH_ != h)) {
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
    if (!wanted || painter_.software() || !keepFrames_ || frameFailed_ || w <= 0 || h <= 0)
        return false;
    if (!frame_) {
        frame_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!frame_) {
            frameFailed_ = true;  // drawn whole each frame, as without
            return false;
        }
        frameW_ = w;
        frameH_ = h;
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
        frameHeld_ = false;  // it holds nothing yet
    }
    return true;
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

void SdlRenderer::InvalidateTargets() {
    terrain_.Invalidate();
    ForceRedraw();
}

void SdlRenderer::RebuildTerrain() {
    terrain_.Rebuild();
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
    texts_.Draw(t.text, px, true, t.color, true, TextAlign::Center, 0,
                {o.x - 2 * kCanvasW, o.y - float(px), 4 * kCanvasW, 2 * float(px)});
}

// ---- the frame ----

// Budgets follow the output's size, as the pictures they hold do: about one and a half
// screens of scaled copies, half a screen of texts, and for the terrain two views' worth of
// strips (at least a screen's); in software the strips are also kept at the output's width,
// each at its own rows (a view of them and their strips about half a screen), so a view and a
// half.
void SdlRenderer::SetBudgets() {
    const std::size_t screen = TextureBytes(std::max(1, painter_.letterbox().outW),
                                            std::max(1, painter_.letterbox().outH));
    painter_.SetScaledBudget(std::max<std::size_t>(2 * kMiB, screen * 3 / 2));
    // The pictures' own textures are at the art's size, whatever the output's.
    painter_.SetImageBudget(4 * kMiB);
    texts_.SetBudget(std::max<std::size_t>(kMiB, screen / 2));
    terrain_.SetBudget(
        std::max<std::size_t>(kMiB, painter_.software() ? screen * 2 / 3 : screen / 3));
}

std::vector<DrawCacheUse> SdlRenderer::CacheUses() const {
    return {{"images", painter_.imageBytes(), painter_.imageBudget()},
            {"scaled copies", painter_.scaledBytes(), painter_.scaledBudget()},
            {"texts", texts_.bytes(), texts_.budget()},
            {"terrain", terrain_.bytes(), terrain_.budget()},
            {"source facts", painter_.sourceFactsBytes(), painter_.sourceFactsBudget()}};
}

// In software, rows the terrain's solid strips will copy over whole are not cleared first:
// nothing drawn on them before the terrain shows, and the clear is a whole frame's fill.
void SdlRenderer::ClearBesideTerrain(const DrawList& list) {
    if (!painter_.software() || !list.hasCamera) {
        SDL_RenderClear(r_);
        return;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || canvasOut_.x != 0 || canvasOut_.y != 0 ||
        canvasOut_.w != w || canvasOut_.h != h) {
        SDL_RenderClear(r_);
        return;
    }
    terrain_.SolidRows(view_, w, h, solidRows_);
    clearRuns_.clear();
    for (int y = 0; y < h;) {
        if (solidRows_[std::size_t(y)]) {
            ++y;
            continue;
        }
        int y1 = y;
        while (y1 < h && !solidRows_[std::size_t(y1)])
            ++y1;
        clearRuns_.push_back({0, y, w, y1 - y});
        y = y1;
    }
    if (clearRuns_.size() == 1 && clearRuns_[0].h == h) {
        SDL_RenderClear(r_);
        return;
    }
    if (clearRuns_.empty()) return;
    // The same pixel a clear puts: a fill without blending maps the colour alike.
    SDL_BlendMode was;
    SDL_GetRenderDrawBlendMode(r_, &was);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRects(r_, clearRuns_.data(), int(clearRuns_.size()));
    SDL_SetRenderDrawBlendMode(r_, was);
}

void SdlRenderer::Render(const DrawList& list, const SDL_Rect* only) {
    painter_.NextFrame();
    texts_.NextFrame();
    view_.halfH = list.orthoSize > 0 ? list.orthoSize : 10.6667f;
    // A backdrop zooms to cover a taller canvas; the play view keeps its scale and shows more.
    const float fitH = list.cover ? painter_.letterbox().canvasH : kCanvasH;
    view_.ppu = fitH / (2 * view_.halfH);
    view_.halfW = kCanvasW / 2 / view_.ppu;
    view_.cam = list.cameraPos;

    if (list.terrainRebuilt) {
        terrainVersion_ = list.terrainVersion;
        terrain_.Update(list.terrain);
    }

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
        ClearBesideTerrain(list);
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
                terrain_.Blit(view_);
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
        ui_.Draw(d);
    SDL_RenderSetClipRect(r_, nullptr);
    terrain_.KeepInBudget();
    painter_.DropStale();
    texts_.DropUnusedFor(SdlPainter::kStaleFrames);
}

// Pictures, texts, strips and a scene's own parts come and go through a session, and glibc
// keeps the pages they leave free inside the heap. Once a second of drawn frames the heap's
// count of free bytes is read (it walks the free lists, so not every frame); with a MiB or more
// free, the free pages go back to the system. The count cannot tell pages already handed back
// from pages used again and let go again (what a scene's frames do all the time), so it is not
// its growth that decides. A frame to present trims after its present (`MarkPresented`), so the
// half a millisecond it takes is never between a frame's work and its present.
void SdlRenderer::TrimFreedPages(bool now) {
#if defined(__GLIBC__)
    if (++framesSinceTrim_ < kTrimFrames) return;
    framesSinceTrim_ = 0;
    if (mallinfo2().fordblks < kMiB) return;
    if (now)
        malloc_trim(0);
    else
        trimAfterPresent_ = true;
#else
    (void)now;
#endif
}

void SdlRenderer::MarkPresented() {
    pending_ = false;
#if defined(__GLIBC__)
    if (trimAfterPresent_) malloc_trim(0);
#endif
    trimAfterPresent_ = false;
}

// Two items draw the very same pixels: equal, or a bar that drained by less than one of
// its output pixels (its back does not show the value at all).
bool SdlRenderer::SameLook(const DrawUi& a, const DrawUi& b) const {
    if (a == b) return true;
    if (a.kind != b.kind || (a.kind != DrawUi::SliderFill && a.kind != DrawUi::SliderBack))
        return false;
    DrawUi c = a;
    c.slider.value = b.slider.value;
    if (!(c == b)) return false;
    if (a.kind == DrawUi::SliderBack) return true;
    const float w = float(painter_.OutRect(b.rect).w);
    return Round(w * a.slider.value) == Round(w * b.slider.value);
}

// A text item that changed only in its words, drawn the same way in the same box.
bool SdlRenderer::TextChangedArea(const DrawUi& was, const DrawUi& now, SDL_Rect& out) {
    if (was.kind != DrawUi::Text || now.kind != DrawUi::Text) return false;
    const DrawUiText &a = was.text, &b = now.text;
    const Rect &ra = was.rect, &rb = now.rect;
    if (ra.x != rb.x || ra.y != rb.y || ra.w != rb.w || ra.h != rb.h ||
        was.disabled != now.disabled || a.fontSize != b.fontSize || a.color != b.color ||
        a.align != b.align || a.wrap != b.wrap || a.alignTop != b.alignTop ||
        a.outline != b.outline || a.bold != b.bold)
        return false;
    const float s = painter_.letterbox().scale;
    const SDL_Rect rect = painter_.OutRect(now.rect);
    const Vec2 at = painter_.Out({now.rect.x, now.rect.y});
    Color c = b.color;
    if (now.disabled) c.a *= 0.6f;
    const int px = std::max(1, Round(b.fontSize * s));
    const int wrap = b.wrap ? std::max(1, rect.w) : 0;
    const Rect box{at.x, at.y, now.rect.w * s, now.rect.h * s};
    // Both must be laid out already: the new one is, by Extent().
    SdlTextCache::Placed pa{&a.text, px, b.bold, c, b.outline, b.align, wrap, box, b.alignTop};
    SdlTextCache::Placed pb{&b.text, px, b.bold, c, b.outline, b.align, wrap, box, b.alignTop};
    if (c.a <= 0) {
        out = {rect.x, rect.y, 0, 0};
        return true;
    }
    return texts_.ChangedArea(pa, pb, out);
}

namespace {

// No dark is drawn at all (as SdlLightMap::Draw decides): the lamps do not matter.
bool NoDark(const DrawLights& l) {
    return (1 - std::clamp(l.ambient, 0.0f, 1.0f)) * 0.9f <= 0.002f;
}

bool SameLights(const DrawLights& a, const DrawLights& b) {
    if (NoDark(a) && NoDark(b)) return true;
    if (a.ambient != b.ambient || a.lamps.size() != b.lamps.size()) return false;
    for (std::size_t i = 0; i < a.lamps.size(); ++i) {
        const DrawLights::Lamp &p = a.lamps[i], &q = b.lamps[i];
        if (p.pos != q.pos || p.range != q.range || p.intensity != q.intensity) return false;
    }
    return true;
}

bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

// The world of `now` is the one on the target but for some sprites (same camera, terrain,
// dark, world texts, and the same sprites in the same order): their areas, before and now,
// are added to `out`. False when anything else differs.
bool SdlRenderer::SpritesMoved(const DrawList& now, std::vector<SDL_Rect>& out) const {
    const DrawList& was = shown_;
    if (!haveShown_ || now.hasCamera != was.hasCamera || now.cameraPos != was.cameraPos ||
        now.orthoSize != was.orthoSize || now.cover != was.cover || now.clear != was.clear ||
        now.terrainVersion != was.terrainVersion || now.sprites.size() != was.sprites.size() ||
        now.texts.size() != was.texts.size() || !SameLights(now.lights, was.lights))
        return false;
    for (std::size_t i = 0; i < now.texts.size(); ++i) {
        const DrawWorldText &a = now.texts[i], &b = was.texts[i];
        if (a.text != b.text || a.center != b.center || a.size != b.size || a.color != b.color ||
            a.layer != b.layer || a.order != b.order)
            return false;
    }
    for (std::size_t i = 0; i < now.sprites.size(); ++i) {
        const DrawSprite &a = now.sprites[i], &b = was.sprites[i];
        if (a.layer != b.layer || a.order != b.order) return false;
        if (a.sprite == b.sprite && SameRect(a.world, b.world) && a.color == b.color &&
            a.flipX == b.flipX)
            continue;
        // The camera is the same, so the view the last frame was drawn with places both.
        for (const Rect* w : {&a.world, &b.world}) {
            SDL_Rect r = WorldRect(*w);
            r = {r.x - 1, r.y - 1, r.w + 2, r.h + 2};
            if (r.w > 2 && r.h > 2 && SDL_HasIntersection(&r, &canvasOut_)) out.push_back(r);
        }
    }
    return true;
}

void SdlRenderer::KeepShown(const DrawList& now) {
    shown_.hasCamera = now.hasCamera;
    shown_.cameraPos = now.cameraPos;
    shown_.orthoSize = now.orthoSize;
    shown_.cover = now.cover;
    shown_.clear = now.clear;
    shown_.terrainVersion = now.terrainVersion;
    shown_.sprites = now.sprites;
    shown_.lights = now.lights;
    shown_.texts.resize(now.texts.size());
    for (std::size_t i = 0; i < now.texts.size(); ++i)
        shown_.texts[i] = now.texts[i];  // strings keep their room from frame to frame
    haveShown_ = true;
}

void SdlRenderer::Draw(Scene& scene) {
    // A new scene may reuse the old one's address and count its terrain versions the same
    // way, so a scene change always draws the terrain again.
    const bool newScene = &scene != lastScene_ || scene.frame < lastSceneFrame_;
    if (newScene) terrainVersion_ = 0;
    lastScene_ = &scene;
    lastSceneFrame_ = scene.frame;
    // A new terrain is listed in the room of the one the cache holds, not beside it.
    if (scene.terrainVersion != terrainVersion_) list_.terrain = terrain_.Release();
    BuildDrawList(scene, list_, terrainVersion_);
    // Only for frames without the world (cutscenes, menus): over the world, the rasteriser's
    // threads wait twice a frame for a kept frame (drawn into, then copied out), and with a
    // CPU's GL that costs the tutorial's lines more time to their present than drawing whole.
    const bool kept = FrameTexture(!list_.hasCamera);
    const bool keeps = painter_.software() || kept;
    std::uint64_t h = HashDrawList(list_);
    if (h == lastHash_ && !list_.terrainRebuilt) {
        TrimFreedPages(true);  // a still screen after a scene let its parts go
        return;
    }
    // In software the last frame stays on the target, and with a GPU in the kept frame: when
    // only some UI items changed (a line of a dialog typed on, a counter), only the areas they
    // cover, before and now, are drawn.
    bool partial =
        keeps && lastHash_ != 0 && !list_.terrainRebuilt && list_.ui.size() == lastUi_.size();
    std::uint64_t world = HashDrawListWorld(list_);
    dirty_.clear();
    // Only sprites moved over the world on the target (a bobbing boat, bubbles): their areas
    // are drawn again too, and the frame shows this list exactly.
    const bool exact = partial && SpritesMoved(list_, dirty_);
    // Over a world that moved by less than a pixel only in software: a GPU's kept frame
    // always shows its list exactly.
    partial = partial && (exact || (!kept && world == lastWorld_));
    for (std::size_t i = 0; i < list_.ui.size(); ++i) {
        if (i < lastItems_.size()) ui_.Replaced(lastItems_[i], list_.ui[i]);
        UiDrawn now{HashDrawUi(list_.ui[i]), ui_.Extent(list_.ui[i])};
        SDL_Rect changed;
        // Over an exact world, an item whose fingerprint held but whose pixels would move
        // (a bar drained across an output pixel) is drawn again too, so the frame stays exact.
        const bool moved =
            partial &&
            (now.hash != lastUi_[i].hash ||
             (exact && (i >= lastItems_.size() || !SameLook(lastItems_[i], list_.ui[i]))));
        if (moved) {
            if (i < lastItems_.size() && TextChangedArea(lastItems_[i], list_.ui[i], changed)) {
                if (changed.w > 0 && changed.h > 0) dirty_.push_back(changed);
            } else {
                for (const SDL_Rect& r : {lastUi_[i].extent, now.extent})
                    if (r.w > 0 && r.h > 0) dirty_.push_back(r);
            }
        }
        if (i < lastUi_.size())
            lastUi_[i] = now;
        else
            lastUi_.push_back(now);
    }
    lastUi_.resize(list_.ui.size());
    lastWorld_ = world;
    if (keeps) {
        lastItems_.resize(list_.ui.size());
        for (std::size_t i = 0; i < list_.ui.size(); ++i)
            lastItems_[i] = list_.ui[i];  // strings keep their room from frame to frame
    }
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
    if (partial && dirty_.empty()) {
        // What changed looks the same (a text typed on with a space): nothing to draw.
        lastHash_ = h;
        if (exact) KeepShown(list_);
        return;
    }
    if (dirty_.size() > 4 || area * 2 > std::int64_t(canvasOut_.w) * canvasOut_.h) partial = false;
    if (list_.terrainRebuilt) {
        // The terrain cache takes the list's sprites: a level's worth is held once, not in
        // the list too until the next rebuild.
        terrainVersion_ = list_.terrainVersion;
        terrain_.Take(std::move(list_.terrain));
        list_.terrain = {};
        list_.terrainRebuilt = false;
    }
    // On a GPU each part sends every draw of the list again, and it is the sending that costs
    // there, not the pixels: parts that fit in a small rectangle together are drawn as one.
    if (kept && partial && dirty_.size() > 1) {
        SDL_Rect all = dirty_[0];
        for (const SDL_Rect& r : dirty_)
            SDL_UnionRect(&all, &r, &all);
        if (std::int64_t(all.w) * all.h * 8 <= std::int64_t(canvasOut_.w) * canvasOut_.h) {
            dirty_.assign(1, all);
        }
    }
    // A frame that must be drawn whole after another such (the world moves on every frame)
    // goes straight to the back buffer: kept, it would cost a copy more for nothing. The
    // frame after a still one is kept again, so the next can be drawn in parts over it.
    const bool needWhole = !partial;
    if (kept && !frameHeld_) partial = false;
    bool whole = !partial;
    const bool intoFrame = kept && (partial || !(needWhole && lastNeededWhole_));
    lastNeededWhole_ = needWhole;
    if (intoFrame) SDL_SetRenderTarget(r_, frame_);
    if (partial) {
        painter_.ClearScaledCut();
        for (const SDL_Rect& r : dirty_)
            Render(list_, &r);
        // A copy SDL scaled as it drew it, cut by a part's edge, may have sampled its source
        // otherwise than drawn whole: then the frame is drawn whole after all.
        if (exact && painter_.scaledCut()) {
            Render(list_);
            whole = true;
        }
    } else {
        Render(list_);
    }
    if (kept) frameHeld_ = intoFrame;
    if (intoFrame) {
        // Out to the back buffer whole: one plain copy, every pixel as drawn.
        SDL_SetRenderTarget(r_, nullptr);
        SDL_RenderSetViewport(r_, nullptr);
        SDL_RenderSetClipRect(r_, nullptr);
        SDL_RenderCopy(r_, frame_, nullptr, nullptr);
    }
    // Drawn in parts over a world that differed by less than a pixel, the target no longer
    // shows any one list's world exactly.
    if (whole || exact)
        KeepShown(list_);
    else
        haveShown_ = false;
    lastHash_ = h;
    pending_ = true;
    // The old scene's pictures, texts and strips that the new one's first frame did not draw
    // go with it, not half a second later beside the new scene's own; their pages with them.
    if (newScene && whole) {
        terrain_.KeepInBudget(0);
        painter_.DropStale(0);
        texts_.DropUnusedFor(0);
        framesSinceTrim_ = kTrimFrames;
    }
    TrimFreedPages(false);
    exactUi_ = whole || (exactUi_ && exact);
    whole_ = whole || (exact && exactUi_);
    parts_ = !whole;
}

}  // namespace sd

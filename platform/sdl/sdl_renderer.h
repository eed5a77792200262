// Draws the engine's draw list with an SDL_Renderer: into a window (the default renderer) or
// onto an off-screen surface (the software renderer, for screenshots). This file walks the
// list and keeps what is on screen; the jobs are in files of their own: the painter (image
// textures, scaled copies, fills), the terrain cache, the light map, the text cache and the UI
// painter.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/draw_list.h"
#include "platform/render/draw_list_hash.h"
#include "platform/sdl/draw_cache_use.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_draw_util.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_light_map.h"
#include "platform/sdl/sdl_painter.h"
#include "platform/sdl/sdl_terrain_cache.h"
#include "platform/sdl/sdl_text_cache.h"
#include "platform/sdl/sdl_ui_painter.h"

namespace sd {

class SdlRenderer : public FrameDrawer {
  public:
    // With the software renderer, `surface` (or the window's surface) is its target: the
    // dark of the deep is then applied straight to its pixels, far cheaper than SDL's blended
    // copies in software.
    SdlRenderer(SDL_Renderer* renderer, const ImageBank& images, SdlFonts* fonts, Log& log,
                SDL_Surface* surface = nullptr, SDL_Window* window = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The frame drawer: builds the scene's list and renders it, unless it matches the frame
    // already on screen.
    void Draw(Scene& scene) override;
    bool FramePending() const { return pending_; }
    // The last frame drawn shows its list exactly: drawn whole, or in parts over a frame
    // whose world was exactly the same but for the sprites drawn again (not only over one
    // that differed by less than a pixel).
    bool DrewWhole() const { return whole_; }
    bool DrewInParts() const { return parts_; }
    void MarkPresented();
    void ForceRedraw() {
        lastHash_ = 0;
        lastUi_.clear();
    }

    // Renders a list now (terrain is taken from it when it carries terrain); with `only`, just
    // that area of the output, over the frame already there.
    void Render(const DrawList& list, const SDL_Rect* only = nullptr);
    // Where the canvas goes in the output (window size changes).
    void SetLetterbox(Letterbox lb) {
        painter_.SetLetterbox(lb);
        SetBudgets();
        ForceRedraw();
    }
    // Render targets were lost (a device reset): draw the terrain cache again.
    void InvalidateTargets();
    // Draws every terrain chunk again (benchmarks measure this).
    void RebuildTerrain();
    bool software() const { return painter_.software(); }
    int terrainChunksDrawn() const { return terrain_.chunksDrawn(); }

    // The draw caches and what each holds against its budget, in bytes.
    std::vector<DrawCacheUse> CacheUses() const;
    // With a GPU renderer, whether frames are kept in a texture of the output's size, so a
    // frame that changed in a few places is drawn again only there (on by default; off, each
    // frame is drawn whole into the back buffer).
    void KeepFrames(bool on) {
        keepFrames_ = on;
        ForceRedraw();
    }
    // What the kept frame holds, in bytes (0 without one).
    std::size_t keptFrameBytes() const;

  private:
    // A whole target's clear to the draw colour, but for rows the terrain covers.
    void ClearBesideTerrain(const DrawList& list);
    void PaintSprite(const DrawSprite& s);
    void PaintWorldText(const DrawWorldText& t);
    void SetBudgets();

    SDL_Rect WorldRect(const Rect& w) const;
    Vec2 WorldToCanvas(Vec2 w) const;

    SDL_Renderer* r_;
    SdlPainter painter_;
    SdlTextCache texts_;
    SdlLightMap light_;
    SDL_Rect canvasOut_{0, 0, 720, 1280};  // the canvas in output pixels

    SdlTerrainCache terrain_;
    std::uint64_t terrainVersion_ = 0;
    SdlUiPainter ui_;

    // View of the current list.
    WorldView view_;

    DrawList list_;
    const Scene* lastScene_ = nullptr;
    std::int64_t lastSceneFrame_ = 0;
    std::uint64_t lastHash_ = 0;
    // What the frame on the target shows, for drawing only the part that changed.
    struct UiDrawn {
        std::uint64_t hash = 0;
        SDL_Rect extent{0, 0, 0, 0};
    };
    std::uint64_t lastWorld_ = 0;
    std::vector<UiDrawn> lastUi_;
    // The UI items on the target, for a text that changed: only where its pixels differ is
    // drawn again.
    std::vector<DrawUi> lastItems_;
    bool TextChangedArea(const DrawUi& was, const DrawUi& now, SDL_Rect& out);
    bool SameLook(const DrawUi& a, const DrawUi& b) const;
    // The world the target shows exactly (software), when it does: a new list whose world
    // differs only in some sprites is drawn again only where they were and are.
    DrawList shown_;
    bool haveShown_ = false;
    bool exactUi_ = false;  // every UI item on the target looks exactly as in the last list
    bool SpritesMoved(const DrawList& now, std::vector<SDL_Rect>& out) const;
    void KeepShown(const DrawList& now);
    std::vector<SDL_Rect> dirty_;
    std::vector<std::uint8_t> solidRows_;
    std::vector<SDL_Rect> clearRuns_;
    // GPU renderers: the back buffer holds nothing once presented (a browser clears it), so
    // the frame is drawn into this texture and copied out whole.
    bool keepFrames_ = true;
    bool frameFailed_ = false;
    SDL_Texture* frame_ = nullptr;
    int frameW_ = 0, frameH_ = 0;
    bool frameHeld_ = false;        // it holds the last frame drawn
    bool lastNeededWhole_ = false;  // nothing of the frame before that could be kept
    bool FrameTexture(bool wanted);
    bool pending_ = false;
    [[maybe_unused]] int framesSinceTrim_ = 0;
    static constexpr int kTrimFrames = 60;  // a look at the heap once a second of drawn frames
    bool trimAfterPresent_ = false;
    // `now`: on a frame left undrawn; else after the frame's present.
    void TrimFreedPages(bool now);
    bool whole_ = false, parts_ = false;
};

}  // namespace sd

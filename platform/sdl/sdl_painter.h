// Pictures of the image bank onto an SDL_Renderer, in output pixels: the bank's textures,
// tinted and scaled copies for the software renderer (within a byte budget), panels in nine
// slices, fills and radial fills, clipped to the part of the frame being drawn.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/render.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/pixel_runs.h"
#include "platform/sdl/soft_triangles.h"
#include "platform/sdl/texture_cache.h"

namespace sd {

class SdlPainter {
  public:
    SdlPainter(SDL_Renderer* renderer, const ImageBank& images);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    SDL_Renderer* renderer() const { return r_; }
    // The software renderer's target (an off-screen surface, or the window's): large opaque
    // pictures are scaled straight onto it instead of through a copy of a screen's size.
    void SetTarget(SDL_Surface* surface, SDL_Window* window) {
        surface_ = surface;
        window_ = window;
    }
    // That surface when drawing onto it by hand is possible now (no texture as the target, a
    // 32-bit format); null otherwise.
    SDL_Surface* HandTarget() const {
        SDL_Surface* s = surface_ ? surface_ : (window_ ? SDL_GetWindowSurface(window_) : nullptr);
        if (!s || SDL_GetRenderTarget(r_) != nullptr ||
            (s->format->format != SDL_PIXELFORMAT_ARGB8888 &&
             s->format->format != SDL_PIXELFORMAT_RGB888))
            return nullptr;
        return s;
    }
    const ImageBank& images() const { return images_; }
    bool software() const { return software_; }
    // A streaming copy with no colour or alpha modulation blended onto HandTarget() at `at`
    // (the copy's size), as SDL's copy of it would; false when it cannot be, nothing drawn.
    bool BlendCopy(SDL_Texture* copy, const SDL_Rect& at);
    // The same for a copy kept as runs.
    bool BlendRuns(const PixelRuns& copy, const SDL_Rect& at);

    // Frames are counted so that a picture missed with a new tint two frames running is seen
    // as a fade, and tinted as it is drawn instead of copied every frame.
    void NextFrame() {
        ++frame_;
        scaled_.NextFrame();
        imageTex_.NextFrame();
    }
    // Textures and scaled copies no frame has drawn for half a second (at 60 Hz) go: a
    // cutscene's pictures do not stay through the play that follows, nor a closed panel's or
    // a passing sprite's at each size it was drawn. What blinks is off for less than that.
    void DropStale(std::int64_t frames = kStaleFrames) {
        scaled_.DropUnusedFor(frames);
        imageTex_.DropUnusedFor(frames);
    }
    static constexpr std::int64_t kStaleFrames = 30;
    std::int64_t frame() const { return frame_; }

    // Where the canvas goes in the output.
    const Letterbox& letterbox() const { return letterbox_; }
    void SetLetterbox(const Letterbox& lb) { letterbox_ = lb; }
    Vec2 Out(Vec2 canvas) const { return letterbox_.ToOutput(canvas); }
    SDL_Rect OutRect(const Rect& canvas) const;

    // Where this frame draws (all of it, or the part that changed), in output pixels.
    void SetFrameClip(const SDL_Rect& r) { frameClip_ = r; }
    const SDL_Rect& frameClip() const { return frameClip_; }
    void Clip(const SDL_Rect* r);  // within the frame's area; null: all of it
    // A copy SDL scales as it draws samples its source by what the clip leaves of it, so one
    // that the clip cuts may differ from the same copy drawn whole: noted until cleared.
    void NoteScaled(const SDL_Rect& dst);
    void ClearScaledCut() { scaledCut_ = false; }
    bool scaledCut() const { return scaledCut_; }

    SDL_Texture* ImageTexture(ImageId id);
    // The sprite's part of its image, clamped to the image; false when nothing is left.
    bool SourceRect(ImageId id, const Sprite& s, SDL_Rect& out) const;
    // Every pixel of that part fully opaque (remembered per part, so bounded by the art).
    bool SourceOpaque(ImageId id, const SDL_Rect& src);

    void Blit(ImageId id, const SDL_Rect& src, const SDL_Rect& dst, Color tint, bool flip);
    void DrawImage(const Sprite& s, const SDL_Rect& dst, Color tint, bool flip = false);
    void NineSlice(const Sprite& s, const SDL_Rect& dst, int border, float cornerPx, Color tint);
    void Fill(const SDL_Rect& r, Color c);
    void RadialFill(const Sprite& s, const Rect& r, float amount, Color tint);

    void SetImageBudget(std::size_t bytes) { imageTex_.SetBudget(bytes); }
    std::size_t imageBytes() const { return imageTex_.bytes(); }
    std::size_t imageBudget() const { return imageTex_.budget(); }
    void SetScaledBudget(std::size_t bytes) { scaled_.SetBudget(bytes); }
    std::size_t scaledBytes() const { return scaled_.bytes(); }
    std::size_t scaledBudget() const { return scaled_.budget(); }
    // What is known of source rectangles (opaque, one colour), forgotten all at once when full:
    // each fact is found again from the art in one pass over the rectangle.
    void SetSourceFactsBudget(std::size_t bytes);
    std::size_t sourceFactsBytes() const { return sourceFacts_.size() * kSourceFactBytes; }
    std::size_t sourceFactsBudget() const { return sourceFactsBudget_; }

  private:
    struct ScaledKey {
        ImageId id;
        int sx, sy, sw, sh, w, h;
        std::uint32_t tint;
        bool flip;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const;
    };

    struct SourceKey {
        ImageId id;
        int x, y, w, h;
        bool operator==(const SourceKey&) const = default;
    };
    struct SourceKeyHash {
        std::size_t operator()(const SourceKey& k) const;
    };
    // Bits of a source's facts: each is either known (and then its value) or still to find.
    enum : std::uint8_t {
        kOpaqueKnown = 1,
        kOpaque = 2,
        kRepeatsKnown = 4,
        kSameColumns = 8,  // every column is the first: it looks the same however wide
        kSameRows = 16,    // every row is the first: the same however tall
    };
    // A node of the map, its bucket and the allocator's own words.
    static constexpr std::size_t kSourceFactBytes = 64;

    CachedTexture* ScaledCopy(const ScaledKey& key);
    void ScaleRows(const PixelImage& img, const SDL_Rect& src, const SDL_Rect& dst,
                   const SDL_Rect& area, std::uint32_t tint, bool flip, void* out, int pitch);
    bool ScaleOntoTarget(ImageId id, const SDL_Rect& src, const SDL_Rect& dst, std::uint32_t tint,
                         bool flip);
    // kSameColumns and kSameRows of the source (both: one colour).
    std::uint8_t SourceRepeats(ImageId id, const SDL_Rect& src);
    std::uint8_t& SourceFacts(ImageId id, const SDL_Rect& src);

    SDL_Renderer* r_;
    SDL_Surface* surface_ = nullptr;
    SDL_Window* window_ = nullptr;
    const ImageBank& images_;
    bool software_ = false;
    Letterbox letterbox_;
    SDL_Rect frameClip_{0, 0, 720, 1280};
    std::int64_t frame_ = 0;
    bool scaledCut_ = false;
    bool BlendFill(const SDL_Rect& dst, std::uint32_t argb);
    // HandTarget(), and where a copy at `at` lands on it within the clip (maybe nowhere).
    SDL_Surface* HandArea(const SDL_Rect& at, SDL_Rect& area) const;
    bool BlendFan(const PixelImage& img, const std::vector<SDL_Vertex>& verts);
    std::vector<TriangleVertex> fan_;

    TextureCache<ImageId> imageTex_;
    CachedTexture oneOffImage_;  // a picture larger than the whole budget, until the next one
    ImageId oneOffId_ = -1;
    // Software only: copies at their drawn size (mostly clear ones as runs), so a copy blends
    // without scaling.
    TextureCache<ScaledKey, ScaledKeyHash> scaled_;
    std::vector<int> copyCols_;
    struct RecentMiss {
        std::size_t geom = 0;
        std::int64_t frame = -100;
    };
    std::array<RecentMiss, 16> recentMisses_{};
    std::size_t missNext_ = 0;
    std::unordered_map<SourceKey, std::uint8_t, SourceKeyHash> sourceFacts_;
    std::size_t sourceFactsBudget_ = 64 * 1024;
};

}  // namespace sd

#include "platform/sdl/sdl_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/draw_list_hash.h"
#include "platform/sdl/sdl_draw_util.h"
#include "platform/sdl/soft_blend.h"
#include "platform/sdl/soft_triangles.h"

namespace sd {

namespace {

// A quarter of a 720 x 1280 screen and more.
constexpr std::int64_t kDirectPixels = 720 * 1280 / 4;

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, const ImageBank& images)
    : r_(renderer), images_(images) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlPainter::~SdlPainter() {
    imageTex_.Clear();
    if (oneOffImage_.tex) SDL_DestroyTexture(oneOffImage_.tex);
    scaled_.Clear();
}

// Field by field: the key's padding bytes hold whatever was there before.
std::size_t SdlPainter::ScaledKeyHash::operator()(const ScaledKey& k) const {
    FrameHasher h;
    h.W(std::uint64_t(std::uint32_t(k.id)) << 32 | std::uint32_t(k.sx));
    h.W(std::uint64_t(std::uint32_t(k.sy)) << 32 | std::uint32_t(k.sw));
    h.W(std::uint64_t(std::uint32_t(k.sh)) << 32 | std::uint32_t(k.w));
    h.W(std::uint64_t(std::uint32_t(k.h)) << 32 | k.tint);
    h.I(k.flip);
    return std::size_t(h.h);
}

// ---- textures of the image bank ----

SDL_Texture* SdlPainter::ImageTexture(ImageId id) {
    const PixelImage* img = images_.Get(id);
    if (!img || img->w <= 0 || img->h <= 0) return nullptr;
    if (CachedTexture* c = imageTex_.Find(id)) return c->tex;
    if (id == oneOffId_ && oneOffImage_.tex) return oneOffImage_.tex;
    const bool fits = TextureBytes(img->w, img->h) <= imageTex_.budget();
    if (fits) imageTex_.MakeRoom(TextureBytes(img->w, img->h));
    SDL_Texture* t =
        SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img->w, img->h);
    if (t) {
        std::vector<std::uint32_t> px(img->px.size());
        for (std::size_t i = 0; i < px.size(); ++i)
            px[i] = ToArgb(img->px[i]);
        SDL_UpdateTexture(t, nullptr, px.data(), img->w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    }
    if (!fits) {
        if (oneOffImage_.tex) SDL_DestroyTexture(oneOffImage_.tex);
        oneOffImage_ = {t, img->w, img->h, 0, nullptr, 0};
        oneOffId_ = id;
        return t;
    }
    // A failed texture is remembered too, so it is not tried again every frame.
    CachedTexture* c = imageTex_.Insert(id, t, t ? img->w : 0, t ? img->h : 0);
    return c ? c->tex : nullptr;
}

bool SdlPainter::SourceRect(ImageId id, const Sprite& s, SDL_Rect& out) const {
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

// Nearest-pixel scaling of `src` to `dst`, tinted, writing the part `area` of `dst` to `out`
// (its first pixel is the area's top left): source columns once, and a row repeated when its
// source row is the one before.
void SdlPainter::ScaleRows(const PixelImage& img, const SDL_Rect& src, const SDL_Rect& dst,
                           const SDL_Rect& area, std::uint32_t tint, bool flip, void* out,
                           int pitch) {
    const std::uint32_t tr = tint >> 24, tg = tint >> 16 & 255, tb = tint >> 8 & 255,
                        ta = tint & 255;
    const bool white = tint == 0xffffffffu;
    copyCols_.resize(std::size_t(area.w));
    for (int x = 0; x < area.w; ++x) {
        int cx = area.x - dst.x + x;
        int fx = flip ? dst.w - 1 - cx : cx;
        copyCols_[std::size_t(x)] = src.x + int(std::int64_t(fx) * src.w / dst.w);
    }
    int lastSy = -1;
    std::uint32_t* lastRow = nullptr;
    for (int i = 0; i < area.h; ++i) {
        int sy = src.y + int(std::int64_t(area.y + i - dst.y) * src.h / dst.h);
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<char*>(out) + std::ptrdiff_t(i) * pitch);
        if (sy == lastSy) {
            std::memcpy(row, lastRow, std::size_t(area.w) * 4);
            continue;
        }
        lastSy = sy;
        lastRow = row;
        for (int x = 0; x < area.w; ++x) {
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
    if (copyCols_.size() > 4096) std::vector<int>().swap(copyCols_);
}

// Software blending of a scaled, tinted or flipped copy is slow in SDL; a copy of the exact
// size with the tint baked in blends quickly, so the software path keeps such copies. A tint
// that changes every frame (a fade) is applied to an untinted copy as it is drawn instead, so
// a fade does not make a copy a frame.
CachedTexture* SdlPainter::ScaledCopy(const ScaledKey& key) {
    if (CachedTexture* c = scaled_.Find(key)) {
        if (c->drawable()) return c;
        scaled_.Erase(key);  // a one-colour picture's key alone: its pixels are wanted now
    }
    if (TextureBytes(key.w, key.h) > scaled_.budget()) return nullptr;
    // Room first, and the pixels scaled straight into the texture: a copy of a screen's size
    // never has the old copies, or a second buffer of itself, beside it.
    scaled_.MakeRoom(TextureBytes(key.w, key.h));
    SDL_Texture* copy =
        SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, key.w, key.h);
    if (!copy) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(copy, nullptr, &pixels, &pitch) != 0) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    const SDL_Rect dst{0, 0, key.w, key.h};
    ScaleRows(*images_.Get(key.id), {key.sx, key.sy, key.sw, key.sh}, dst, dst, key.tint, key.flip,
              pixels, pitch);
    // Mostly clear (an icon, a bubble): kept as runs of its visible pixels instead, which
    // cost less to keep and to blend; a copy mostly seen blends fastest whole.
    const auto* px = static_cast<const std::uint32_t*>(pixels);
    std::size_t clear = 0;
    for (int y = 0; y < key.h; ++y) {
        const std::uint32_t* row = px + std::size_t(y) * std::size_t(pitch / 4);
        std::uint32_t n = 0;  // in 32 bits, so the count vectorises
        for (int x = 0; x < key.w; ++x)
            n += row[x] < 0x01000000u;
        clear += n;
    }
    std::shared_ptr<PixelRuns> runs;
    if (clear * 2 >= std::size_t(key.w) * std::size_t(key.h)) {
        runs = std::make_shared<PixelRuns>();
        runs->Keep(px, pitch / 4, key.w, key.h);
        if (!runs->Within(0.5)) runs = nullptr;
    }
    SDL_UnlockTexture(copy);
    if (runs) {
        SDL_DestroyTexture(copy);
        return scaled_.Insert(key, nullptr, key.w, key.h, std::move(runs));
    }
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    return scaled_.Insert(key, copy, key.w, key.h);
}

// What the copy would put there, blended as SDL blends an opaque pixel (it replaces what is
// below, the tint multiplied in as a colour modulation would): only for an opaque source and
// tint, drawing on the target surface itself.
bool SdlPainter::ScaleOntoTarget(ImageId id, const SDL_Rect& src, const SDL_Rect& dst,
                                 std::uint32_t tint, bool flip) {
    if ((tint & 255) != 255 || SDL_GetRenderTarget(r_) != nullptr) return false;
    SDL_Surface* target = surface_ ? surface_ : (window_ ? SDL_GetWindowSurface(window_) : nullptr);
    if (!target || (target->format->format != SDL_PIXELFORMAT_ARGB8888 &&
                    target->format->format != SDL_PIXELFORMAT_RGB888))
        return false;
    if (!SourceOpaque(id, src)) return false;
    SDL_Rect area{0, 0, target->w, target->h};
    if (SDL_RenderIsClipEnabled(r_)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(r_, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area)) return true;
    }
    if (!SDL_IntersectRect(&area, &dst, &area)) return true;
    // What was asked before this is drawn first, as it would be under the copy.
    if (SDL_RenderFlush(r_) != 0 || SDL_LockSurface(target) != 0) return false;
    ScaleRows(*images_.Get(id), src, dst, area, tint, flip,
              static_cast<char*>(target->pixels) + std::ptrdiff_t(area.y) * target->pitch +
                  std::ptrdiff_t(area.x) * 4,
              target->pitch);
    SDL_UnlockSurface(target);
    return true;
}

// A source whose columns are all alike (a panel's top edge) looks the same at any width, and
// one whose rows are (its side) at any height; one of one colour (the white square that fills
// draw with), at any size. One tile of such a picture is kept and repeated, never a copy of
// the whole rectangle.
std::uint8_t SdlPainter::SourceRepeats(ImageId id, const SDL_Rect& src) {
    std::uint8_t& f = SourceFacts(id, src);
    if (!(f & kRepeatsKnown)) {
        const PixelImage* img = images_.Get(id);
        bool columns = img != nullptr, rows = columns;
        for (int y = src.y; img && (columns || rows) && y < src.y + src.h; ++y)
            for (int x = src.x; x < src.x + src.w; ++x) {
                const std::uint32_t p = img->at(x, y);
                columns = columns && p == img->at(src.x, y);
                rows = rows && p == img->at(x, src.y);
            }
        f |= kRepeatsKnown | (columns ? kSameColumns : 0) | (rows ? kSameRows : 0);
    }
    return f & (kSameColumns | kSameRows);
}

std::size_t SdlPainter::SourceKeyHash::operator()(const SourceKey& k) const {
    FrameHasher h;
    h.W(std::uint64_t(std::uint32_t(k.id)) << 32 | std::uint32_t(k.x));
    h.W(std::uint64_t(std::uint32_t(k.y)) << 32 | std::uint32_t(k.w));
    h.I(k.h);
    return std::size_t(h.h);
}

std::uint8_t& SdlPainter::SourceFacts(ImageId id, const SDL_Rect& src) {
    SourceKey key{id, src.x, src.y, src.w, src.h};
    auto it = sourceFacts_.find(key);
    if (it != sourceFacts_.end()) return it->second;
    if ((sourceFacts_.size() + 1) * kSourceFactBytes > sourceFactsBudget_) {
        // Full: start again, with the buckets given back too.
        std::unordered_map<SourceKey, std::uint8_t, SourceKeyHash>().swap(sourceFacts_);
    }
    return sourceFacts_.emplace(key, std::uint8_t(0)).first->second;
}

void SdlPainter::SetSourceFactsBudget(std::size_t bytes) {
    sourceFactsBudget_ = bytes;
    if (sourceFactsBytes() > bytes)
        std::unordered_map<SourceKey, std::uint8_t, SourceKeyHash>().swap(sourceFacts_);
}

void SdlPainter::Blit(ImageId id, const SDL_Rect& src, const SDL_Rect& dst, Color tint, bool flip) {
    if (dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
    SDL_Texture* tex = ImageTexture(id);
    if (!tex) return;
    const std::uint32_t packed = Pack(tint);
    bool plain = dst.w == src.w && dst.h == src.h && !flip && packed == 0xffffffffu;
    if (software_ && !plain) {
        constexpr int kTile = 128;
        const std::uint8_t repeats = SourceRepeats(id, src);
        const bool uniform = repeats == (kSameColumns | kSameRows);
        const SDL_Rect size{0, 0, repeats & kSameColumns ? std::min(dst.w, kTile) : dst.w,
                            repeats & kSameRows ? std::min(dst.h, kTile) : dst.h};
        const bool tiled = size.w != dst.w || size.h != dst.h;
        if (repeats & kSameColumns) flip = false;  // mirrored, it is the same
        // A copy this large would hold much of the budget for one picture (a cutscene's
        // backdrop): an opaque one is scaled onto the target as it is drawn, the same pixels.
        if (!tiled && std::int64_t(dst.w) * dst.h >= kDirectPixels &&
            ScaleOntoTarget(id, src, dst, packed, flip))
            return;
        bool modulate = false;
        ScaledKey key{id, src.x, src.y, src.w, src.h, size.w, size.h, packed, flip};
        CachedTexture* copy = scaled_.Find(key);
        if (!copy) {
            // The same picture missed with another tint a frame or two ago: the tint is moving.
            std::size_t geom =
                ScaledKeyHash{}(ScaledKey{id, src.x, src.y, src.w, src.h, size.w, size.h, 0, flip});
            bool moving = false;
            for (const RecentMiss& m : recentMisses_)
                moving = moving || (m.geom == geom && frame_ != m.frame && frame_ - m.frame <= 2);
            recentMisses_[missNext_++ % recentMisses_.size()] = {geom, frame_};
            modulate = moving;
            if (moving) key.tint = 0xffffffffu;
            // One colour, drawn as a fill of it below: only its key is kept (so a tint that
            // moves is still seen moving), not a copy of pixels that are never read.
            copy = uniform && !modulate ? scaled_.Insert(key, nullptr, size.w, size.h)
                                        : ScaledCopy(key);
        }
        if (copy && !modulate && uniform) {
            // One colour, as its copy holds it: opaque, it blends as a fill of that colour, at
            // a memset's cost; see-through, as that colour blended over each pixel by hand.
            const std::uint32_t p = images_.Get(id)->at(src.x, src.y);
            auto ch = [&](int shift) {
                std::uint32_t c = p >> shift & 255, t = packed >> shift & 255;
                return packed == 0xffffffffu ? c : c * t / 255;
            };
            const std::uint32_t a = ch(0);
            if (a == 0) return;
            if (a == 255) {
                SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(r_, std::uint8_t(ch(24)), std::uint8_t(ch(16)),
                                       std::uint8_t(ch(8)), 255);
                SDL_RenderFillRect(r_, &dst);
                return;
            }
            if (BlendFill(dst, a << 24 | ch(24) << 16 | ch(16) << 8 | ch(8))) return;
            // Not by hand here (into a texture): SDL blends it from a copy after all.
            copy = ScaledCopy(key);
        }
        // Modulated, or where it cannot be blended by hand, SDL draws it from a texture made of
        // the runs (once, in their place).
        SDL_Texture* tex = nullptr;
        auto texture = [&] {
            if (tex) return tex;
            tex = scaled_.TextureOf(key, r_);
            if (tex && modulate) {
                SDL_SetTextureColorMod(tex, To8(tint.r), To8(tint.g), To8(tint.b));
                SDL_SetTextureAlphaMod(tex, To8(tint.a));
            }
            return tex;
        };
        if (copy && (!modulate || texture())) {
            for (int y = dst.y; y < dst.y + dst.h; y += size.h)
                for (int x = dst.x; x < dst.x + dst.w; x += size.w) {
                    SDL_Rect part{0, 0, std::min(size.w, dst.x + dst.w - x),
                                  std::min(size.h, dst.y + dst.h - y)};
                    SDL_Rect at{x, y, part.w, part.h};
                    if (!modulate && copy->runs && BlendRuns(*copy->runs, at)) continue;
                    if (!modulate && copy->tex && BlendCopy(copy->tex, at)) continue;
                    if (texture()) SDL_RenderCopy(r_, tex, &part, &at);
                }
            if (tex && modulate) {
                SDL_SetTextureColorMod(tex, 255, 255, 255);
                SDL_SetTextureAlphaMod(tex, 255);
            }
            return;
        }
        // Larger than the whole budget: drawn by SDL as it is, slower but in bounded memory.
    }
    SDL_SetTextureColorMod(tex, To8(tint.r), To8(tint.g), To8(tint.b));
    SDL_SetTextureAlphaMod(tex, To8(tint.a));
    if (!plain) NoteScaled(dst);
    if (flip)
        SDL_RenderCopyEx(r_, tex, &src, &dst, 0, nullptr, SDL_FLIP_HORIZONTAL);
    else
        SDL_RenderCopy(r_, tex, &src, &dst);
}

void SdlPainter::DrawImage(const Sprite& s, const SDL_Rect& dst, Color tint, bool flip) {
    SDL_Rect src;
    if (!SourceRect(s.image, s, src)) return;
    Blit(s.image, src, dst, tint, flip);
}

void SdlPainter::NineSlice(const Sprite& s, const SDL_Rect& dst, int border, float cornerPx,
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

void SdlPainter::Fill(const SDL_Rect& r, Color c) {
    if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
    SDL_SetRenderDrawBlendMode(r_, c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, To8(c.r), To8(c.g), To8(c.b), To8(c.a));
    SDL_RenderFillRect(r_, &r);
}

void SdlPainter::RadialFill(const Sprite& s, const Rect& r, float amount, Color tint) {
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
    if (hasImage && software_ && BlendFan(*img, verts)) return;
    if (hasImage) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_RenderGeometry(r_, hasImage ? tex : nullptr, verts.data(), int(verts.size()), nullptr, 0);
}

// The triangles straight onto the target's pixels, as SDL's software renderer draws them (the
// tests hold BlendTriangles to SDL's result): only of one colour, with every texture
// coordinate within the texture (SDL refuses the whole call otherwise).
bool SdlPainter::BlendFan(const PixelImage& img, const std::vector<SDL_Vertex>& verts) {
    SDL_Surface* s = HandTarget();
    if (!s) return false;
    const SDL_Color c = verts[0].color;
    fan_.resize(verts.size());
    for (std::size_t i = 0; i < verts.size(); ++i) {
        const SDL_Vertex& v = verts[i];
        if (v.color.r != c.r || v.color.g != c.g || v.color.b != c.b || v.color.a != c.a ||
            !(v.tex_coord.x >= 0 && v.tex_coord.x <= 1 && v.tex_coord.y >= 0 && v.tex_coord.y <= 1))
            return false;
        fan_[i] = {v.position.x, v.position.y, v.tex_coord.x, v.tex_coord.y};
    }
    // The surface's clip is the renderer's, within the surface.
    SDL_Rect area{0, 0, s->w, s->h}, clip;
    if (SDL_RenderIsClipEnabled(r_)) {
        SDL_RenderGetClipRect(r_, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area)) return true;
    }
    if (SDL_RenderFlush(r_) != 0 || SDL_LockSurface(s) != 0) return false;
    const TriangleTarget to{static_cast<std::uint32_t*>(s->pixels),
                            s->pitch / 4,
                            s->w,
                            s->h,
                            area.x,
                            area.y,
                            area.w,
                            area.h,
                            s->format->format == SDL_PIXELFORMAT_ARGB8888};
    BlendTriangles(
        to, img.px.data(), img.w, img.h, fan_.data(), int(fan_.size()),
        std::uint32_t(c.r) << 24 | std::uint32_t(c.g) << 16 | std::uint32_t(c.b) << 8 | c.a);
    SDL_UnlockSurface(s);
    return true;
}

SDL_Rect SdlPainter::OutRect(const Rect& c) const {
    Vec2 a = Out({c.x, c.y}), b = Out({c.x + c.w, c.y + c.h});
    int x0 = Round(a.x), y0 = Round(a.y), x1 = Round(b.x), y1 = Round(b.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Straight onto the target's pixels, within the clip, as SDL would blend a copy of that
// colour (the tests hold BlendColorRow to SDL's result): only onto the screen's surface.
bool SdlPainter::BlendFill(const SDL_Rect& dst, std::uint32_t argb) {
    SDL_Surface* s = surface_ ? surface_ : (window_ ? SDL_GetWindowSurface(window_) : nullptr);
    if (!s || (s->format->format != SDL_PIXELFORMAT_ARGB8888 &&
               s->format->format != SDL_PIXELFORMAT_RGB888))
        return false;
    if (SDL_GetRenderTarget(r_) != nullptr) return false;
    SDL_Rect area{0, 0, s->w, s->h}, clip;
    if (SDL_RenderIsClipEnabled(r_)) {
        SDL_RenderGetClipRect(r_, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area)) return true;
    }
    if (!SDL_IntersectRect(&area, &dst, &area)) return true;
    if (SDL_RenderFlush(r_) != 0 || SDL_LockSurface(s) != 0) return false;
    for (int y = area.y; y < area.y + area.h; ++y)
        BlendColorRow(reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                       std::size_t(y) * std::size_t(s->pitch)) +
                          area.x,
                      area.w, argb);
    SDL_UnlockSurface(s);
    return true;
}

SDL_Surface* SdlPainter::HandArea(const SDL_Rect& at, SDL_Rect& area) const {
    SDL_Surface* s = HandTarget();
    if (!s) return nullptr;
    area = {0, 0, s->w, s->h};
    SDL_Rect clip;
    if (SDL_RenderIsClipEnabled(r_)) {
        SDL_RenderGetClipRect(r_, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area)) area = {0, 0, 0, 0};
    }
    if (!SDL_IntersectRect(&area, &at, &area)) area = {0, 0, 0, 0};
    return s;
}

// A copy of the drawn size (its top left at `at`'s) blended straight onto the target's
// pixels, within the clip, as SDL blends it (the tests hold BlendPixelsRow to SDL's result):
// SDL's own blitter takes a branch per pixel, this a pass the compiler vectorises. The
// software renderer's lock of a streaming texture hands out the copy's own pixels.
bool SdlPainter::BlendCopy(SDL_Texture* copy, const SDL_Rect& at) {
    SDL_Rect area;
    SDL_Surface* s = HandArea(at, area);
    if (!s) return false;
    if (area.w <= 0 || area.h <= 0) return true;
    void* pixels = nullptr;
    int pitch = 0;
    const SDL_Rect from{area.x - at.x, area.y - at.y, area.w, area.h};
    if (SDL_RenderFlush(r_) != 0 || SDL_LockTexture(copy, &from, &pixels, &pitch) != 0)
        return false;
    if (SDL_LockSurface(s) != 0) {
        SDL_UnlockTexture(copy);
        return false;
    }
    BlendPixelsRows(reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                     std::size_t(area.y) * std::size_t(s->pitch)) +
                        area.x,
                    s->pitch / 4, static_cast<const std::uint32_t*>(pixels), pitch / 4, area.w,
                    area.h);
    SDL_UnlockSurface(s);
    SDL_UnlockTexture(copy);
    return true;
}

bool SdlPainter::BlendRuns(const PixelRuns& copy, const SDL_Rect& at) {
    SDL_Rect area;
    SDL_Surface* s = HandArea({at.x, at.y, std::min(at.w, copy.w), std::min(at.h, copy.h)}, area);
    if (!s) return false;
    if (area.w <= 0 || area.h <= 0) return true;
    if (SDL_RenderFlush(r_) != 0 || SDL_LockSurface(s) != 0) return false;
    sd::BlendRuns(copy, area.x - at.x, area.y - at.y, area.w, area.h,
                  reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                   std::size_t(area.y) * std::size_t(s->pitch)) +
                      area.x,
                  s->pitch / 4);
    SDL_UnlockSurface(s);
    return true;
}

void SdlPainter::NoteScaled(const SDL_Rect& dst) {
    // A GPU clips by discarding pixels, never by moving where the source is sampled.
    SDL_Rect clip, inside;
    if (!software_ || !SDL_RenderIsClipEnabled(r_)) return;
    SDL_RenderGetClipRect(r_, &clip);
    if (SDL_IntersectRect(&dst, &clip, &inside) && (inside.w != dst.w || inside.h != dst.h))
        scaledCut_ = true;
}

void SdlPainter::Clip(const SDL_Rect* r) {
    if (!r) {
        SDL_RenderSetClipRect(r_, &frameClip_);
        return;
    }
    SDL_Rect both;
    if (!SDL_IntersectRect(r, &frameClip_, &both)) both = {frameClip_.x, frameClip_.y, 0, 0};
    SDL_RenderSetClipRect(r_, &both);
}

bool SdlPainter::SourceOpaque(ImageId id, const SDL_Rect& src) {
    std::uint8_t& f = SourceFacts(id, src);
    if (f & kOpaqueKnown) return (f & kOpaque) != 0;
    const PixelImage* img = images_.Get(id);
    bool opaque = img != nullptr;
    for (int y = src.y; opaque && y < src.y + src.h; ++y)
        for (int x = src.x; x < src.x + src.w; ++x)
            if ((img->at(x, y) & 255) != 255) {
                opaque = false;
                break;
            }
    f |= kOpaqueKnown | (opaque ? kOpaque : 0);
    return opaque;
}

}  // namespace sd

#include "platform/sdl/sdl_text_cache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_draw_util.h"

namespace sd {

SdlTextCache::~SdlTextCache() {
    cache_.Clear();
    if (oneOff_.tex) SDL_DestroyTexture(oneOff_.tex);
}

CachedTexture* SdlTextCache::Get(const std::string& text, int px, bool bold, Color color,
                                 bool outline, TextAlign align, int wrapWidth) {
    if (!fonts_) return nullptr;
    Key(text, px, bold, color, outline, align, wrapWidth);
    if (CachedTexture* c = cache_.Find(keyBuf_)) return c->drawable() ? c : nullptr;
    DropTypedOn(text);
    TTF_Font* font = fonts_->Get(px, bold);
    if (!font) {
        cache_.Insert(keyBuf_, nullptr, 0, 0);
        return nullptr;
    }
    TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Color fg{To8(color.r), To8(color.g), To8(color.b), 255};
    bool multi = wrapWidth > 0 || text.find('\n') != std::string::npos;
    auto render = [&](SDL_Color col) {
        return multi ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), col,
                                                      std::uint32_t(std::max(0, wrapWidth)))
                     : TTF_RenderUTF8_Blended(font, text.c_str(), col);
    };
    SDL_Surface* s = render(fg);
    if (!s) {
        cache_.Insert(keyBuf_, nullptr, 0, 0);
        return nullptr;
    }
    if (outline) {
        // Eight offset copies in black under the text: the same layout as the text itself.
        int o = std::max(1, px / 16);
        SDL_Surface* black = render(SDL_Color{0, 0, 0, 255});
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w + 2 * o, s->h + 2 * o, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
        if (black && out) {
            SDL_FillRect(out, nullptr, 0);
            SDL_SetSurfaceBlendMode(black, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!dx && !dy) continue;
                    SDL_Rect at{o + dx * o, o + dy * o, 0, 0};
                    SDL_BlitSurface(black, nullptr, out, &at);
                }
            SDL_Rect at{o, o, 0, 0};
            SDL_BlitSurface(s, nullptr, out, &at);
            SDL_FreeSurface(s);
            s = out;
            out = nullptr;
        }
        if (black) SDL_FreeSurface(black);
        if (out) SDL_FreeSurface(out);
    }
    // Room first, so the texts it replaces are gone before the new one is made.
    if (TextureBytes(s->w, s->h) <= cache_.budget()) cache_.MakeRoom(TextureBytes(s->w, s->h));
    const bool argb = s->format->format == SDL_PIXELFORMAT_ARGB8888;
    std::shared_ptr<PixelRuns> runs;
    if (argb && (painter_.software() || TextureBytes(s->w, s->h) <= kRecentBytes) &&
        SDL_LockSurface(s) == 0) {
        runs = std::make_shared<PixelRuns>();
        runs->Keep(static_cast<const std::uint32_t*>(s->pixels), s->pitch / 4, s->w, s->h);
        SDL_UnlockSurface(s);
        if (runs->w == 0) runs = nullptr;
    }
    if (runs && TextureBytes(s->w, s->h) <= kRecentBytes) {
        recent_[recentNext_] = {keyBuf_, runs};
        recentNext_ = 1 - recentNext_;
    }
    // In software the runs alone (a texture is made of them only when SDL must draw them), or
    // when they are no smaller a streaming texture, which BlendCopy can read. A text's rows
    // are short, and their runs cost little beside them.
    SDL_Texture* tex = nullptr;
    if (painter_.software() && runs && !runs->Within(1.0)) {
        tex = TextureFromRuns(r_, *runs);
        runs = nullptr;
    }
    if (!tex && (!painter_.software() || !runs)) {
        runs = nullptr;
        tex = SDL_CreateTextureFromSurface(r_, s);
        if (tex) {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            // Texts are drawn at their own size, at whole pixels, where every way of sampling
            // gives the same pixels: sampled as the pictures are, a GPU driver that builds a
            // program for each kind of draw (Mesa's on the CPU) builds one fewer.
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
        }
    }
    int w = s->w, h = s->h;
    SDL_FreeSurface(s);
    if (!tex && !runs) {
        cache_.Insert(keyBuf_, nullptr, 0, 0);
        return nullptr;
    }
    if (TextureBytes(w, h) > cache_.budget()) {
        // Too large for the whole cache: kept only until the next such text.
        if (oneOff_.tex) SDL_DestroyTexture(oneOff_.tex);
        oneOff_ = {tex, w, h, 0, std::move(runs), 0};
        return &oneOff_;
    }
    CachedTexture* c = cache_.Insert(keyBuf_, tex, w, h, std::move(runs));
    return c && c->drawable() ? c : nullptr;
}

void SdlTextCache::Draw(const std::string& text, int px, bool bold, Color color, bool outline,
                        TextAlign align, int wrapWidth, const Rect& box, bool top) {
    if (color.a <= 0) return;
    CachedTexture* c = Get(text, px, bold, color, outline, align, wrapWidth);
    if (!c) return;
    SDL_Rect dst = Place(c->w, c->h, align, box, top);
    const std::uint8_t a = To8(color.a);
    // Unmodulated, blended by hand as SDL's blitter would blend it.
    if (a == 255 && c->runs && painter_.BlendRuns(*c->runs, dst)) return;
    if (a == 255 && c->tex && painter_.software() && painter_.BlendCopy(c->tex, dst)) return;
    // Anything else SDL draws, from a texture made of the runs now (kept in their place).
    SDL_Texture* tex = c->tex;
    SDL_Texture* once = nullptr;
    if (!tex && c == &oneOff_) tex = oneOff_.tex = TextureFromRuns(r_, *c->runs);
    if (!tex) tex = cache_.TextureOf(keyBuf_, r_);
    if (!tex && c->runs) tex = once = TextureFromRuns(r_, *c->runs);  // too large to keep
    if (!tex) return;
    SDL_SetTextureAlphaMod(tex, a);
    SDL_RenderCopy(r_, tex, nullptr, &dst);
    if (once) SDL_DestroyTexture(once);
}

}  // namespace sd

namespace sd {

void SdlTextCache::Key(const std::string& text, int px, bool bold, Color color, bool outline,
                       TextAlign align, int wrapWidth) {
    std::uint32_t rgb = Pack(color) | 0xff;
    keyBuf_.clear();
    keyBuf_.append(text);
    // Formatted by hand: a frame looks texts up a few dozen times, and printf costs more
    // than the lookup.
    char tail[80];  // room for five of any int and the colour
    char* at = tail;
    *at++ = '\x1f';
    for (int v : {px, int(bold), int(outline), int(align), wrapWidth}) {
        at = std::to_chars(at, tail + sizeof tail, v).ptr;
        *at++ = '|';
    }
    for (int shift = 28; shift >= 0; shift -= 4)
        *at++ = "0123456789abcdef"[(rgb >> shift) & 0xfu];
    keyBuf_.append(tail, std::size_t(at - tail));
}

void SdlTextCache::DropTypedOn(const std::string& text) {
    // The last text made is a start of this one, drawn the same way: a line growing, its
    // shorter self no longer shown. Should it be shown beside the longer one after all, it is
    // made again, and then stays: a shorter text made never drops a longer one.
    const std::size_t tail = keyBuf_.size() - text.size();
    const std::size_t lastText = lastMade_.size() >= tail ? lastMade_.size() - tail : 0;
    const bool grown = lastMade_.size() >= tail && lastText < text.size() &&
                       text.compare(0, lastText, lastMade_, 0, lastText) == 0 &&
                       keyBuf_.compare(text.size(), tail, lastMade_, lastText, tail) == 0;
    if (grown) cache_.Erase(lastMade_);
    lastMade_ = keyBuf_;
}

SDL_Rect SdlTextCache::Place(int w, int h, TextAlign align, const Rect& box, bool top) const {
    float x = align == TextAlign::Left    ? box.x
              : align == TextAlign::Right ? box.x + box.w - float(w)
                                          : box.x + (box.w - float(w)) / 2;
    float y = top ? box.y : box.y + (box.h - float(h)) / 2;
    return {Round(x), Round(y), w, h};
}

const PixelRuns* SdlTextCache::FindRecent(const std::string& key) const {
    for (const Recent& k : recent_)
        if (k.runs && k.key == key) return k.runs.get();
    return nullptr;
}

bool SdlTextCache::ChangedArea(const Placed& a, const Placed& b, SDL_Rect& out) {
    // Drawn with the same alpha: then equal pixels blend the same.
    if (!fonts_ || To8(a.color.a) != To8(b.color.a)) return false;
    Key(*a.text, a.px, a.bold, a.color, a.outline, a.align, a.wrapWidth);
    const PixelRuns* ra = FindRecent(keyBuf_);
    Key(*b.text, b.px, b.bold, b.color, b.outline, b.align, b.wrapWidth);
    const PixelRuns* rb = FindRecent(keyBuf_);
    if (!ra || !rb) return false;
    const SDL_Rect pa = Place(ra->w, ra->h, a.align, a.box, a.top);
    const SDL_Rect pb = Place(rb->w, rb->h, b.align, b.box, b.top);
    SDL_Rect all;
    SDL_UnionRect(&pa, &pb, &all);
    // Each row of the union, unpacked where a text covers it and clear where it does not (a
    // text drawn with no alpha leaves nothing on screen: every see-through pixel is alike).
    rowA_.resize(std::size_t(all.w));
    rowB_.resize(std::size_t(all.w));
    auto unpack = [&all](const PixelRuns& r, const SDL_Rect& p, int y,
                         std::vector<std::uint32_t>& to) {
        std::fill(to.begin(), to.end(), 0u);
        if (y >= p.y && y < p.y + p.h) r.Row(y - p.y, to.data() + (p.x - all.x));
    };
    int x0 = all.x + all.w, y0 = all.y + all.h, x1 = all.x - 1, y1 = all.y - 1;
    for (int y = all.y; y < all.y + all.h; ++y) {
        unpack(*ra, pa, y, rowA_);
        unpack(*rb, pb, y, rowB_);
        if (std::memcmp(rowA_.data(), rowB_.data(), rowA_.size() * 4) == 0) continue;
        // From each end to where they differ.
        int l = 0;
        while (rowA_[std::size_t(l)] == rowB_[std::size_t(l)])
            ++l;
        int r = all.w - 1;
        while (rowA_[std::size_t(r)] == rowB_[std::size_t(r)])
            --r;
        x0 = std::min(x0, all.x + l);
        x1 = std::max(x1, all.x + r);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    out = x1 < x0 ? SDL_Rect{all.x, all.y, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return true;
}

}  // namespace sd

// Textures kept for reuse within a byte budget: the least recently used go first when a new
// one would not fit, so memory stays flat however many different pictures a session shows.
// What only one frame drew (a counter's passing value, a picture at each size of a zoom) is
// kept apart and goes first, and soon: most such are never drawn again.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/sdl/pixel_runs.h"

namespace sd {

// What one entry costs: four bytes a pixel, wherever the renderer keeps them, and its
// bookkeeping (so entries without a texture count too).
constexpr std::size_t TextureBytes(int w, int h) {
    return (w > 0 && h > 0 ? std::size_t(w) * std::size_t(h) * 4 : 0) + 128;
}

struct CachedTexture {
    SDL_Texture* tex = nullptr;  // null: the last try to make it failed (kept, so not retried)
    int w = 0, h = 0;
    std::int64_t lastUse = 0;  // the cache's frame when last found or made
    // In software the pixels as runs, blended by hand; a `tex` is made of them (in their place)
    // only for what SDL must draw itself (a fade, a tint applied as it draws).
    std::shared_ptr<const PixelRuns> runs;
    std::size_t bytes = 0;  // what it counts against the budget
    std::int64_t made = 0;  // the cache's frame when made
    bool fresh = true;      // drawn in no frame after that one
    bool drawable() const { return tex || runs; }
};

// What an entry costs: its texture (or only the bookkeeping) and its runs.
inline std::size_t EntryBytes(const CachedTexture& c) {
    return TextureBytes(c.tex ? c.w : 0, c.tex ? c.h : 0) + (c.runs ? c.runs->bytes() : 0);
}

// A streaming texture of the runs' pixels (clear ones as 0, which every blend leaves alike).
inline SDL_Texture* TextureFromRuns(SDL_Renderer* r, const PixelRuns& runs) {
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, runs.w, runs.h);
    void* pixels = nullptr;
    int pitch = 0;
    if (!t || SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
        if (t) SDL_DestroyTexture(t);
        return nullptr;
    }
    for (int y = 0; y < runs.h; ++y)
        runs.Row(y, reinterpret_cast<std::uint32_t*>(static_cast<char*>(pixels) +
                                                     std::ptrdiff_t(y) * pitch));
    SDL_UnlockTexture(t);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

template <class Key, class Hash = std::hash<Key>>
class TextureCache {
  public:
    explicit TextureCache(std::size_t budget = 0) : budget_(budget) {}
    ~TextureCache() { Clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Frames after the one it was made in that an entry no other frame drew is kept.
    static constexpr std::int64_t kFreshFrames = 2;

    // The entry for `key`, now the most recently used; null when there is none.
    CachedTexture* Find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        Touch(it->second);
        return &it->second->second;
    }
    // Takes `tex` (w x h) or `runs` under `key`, making room first. One larger than the whole
    // budget is not kept: it is destroyed and null returned, and the caller draws uncached.
    CachedTexture* Insert(Key key, SDL_Texture* tex, int w, int h,
                          std::shared_ptr<const PixelRuns> runs = nullptr) {
        CachedTexture c{tex, w, h, frame_, std::move(runs), 0, frame_, true};
        c.bytes = EntryBytes(c);
        if (c.bytes > budget_) {
            if (tex) SDL_DestroyTexture(tex);
            return nullptr;
        }
        Erase(key);
        MakeRoom(c.bytes);
        bytes_ += c.bytes;
        fresh_.emplace_front(std::move(key), std::move(c));
        index_.emplace(fresh_.front().first, fresh_.begin());
        return &fresh_.front().second;
    }
    // The texture of `key`'s entry, made from its runs the first time SDL must draw it (now
    // the most recently used), in their place: what is drawn that way once mostly is again,
    // and BlendCopy blends it as the runs would. Null when there is no entry or it cannot be
    // made within the budget.
    SDL_Texture* TextureOf(const Key& key, SDL_Renderer* r) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        CachedTexture& c = it->second->second;
        if (c.tex || !c.runs) return c.tex;
        const std::size_t want = TextureBytes(c.w, c.h);
        if (want > budget_) return nullptr;
        Touch(it->second);
        // Room first, never evicting the entry itself.
        bytes_ -= c.bytes;
        while (bytes_ + want > budget_ && EvictOne(&c)) {
        }
        c.tex = TextureFromRuns(r, *c.runs);
        if (c.tex) c.runs = nullptr;
        c.bytes = EntryBytes(c);
        bytes_ += c.bytes;
        return c.tex;
    }
    // Evicts until `bytes` more would fit, what one frame drew first, then the least recently
    // used: called before making a texture, so the new one and the ones it replaces are never
    // held at once.
    void MakeRoom(std::size_t bytes) {
        while (bytes_ + bytes > budget_ && EvictOne(nullptr)) {
        }
    }
    // An entry no longer wanted where it was drawn (a counter's old value) goes as one only
    // one frame drew does: first when room is needed, and two frames on unless drawn again.
    void Demote(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return;
        CachedTexture& c = it->second->second;
        if (!c.fresh) fresh_.splice(fresh_.begin(), order_, it->second);
        c.fresh = true;
        c.made = frame_;
    }
    void Erase(const Key& key) {
        auto it = index_.find(key);
        if (it != index_.end()) EraseEntry(it->second);
    }
    void Clear() {
        for (auto* list : {&order_, &fresh_})
            for (auto& [k, c] : *list)
                if (c.tex) SDL_DestroyTexture(c.tex);
        order_.clear();
        fresh_.clear();
        index_.clear();
        bytes_ = 0;
    }
    // Frames are counted so that what no frame has drawn for a while can go: the cache then
    // holds what is being shown, not the budget's worth of pictures long gone.
    void NextFrame() { ++frame_; }
    void DropUnusedFor(std::int64_t frames) {
        while (!fresh_.empty() &&
               frame_ - fresh_.back().second.lastUse > std::min(frames, kFreshFrames))
            EraseEntry(std::prev(fresh_.end()));
        while (!order_.empty() && frame_ - order_.back().second.lastUse > frames)
            EraseEntry(std::prev(order_.end()));
    }
    // A smaller budget evicts at once.
    void SetBudget(std::size_t budget) {
        budget_ = budget;
        while (bytes_ > budget_ && EvictOne(nullptr)) {
        }
    }
    std::size_t bytes() const { return bytes_; }
    std::size_t budget() const { return budget_; }
    std::size_t size() const { return order_.size() + fresh_.size(); }

  private:
    using Entry = std::pair<Key, CachedTexture>;
    using Iter = typename std::list<Entry>::iterator;
    // Found again: drawn in a frame after the one it was made in, it joins the rest.
    void Touch(Iter it) {
        CachedTexture& c = it->second;
        c.lastUse = frame_;
        if (c.fresh && c.made == frame_) return;  // still the frame it was made in
        const bool wasFresh = c.fresh;
        c.fresh = false;
        order_.splice(order_.begin(), wasFresh ? fresh_ : order_, it);
    }
    // The oldest of what one frame drew, else the least recently used, never `keep`; false
    // when nothing can go.
    bool EvictOne(const CachedTexture* keep) {
        for (auto* list : {&fresh_, &order_})
            for (auto it = list->end(); it != list->begin();) {
                --it;
                if (&it->second == keep) continue;
                EraseEntry(it);
                return true;
            }
        return false;
    }
    void EraseEntry(Iter it) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        bytes_ -= it->second.bytes;
        std::list<Entry>& list = it->second.fresh ? fresh_ : order_;
        index_.erase(it->first);
        list.erase(it);
    }
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::int64_t frame_ = 0;
    std::list<Entry> order_;  // drawn in more than one frame, most recently used first
    std::list<Entry> fresh_;  // drawn in one frame so far, most recently made first
    std::unordered_map<Key, Iter, Hash> index_;
};

}  // namespace sd

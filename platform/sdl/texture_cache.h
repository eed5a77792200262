// Textures kept for reuse within a byte budget: the least recently used go first when a new
// one would not fit, so memory stays flat however many different pictures a session shows.
#pragma once

#include <SDL.h>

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

    // The entry for `key`, now the most recently used; null when there is none.
    CachedTexture* Find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        it->second->second.lastUse = frame_;
        return &it->second->second;
    }
    // Takes `tex` (w x h) or `runs` under `key`, making room first. One larger than the whole
    // budget is not kept: it is destroyed and null returned, and the caller draws uncached.
    CachedTexture* Insert(Key key, SDL_Texture* tex, int w, int h,
                          std::shared_ptr<const PixelRuns> runs = nullptr) {
        CachedTexture c{tex, w, h, frame_, std::move(runs), 0};
        c.bytes = EntryBytes(c);
        if (c.bytes > budget_) {
            if (tex) SDL_DestroyTexture(tex);
            return nullptr;
        }
        Erase(key);
        MakeRoom(c.bytes);
        bytes_ += c.bytes;
        order_.emplace_front(std::move(key), std::move(c));
        index_.emplace(order_.front().first, order_.begin());
        return &order_.front().second;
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
        order_.splice(order_.begin(), order_, it->second);
        // Room first, never evicting the entry itself (first in the order).
        bytes_ -= c.bytes;
        while (order_.size() > 1 && bytes_ + want > budget_)
            EraseEntry(std::prev(order_.end()));
        c.tex = TextureFromRuns(r, *c.runs);
        if (c.tex) c.runs = nullptr;
        c.bytes = EntryBytes(c);
        bytes_ += c.bytes;
        return c.tex;
    }
    // Evicts the least recently used until `bytes` more would fit: called before making a
    // texture, so the new one and the ones it replaces are never held at once.
    void MakeRoom(std::size_t bytes) {
        while (!order_.empty() && bytes_ + bytes > budget_)
            EraseEntry(std::prev(order_.end()));
    }
    void Erase(const Key& key) {
        auto it = index_.find(key);
        if (it != index_.end()) EraseEntry(it->second);
    }
    void Clear() {
        for (auto& [k, c] : order_)
            if (c.tex) SDL_DestroyTexture(c.tex);
        order_.clear();
        index_.clear();
        bytes_ = 0;
    }
    // Frames are counted so that what no frame has drawn for a while can go: the cache then
    // holds what is being shown, not the budget's worth of pictures long gone.
    void NextFrame() { ++frame_; }
    void DropUnusedFor(std::int64_t frames) {
        while (!order_.empty() && frame_ - order_.back().second.lastUse > frames)
            EraseEntry(std::prev(order_.end()));
    }
    // A smaller budget evicts at once.
    void SetBudget(std::size_t budget) {
        budget_ = budget;
        while (!order_.empty() && bytes_ > budget_)
            EraseEntry(std::prev(order_.end()));
    }
    std::size_t bytes() const { return bytes_; }
    std::size_t budget() const { return budget_; }
    std::size_t size() const { return order_.size(); }

  private:
    using Entry = std::pair<Key, CachedTexture>;
    using Iter = typename std::list<Entry>::iterator;
    void EraseEntry(Iter it) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        bytes_ -= it->second.bytes;
        index_.erase(it->first);
        order_.erase(it);
    }
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::int64_t frame_ = 0;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<Key, Iter, Hash> index_;
};

}  // namespace sd

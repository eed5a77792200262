// Textures kept for reuse within a byte budget: the least recently used go first when a new
// one would not fit, so memory stays flat however many different pictures a session shows.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>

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
};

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
    // Takes `tex` (w x h) under `key`, making room first. A texture larger than the whole
    // budget is not kept: it is destroyed and null returned, and the caller draws uncached.
    CachedTexture* Insert(Key key, SDL_Texture* tex, int w, int h) {
        std::size_t bytes = TextureBytes(w, h);
        if (bytes > budget_) {
            if (tex) SDL_DestroyTexture(tex);
            return nullptr;
        }
        Erase(key);
        MakeRoom(bytes);
        order_.emplace_front(std::move(key), CachedTexture{tex, w, h, frame_});
        index_.emplace(order_.front().first, order_.begin());
        bytes_ += bytes;
        return &order_.front().second;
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
        bytes_ -= TextureBytes(it->second.w, it->second.h);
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

// The memory a scene's objects live in: handed out in order, given back all at once when the
// scene goes. std::pmr's monotonic resource where the library has it; a small one of ours
// where it does not (the web build's library).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <type_traits>
#include <vector>
#if __has_include(<memory_resource>)
#include <memory_resource>
#else
#include <cstdlib>
#include <new>
#endif

namespace sd {

#if __has_include(<memory_resource>)
using Arena = std::pmr::monotonic_buffer_resource;
#else
class Arena {
  public:
    Arena() = default;
    ~Arena() {
        while (head_) {
            Block* next = head_->next;
            std::free(head_);
            head_ = next;
        }
    }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    void* allocate(std::size_t size, std::size_t align) {
        if (size == 0) size = 1;  // every piece its own address
        std::size_t at = (used_ + align - 1) & ~(align - 1);
        if (!head_ || at + size > cap_) {
            // Each block twice the last, as the library's resource grows.
            std::size_t want = cap_ ? cap_ * 2 : 4096;
            while (want < size + align)
                want *= 2;
            void* mem = std::malloc(sizeof(Block) + want);
            if (!mem) throw std::bad_alloc();
            head_ = ::new (mem) Block{head_};
            cap_ = want;
            used_ = 0;
            at = 0;
            // The payload starts after the header, aligned for anything.
        }
        used_ = at + size;
        return reinterpret_cast<unsigned char*>(head_ + 1) + at;
    }

  private:
    struct alignas(std::max_align_t) Block {
        Block* next;
    };
    Block* head_ = nullptr;
    std::size_t cap_ = 0, used_ = 0;
};
#endif

// Chunks a scene leaves behind, kept for the next: a level built again lands on memory that is
// already the process's, instead of pages the system must map and zero on every build. At most
// `budget` bytes are kept; the rest go back to the heap.
class ChunkPool {
  public:
    static constexpr std::size_t kChunk = 16384;
    explicit ChunkPool(std::size_t budget) : budget_(budget) {}
    ~ChunkPool() {
        for (void* c : kept_)
            ::operator delete(c, std::align_val_t(alignof(std::max_align_t)));
    }
    ChunkPool(const ChunkPool&) = delete;
    ChunkPool& operator=(const ChunkPool&) = delete;

    void* Take() {
        if (kept_.empty()) {
            ++made_;
            return ::operator new(kChunk, std::align_val_t(alignof(std::max_align_t)));
        }
        void* c = kept_.back();
        kept_.pop_back();
        return c;
    }
    void Give(void* chunk) {
        if (keptBytes() + kChunk <= budget_) {
            kept_.push_back(chunk);
            return;
        }
        ::operator delete(chunk, std::align_val_t(alignof(std::max_align_t)));
    }
    std::size_t keptBytes() const { return kept_.size() * kChunk; }
    std::size_t budget() const { return budget_; }
    std::size_t made() const { return made_; }  // chunks ever asked of the heap

  private:
    std::size_t budget_;
    std::size_t made_ = 0;
    std::vector<void*> kept_;
};

// The arena handed out a chunk at a time and carved in line: a scene makes thousands of
// small parts, each a few instructions instead of a call into the library. The chunks come
// from a pool when given one (the engine's), and go back to it when the arena goes.
class BumpArena {
  public:
    static constexpr std::size_t kChunk = ChunkPool::kChunk;
    explicit BumpArena(ChunkPool* pool = nullptr) : pool_(pool) {}
    ~BumpArena() {
        for (void* c : chunks_)
            if (pool_)
                pool_->Give(c);
            else
                ::operator delete(c, std::align_val_t(alignof(std::max_align_t)));
    }
    BumpArena(const BumpArena&) = delete;
    BumpArena& operator=(const BumpArena&) = delete;

    void* allocate(std::size_t size, std::size_t align) {
        if (size == 0) size = 1;  // every piece its own address
        std::size_t at = (used_ + align - 1) & ~(align - 1);
        if (at + size > cap_ || align > alignof(std::max_align_t)) return Refill(size, align);
        used_ = at + size;
        return chunk_ + at;
    }

  private:
    void* Refill(std::size_t size, std::size_t align) {
        // A large or over-aligned piece comes straight from the arena, leaving the chunk.
        if (size > kChunk / 4 || align > alignof(std::max_align_t))
            return upstream_.allocate(size, align);
        void* c = pool_ ? pool_->Take()
                        : ::operator new(kChunk, std::align_val_t(alignof(std::max_align_t)));
        chunks_.push_back(c);
        chunk_ = static_cast<unsigned char*>(c);
        cap_ = kChunk;
        used_ = size;
        return chunk_;
    }
    ChunkPool* pool_;
    std::vector<void*> chunks_;
    Arena upstream_;
    unsigned char* chunk_ = nullptr;
    std::size_t used_ = 0, cap_ = 0;
};

// A short list of pointers kept in an arena: growing copies it to a block twice the size and
// leaves the old one to the arena, so an object's parts and children cost no allocation of
// their own. The old blocks stay readable until the arena goes.
template <class T>
class ArenaList {
    static_assert(std::is_pointer_v<T>, "a list of pointers");

  public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* begin() const { return data_; }
    T* end() const { return data_ + size_; }
    T& operator[](std::size_t i) const { return data_[i]; }
    std::span<const T> span() const { return {data_, size_}; }

    template <class A>
    void push_back(T v, A& arena) {
        if (size_ == cap_) Grow(arena, cap_ ? 2 * std::size_t(cap_) : 4);
        data_[size_++] = v;
    }
    template <class A>
    void reserve(std::size_t n, A& arena) {
        if (n > cap_) Grow(arena, n);
    }
    // Takes every copy of v out, keeping the order of the rest.
    void erase(T v) { size_ = std::uint32_t(std::remove(data_, data_ + size_, v) - data_); }
    void clear() { size_ = 0; }

  private:
    template <class A>
    void Grow(A& arena, std::size_t n) {
        T* p = static_cast<T*>(arena.allocate(n * sizeof(T), alignof(T)));
        std::copy(data_, data_ + size_, p);
        data_ = p;
        cap_ = std::uint32_t(n);
    }
    T* data_ = nullptr;
    std::uint32_t size_ = 0, cap_ = 0;
};

}  // namespace sd

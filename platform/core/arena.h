// The memory a scene's objects live in: handed out in order, given back all at once when the
// scene goes. std::pmr's monotonic resource where the library has it; a small one of ours
// where it does not (the web build's library).
#pragma once

#include <cstddef>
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

}  // namespace sd

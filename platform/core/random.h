// The one seedable random source: a seed reproduces a level exactly.
#pragma once

#include <cstdint>

namespace sd {

class Random {
  public:
    explicit Random(std::uint64_t seed = 0x5eed5eedULL) { Seed(seed); }
    void Seed(std::uint64_t seed) {
        state_ = seed ^ 0x9E3779B97F4A7C15ULL;
        if (state_ == 0) state_ = 1;
        Next();
    }
    std::uint64_t Next() {
        // xorshift64*
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1DULL;
    }
    // Uniform in [0, 1], both ends included.
    float Value() { return float(Next() % ((1u << 24) + 1)) / float(1u << 24); }
    // Uniform in [lo, hi], both ends included.
    float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
    // Uniform integer in [lo, hiExclusive); lo when the range is empty.
    int Range(int lo, int hiExclusive) {
        if (hiExclusive <= lo) return lo;
        std::uint64_t span = std::uint64_t(std::int64_t(hiExclusive) - lo);
        return int(std::int64_t(lo) + std::int64_t(Next() % span));
    }

  private:
    std::uint64_t state_ = 1;
};

}  // namespace sd

// Small value types shared by the engine and the game.
#pragma once

#include <algorithm>
#include <cmath>

namespace sd {

// Plain float arithmetic on points, boxes and colours, passed by value and sharing no state. A
// Vec2 turns into a Vec3 implicitly with z at 0, and xy() drops z again, so flat and layered code
// mix. Vectors compare with a tolerance, while Color and Rect compare their members exactly. Both
// interpolations clamp t, so they stay between their two ends.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Engine equality: squared distance below a tiny epsilon, so "at rest" tests are stable.
    bool operator==(Vec2 o) const {
        // The bound is about 0.00001 squared: points 0.000005 apart are equal, points 0.00002
        // apart (4e-10) are not. Such equality doesn't chain, since a == b and b == c can hold
        // while a != c, so it can't serve as a lookup key.
        float dx = x - o.x, dy = y - o.y;
        return dx * dx + dy * dy < 9.99999944e-11f;
    }
    bool operator!=(Vec2 o) const { return !(*this == o); }
    static constexpr Vec2 Left() { return {-1, 0}; }
    static constexpr Vec2 Right() { return {1, 0}; }
    static constexpr Vec2 Up() { return {0, 1}; }
    static constexpr Vec2 Down() { return {0, -1}; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    bool operator==(Vec3 o) const {
        // Depth counts too: the same x and y at different z compare unequal.
        Vec3 d = *this - o;
        return d.x * d.x + d.y * d.y + d.z * d.z < 9.99999944e-11f;
    }
    bool operator!=(Vec3 o) const { return !(*this == o); }
};

inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    // Even at t = 1 the result is a + (b - a), which rounding can leave a hair off b.
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

// RGBA, each 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Takes 0xRRGGBB with alpha apart, unlike the 0xRRGGBBAA of pixels; bits above the low 24 are
    // ignored. 0xFF8000 gives r 1, g 128/255 (about 0.5), b 0.
    static constexpr Color Hex(unsigned rgb, float a = 1) {
        return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
    }
    bool operator==(const Color&) const = default;
};

inline Color LerpColor(Color a, Color b, float t) {
    // Alpha blends like the other channels, which are not weighted by it.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + t * (b.r - a.r), a.g + t * (b.g - a.g), a.b + t * (b.b - a.b),
            a.a + t * (b.a - a.a)};
}

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

}  // namespace sd

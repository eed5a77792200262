// "12m 34s": whole minutes and the whole seconds of the remainder, in single precision.
#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace sd {

// Clamped to what an int holds, so a damaged stored time never overflows the cast.
inline int WholeToward0(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483520.0f) return 2147483647;
    if (v <= -2147483520.0f) return -2147483647;
    return int(v);
}

inline void AppendInt(std::string& out, long long v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

inline void AppendMinutesSeconds(std::string& out, float seconds) {
    AppendInt(out, WholeToward0(seconds / 60.0f));
    out += "m ";
    AppendInt(out, WholeToward0(std::fmod(seconds, 60.0f)));
    out += 's';
}

}  // namespace sd

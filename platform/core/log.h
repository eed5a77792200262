// The debug log: off unless asked for on the command line.
#pragma once

#include <cstdio>
#include <string_view>

namespace sd {

class Log {
  public:
    bool enabled = false;
    std::FILE* out = stderr;
    void Debug(std::string_view line) {
        if (!enabled || !out) return;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
    }
    // For lines that are always worth telling (a damaged store set aside, a missing template).
    void Warn(std::string_view line) {
        if (!out) return;
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
    }
};

}  // namespace sd

// Fonts for the SDL backend: the two DejaVu faces at their packaged paths (through fontconfig
// only when they are not there), opened with SDL2_ttf at each pixel size asked for.
#pragma once

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace sd {

// Loads the font library now, on any thread (on the desktop it is opened at run time; the
// first font call does it otherwise). Thread-safe; the web build links it in.
void LoadFontLibrary();

class SdlFonts {
  public:
    explicit SdlFonts(Log& log);
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // Null when there is no usable font (texts are then skipped; said once in the log).
    TTF_Font* Get(int px, bool bold);
    bool available() const { return ttf_ && !regular_.empty(); }

  private:
    struct Entry {
        int px;
        bool bold;
        TTF_Font* font;
    };
    Log& log_;
    std::string regular_, bold_;
    std::vector<Entry> fonts_;
    bool ttf_ = false;
    bool warned_ = false;
};

}  // namespace sd

// Fonts for the SDL backend: the two DejaVu faces at their packaged paths (through fontconfig
// only when they are not there), each opened once with SDL2_ttf and set to the pixel size asked
// for.
#pragma once

#include <SDL_ttf.h>

#include <string>

#include "platform/core/log.h"

namespace sd {

class SdlFonts {
  public:
    explicit SdlFonts(Log& log);
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // Null when there is no usable font (texts are then skipped; said once in the log). The
    // face is shared by every size: it is at `px` until the next call.
    TTF_Font* Get(int px, bool bold);
    bool available() const { return ttf_ && !regular_.empty(); }

  private:
    // A face opened once: each size it would otherwise be opened at costs its own tables and
    // glyph cache. A size change only empties the glyph cache, and texts are rasterised once
    // into the text cache anyway.
    struct Face {
        TTF_Font* font = nullptr;
        int px = 0;
        bool failed = false;  // the file would not open: not tried again
    };
    Log& log_;
    std::string regular_, bold_;
    Face faces_[2];  // regular, bold
    bool ttf_ = false;
    bool warned_ = false;
};

}  // namespace sd

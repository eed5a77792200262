#include "platform/sdl/sdl_fonts.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cstdio>

namespace sd {

namespace {

#ifdef __EMSCRIPTEN__
// The web build packs its two faces (subset to the game's characters) at fixed paths.
constexpr const char* kWebRegular = "/fonts/DejaVuSans.ttf";
constexpr const char* kWebBold = "/fonts/DejaVuSans-Bold.ttf";
#else
std::string MatchFile(const char* name) {
    std::string path;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    if (!pat) return path;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    return path;
}

bool Readable(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

// Where fonts-dejavu-core puts the two faces on Debian and its derivatives.
constexpr const char* kDebianRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDebianBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
#endif

}  // namespace

SdlFonts::SdlFonts(Log& log) : log_(log) {
    // The two faces at their packaged paths: starting fontconfig reads dozens of
    // configuration files and costs start-up time and memory, so it is only asked when they
    // are not there. Only the file names are kept, so fontconfig's caches can go at once
    // (and leak checkers stay quiet).
#ifdef __EMSCRIPTEN__
    regular_ = kWebRegular;
    bold_ = kWebBold;
#else
    if (Readable(kDebianRegular) && Readable(kDebianBold)) {
        regular_ = kDebianRegular;
        bold_ = kDebianBold;
    } else if (FcInit()) {
        regular_ = MatchFile("DejaVu Sans");
        bold_ = MatchFile("DejaVu Sans:bold");
        FcFini();
    }
#endif
    if (bold_.empty()) bold_ = regular_;
    if (regular_.empty()) regular_ = bold_;
    ttf_ = TTF_Init() == 0;
    if (!available()) {
        log_.Warn(ttf_ ? "seadig: no font found through fontconfig; texts are not drawn"
                       : "seadig: SDL_ttf did not start; texts are not drawn");
        warned_ = true;
    }
}

SdlFonts::~SdlFonts() {
    for (Entry& e : fonts_)
        if (e.font) TTF_CloseFont(e.font);
    fonts_.clear();
    if (ttf_) TTF_Quit();
}

TTF_Font* SdlFonts::Get(int px, bool bold) {
    if (!available()) return nullptr;
    px = std::clamp(px, 4, 400);
    for (const Entry& e : fonts_)
        if (e.px == px && e.bold == bold) return e.font;
    TTF_Font* f = TTF_OpenFont((bold ? bold_ : regular_).c_str(), px);
    if (!f && !warned_) {
        log_.Warn(std::string("seadig: cannot open font ") + (bold ? bold_ : regular_) +
                  "; texts are not drawn");
        warned_ = true;
    }
    fonts_.push_back({px, bold, f});
    return f;
}

}  // namespace sd

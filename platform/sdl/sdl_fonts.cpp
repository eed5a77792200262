#include "platform/sdl/sdl_fonts.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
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
// Fontconfig, loaded only when the faces are not at their packaged paths: linked in, it and
// its XML parser would be loaded and relocated on every start for nothing.
class Fontconfig {
  public:
    Fontconfig() {
        for (const char* name : {"libfontconfig.so.1", "libfontconfig.1.dylib", "libfontconfig.so"})
            if ((lib_ = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
        if (!lib_) return;
        ok_ = Sym(init_, "FcInit") && Sym(fini_, "FcFini") && Sym(parse_, "FcNameParse") &&
              Sym(substitute_, "FcConfigSubstitute") && Sym(defaults_, "FcDefaultSubstitute") &&
              Sym(match_, "FcFontMatch") && Sym(getString_, "FcPatternGetString") &&
              Sym(destroy_, "FcPatternDestroy") && init_();
    }
    ~Fontconfig() {
        if (ok_) fini_();
        if (lib_) dlclose(lib_);
    }
    Fontconfig(const Fontconfig&) = delete;
    Fontconfig& operator=(const Fontconfig&) = delete;
    bool ok() const { return ok_; }

    std::string MatchFile(const char* name) const {
        std::string path;
        FcPattern* pat = parse_(reinterpret_cast<const FcChar8*>(name));
        if (!pat) return path;
        substitute_(nullptr, pat, FcMatchPattern);
        defaults_(pat);
        FcResult res = FcResultNoMatch;
        FcPattern* match = match_(nullptr, pat, &res);
        FcChar8* file = nullptr;
        if (match && getString_(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        if (match) destroy_(match);
        destroy_(pat);
        return path;
    }

  private:
    template <typename F>
    bool Sym(F& f, const char* name) {
        f = reinterpret_cast<F>(dlsym(lib_, name));
        return f != nullptr;
    }
    void* lib_ = nullptr;
    bool ok_ = false;
    decltype(&FcInit) init_ = nullptr;
    decltype(&FcFini) fini_ = nullptr;
    decltype(&FcNameParse) parse_ = nullptr;
    decltype(&FcConfigSubstitute) substitute_ = nullptr;
    decltype(&FcDefaultSubstitute) defaults_ = nullptr;
    decltype(&FcFontMatch) match_ = nullptr;
    decltype(&FcPatternGetString) getString_ = nullptr;
    decltype(&FcPatternDestroy) destroy_ = nullptr;
};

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
    // The two faces at their packaged paths: loading and starting fontconfig reads dozens of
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
    } else if (Fontconfig fc; fc.ok()) {
        regular_ = fc.MatchFile("DejaVu Sans");
        bold_ = fc.MatchFile("DejaVu Sans:bold");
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
    for (Face& f : faces_)
        if (f.font) TTF_CloseFont(f.font);
    if (ttf_) TTF_Quit();
}

TTF_Font* SdlFonts::Get(int px, bool bold) {
    if (!available()) return nullptr;
    px = std::clamp(px, 4, 400);
    Face& f = faces_[bold ? 1 : 0];
    if (f.failed) return nullptr;
    if (!f.font) {
        const std::string& path = bold ? bold_ : regular_;
        f.font = TTF_OpenFont(path.c_str(), px);
        if (!f.font) {
            f.failed = true;
            if (!warned_) {
                log_.Warn("seadig: cannot open font " + path + "; texts are not drawn");
                warned_ = true;
            }
            return nullptr;
        }
        f.px = px;
    }
    if (f.px != px) {
        if (TTF_SetFontSize(f.font, px) != 0) return nullptr;
        f.px = px;
    }
    return f.font;
}

}  // namespace sd

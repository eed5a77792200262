// SDL2_ttf opened at run time on the desktop. Linked in, it and what it needs (FreeType,
// HarfBuzz, GLib, Graphite, PCRE, libpng, Brotli) would be loaded and relocated before main,
// on the way to the first frame; opened here, it loads on the thread that builds the game
// while the window opens, and, kept out of the global scope, it does not slow down the symbol
// lookups of the OpenGL driver opened after it. The entry points the game calls forward to it.
#include "platform/sdl/sdl_fonts.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

#include <mutex>

namespace sd {
namespace {

struct Ttf {
    void* lib = nullptr;
    decltype(&::TTF_Init) init = nullptr;
    decltype(&::TTF_Quit) quit = nullptr;
    decltype(&::TTF_OpenFont) openFont = nullptr;
    decltype(&::TTF_CloseFont) closeFont = nullptr;
    decltype(&::TTF_SetFontSize) setFontSize = nullptr;
    decltype(&::TTF_SetFontWrappedAlign) setWrappedAlign = nullptr;
    decltype(&::TTF_RenderUTF8_Blended) renderBlended = nullptr;
    decltype(&::TTF_RenderUTF8_Blended_Wrapped) renderBlendedWrapped = nullptr;

    template <typename F>
    void Sym(F& f, const char* name) {
        f = reinterpret_cast<F>(dlsym(lib, name));
    }
    void Open() {
        for (const char* name : {"libSDL2_ttf-2.0.so.0", "libSDL2_ttf-2.0.0.dylib",
                                 "libSDL2_ttf.so", "libSDL2_ttf.dylib"})
            if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
        if (!lib) return;
        Sym(init, "TTF_Init");
        Sym(quit, "TTF_Quit");
        Sym(openFont, "TTF_OpenFont");
        Sym(closeFont, "TTF_CloseFont");
        Sym(setFontSize, "TTF_SetFontSize");
        Sym(setWrappedAlign, "TTF_SetFontWrappedAlign");
        Sym(renderBlended, "TTF_RenderUTF8_Blended");
        Sym(renderBlendedWrapped, "TTF_RenderUTF8_Blended_Wrapped");
        // All or nothing: a library without one of them counts as missing.
        if (!init || !quit || !openFont || !closeFont || !setFontSize || !setWrappedAlign ||
            !renderBlended || !renderBlendedWrapped)
            init = nullptr;
    }
};

Ttf& Loaded() {
    static Ttf ttf;
    static std::once_flag once;
    std::call_once(once, [] { ttf.Open(); });
    return ttf;
}

}  // namespace

void LoadFontLibrary() {
    Loaded();
}

}  // namespace sd

// Never exported (an executable exports only what a library linked to it asks for), so the
// library's own calls stay inside it.
extern "C" {

int TTF_Init(void) {
    const sd::Ttf& t = sd::Loaded();
    if (!t.init) {
        SDL_SetError("SDL2_ttf could not be loaded");
        return -1;
    }
    return t.init();
}

void TTF_Quit(void) {
    if (const sd::Ttf& t = sd::Loaded(); t.init) t.quit();
}

TTF_Font* TTF_OpenFont(const char* file, int ptsize) {
    const sd::Ttf& t = sd::Loaded();
    return t.init ? t.openFont(file, ptsize) : nullptr;
}

void TTF_CloseFont(TTF_Font* font) {
    if (const sd::Ttf& t = sd::Loaded(); t.init && font) t.closeFont(font);
}

int TTF_SetFontSize(TTF_Font* font, int ptsize) {
    const sd::Ttf& t = sd::Loaded();
    return t.init && font ? t.setFontSize(font, ptsize) : -1;
}

void TTF_SetFontWrappedAlign(TTF_Font* font, int align) {
    if (const sd::Ttf& t = sd::Loaded(); t.init && font) t.setWrappedAlign(font, align);
}

SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
    const sd::Ttf& t = sd::Loaded();
    return t.init && font ? t.renderBlended(font, text, fg) : nullptr;
}

SDL_Surface* TTF_RenderUTF8_Blended_Wrapped(TTF_Font* font, const char* text, SDL_Color fg,
                                            Uint32 wrapLength) {
    const sd::Ttf& t = sd::Loaded();
    return t.init && font ? t.renderBlendedWrapped(font, text, fg, wrapLength) : nullptr;
}
}

#else

namespace sd {
void LoadFontLibrary() {}  // linked in
}  // namespace sd

#endif

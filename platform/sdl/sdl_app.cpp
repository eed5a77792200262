#include "platform/sdl/sdl_app.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_renderer.h"

namespace sd {

namespace {

bool MapKey(SDL_Scancode sc, Key& out) {
    struct Row {
        SDL_Scancode sc;
        Key key;
    };
    static constexpr Row kKeys[] = {
        {SDL_SCANCODE_LEFT, Key::Left},
        {SDL_SCANCODE_RIGHT, Key::Right},
        {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_DOWN, Key::Down},
        {SDL_SCANCODE_G, Key::G},
        {SDL_SCANCODE_F, Key::F},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_AC_BACK, Key::Back},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_RETURN, Key::Enter},
        {SDL_SCANCODE_KP_ENTER, Key::Enter},
        {SDL_SCANCODE_B, Key::Bomb},
    };
    for (const Row& r : kKeys)
        if (r.sc == sc) {
            out = r.key;
            return true;
        }
    return false;
}

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// A render device node is the sign of a GPU; without one, OpenGL would be emulated on the CPU.
bool GpuPresent() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return std::filesystem::exists("/dev/nvidiactl", ec);
#else
    return true;
#endif
}

// OpenGL drawn by the CPU (Mesa's llvmpipe and friends) is slower and far heavier for a 2D
// game than SDL's own software renderer.
bool EmulatedGl(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(0x1F01) : nullptr;  // GL_RENDERER
    if (!name) return false;
    const char* n = reinterpret_cast<const char*>(name);
    for (const char* soft :
         {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SwiftShader"})
        if (std::strstr(n, soft)) return true;
    return false;
}

SDL_Renderer* SoftwareRenderer(SDL_Window* w) {
    // Straight to the window (X11 shared memory), not through an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

bool DisplayNamed() {
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER");
}

std::string UserDataFolder() {
    char* p = SDL_GetPrefPath("Seadig", "Seadig");
    if (!p) return {};
    std::string s = p;
    SDL_free(p);
    return s;
}

// Full screen for a desktop window. A browser page goes full screen only from a gesture of
// its own, so the web build offers no such setting; a phone's motor is the web build's to add.
class WindowDevice : public Device {
  public:
    SDL_Window* window = nullptr;
    bool CanFullScreen() const override {
#ifdef __EMSCRIPTEN__
        return false;
#else
        return window != nullptr;
#endif
    }
    void SetFullScreen(bool on) override {
        if (!CanFullScreen()) return;
        const bool now = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (now != on) SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
};

struct SdlApp::Impl {
    bool video = false;
    SDL_Window* window = nullptr;
    WindowDevice device;
    SDL_Renderer* renderer = nullptr;
    SdlAudio audio;
    SdlGamepad gamepad;
    Log log;
    std::unique_ptr<SdlFonts> fonts;
    std::unique_ptr<SdlRenderer> drawer;
    bool fingerDown = false;
    SDL_FingerID finger = 0;

    ~Impl() {
        drawer.reset();
        fonts.reset();
        audio.Close();
        gamepad.Close();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }

    void MakeDrawer(const ImageBank& images, Log& l) {
        drawer.reset();
        if (!fonts) fonts = std::make_unique<SdlFonts>(l);
        drawer = std::make_unique<SdlRenderer>(renderer, images, fonts.get(), l, nullptr, window);
        UpdateLetterbox();
    }
    void UpdateLetterbox() {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) SDL_GetWindowSize(window, &w, &h);
        if (drawer) drawer->SetLetterbox(Letterbox::Fit(w, h));
    }
    Vec2 WindowToCanvas(float x, float y) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return Letterbox::Fit(w, h).ToCanvas({x, y});
    }
    // Returns false when the game should stop.
    bool HandleEvents(Engine& engine, const ImageBank& images) {
        Input& in = engine.input;
        SDL_Event e;
        bool keepGoing = true;
        while (SDL_PollEvent(&e)) {
            if (gamepad.HandleEvent(e, in)) continue;
            switch (e.type) {
                case SDL_QUIT:
                case SDL_APP_TERMINATING:
                    keepGoing = false;
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    Key k;
                    if (!e.key.repeat && MapKey(e.key.keysym.scancode, k))
                        in.KeyEvent(k, e.type == SDL_KEYDOWN);
                    break;
                }
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    // Touch arrives on its own below; SDL's mouse copy of it is skipped.
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                        in.PointerEvent(e.type == SDL_MOUSEBUTTONDOWN,
                                        WindowToCanvas(float(e.button.x), float(e.button.y)));
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID)
                        in.PointerMove(WindowToCanvas(float(e.motion.x), float(e.motion.y)));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    int w = 0, h = 0;
                    SDL_GetWindowSize(window, &w, &h);
                    Vec2 p = WindowToCanvas(e.tfinger.x * float(w), e.tfinger.y * float(h));
                    if (e.type == SDL_FINGERDOWN && !fingerDown) {
                        fingerDown = true;
                        finger = e.tfinger.fingerId;
                        in.PointerEvent(true, p);
                    } else if (fingerDown && e.tfinger.fingerId == finger) {
                        if (e.type == SDL_FINGERUP) {
                            fingerDown = false;
                            in.PointerEvent(false, p);
                        } else {
                            in.PointerMove(p);
                        }
                    }
                    break;
                }
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        UpdateLetterbox();
                    } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                        if (drawer) drawer->ForceRedraw();
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                        engine.time.Resume(PauseReason::FocusLost);
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                               e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                        // Nothing already saved may be lost if the player walks away now,
                        // and the sea waits for them.
                        engine.time.Pause(PauseReason::FocusLost);
                        engine.prefs.Commit();
                        in.ReleaseAll();
                        fingerDown = false;
                    }
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    engine.time.Resume(PauseReason::FocusLost);
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                case SDL_APP_DIDENTERBACKGROUND:
                    engine.time.Pause(PauseReason::FocusLost);
                    engine.prefs.Commit();
                    in.ReleaseAll();
                    fingerDown = false;
                    break;
                case SDL_APP_LOWMEMORY:
                    engine.prefs.Commit();
                    in.ReleaseAll();
                    fingerDown = false;
                    break;
                case SDL_RENDER_TARGETS_RESET:
                    if (drawer) drawer->InvalidateTargets();
                    break;
                case SDL_RENDER_DEVICE_RESET:
                    // Every texture is gone: start the drawer afresh.
                    MakeDrawer(images, engine.log);
                    engine.drawer = drawer.get();
                    break;
                default:
                    break;
            }
        }
        return keepGoing;
    }
};

SdlApp::SdlApp() : impl_(std::make_unique<Impl>()) {}

SdlApp::~SdlApp() = default;

AudioSink& SdlApp::audio() {
    return impl_->audio;
}

Device& SdlApp::device() {
    impl_->device.window = impl_->window;
    return impl_->device;
}

bool SdlApp::OpenWindow(std::string& err, RendererChoice choice, int w, int h) {
    if (!impl_->video) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            err = SDL_GetError();
            return false;
        }
        impl_->video = true;
    }
    // A portrait window as tall as most of the desktop allows, so text reads at its size.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        int fitH = usable.h * 9 / 10, fitW = fitH * 9 / 16;
        if (fitW > usable.w * 9 / 10) {
            fitW = usable.w * 9 / 10;
            fitH = fitW * 16 / 9;
        }
        if (fitH > 0 && fitW > 0) {
            w = fitW;
            h = fitH;
        }
    }
    impl_->window = SDL_CreateWindow("Seadig", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_RESIZABLE);
    if (!impl_->window) {
        err = SDL_GetError();
        return false;
    }
    // A renderer named in SDL_RENDER_DRIVER is taken as it is.
    bool chosen =
        choice == RendererChoice::SdlDefault || SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (choice == RendererChoice::Software || (!chosen && !GpuPresent())) {
        impl_->renderer = SoftwareRenderer(impl_->window);
    } else {
        // Benchmarks compare SDL's plain choice, without waiting for the display.
        Uint32 flags = choice == RendererChoice::SdlDefault
                           ? 0u
                           : Uint32(SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        impl_->renderer = SDL_CreateRenderer(impl_->window, -1, flags);
        if (!impl_->renderer) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, 0);
        if (impl_->renderer && !chosen && EmulatedGl(impl_->renderer)) {
            SDL_DestroyRenderer(impl_->renderer);
            impl_->renderer = SoftwareRenderer(impl_->window);
        }
    }
    if (!impl_->renderer) {
        err = SDL_GetError();
        return false;
    }
#ifdef __GLIBC__
    // Pictures of a screen's size come and go (texts, scaled copies): a fixed threshold keeps
    // each in its own mapping, returned when freed, where glibc would otherwise raise the
    // threshold and leave the freed megabytes in a heap that never shrinks. Higher with
    // OpenGL, whose driver's per-frame buffers would otherwise be mapped and unmapped every
    // frame.
    SDL_RendererInfo info{};
    bool soft = SDL_GetRendererInfo(impl_->renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    mallopt(M_MMAP_THRESHOLD, soft ? 128 * 1024 : 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, soft ? 256 * 1024 : 2 * 1024 * 1024);
#endif
    return true;
}

std::string SdlApp::RendererName() const {
    SDL_RendererInfo info{};
    if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0) return "none";
    return info.name;
}

int SdlApp::Run(Engine& engine, bool exitAfterFirstFrame) {
    Impl& a = *impl_;
    if (!a.renderer) return 2;
    a.MakeDrawer(engine.images, engine.log);
    engine.drawer = a.drawer.get();
    a.gamepad.Open();  // pads plugged in later arrive as events
    const double freq = double(SDL_GetPerformanceFrequency());
    const double target = 1.0 / 60.0;
    Uint64 last = SDL_GetPerformanceCounter();
    float dt = float(target);
    bool audioTried = false;
    while (true) {
        Uint64 start = SDL_GetPerformanceCounter();
        if (!a.HandleEvents(engine, engine.images)) break;
        if (beforeFrame) beforeFrame(dt);
        engine.Frame(dt);
        bool presented = false;
        if (a.drawer->FramePending()) {
            SDL_RenderPresent(a.renderer);
            a.drawer->MarkPresented();
            presented = true;
            if (afterPresent) afterPresent(double(SDL_GetPerformanceCounter() - start) / freq);
        }
        if (exitAfterFirstFrame) {
            if (!presented) {
                // No scene drew anything: still show the window once.
                SDL_SetRenderDrawColor(a.renderer, 0, 0, 0, 255);
                SDL_RenderClear(a.renderer);
                SDL_RenderPresent(a.renderer);
            }
            break;
        }
        if (!audioTried) {
            // After the first frame is up: the device may take a while to open.
            audioTried = true;
            a.audio.Open(engine.clips, engine.log);
        }
        if (engine.quitRequested) break;
        // Vsync paces presents where it works; this cap covers skipped frames and
        // drivers without it. Sleep, never spin.
        double spent = double(SDL_GetPerformanceCounter() - start) / freq;
        if (spent < target - 0.001) SDL_Delay(Uint32((target - spent) * 1000.0));
        Uint64 now = SDL_GetPerformanceCounter();
        dt = float(double(now - last) / freq);
        last = now;
    }
    engine.prefs.Commit();
    engine.drawer = nullptr;
    a.audio.Close();
    a.drawer.reset();
    return 0;
}

void SdlApp::RenderNow(const ImageBank& images, const DrawList& list, bool present) {
    Impl& a = *impl_;
    if (!a.renderer) return;
    if (!a.drawer) a.MakeDrawer(images, a.log);
    a.drawer->Render(list);
    if (present) SDL_RenderPresent(a.renderer);
    // Reading one pixel back waits until the renderer has really drawn the frame.
    std::uint32_t px = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(a.renderer, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
}

void SdlApp::RebuildTerrain() {
    Impl& a = *impl_;
    if (!a.drawer) return;
    a.drawer->RebuildTerrain();
    std::uint32_t px = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(a.renderer, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
}

}  // namespace sd

#include "platform/sdl/sdl_app.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "platform/core/fixed_step.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_fonts.h"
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
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER");
}

std::string UserDataFolder() {
    char* p = SDL_GetPrefPath("Seadig", "Seadig");
    if (!p) return {};
    std::string s = p;
    SDL_free(p);
    return s;
}

#ifdef __EMSCRIPTEN__
// A phone's motor through the page: only where the browser offers vibration and the screen
// takes touch (a desktop browser answers the call but has nothing to buzz).
// clang-format off
EM_JS(int, PageCanVibrate, (), {
    return (typeof navigator.vibrate === "function" &&
            (navigator.maxTouchPoints > 0 || "ontouchstart" in window)) ? 1 : 0;
});
EM_JS(void, PageVibrate, (int ms), {
    try { navigator.vibrate(ms); } catch (e) {}
});
// clang-format on
#endif

// Full screen for a desktop window; a phone's motor in the web build. A browser page goes full
// screen only from a gesture of its own, so the web build offers no such setting.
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
#ifdef __EMSCRIPTEN__
    bool CanVibrate() const override {
        if (canVibrate_ < 0) canVibrate_ = PageCanVibrate();
        return canVibrate_ == 1;
    }
    void Vibrate(int milliseconds) override {
        if (CanVibrate() && milliseconds > 0) PageVibrate(std::min(milliseconds, 1000));
    }

  private:
    mutable int canVibrate_ = -1;  // asked once: the answer does not change
#endif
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
    // Fingers by slot: slot 0 is the primary pointer, the first finger down while none is.
    SDL_FingerID fingers[Input::kPointers] = {};
    bool fingerUsed[Input::kPointers] = {};
    FixedStep clock;
    float canvasH = 1280;
    Uint64 last = 0;
    bool started = false, audioTried = false, padsTried = false, suspended = false;
#ifndef __EMSCRIPTEN__
    // The clips are synthesised beside the game after its first frame; the device opens once
    // they are made, so the mixer never reads one being written.
    std::thread synth;
    std::atomic<bool> synthDone{false};
    void StartSynth(ClipBank& clips) {
        if (synth.joinable() || synthDone) return;
        synth = std::thread([this, &clips] {
            clips.MakePending();
            synthDone = true;
        });
    }
    void JoinSynth() {
        if (synth.joinable()) synth.join();
    }
#endif
    bool exitAfterFirst = false;
    Engine* engine = nullptr;
    std::function<void(float)>* beforeStep = nullptr;
    std::function<void()>* afterFrame = nullptr;
    std::function<void(double)>* afterPresent = nullptr;

    void Finger(Input& in, Uint32 type, SDL_FingerID id, Vec2 p) {
        int slot = -1;
        for (int i = 0; i < Input::kPointers; ++i)
            if (fingerUsed[i] && fingers[i] == id) slot = i;
        if (type == SDL_FINGERDOWN && slot < 0) {
            for (int i = 0; i < Input::kPointers && slot < 0; ++i)
                if (!fingerUsed[i]) slot = i;
            if (slot < 0) return;  // more fingers than anyone has
            fingerUsed[slot] = true;
            fingers[slot] = id;
        }
        if (slot < 0) return;
        bool down = type != SDL_FINGERUP;
        if (slot == 0) {
            if (type == SDL_FINGERMOTION)
                in.PointerMove(p);
            else
                in.PointerEvent(down, p);
        } else if (type != SDL_FINGERMOTION) {
            in.TouchEvent(slot, down, p);
        }
        if (!down) fingerUsed[slot] = false;
    }
    // The window went away (another window, minimised, a phone's home button): the game
    // pauses as its pause button would, goes quiet, and nothing saved waits.
    void Suspend(Engine& e) {
        e.time.Pause(PauseReason::FocusLost);  // the sea waits while nobody looks
        e.prefs.Commit();
        e.input.ReleaseAll();
        for (bool& u : fingerUsed)
            u = false;
        e.input.KeyEvent(Key::Suspend, true);
        e.input.KeyEvent(Key::Suspend, false);
        e.audio.StopAll();
        suspended = true;
    }
    // One pass of the loop: events, the steps that are due, one present. False to stop.
    bool OneFrame();

    ~Impl() {
#ifndef __EMSCRIPTEN__
        JoinSynth();
#endif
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
    // The canvas takes the window's shape (taller than 9:16 gives the play view more rows),
    // and the engine lays its UI out for that height.
    void UpdateLetterbox() {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) SDL_GetWindowSize(window, &w, &h);
        canvasH = Letterbox::CanvasHeightFor(w, h);
        if (engine) engine->canvasHeight = canvasH;
        if (drawer) drawer->SetLetterbox(Letterbox::Fit(w, h, canvasH));
    }
    Vec2 WindowToCanvas(float x, float y) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return Letterbox::Fit(w, h, canvasH).ToCanvas({x, y});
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
                    Finger(in, e.type, e.tfinger.fingerId, p);
                    break;
                }
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        UpdateLetterbox();
                    } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                        if (drawer) drawer->ForceRedraw();
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                               e.window.event == SDL_WINDOWEVENT_RESTORED ||
                               e.window.event == SDL_WINDOWEVENT_SHOWN) {
                        engine.time.Resume(PauseReason::FocusLost);
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                               e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                               e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                        Suspend(engine);
                    }
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    engine.time.Resume(PauseReason::FocusLost);
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                case SDL_APP_DIDENTERBACKGROUND:
                    Suspend(engine);
                    break;
                case SDL_APP_LOWMEMORY:
                    engine.prefs.Commit();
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

bool SdlApp::WindowFullScreen() const {
    return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                                SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool SdlApp::StartVideo(std::string& err) {
#ifdef __GLIBC__
    // Every other thread (the builder, audio, OpenGL's rasteriser) would each get a heap of its
    // own from glibc, each keeping its freed memory: they share one beside the main thread's.
    mallopt(M_ARENA_MAX, 2);
#endif
#if !defined(__EMSCRIPTEN__) && !defined(_WIN32) && !defined(__APPLE__)
    // Opening the display, Xlib's input method (and xkbcommon's on Wayland) reads the locale's
    // table of compose sequences, thousands of lines, for typing accented letters: about 9 ms
    // of start-up here. Nothing in the game is typed, so it reads an empty table instead,
    // unless the player named one.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
    if (!impl_->video) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            err = SDL_GetError();
            return false;
        }
        impl_->video = true;
    }
    return true;
}

bool SdlApp::OpenWindow(std::string& err, RendererChoice choice, int w, int h) {
    if (!StartVideo(err)) return false;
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
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas (the whole screen); the window takes its CSS size.
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) == EMSCRIPTEN_RESULT_SUCCESS &&
        cssW >= 1 && cssH >= 1) {
        w = int(cssW);
        h = int(cssH);
    }
#endif
    // High DPI: a phone at a device pixel ratio of 3 gets a canvas of its real pixels.
    impl_->window = SDL_CreateWindow("Seadig", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
        // SDL stops batching its draws when a driver is named, in case the program calls
        // OpenGL itself; this one never does, so the draws of a frame go out in few calls.
        const bool batchingNamed = SDL_GetHint(SDL_HINT_RENDER_BATCHING) != nullptr;
        if (!batchingNamed) SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        impl_->renderer = SDL_CreateRenderer(impl_->window, -1, flags);
        if (!impl_->renderer) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, 0);
        if (!batchingNamed) SDL_ResetHint(SDL_HINT_RENDER_BATCHING);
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

bool SdlApp::Impl::OneFrame() {
    Engine& e = *engine;
    const double freq = double(SDL_GetPerformanceFrequency());
    const Uint64 now = SDL_GetPerformanceCounter();
    double real = started ? double(now - last) / freq : 0.0;
    last = now;
    if (!HandleEvents(e, e.images)) return false;
    FixedStep::Plan plan = clock.Advance(real);
    if (!started) plan.steps = std::max(plan.steps, 1);  // the first picture at once
    started = true;
    for (int i = 0; i < plan.steps; ++i) {
        const bool lastStep = i + 1 == plan.steps;
        const float dt = float(FixedStep::kStep);
        if (beforeStep && *beforeStep) (*beforeStep)(dt);
        e.Step(dt, lastStep ? plan.realOfLast : dt, lastStep);
        if (e.quitRequested) break;
    }
    if (afterFrame && *afterFrame) (*afterFrame)();
    bool presented = false;
    if (drawer->FramePending()) {
        SDL_RenderPresent(renderer);
        drawer->MarkPresented();
        presented = true;
        if (afterPresent && *afterPresent)
            (*afterPresent)(double(SDL_GetPerformanceCounter() - now) / freq);
    }
    if (exitAfterFirst) {
        if (!presented) {
            // No scene drew anything: still show the window once.
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        }
        return false;
    }
    // Controllers after the first picture: scanning the devices takes a while, and pads
    // plugged in later arrive as events anyway.
    if (!padsTried) {
        padsTried = true;
        gamepad.Open();
    }
#ifndef __EMSCRIPTEN__
    // A browser opens its sound on the first touch (WebAudio's rule); here once the first
    // frame is up and the clips are made, since both take a while.
    if (!audioTried) {
        StartSynth(e.clips);
        if (synthDone) {
            JoinSynth();
            audioTried = true;
            audio.Open(e.clips, e.log);
        }
    }
#endif
    return !e.quitRequested;
}

#ifdef __EMSCRIPTEN__
namespace {
SdlApp::Impl* gWebApp = nullptr;  // the page's one game, for the page's calls below

void WebFrame(void* arg) {
    auto* a = static_cast<SdlApp::Impl*>(arg);
    if (!a->OneFrame()) emscripten_cancel_main_loop();
}
}  // namespace

extern "C" {
// The page was hidden (home button, a call, another tab): pause, stop sound, save.
EMSCRIPTEN_KEEPALIVE void seadig_suspend() {
    if (gWebApp && gWebApp->engine) gWebApp->Suspend(*gWebApp->engine);
}
// The page is shown again: the sea moves on behind the pause menu the page went away with.
EMSCRIPTEN_KEEPALIVE void seadig_resume() {
    if (gWebApp && gWebApp->engine) gWebApp->engine->time.Resume(PauseReason::FocusLost);
}
// The phone's Back gesture: the back key (closes the topmost panel, else pauses).
EMSCRIPTEN_KEEPALIVE void seadig_back() {
    if (!gWebApp || !gWebApp->engine) return;
    gWebApp->engine->input.KeyEvent(Key::Back, true);
    gWebApp->engine->input.KeyEvent(Key::Back, false);
}
// Where a named on-screen button is, in the page's CSS pixels from the canvas's corner
// ("x y w h"), or "" when it is not there to be pressed: for the page's tests and tools.
EMSCRIPTEN_KEEPALIVE const char* seadig_button_rect(const char* name) {
    static std::string out;
    out.clear();
    if (!gWebApp || !gWebApp->engine || !name) return out.c_str();
    Scene* scene = gWebApp->engine->activeScene();
    UiButton* b = scene ? FindButton(*scene, name) : nullptr;
    auto* r = b ? b->gameObject().Get<UiRect>() : nullptr;
    if (!r || !Reachable(*scene, *b)) return out.c_str();
    int w = 0, h = 0;
    SDL_GetWindowSize(gWebApp->window, &w, &h);
    Letterbox lb = Letterbox::Fit(w, h, gWebApp->canvasH);
    Rect rc = r->ScreenRect();
    Vec2 a = lb.ToOutput({rc.x, rc.y}), z = lb.ToOutput({rc.x + rc.w, rc.y + rc.h});
    out = std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(z.x - a.x) + " " +
          std::to_string(z.y - a.y);
    return out.c_str();
}
// The first touch or key: browsers let sound start only then.
EMSCRIPTEN_KEEPALIVE void seadig_start_audio() {
    if (!gWebApp || !gWebApp->engine || gWebApp->audioTried) return;
    gWebApp->audioTried = true;
    gWebApp->engine->clips.MakePending();
    gWebApp->audio.Open(gWebApp->engine->clips, gWebApp->engine->log);
}
}
#endif

int SdlApp::Run(Engine& engine, bool exitAfterFirstFrame) {
    Impl& a = *impl_;
    if (!a.renderer) return 2;
    a.engine = &engine;
    a.MakeDrawer(engine.images, engine.log);
    engine.drawer = a.drawer.get();
    a.exitAfterFirst = exitAfterFirstFrame;
    a.beforeStep = &beforeFrame;
    a.afterFrame = &afterFrame;
    a.afterPresent = &afterPresent;
#ifdef __EMSCRIPTEN__
    // The browser calls each frame on its animation frame; this never returns, and the
    // objects of main() live on with the page.
    gWebApp = &a;
    emscripten_set_main_loop_arg(WebFrame, &a, 0, 1);
    return 0;
#else
    while (a.OneFrame()) {
        // Vsync paces presents where it works; between steps, sleep until the next is due
        // (a display faster than 60 Hz shows each picture more than once). Never spin.
        double wait = a.clock.UntilNext();
        if (wait > 0.002) SDL_Delay(Uint32(wait * 1000.0));
    }
    engine.prefs.Commit();
    engine.drawer = nullptr;
    a.JoinSynth();  // it writes into the engine's clips
    a.audio.Close();
    a.drawer.reset();
    return 0;
#endif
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

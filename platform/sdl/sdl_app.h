// The windowed game: SDL video, a resizable portrait window, audio, events and the frame loop.
// No SDL header is needed to use it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/draw_list.h"

namespace sd {

// True when a window could be shown: an X11 or Wayland display is named, or SDL is told
// which video driver to use.
bool DisplayNamed();

// The per-user data folder for the store ("" when SDL cannot make one).
std::string UserDataFolder();

class SdlApp {
  public:
    SdlApp();
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Which renderer draws the window. Auto: the GPU's where there is one, else SDL's software
    // renderer (OpenGL emulated on the CPU is slower and far heavier); SDL_RENDER_DRIVER, when
    // set, wins. SdlDefault: whatever SDL picks first (benchmarks compare it).
    enum class RendererChoice { Auto, SdlDefault, Software };
    // Starts SDL video (the display's connection) without a window yet; OpenWindow does it
    // when it has not been done.
    bool StartVideo(std::string& err);
    // Starts SDL video and opens the window and its renderer.
    bool OpenWindow(std::string& err, RendererChoice choice = RendererChoice::Auto, int w = 405,
                    int h = 720);
    // Sound for the engine: silent until Run opens the device (or when there is none).
    AudioSink& audio();
    // The window's own services: full screen on the desktop (none in the browser).
    Device& device();
    // Whether SDL's window fills the desktop now, as SDL's own window flags tell it.
    bool WindowFullScreen() const;
    // Plays until the window closes or the game quits; with `exitAfterFirstFrame` presents
    // one frame and returns. Returns the process exit code.
    int Run(Engine& engine, bool exitAfterFirstFrame);
    // Called in Run after the window's events and right before each step, with that step's
    // length (the autopilot's attract mode decides its inputs here).
    std::function<void(float dt)> beforeFrame;
    // Called after each present with the seconds from the start of that frame's work (its
    // events) to the present returning: the game's own frame-time figure.
    std::function<void(double seconds)> afterPresent;
    // Called after the steps of each drawn frame (the web build hands the frame's saves to
    // the browser's storage here).
    std::function<void()> afterFrame;

    // For benchmarks: renders a list now, waits until it is on the target, and presents it.
    void RenderNow(const ImageBank& images, const DrawList& list, bool present = true);
    void RebuildTerrain();
    std::string RendererName() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace sd

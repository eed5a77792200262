/*
 * Runs the SDL drawer on an accelerated renderer in a hidden window. GpuFramePair draws a scene
 * through a drawer that keeps frames and one that does not, then compares the pixels; GpuWindow
 * has one drawer and presents its frames. Both own a HiddenGpuWindow, and a failed Open leaves
 * them without a drawer, which ok() reports and Draw takes as nothing to do.
 */
#include "platform/sdl/gpu_frames.h"

#include <vector>

#include "platform/sdl/sdl_renderer.h"

namespace sd {

// Open may stop at any step; the destructor releases whatever was made up to then.
struct HiddenGpuWindow {
    bool inited = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlFonts> fonts;
    std::unique_ptr<SdlRenderer> kept, whole;
    int w = 0, h = 0;
    std::vector<std::uint32_t> a, b;

    // Opens the window and its renderer; false when there is no display or only software.
    bool Open(Log& log, int width, int height) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        inited = true;
        window = SDL_CreateWindow("Seadig", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                  height, SDL_WINDOW_HIDDEN);
        if (!window) return false;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info{};
        // The output size is read back into w and h because it may differ from the size asked for;
        // the letterbox and Read rely on it.
        if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 ||
            (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
            SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0)
            return false;
        fonts = std::make_unique<SdlFonts>(log);
        return true;
    }
    std::unique_ptr<SdlRenderer> Drawer(const ImageBank& images, Log& log, bool keepFrames) {
        auto d = std::make_unique<SdlRenderer>(renderer, images, fonts.get(), log, nullptr, window);
        d->KeepFrames(keepFrames);
        d->SetLetterbox(Letterbox::Fit(w, h));
        return d;
    }
    std::string Name() const {
        SDL_RendererInfo info{};
        if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return "none";
        return info.name;
    }
    bool Read(std::vector<std::uint32_t>& out) {
        out.assign(std::size_t(w) * std::size_t(h), 0);
        return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(),
                                    w * 4) == 0;
    }
    // The drawers go first, as they hold raw pointers to the renderer, the window and the fonts.
    // The video subsystem closes last, and only if this object opened it.
    ~HiddenGpuWindow() {
        kept.reset();
        whole.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        fonts.reset();
        if (inited) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

GpuFramePair::GpuFramePair(const ImageBank& images, Log& log, int w, int h)
    : impl_(std::make_unique<HiddenGpuWindow>()) {
    if (!impl_->Open(log, w, h)) return;
    impl_->kept = impl_->Drawer(images, log, true);
    impl_->whole = impl_->Drawer(images, log, false);
}

// Defined here because unique_ptr needs the complete HiddenGpuWindow to delete it.
GpuFramePair::~GpuFramePair() = default;

bool GpuFramePair::ok() const {
    return impl_->kept != nullptr;
}

std::string GpuFramePair::rendererName() const {
    return impl_->Name();
}

GpuFramePair::Result GpuFramePair::Draw(Scene& scene) {
    Result r;
    HiddenGpuWindow& m = *impl_;
    if (!ok()) return r;
    m.kept->Draw(scene);
    if (!m.kept->FramePending()) return r;
    // Marked without a real present: SDL does not promise the back buffer's contents after one,
    // and Read needs them.
    m.kept->MarkPresented();
    r.drew = true;
    r.parts = m.kept->DrewInParts();
    if (!m.Read(m.a)) return r;
    // Both drawers share the renderer, so the second must paint the whole frame over the first
    // one's pixels.
    m.whole->ForceRedraw();
    m.whole->Draw(scene);
    m.whole->MarkPresented();
    if (!m.Read(m.b)) return r;
    // Goes row by row and notes the place of the first mismatch only: at w = 720, i = 1450 is x =
    // 10, y = 2.
    for (std::size_t i = 0; i < m.a.size(); ++i)
        if (m.a[i] != m.b[i] && r.differ++ == 0) {
            r.x = int(i % std::size_t(m.w));
            r.y = int(i / std::size_t(m.w));
        }
    return r;
}

GpuWindow::GpuWindow(const ImageBank& images, Log& log, int w, int h, bool keepFrames)
    : impl_(std::make_unique<HiddenGpuWindow>()) {
    if (impl_->Open(log, w, h)) impl_->kept = impl_->Drawer(images, log, keepFrames);
}

GpuWindow::~GpuWindow() = default;

bool GpuWindow::ok() const {
    return impl_->kept != nullptr;
}

std::string GpuWindow::rendererName() const {
    return impl_->Name();
}

void GpuWindow::Draw(Scene& scene) {
    if (!ok()) return;
    impl_->kept->Draw(scene);
    if (!impl_->kept->FramePending()) return;
    SDL_RenderPresent(impl_->renderer);
    impl_->kept->MarkPresented();
    ++presented_;
}

}  // namespace sd

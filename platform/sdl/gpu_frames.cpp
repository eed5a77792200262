#include "platform/sdl/gpu_frames.h"

#include <vector>

#include "platform/sdl/sdl_renderer.h"

namespace sd {

struct GpuFramePair::Impl {
    bool inited = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlFonts> fonts;
    std::unique_ptr<SdlRenderer> kept, whole;
    int w = 0, h = 0;
    std::vector<std::uint32_t> a, b;
    ~Impl() {
        kept.reset();
        whole.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        fonts.reset();
        if (inited) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Read(std::vector<std::uint32_t>& out) {
        out.assign(std::size_t(w) * std::size_t(h), 0);
        return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(),
                                    w * 4) == 0;
    }
};

GpuFramePair::GpuFramePair(const ImageBank& images, Log& log, int w, int h)
    : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    m.inited = true;
    m.window = SDL_CreateWindow("Seadig check", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w,
                                h, SDL_WINDOW_HIDDEN);
    if (!m.window) return;
    m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    if (!m.renderer || SDL_GetRendererInfo(m.renderer, &info) != 0 ||
        (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
        SDL_GetRendererOutputSize(m.renderer, &m.w, &m.h) != 0 || m.w <= 0 || m.h <= 0)
        return;
    m.fonts = std::make_unique<SdlFonts>(log);
    m.kept =
        std::make_unique<SdlRenderer>(m.renderer, images, m.fonts.get(), log, nullptr, m.window);
    m.whole =
        std::make_unique<SdlRenderer>(m.renderer, images, m.fonts.get(), log, nullptr, m.window);
    m.whole->KeepFrames(false);
    m.kept->SetLetterbox(Letterbox::Fit(m.w, m.h));
    m.whole->SetLetterbox(Letterbox::Fit(m.w, m.h));
}

GpuFramePair::~GpuFramePair() = default;

bool GpuFramePair::ok() const {
    return impl_->kept != nullptr;
}

std::string GpuFramePair::rendererName() const {
    SDL_RendererInfo info{};
    if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0) return "none";
    return info.name;
}

GpuFramePair::Result GpuFramePair::Draw(Scene& scene) {
    Result r;
    Impl& m = *impl_;
    if (!ok()) return r;
    m.kept->Draw(scene);
    if (!m.kept->FramePending()) return r;
    m.kept->MarkPresented();
    r.drew = true;
    r.parts = m.kept->DrewInParts();
    if (!m.Read(m.a)) return r;
    m.whole->ForceRedraw();
    m.whole->Draw(scene);
    m.whole->MarkPresented();
    if (!m.Read(m.b)) return r;
    for (std::size_t i = 0; i < m.a.size(); ++i)
        if (m.a[i] != m.b[i] && r.differ++ == 0) {
            r.x = int(i % std::size_t(m.w));
            r.y = int(i / std::size_t(m.w));
        }
    return r;
}

}  // namespace sd

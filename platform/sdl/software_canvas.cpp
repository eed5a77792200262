#include "platform/sdl/software_canvas.h"

#include "platform/sdl/png_writer.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_renderer.h"

namespace sd {

struct SoftwareCanvas::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlFonts> fonts;
    std::unique_ptr<SdlRenderer> drawer;
    DrawList list;
    ~Impl() {
        drawer.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        fonts.reset();
    }
};

SoftwareCanvas::SoftwareCanvas(const ImageBank& images, Log& log, int w, int h)
    : impl_(std::make_unique<Impl>()) {
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl_->surface) return;
    impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->renderer) return;
    impl_->fonts = std::make_unique<SdlFonts>(log);
    impl_->drawer = std::make_unique<SdlRenderer>(impl_->renderer, images, impl_->fonts.get(), log,
                                                  impl_->surface);
    impl_->drawer->SetLetterbox(Letterbox::Fit(w, h));
}

SoftwareCanvas::~SoftwareCanvas() = default;

bool SoftwareCanvas::ok() const {
    return impl_->drawer != nullptr;
}

bool SoftwareCanvas::hasFonts() const {
    return impl_->fonts && impl_->fonts->available();
}

void SoftwareCanvas::DrawScene(Scene& scene) {
    if (!ok()) return;
    BuildDrawList(scene, impl_->list, 0);
    Render(impl_->list);
}

void SoftwareCanvas::Render(const DrawList& list) {
    if (!ok()) return;
    impl_->drawer->Render(list);
    SDL_RenderFlush(impl_->renderer);
}

void SoftwareCanvas::RebuildTerrain() {
    if (!ok()) return;
    impl_->drawer->RebuildTerrain();
    SDL_RenderFlush(impl_->renderer);
}

std::vector<DrawCacheUse> SoftwareCanvas::CacheUses() const {
    return impl_->drawer ? impl_->drawer->CacheUses() : std::vector<DrawCacheUse>{};
}

FrameDrawer& SoftwareCanvas::drawer() {
    return *impl_->drawer;
}

SoftwareCanvas::Drawn SoftwareCanvas::TakeDrawn() {
    if (!impl_->drawer || !impl_->drawer->FramePending()) return Drawn::Nothing;
    impl_->drawer->MarkPresented();
    SDL_RenderFlush(impl_->renderer);
    if (!impl_->drawer->DrewWhole()) return Drawn::Part;
    return impl_->drawer->DrewInParts() ? Drawn::ExactPart : Drawn::Whole;
}

std::uint32_t SoftwareCanvas::Pixel(int x, int y) const {
    SDL_Surface* s = impl_->surface;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(s->pixels) + std::size_t(y) * std::size_t(s->pitch));
    return row[x];
}

bool SoftwareCanvas::SavePng(const std::string& path, std::string& err) const {
    SDL_Surface* s = impl_->surface;
    if (!s || !impl_->drawer) {
        err = "no off-screen canvas";
        return false;
    }
    return WritePng(path, s->w, s->h, static_cast<const std::uint32_t*>(s->pixels),
                    std::size_t(s->pitch) / 4, err);
}

bool SaveScreenshot(Engine& engine, const std::string& path, std::string& err) {
    Scene* scene = engine.activeScene();
    if (!scene) {
        err = "no scene to draw";
        return false;
    }
    SoftwareCanvas canvas(engine.images, engine.log);
    if (!canvas.ok()) {
        err = std::string("cannot make an off-screen canvas: ") + SDL_GetError();
        return false;
    }
    canvas.DrawScene(*scene);
    return canvas.SavePng(path, err);
}

}  // namespace sd

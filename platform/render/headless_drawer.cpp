#include "platform/render/headless_drawer.h"

#include "platform/render/draw_list_hash.h"

namespace sd {

void HeadlessDrawer::Draw(Scene& scene) {
    // As the window does: a new scene (even at the old one's address) lists its terrain again.
    if (&scene != lastScene_ || scene.frame < lastSceneFrame_) terrainVersion_ = 0;
    lastScene_ = &scene;
    lastSceneFrame_ = scene.frame;
    BuildDrawList(scene, list_, terrainVersion_);
    if (list_.terrainRebuilt) terrainVersion_ = list_.terrainVersion;
    const std::uint64_t h = HashDrawList(list_);
    framesChanged_ += h != fingerprint_ || list_.terrainRebuilt;
    fingerprint_ = h;
    ++framesDrawn_;
}

}  // namespace sd

// A block's look: the nine parts take the sprites of the current level, and each decoration is
// shown by its own random draw. Runs once, when the block is created; never looks at neighbours.
#pragma once

#include <span>

#include "platform/core/engine.h"
#include "platform/render/render.h"

namespace sd {

class TerrainGenerator;

// Makes a block's decoration when its draw shows it. Slots: 0 algae up, 1 bubble up, 2 bubble
// left, 3 bubble right.
class AddonMaker {
  public:
    virtual GameObject& MakeAddon(GameObject& block, int slot) const = 0;

  protected:
    ~AddonMaker() = default;
};

class BlockRandomizer : public Behaviour {
  public:
    // A decoration is either made with the block (hidden until its draw) or, with no object
    // and a maker, made only when shown: a deep level would otherwise carry a thousand idle
    // ones. The maker belongs to the block template and is used only while the block is
    // created.
    GameObject* algaeUp = nullptr;
    float algaeUpChance = 0;
    GameObject* bubbleUp = nullptr;
    float bubbleUpChance = 0;
    GameObject* bubbleRight = nullptr;
    float bubbleRightChance = 0;
    GameObject* bubbleLeft = nullptr;
    float bubbleLeftChance = 0;
    const AddonMaker* addonMaker = nullptr;

    // One sprite per level, position level - 1. The storage belongs to the block template and
    // is read only while the block is created.
    std::span<const Sprite> middle, topLeft, topCenter, topRight, centerLeft, centerRight, botLeft,
        botCenter, botRight;
    SpriteRenderer* rendMiddle = nullptr;
    SpriteRenderer* rendTopLeft = nullptr;
    SpriteRenderer* rendTopCenter = nullptr;
    SpriteRenderer* rendTopRight = nullptr;
    SpriteRenderer* rendCenterLeft = nullptr;
    SpriteRenderer* rendCenterRight = nullptr;
    SpriteRenderer* rendBotLeft = nullptr;
    SpriteRenderer* rendBotCenter = nullptr;
    SpriteRenderer* rendBotRight = nullptr;

    int index = 0;
    // Set by a template that knows its generator; otherwise found by its tag.
    TerrainGenerator* generator = nullptr;
    // Set by a template that dressed the parts in that generator's level already.
    bool lookWorn = false;

    BlockRandomizer() {
        stepsEachFrame = false;
        hasStartHook = false;
    }
    void OnCreate() override;
    void UpdateSprites();
    void ActivateAddons();
};
static_assert(kKeepsEmptyStart<BlockRandomizer>, "it says it has no start hook");

}  // namespace sd

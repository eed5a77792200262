// A block's look: the nine parts take the sprites of the current level, and each decoration is
// shown by its own random draw. Runs once, when the block is created; never looks at neighbours.
#pragma once

#include <span>

#include "platform/core/engine.h"
#include "platform/render/render.h"

namespace sd {

class TerrainGenerator;

class BlockRandomizer : public Behaviour {
  public:
    GameObject* algaeUp = nullptr;
    float algaeUpChance = 0;
    GameObject* bubbleUp = nullptr;
    float bubbleUpChance = 0;
    GameObject* bubbleRight = nullptr;
    float bubbleRightChance = 0;
    GameObject* bubbleLeft = nullptr;
    float bubbleLeftChance = 0;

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
    TerrainGenerator* generator = nullptr;

    BlockRandomizer() { stepsEachFrame = false; }
    void OnCreate() override;
    void UpdateSprites();
    void ActivateAddons();
};

}  // namespace sd

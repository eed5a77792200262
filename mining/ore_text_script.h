// The floating label over a broken ore block: "+Gold" in the ore's colour, or "No Capacity".
// It rises one unit per second and goes when its lifetime runs out.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/render.h"
#include "world/ores.h"

namespace sd {

class OreTextScript : public Behaviour {
  public:
    std::string ore;
    WorldText* mesh = nullptr;
    float lifetime = 1.0f;
    Color noCapColor;
    Color ironColor, copperColor, silverColor, goldColor, jadeColor, platinumColor, diamondColor,
        titaniumColor;
    std::vector<WorldText*> outline;

    void OnStart() override;  // set-up: by now the pickup has set `ore`
    void OnFrame() override;
};

// The colour field of each ore, in the ore table's order (the scene fills them from the table).
inline constexpr Color OreTextScript::*kOreLabelColors[kOreCount] = {
    &OreTextScript::ironColor,    &OreTextScript::copperColor,  &OreTextScript::silverColor,
    &OreTextScript::goldColor,    &OreTextScript::jadeColor,    &OreTextScript::platinumColor,
    &OreTextScript::diamondColor, &OreTextScript::titaniumColor};

}  // namespace sd

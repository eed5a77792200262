// What a block holds: an ore name, or "Treasure". When the drill breaks the block the ore goes
// into the cargo while there is room, with a rising label; the treasure starts its find.
#pragma once

#include <string>

#include "platform/core/engine.h"

namespace sd {

class StoryCommander;

class OreScript : public Behaviour {
  public:
    std::string ore;
    Template oreText;
    StoryCommander* story = nullptr;

    OreScript() { stepsEachFrame = false; }
    void OnCreate() override;
    void OnMined();

  private:
    void MakeLabel(const std::string& text);
};

}  // namespace sd

// What a block holds: an ore name, or "Treasure". When the drill breaks the block the ore goes
// into the cargo while there is room, with a rising label; the treasure starts its find.
#pragma once

#include <string>

#include "platform/core/engine.h"

namespace sd {

// Who tells the story of a treasure find (the story's commander). Mining only knows this much
// of the story.
class TreasureFinder {
  public:
    virtual ~TreasureFinder() = default;
    virtual void FindTreasure() = 0;
};

class OreScript : public Behaviour {
  public:
    std::string ore;
    Template oreText;
    TreasureFinder* story = nullptr;

    OreScript() {
        stepsEachFrame = false;
        hasStartHook = false;
    }
    void OnCreate() override;
    void OnMined();

  private:
    void MakeLabel(const std::string& text);
};
static_assert(kKeepsEmptyStart<OreScript>, "it says it has no start hook");

}  // namespace sd

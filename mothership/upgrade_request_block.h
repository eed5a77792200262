// Covers one order button of the shop while its item is on the buy list, so an upgrade cannot
// be ordered twice. Bombs may be ordered several times and are never covered.
#pragma once

#include <string>

#include "platform/core/engine.h"

namespace sd {

class SubmarineVitals;

class UpgradeRequestBlock : public Behaviour {
  public:
    SubmarineVitals* vitals = nullptr;  // whose buy list is watched
    GameObject* block = nullptr;        // the cover over the button; shown while ordered
    std::string item;                   // the word the button orders

    void OnStart() override { Refresh(); }
    void OnFrame() override { Refresh(); }

  private:
    void Refresh();
};

}  // namespace sd

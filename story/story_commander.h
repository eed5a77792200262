// The story: the opening, the first-visit tutorial, the ending and the six treasure finds.
#pragma once

#include "cutscene/basic_commander_controller.h"
#include "mining/ore_script.h"

namespace sd {

struct TreasureFind;

class StoryCommander : public BasicCommanderController, public TreasureFinder {
  public:
    void AddCommands() override;
    Routine AddStartScene();
    Routine AddTutorial();
    Routine AddEndScene();
    // Called by the ore pickup when the treasure block breaks: plays the current level's find.
    void FindTreasure() override;
    void FindMap();
    void FindMoon();
    void FindStar();
    void FindTriangle();
    void FindBow();
    void FindBox();

  private:
    void PlayFind(const TreasureFind& find);
};

}  // namespace sd

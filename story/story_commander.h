// The story: the opening, the first-visit tutorial, the ending and the six treasure finds.
#pragma once

#include "cutscene/basic_commander_controller.h"

namespace sd {

class StoryCommander : public BasicCommanderController {
public:
    void AddCommands() override;
    Routine AddStartScene();
    Routine AddTutorial();
    Routine AddEndScene();
    void FindTreasure();
    void FindMap();
    void FindMoon();
    void FindStar();
    void FindTriangle();
    void FindBow();
    void FindBox();
};

}  // namespace sd

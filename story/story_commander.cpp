// Being written.
#include "story/story_commander.h"

namespace sd {
void StoryCommander::AddCommands() {}
Routine StoryCommander::AddStartScene() { co_return; }
Routine StoryCommander::AddTutorial() { co_return; }
Routine StoryCommander::AddEndScene() { co_return; }
void StoryCommander::FindTreasure() {}
void StoryCommander::FindMap() {}
void StoryCommander::FindMoon() {}
void StoryCommander::FindStar() {}
void StoryCommander::FindTriangle() {}
void StoryCommander::FindBow() {}
void StoryCommander::FindBox() {}
}  // namespace sd

/*
 * Queues a fixed dialogue of seven rows in one go: two pictures appear, each speaks once, both
 * leave and the dialog closes.
 */
#include "story/sample_scene_commander.h"

#include "story/script_row.h"

namespace sd {

using namespace script;

namespace {
constexpr ScriptRow kSample[] = {
    Make("Person 1", 1),
    Make("Person 2", -1, true),
    Say("Person 1", "Test 1"),
    Say("Person 2", "Test 2"),
    Remove("Person 1"),
    Remove("Person 2"),
    CloseDialog(),
};
}  // namespace

void SampleSceneCommander::AddCommands() {
    AppendScript(*this, kSample);
}

}  // namespace sd

// Cutscene scripts as data: one row per command, appended to a commander's queue in order.
#pragma once

#include <cstddef>

#include "cutscene/basic_commander_controller.h"

namespace sd {

// A row names its command by the queue's own command type.
struct ScriptRow {
    CommandType kind;
    const char* name;        // text: the speaker ("" narrates); the picture, background or scene
    const char* line;        // text only
    float value;             // makeCharacter/moveCharacter: posX; changeBG: fade time in seconds
    bool flip = false;       // makeCharacter only
    bool titleCard = false;  // text only: a title card in the middle of the screen
};

// Short row builders, so a script reads like the scene it plays.
namespace script {

constexpr ScriptRow Say(const char* who, const char* line) {
    return {CommandType::text, who, line, 0};
}
constexpr ScriptRow Narrate(const char* line) {
    return {CommandType::text, "", line, 0};
}
// A narrated line set as a title card.
constexpr ScriptRow Title(const char* line) {
    return {CommandType::text, "", line, 0, false, true};
}
constexpr ScriptRow Make(const char* picture, float x, bool flip = false) {
    return {CommandType::makeCharacter, picture, "", x, flip};
}
constexpr ScriptRow Move(const char* picture, float x) {
    return {CommandType::moveCharacter, picture, "", x};
}
constexpr ScriptRow Remove(const char* picture) {
    return {CommandType::removeCharacter, picture, "", 0};
}
constexpr ScriptRow Background(const char* picture, float fadeTime) {
    return {CommandType::changeBG, picture, "", fadeTime};
}
constexpr ScriptRow LoadScene(const char* scene) {
    return {CommandType::changeScene, scene, "", 0};
}
constexpr ScriptRow CloseDialog() {
    return {CommandType::closeDialog, "", "", 0};
}
constexpr ScriptRow PauseGame() {
    return {CommandType::pauseGame, "", "", 0};
}
constexpr ScriptRow StartGame() {
    return {CommandType::startGame, "", "", 0};
}

}  // namespace script

// Appends one command per row, with the commander's controllers. Every picture of the story
// shows its "neutral" expression.
void AppendScript(BasicCommanderController& commander, const ScriptRow* rows, std::size_t count);

template <std::size_t N>
void AppendScript(BasicCommanderController& commander, const ScriptRow (&rows)[N]) {
    AppendScript(commander, rows, N);
}

}  // namespace sd

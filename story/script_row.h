// Cutscene scripts as data: one row per command, appended to a commander's queue in order.
#pragma once

#include <cstddef>

#include "cutscene/basic_commander_controller.h"

namespace sd {

struct ScriptRow {
    enum Kind { Text, Title, Close, Background, Make, Move, Remove, Load, Pause, Start };
    Kind kind;
    const char* name;   // Text: the speaker ("" narrates); Make/Move/Remove/Background/Load: what
    const char* line;   // Text only
    float value;        // Make/Move: posX; Background: fade time in seconds
    bool flip = false;  // Make only
};

// Short row builders, so a script reads like the scene it plays.
namespace script {

constexpr ScriptRow Say(const char* who, const char* line) {
    return {ScriptRow::Text, who, line, 0};
}
constexpr ScriptRow Narrate(const char* line) {
    return {ScriptRow::Text, "", line, 0};
}
// A narrated line set as a title card.
constexpr ScriptRow Title(const char* line) {
    return {ScriptRow::Title, "", line, 0};
}
constexpr ScriptRow Make(const char* picture, float x, bool flip = false) {
    return {ScriptRow::Make, picture, "", x, flip};
}
constexpr ScriptRow Move(const char* picture, float x) {
    return {ScriptRow::Move, picture, "", x};
}
constexpr ScriptRow Remove(const char* picture) {
    return {ScriptRow::Remove, picture, "", 0};
}
constexpr ScriptRow Background(const char* picture, float fadeTime) {
    return {ScriptRow::Background, picture, "", fadeTime};
}
constexpr ScriptRow LoadScene(const char* scene) {
    return {ScriptRow::Load, scene, "", 0};
}
constexpr ScriptRow CloseDialog() {
    return {ScriptRow::Close, "", "", 0};
}
constexpr ScriptRow PauseGame() {
    return {ScriptRow::Pause, "", "", 0};
}
constexpr ScriptRow StartGame() {
    return {ScriptRow::Start, "", "", 0};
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

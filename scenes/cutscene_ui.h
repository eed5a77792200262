// The cutscene layer every story scene shares: background, character stage and dialog box
// under one UI root of order 30. Built by scenes/story_scenes.cpp, also used for "Game".
#pragma once

#include "cutscene/game_controller.h"
#include "cutscene/tap_prompt.h"
#include "platform/core/engine.h"

namespace sd {

class DialogController;
class CharactersController;
class BackgroundController;
class TapPrompt;

struct CutsceneLayout {
    float stageY = 520;        // canvas y of the stage's pivot (the pictures' middle line)
    float stageWidth = 20480;  // sets how far one X unit reaches, see BuildCutsceneUi
    float dialogY = 1060;      // centre of the dialog box
    float dialogHeight = 320;
    float dialogWidth = 680;
    const char* firstBackground = nullptr;  // none: the scene beneath shows through
};

struct CutsceneUi {
    GameObject* root = nullptr;
    DialogController* dialog = nullptr;
    CharactersController* stage = nullptr;
    BackgroundController* background = nullptr;  // only with a first background
    TapPrompt* linePrompt = nullptr;             // its commander is set with the commander's
    TapPrompt* cardPrompt = nullptr;             // the same, under a title card
};

CutsceneUi BuildCutsceneUi(Scene& scene, const CutsceneLayout& layout);

// The commander's object (tag "Commander"), with the two services its commands call, wired to
// a cutscene layer.
template <class Commander>
Commander& MakeCommander(Scene& s, const CutsceneUi& ui) {
    GameObject& o = s.Create("Commander");
    o.SetTag("Commander");
    auto& game = o.Add<GameController>();
    auto& sceneControl = o.Add<SceneController>();
    auto& c = o.Add<Commander>();
    c.dialog = ui.dialog;
    c.background = ui.background;
    c.character = ui.stage;
    c.scene = &sceneControl;
    c.game = &game;
    if (ui.linePrompt) ui.linePrompt->commander = &c;
    if (ui.cardPrompt) ui.cardPrompt->commander = &c;
    return c;
}

}  // namespace sd

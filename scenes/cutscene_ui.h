// The cutscene layer every story scene shares: background, character stage and dialog box
// under one UI root of order 30. Built by scenes/story_scenes.cpp, also used for "Game".
#pragma once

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

}  // namespace sd

// The "Game" scene is built by several builders, one per subsystem, that share this record of
// what has been made so far. BuildGameScene calls them in a fixed order.
#pragma once

#include "platform/core/engine.h"
#include "platform/render/render.h"

namespace sd {

class SubmarineVitals;
class SubmarineMovement;
class TerrainGenerator;
class AlertScript;
class JoystickScript;
class StoryCommander;
class LoaderScript;
class CameraFollow;
class ControlsLayout;

struct GameSceneParts {
    GameObject* camera = nullptr;
    Camera* cam = nullptr;
    GameObject* generator = nullptr;
    TerrainGenerator* terrain = nullptr;
    GameObject* player = nullptr;  // the submarine, tag "Player"
    SubmarineVitals* vitals = nullptr;
    SubmarineMovement* movement = nullptr;
    GameObject* canvas = nullptr;  // root of the screen-space UI (720 x 1280)
    GameObject* alertObject = nullptr;
    AlertScript* alert = nullptr;
    JoystickScript* joystick = nullptr;
    StoryCommander* commander = nullptr;
    LoaderScript* loader = nullptr;
    ControlsLayout* controlsLayout = nullptr;  // mirrors the controls for the left hand
};

// Order: world (camera, generator, submarine, mothership, lights) → alert → HUD → controls →
// mothership menu → story → menus (loader, world map, pause).
void BuildGameScene(Scene& scene);

void BuildGameWorld(Scene& scene, GameSceneParts& parts);       // scenes/game_world.cpp
void BuildGameControls(Scene& scene, GameSceneParts& parts);    // scenes/game_world.cpp
void BuildAlertBox(Scene& scene, GameSceneParts& parts);        // scenes/game_hud.cpp
void BuildGameHud(Scene& scene, GameSceneParts& parts);         // scenes/game_hud.cpp
void BuildMothershipMenu(Scene& scene, GameSceneParts& parts);  // scenes/game_mothership.cpp
void BuildGameStory(Scene& scene, GameSceneParts& parts);       // scenes/game_story.cpp
void BuildGameMenus(Scene& scene, GameSceneParts& parts);       // scenes/game_menus.cpp

void BuildMainMenuScene(Scene& scene);  // scenes/main_menu_scene.cpp
// The main menu's backdrop: the generator's 15 rows of the stored level (scenes/menu_backdrop.cpp).
void BuildMenuBackdrop(Scene& scene);
void BuildStoryStartScene(Scene& scene);  // scenes/story_scenes.cpp
void BuildStoryEndScene(Scene& scene);    // scenes/story_scenes.cpp
void BuildSampleScene(Scene& scene);      // scenes/story_scenes.cpp ("Sample", driver only)

// Pictures under "BG/" and picture templates under "CharacterObjects/" (story_scenes.cpp).
void RegisterCutsceneResources(Engine& engine);

// Registers the four scenes (and the sample) and the shared templates and resources.
void RegisterGame(Engine& engine);

}  // namespace sd

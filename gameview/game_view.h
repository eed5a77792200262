// One typed view of a running scene for the tools (the driver's hooks and the autopilot): the
// record, the submarine, the level, the alert box, the menus and the story's players, found by
// what they are rather than by a tag's spelling.
#pragma once

#include <vector>

#include "platform/core/scene.h"

namespace sd {

class SubmarineVitals;
class SubmarineMovement;
class JoystickScript;
class AlertScript;
class TerrainGenerator;
class MainMenuScript;
class WorldMapScript;
class PauseMenu;
class DialogController;
class CharactersController;
class BackgroundController;
class BasicCommanderController;
class VisibleWhenPlayerPref;
class UpgradeRequestBlock;

struct GameView {
    Scene* scene = nullptr;
    SubmarineVitals* vitals = nullptr;
    SubmarineMovement* movement = nullptr;
    JoystickScript* joystick = nullptr;
    AlertScript* alert = nullptr;
    TerrainGenerator* terrain = nullptr;  // its `grid` is the level, cell by cell
    MainMenuScript* mainMenu = nullptr;
    WorldMapScript* worldMap = nullptr;
    PauseMenu* pause = nullptr;
    DialogController* dialog = nullptr;
    CharactersController* characters = nullptr;
    BackgroundController* background = nullptr;
    BasicCommanderController* commander = nullptr;
    std::vector<VisibleWhenPlayerPref*> flags;
    std::vector<UpgradeRequestBlock*> orderCovers;
    int bombs = 0;
};

// The parts a player's eye needs, found through the scene's tags and one look-up each: cheap
// enough for a tool that looks again at every new scene. The flags, the order covers and the
// bombs stay empty.
GameView PlayerView(Scene& scene);

// Everything, in one pass over the scene's objects (the thousands of blocks skipped): what the
// driver's dump reads.
GameView FullView(Scene& scene);

}  // namespace sd

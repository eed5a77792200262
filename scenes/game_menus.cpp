// The game scene's loader, world map and pause menu.
#include <string>

#include "art/art.h"
#include "scenes/game_scene.h"
#include "scenes/ui_kit.h"
#include "state/loader_script.h"
#include "state/submarine_vitals.h"
#include "state/visible_when_player_pref.h"
#include "state/world_map_script.h"

namespace sd {

namespace {

// The found flags of the six locations, by level.
constexpr const char* kSpotFlags[6] = {"FoundMap",      "FoundMoon", "FoundStar",
                                       "FoundTriangle", "FoundBow",  "FoundBox"};

// The chart is shown at 600 x 800 canvas pixels from its 180 x 240 picture, centred at
// (360, 600): a drawn spot (x, y) lands at (60 + x * 10/3, 200 + y * 10/3).
Vec2 SpotOnCanvas(int level) {
    const art::MapSpot& p = art::kWorldMapSpots[level - 1];
    return {60 + float(p.x) * 10 / 3, 200 + float(p.y) * 10 / 3};
}

}  // namespace

void BuildGameMenus(Scene& s, GameSceneParts& parts) {
    GameObject& loaderObj = s.Create("Loader");
    auto& loader = loaderObj.Add<LoaderScript>();
    parts.loader = &loader;

    // The two corner buttons sit on the HUD's layer, top right, out of the play view.
    GameObject& corner = ui::Root(s, "MenuButtons", 5);
    GameObject& mapRoot = ui::Root(s, "WorldMapLayer", 40);
    GameObject& pauseRoot = ui::Root(s, "PauseLayer", 45);
    auto& map = mapRoot.Add<WorldMapScript>();
    auto& pause = pauseRoot.Add<PauseMenu>();
    map.loader = &loader;
    pause.loader = &loader;
    pause.worldMap = &map;

    UiButton& mapButton =
        ui::Button(s, corner, "WorldMap", {655, 1020}, {110, 96}, "", [&map] { map.Open(); });
    ui::Image(s, mapButton.gameObject(), "WorldMapIcon", {655, 1020}, {64, 64}, "icon/map");
    mapButton.interactable = false;  // the record makes it usable once the map is found
    if (parts.vitals) parts.vitals->worldMapButton = &mapButton;
    UiButton& pauseButton =
        ui::Button(s, corner, "Pause", {655, 1130}, {110, 96}, "", [&pause] { pause.Pause(); });
    ui::Image(s, pauseButton.gameObject(), "PauseIcon", {655, 1130}, {64, 64}, "icon/pause");

    // World map.
    GameObject& mapPanel = ui::Panel(s, mapRoot, "WorldMap", {360, 620}, {680, 1120});
    map.panel = &mapPanel;
    ui::Text(s, mapPanel, "WorldMapTitle", {360, 120}, {600, 60}, "World Map", 44);
    ui::Image(s, mapPanel, "Chart", {360, 600}, {600, 800}, "ui/worldmap");
    for (int i = 0; i < 6; ++i) {
        int level = i + 1;
        Vec2 at = SpotOnCanvas(level);
        const char* flag = kSpotFlags[i];
        UiButton& b = ui::Button(
            s, mapPanel, "Level" + std::to_string(level), at, {150, 80},
            "Level " + std::to_string(level), [&loader, level] { loader.LoadGame(level); }, 32);
        map.levelButtons[std::size_t(i)] = &b;
        // A check mark over the location once its treasure is found in this mode.
        UiImage& check = ui::Image(s, b.gameObject(), std::string("Found") + flag,
                                   {at.x + 70, at.y - 40}, {48, 48}, "icon/check");
        check.gameObject().Add<VisibleWhenPlayerPref>().playerPref = flag;
    }
    UiButton& ending = ui::Button(
        s, mapPanel, "Ending", {360, 1020}, {420, 90}, "Open the Box",
        [&loader] { loader.LoadScene("StoryEnd"); }, 40);
    map.endingButton = &ending;
    ending.gameObject().SetActive(false);
    ui::Button(s, mapPanel, "CloseMap", {360, 1120}, {300, 80}, "Close", [&map] { map.Close(); });
    mapPanel.SetActive(false);

    // Pause.
    GameObject& pausePanel = ui::Panel(s, pauseRoot, "PausePanel", {360, 640}, {560, 520});
    pause.panel = &pausePanel;
    ui::Text(s, pausePanel, "PausedTitle", {360, 470}, {480, 70}, "Paused", 52);
    ui::Button(
        s, pausePanel, "Resume", {360, 610}, {400, 100}, "Resume", [&pause] { pause.Resume(); },
        44);
    ui::Button(
        s, pausePanel, "MainMenu", {360, 750}, {400, 100}, "Main Menu",
        [&pause] { pause.ToMainMenu(); }, 44);
    pausePanel.SetActive(false);
}

}  // namespace sd

// The game scene's loader, world map and pause menu.
#include <string>

#include "art/art.h"
#include "menus/visible_when_player_pref.h"
#include "menus/world_map_script.h"
#include "scenes/game_scene.h"
#include "scenes/menu_panels.h"
#include "scenes/ui_kit.h"
#include "state/loader_script.h"
#include "state/store_keys.h"
#include "state/submarine_vitals.h"
#include "submarine/controls_layout.h"
#include "vitals/alert_script.h"

namespace sd {

namespace {

// The chart's 180 x 240 picture is shown at three times, 540 x 720 canvas pixels (a whole
// multiple keeps its pixels even), from (90, 170): a drawn spot (x, y) lands at
// (90 + 3x, 170 + 3y).
constexpr float kChartScale = 3, kChartLeft = 90, kChartTop = 170;
constexpr Vec2 kChartSize{180 * kChartScale, 240 * kChartScale};

Vec2 SpotOnCanvas(int level) {
    const art::MapSpot& p = art::kWorldMapSpots[level - 1];
    return {kChartLeft + float(p.x) * kChartScale, kChartTop + float(p.y) * kChartScale};
}

// The map button's picture greys with the button while the map is not found yet.
class IconFollowsButton : public Behaviour {
  public:
    UiButton* button = nullptr;
    UiImage* icon = nullptr;
    void OnFrame() override {
        if (button && icon)
            icon->color = button->interactable ? Color::White() : Color(0.5f, 0.5f, 0.5f, 0.7f);
    }
};

}  // namespace

void BuildGameMenus(Scene& s, GameSceneParts& parts) {
    GameObject& loaderObj = s.Create("Loader");
    auto& loader = loaderObj.Add<LoaderScript>();
    parts.loader = &loader;

    // The two corner buttons sit on the HUD's layer, top right, out of the play view.
    GameObject& corner = ui::Root(s, "MenuButtons", ui::layer::kCornerButtons);
    GameObject& mapRoot = ui::Root(s, "WorldMapLayer", ui::layer::kWorldMap);
    GameObject& pauseRoot = ui::Root(s, "PauseLayer", ui::layer::kPause);
    auto& map = mapRoot.Add<WorldMapScript>();
    auto& pause = pauseRoot.Add<PauseMenu>();
    map.loader = &loader;
    pause.loader = &loader;
    pause.worldMap = &map;

    UiButton& mapButton =
        ui::Button(s, corner, "WorldMap", {655, 1044}, {110, 96}, "", [&map] { map.Open(); });
    UiImage& mapIcon =
        ui::Image(s, mapButton.gameObject(), "WorldMapIcon", {655, 1044}, {64, 64}, "icon/map");
    mapButton.interactable = false;  // the record makes it usable once the map is found
    auto& iconLook = corner.Add<IconFollowsButton>();
    iconLook.button = &mapButton;
    iconLook.icon = &mapIcon;
    if (parts.vitals) parts.vitals->worldMapButton = &mapButton;
    UiButton& pauseButton =
        ui::Button(s, corner, "Pause", {655, 1156}, {110, 96}, "", [&pause] { pause.Pause(); });
    ui::Image(s, pauseButton.gameObject(), "PauseIcon", {655, 1156}, {64, 64}, "icon/pause");
    // See-through like the other controls: they sit over the play view.
    for (UiButton* b : {&mapButton, &pauseButton})
        b->gameObject().Get<UiImage>()->color = Color(1, 1, 1, 0.6f);
    if (parts.controlsLayout) {
        parts.controlsLayout->controls.push_back({&mapButton.gameObject(), 655, kCanvasW - 655});
        parts.controlsLayout->controls.push_back({&pauseButton.gameObject(), 655, kCanvasW - 655});
    }

    // World map.
    GameObject& mapPanel = ui::Panel(s, mapRoot, "WorldMap", {360, 620}, {680, 1120});
    map.panel = &mapPanel;
    ui::Text(s, mapPanel, "WorldMapTitle", {360, 116}, {600, 60}, "World Map", 44,
             Color::Hex(0xffd24a))
        .bold = true;
    ui::Image(s, mapPanel, "Chart", {kCanvasW / 2, kChartTop + kChartSize.y / 2}, kChartSize,
              "ui/worldmap");
    for (int i = 0; i < 6; ++i) {
        int level = i + 1;
        Vec2 at = SpotOnCanvas(level);
        const char* flag = keys::kFoundFlags[i].story;  // the widget adds "TIME" in time attack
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
        s, mapPanel, "Ending", {360, 965}, {420, 90}, "Open the Box",
        [&loader] { loader.LoadScene("StoryEnd"); }, 40);
    map.endingButton = &ending;
    ending.gameObject().SetActive(false);
    ui::Button(s, mapPanel, "CloseMap", {360, 1095}, {300, 84}, "Close", [&map] { map.Close(); });
    mapPanel.SetActive(false);

    // Pause: the game dims under the panel, which takes every tap while it stands.
    UiImage& pauseScrim = ui::Image(s, pauseRoot, "PauseScrim", {kCanvasW / 2, kCanvasH / 2},
                                    {kCanvasW, kCanvasH}, "ui/white", Color(0, 0, 0, 0.55f));
    pauseScrim.gameObject().Get<UiRect>()->blocksPointer = true;
    GameObject& pausePanel =
        ui::Panel(s, pauseScrim.gameObject(), "PausePanel", {360, 600}, {560, 660});
    pause.panel = &pauseScrim.gameObject();
    ui::Text(s, pausePanel, "PausedTitle", {360, 340}, {480, 70}, "Paused", 52,
             Color::Hex(0xffd24a))
        .bold = true;
    ui::Button(
        s, pausePanel, "Resume", {360, 460}, {400, 100}, "Resume", [&pause] { pause.Resume(); },
        44);
    ui::Button(
        s, pausePanel, "Settings", {360, 580}, {400, 100}, "Settings",
        [&pause] { pause.OpenSettings(); }, 44);
    ui::Button(
        s, pausePanel, "Help", {360, 700}, {400, 100}, "How to Play",
        [&pause] { pause.OpenHelp(); }, 44);
    ui::Button(
        s, pausePanel, "MainMenu", {360, 820}, {400, 100}, "Main Menu",
        [&pause] { pause.ToMainMenu(); }, 44);

    // Leaving mid-dive loses the hold: ask first.
    UiImage& leaveScrim =
        ui::Image(s, pauseScrim.gameObject(), "LeaveScrim", {kCanvasW / 2, kCanvasH / 2},
                  {kCanvasW, kCanvasH}, "ui/white", Color(0, 0, 0, 0.4f));
    leaveScrim.gameObject().Get<UiRect>()->blocksPointer = true;
    GameObject& leave = ui::Panel(s, leaveScrim.gameObject(), "LeavePanel", {360, 620}, {640, 440});
    ui::Text(s, leave, "LeaveTitle", {360, 470}, {560, 70}, "Leave the dive?", 46,
             Color::Hex(0xffd24a))
        .bold = true;
    ui::Text(s, leave, "LeaveMessage", {360, 575}, {560, 130},
             "The ore in the hold is not docked yet and will be lost.", 34);
    ui::Button(
        s, leave, "ConfirmLeave", {220, 730}, {240, 100}, "Leave",
        [&pause] { pause.ConfirmLeave(); }, 40);
    ui::Button(
        s, leave, "CancelLeave", {500, 730}, {240, 100}, "Stay", [&pause] { pause.CancelLeave(); },
        40);
    leaveScrim.gameObject().SetActive(false);
    pause.leavePanel = &leaveScrim.gameObject();
    pauseScrim.gameObject().SetActive(false);

    // Over the pause panel, under the alert.
    pause.settings = &BuildSettingsPanel(s, ui::layer::kPauseSettings);
    pause.help = &BuildHelpPanel(s, ui::layer::kPauseHelp);
    pause.vitals = parts.vitals;
    ui::AddFocusRing(s);
    auto& music = pauseRoot.Add<SceneMusic>();
    music.clip = s.engine().clips.Find("music/dive");
    if (parts.alert) pause.alertBox = parts.alert->alert;
}

}  // namespace sd

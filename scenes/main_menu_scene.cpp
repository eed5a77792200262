// "MainMenu": the title over a short generated sea floor, the two start buttons and the reset.
#include "menus/main_menu_script.h"
#include "scenes/game_scene.h"
#include "scenes/menu_panels.h"
#include "scenes/ui_kit.h"

namespace sd {

void BuildMainMenuScene(Scene& s) {
    GameObject& camObj = s.Create("Main Camera");
    // The 15 rows of the backdrop (plus the wave row) fill the portrait screen's height.
    auto& cam = camObj.Add<Camera>();
    cam.orthographicSize = 7.5f;
    cam.coverTallScreen = true;  // the backdrop's 15 rows fill any phone
    camObj.localPosition = {0, -6.0f, -10};
    BuildMenuBackdrop(s);

    GameObject& root = ui::Root(s, "MainMenuLayer", ui::layer::kBase);
    auto& menu = root.Add<MainMenuScript>();
    ui::Image(s, root, "Title", {360, 230}, {640, 192}, "ui/title");
    ui::Button(
        s, root, "Story", {360, 700}, {440, 120}, "Story", [&menu] { menu.StartStory(); }, 52);
    UiButton& ta = ui::Button(
        s, root, "TimeAttack", {360, 850}, {440, 120}, "Time Attack",
        [&menu] { menu.StartTimeAttack(); }, 52);
    menu.timeAttackButton = &ta.gameObject();
    // The best time reads on a dark strip of its own, hidden with it.
    UiText& best = ui::Text(s, root, "BestTime", {360, 950}, {480, 64}, "", 36);
    auto& strip = best.gameObject().Add<UiImage>();
    strip.sprite = {s.engine().images.Find("ui/panel_dark")};
    strip.sliced = true;
    menu.timeAttackText = &best;
    ui::Button(
        s, root, "Help", {215, 1060}, {270, 90}, "How to Play", [&menu] { menu.OpenHelp(); }, 36);
    ui::Button(
        s, root, "Settings", {505, 1060}, {270, 90}, "Settings", [&menu] { menu.OpenSettings(); },
        36);
    ui::Button(
        s, root, "DeleteProgress", {360, 1170}, {360, 80}, "Reset Progress",
        [&menu] { menu.AskDeleteProgress(); }, 32);
    menu.settings = &BuildSettingsPanel(s, ui::layer::kMenuSettings);
    menu.help = &BuildHelpPanel(s, ui::layer::kMenuHelp);
    ui::AddFocusRing(s);
    auto& music = root.Add<SceneMusic>();
    music.clip = s.engine().clips.Find("music/menu");

    ui::AddSaveNotice(s, 8);

    // One accidental tap must not wipe every save: ask first, over a dimmed menu that takes no
    // taps while the question stands.
    GameObject& confirmRoot = ui::Root(s, "ConfirmLayer", ui::layer::kQuestion);
    UiImage& scrim = ui::Image(s, confirmRoot, "ConfirmScrim", {kCanvasW / 2, kCanvasH / 2},
                               {kCanvasW, kCanvasH}, "ui/white", Color(0, 0, 0, 0.6f));
    scrim.gameObject().Get<UiRect>()->blocksPointer = true;
    GameObject& confirm = ui::Panel(s, scrim.gameObject(), "ConfirmPanel", {360, 640}, {640, 520});
    ui::Text(s, confirm, "ConfirmTitle", {360, 470}, {560, 70}, "Reset Progress?", 48,
             Color::Hex(0xffd24a))
        .bold = true;
    ui::Text(s, confirm, "ConfirmMessage", {360, 580}, {560, 140},
             "Both saves, the best time and the Moon Coins will be deleted.", 34);
    ui::Button(
        s, confirm, "ConfirmDelete", {220, 760}, {240, 100}, "Delete",
        [&menu] { menu.DeleteProgress(); }, 40);
    ui::Button(
        s, confirm, "CancelDelete", {500, 760}, {240, 100}, "Cancel",
        [&menu] { menu.CancelDeleteProgress(); }, 40);
    scrim.gameObject().SetActive(false);
    menu.confirmPanel = &scrim.gameObject();
}

}  // namespace sd

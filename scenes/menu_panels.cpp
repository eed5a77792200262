// The settings panel and the how-to-play pages, shared by the main menu and the pause panel.
#include <string>

#include "scenes/game_scene.h"
#include "scenes/menu_panels.h"
#include "scenes/ui_kit.h"

namespace sd {

namespace {

// Full-canvas dimming under a panel; it takes the taps meant for what lies beneath.
GameObject& Scrim(Scene& s, GameObject& root, std::string_view name, float alpha) {
    // Image places its rect by the centre, so half the canvas for the position and the whole
    // canvas for the size cover the screen edge to edge.
    UiImage& scrim = ui::Image(s, root, name, {kCanvasW / 2, kCanvasH / 2}, {kCanvasW, kCanvasH},
                               "ui/white", Color(0, 0, 0, alpha));
    // Image leaves the rect's blocksPointer untouched, unlike Panel, which sets it, so it has to
    // be switched on here.
    scrim.gameObject().Get<UiRect>()->blocksPointer = true;
    return scrim.gameObject();
}

// Height of one settings row in canvas pixels; rowStep must stay above it or neighbouring rows
// overlap.
constexpr float kRowH = 92;

}  // namespace

// The root object stays active and carries the SettingsPanel component; only the scrim under it is
// hidden and shown. The button handlers hold a reference to that component, so it must live as
// long as the buttons do.
SettingsPanel& BuildSettingsPanel(Scene& s, int order) {
    GameObject& root = ui::Root(s, "SettingsLayer", order);
    auto& settings = root.Add<SettingsPanel>();
    GameObject& scrim = Scrim(s, root, "SettingsScrim", 0.55f);
    // The rows sit beside the panel, not in it, so the panel can fit its height to them.
    GameObject& panel = ui::Panel(s, scrim, "SettingsPanel", {360, 640}, {640, 860});
    // The scrim, not the framed box, stands for the whole panel: the title, the rows and the Done
    // button are its children, so hiding it hides them along with the dimming.
    settings.panel = &scrim;
    settings.panelRect = panel.Get<UiRect>();
    // The top edge of the box as built: centre 640 less half of 860 gives 210. Change it together
    // with the panel's position or size.
    settings.panelTop = 210;
    ui::Text(s, scrim, "SettingsTitle", {360, 270}, {560, 70}, "Settings", 52, Color::Hex(0xffd24a))
        .bold = true;

    // Effects volume: a label, minus, the value, plus.
    GameObject& volume = s.Create("EffectsRow", &scrim);
    volume.SetPosition({360, 380, 0});
    volume.Add<UiRect>().size = {560, kRowH};
    ui::Text(s, volume, "EffectsLabel", {200, 380}, {260, kRowH}, "Sound", 38, Color::White(),
             TextAlign::Left);
    ui::Button(
        s, volume, "EffectsDown", {400, 380}, {96, 84}, "-",
        [&settings] { settings.EffectsDown(); }, 48);
    settings.volumeText =
        &ui::Text(s, volume, "EffectsVolume", {500, 380}, {110, kRowH}, "100%", 36);
    ui::Button(
        s, volume, "EffectsUp", {600, 380}, {96, 84}, "+", [&settings] { settings.EffectsUp(); },
        48);
    // The order of the pushes is the order of the rows: volume first, then the toggles as they are
    // made below.
    settings.rows.push_back(&volume);

    // Each toggle is created at the same spot, y 480; the spacing comes from firstRowY and
    // rowStep. The handler copies op because that parameter is gone once toggle returns, while
    // settings refers to the component itself. The name doubles as the first label, and since it
    // isn't empty, Button gives the row a UiText.
    auto toggle = [&](const char* name, void (SettingsPanel::*op)()) -> UiButton& {
        UiButton& b = ui::Button(
            s, scrim, name, {360, 480}, {520, kRowH}, name, [&settings, op] { (settings.*op)(); },
            38);
        settings.rows.push_back(&b.gameObject());
        return b;
    };
    settings.musicButton = &toggle("Music", &SettingsPanel::ToggleMusic);
    settings.vibrationButton = &toggle("Vibration", &SettingsPanel::ToggleVibration);
    settings.leftHandedButton = &toggle("LeftHanded", &SettingsPanel::ToggleLeftHanded);
    settings.fullScreenButton = &toggle("FullScreen", &SettingsPanel::ToggleFullScreen);
    settings.firstRowY = 380;
    // Five rows at this pitch have their centres at 380, 492, 604, 716 and 828, with 20 pixels
    // between rows 92 high.
    settings.rowStep = 112;
    settings.closeButton = &ui::Button(
                                s, scrim, "CloseSettings", {360, 990}, {300, 90}, "Done",
                                [&settings] { settings.Close(); }, 40)
                                .gameObject();
    scrim.SetActive(false);
    return settings;
}

HelpPanel& BuildHelpPanel(Scene& s, int order) {
    GameObject& root = ui::Root(s, "HelpLayer", order);
    auto& help = root.Add<HelpPanel>();
    GameObject& scrim = Scrim(s, root, "HelpScrim", 0.55f);
    // Spans y 20 to 1260, which leaves room for seven lines and the button row at 1175.
    GameObject& panel = ui::Panel(s, scrim, "HelpPanel", {360, 640}, {700, 1240});
    help.panel = &scrim;

    struct Line {
        const char* picture;
        const char* text;
    };
    struct Page {
        const char* title;
        // The loop below builds all seven entries of each page, so a page with fewer would pass
        // null pointers as its picture and text.
        Line lines[7];
    };
    // Short sentences, one idea each, beside the picture the game shows for it.
    static constexpr Page kPages[2] = {
        {"The Dive",
         {{"ui/arrow_down", "Move with the arrows. Moving into ground drills through it."},
          {"icon/hull", "Every block you break costs 1 hull point."},
          {"ui/gauge",
           "Deeper than the hull's limit, the hull takes damage. The dial fills as you near it."},
          {"icon/air", "Air runs out by the second. A spare tank refills it once."},
          {"icon/food", "The crew's food runs down too. At 0 the game is over."},
          {"icon/cargo", "Ore fills the hold. Bring it up to the mothership."},
          {"icon/bomb", "A bomb clears the 3 x 3 blocks around it after 2 seconds."}}},
        {"The Mothership",
         {{"mothership",
           "Stop in the middle of the surface: the hold empties into storage and the game saves."},
          {"transport_ship", "Sell sends stored ore away. The money comes when the ship is back."},
          {"icon/money", "Repair the hull and refill the air for money."},
          {"helicopter",
           "Orders fly in by helicopter a minute after Send. The copter's level caps the sub's "
           "upgrades."},
          {"icon/clock", "A sale or a delivery lands the next time you dock."},
          {"icon/mooncoin", "Moon Coins rush a trip. Each treasure gives 10."},
          {"icon/map",
           "Each level hides a treasure. The first is a map: it opens the next levels."}}},
    };
    for (int p = 0; p < 2; ++p) {
        // Both pages take the same place inside the panel and are stored in reading order. The
        // three buttons below belong to the panel, so they serve either page.
        GameObject& page = s.Create("HelpPage" + std::to_string(p + 1), &panel);
        page.SetPosition({360, 640, 0});
        page.Add<UiRect>().size = {700, 1240};
        ui::Text(s, page, "HelpTitle", {360, 80}, {600, 64}, kPages[p].title, 48,
                 Color::Hex(0xffd24a))
            .bold = true;
        for (int i = 0; i < 7; ++i) {
            // Line centres run from 190 to 994. The step of 134 leaves 6 pixels between text boxes
            // 128 high, and the last box ends at 1058, above the buttons, whose top is 1133.
            const float y = 190 + float(i) * 134;
            const Line& l = kPages[p].lines[i];
            // These three pictures get a 2:1 box, the rest a square one. Going through string_view
            // compares the characters; == on the bare pointers would compare addresses.
            const bool wide = std::string_view(l.picture) == "mothership" ||
                              std::string_view(l.picture) == "transport_ship" ||
                              std::string_view(l.picture) == "helicopter";
            ui::Image(s, page, "HelpPicture", {88, y}, wide ? Vec2{112, 56} : Vec2{72, 72},
                      l.picture);
            // The text box spans x 170 to 670, clear of the widest picture, which ends at 144.
            UiText& t = ui::Text(s, page, "HelpLine", {420, y}, {500, 128}, l.text, 31,
                                 Color::White(), TextAlign::Left);
            t.wrap = true;
        }
        help.pages.push_back(&page);
    }
    help.previousButton = &ui::Button(
                               s, panel, "HelpBack", {140, 1175}, {200, 84}, "Previous",
                               [&help] { help.Previous(); }, 36)
                               .gameObject();
    help.nextButton =
        &ui::Button(
             s, panel, "HelpNext", {580, 1175}, {200, 84}, "Next", [&help] { help.Next(); }, 36)
             .gameObject();
    ui::Button(
        s, panel, "CloseHelp", {360, 1175}, {200, 84}, "Close", [&help] { help.Close(); }, 36);
    scrim.SetActive(false);
    return help;
}

}  // namespace sd

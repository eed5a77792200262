// The cutscene scenes ("StoryStart", "StoryEnd", the demonstration "Sample") and the pictures
// they show.
#include <string>

#include "cutscene/background_controller.h"
#include "cutscene/characters_controller.h"
#include "cutscene/dialog_controller.h"
#include "cutscene/game_controller.h"
#include "cutscene/tap_prompt.h"
#include "menus/settings_panel.h"
#include "scenes/cutscene_ui.h"
#include "scenes/game_scene.h"
#include "scenes/ui_kit.h"
#include "story/sample_scene_commander.h"
#include "story/story_commander.h"

namespace sd {

namespace {

// A picture template: its size on the canvas and its height from the stage's middle line.
// The runes stand on an upper row and the box below them, so the five of the ending can stand
// side by side without covering one another.
struct PictureTemplate {
    const char* name;
    float size;
    float y;
    bool alwaysOnFocus;
};

constexpr PictureTemplate kPictures[] = {
    {"Map", 300, 0, false},           {"MoonRune", 136, -90, false},
    {"StarRune", 136, -90, false},    {"TriangleRune", 136, -90, false},
    {"BowRune", 136, -90, false},     {"Box", 180, 90, false},
    {"BoxWithRunes", 220, 90, false}, {"BoxOpen", 220, 90, false},
    {"Loading", 256, 0, true},  // the loading card is not a speaker; never dim it
    {"Person 1", 300, 0, false},      {"Person 2", 300, 0, false},
};

constexpr const char* kBackgrounds[] = {"Newspaper", "Book", "Paper2", "Night"};

constexpr float kTitleCardY = 600;  // the middle of the band

GameObject& MakePicture(Scene& s, const PictureTemplate& p) {
    GameObject& o = s.Create(p.name);
    o.localPosition = {0, p.y, 0};
    o.Add<UiRect>().size = {p.size, p.size};
    auto& img = o.Add<UiImage>();
    img.sprite = Sprite{s.engine().images.Find(std::string("char/") + p.name)};
    img.color.a = 0;  // the fade-in starts a frame later; do not flash at full strength first
    auto& c = o.Add<SingleCharacterController>();
    c.characterName = p.name;
    c.alwaysOnFocus = p.alwaysOnFocus;
    c.emotions = {"neutral"};
    c.sprites = {img.sprite};
    return o;
}

}  // namespace

CutsceneUi BuildCutsceneUi(Scene& s, const CutsceneLayout& layout) {
    CutsceneUi ui;
    GameObject& root = ui::Root(s, "Cutscene", ui::layer::kCutscene);
    ui.root = &root;

    if (layout.firstBackground) {
        UiImage& bg = ui::Image(s, root, "Background", {kCanvasW / 2, kCanvasH / 2},
                                {kCanvasW, kCanvasH}, "");
        bg.sprite =
            Sprite{s.engine().resources.FindImage(std::string("BG/") + layout.firstBackground)};
        auto& back = root.Add<BackgroundController>();
        back.BG = &bg;
        ui.background = &back;
    }

    // The stage's rectangle is never drawn; its width only scales the pictures' X, of which a
    // unit is width / 256 canvas pixels. At 20480 px the scripts' X of -3..3 spans 120..600 px,
    // the width of the screen, and one unit (80 px) keeps neighbouring runes apart.
    GameObject& stage = s.Create("Stage", &root);
    stage.SetPosition({kCanvasW / 2, layout.stageY, 0});
    stage.Add<UiRect>().size = {layout.stageWidth, 400};
    ui.stage = &stage.Add<CharactersController>();

    // The dialog box: the line in a wide panel, the speaker's name in a tab over its left
    // corner. The panel keeps taps off any button it covers.
    const float w = layout.dialogWidth, h = layout.dialogHeight;
    const float top = layout.dialogY - h / 2, left = kCanvasW / 2 - w / 2;
    GameObject& panel =
        ui::Panel(s, root, "DialogPanel", {kCanvasW / 2, layout.dialogY}, {w, h}, "ui/panel_dark");
    // Anchored at the top, under the name tab, so typed lines grow downward without jumping.
    UiText& line = ui::Text(s, panel, "DialogText", {kCanvasW / 2, layout.dialogY + 9},
                            {w - 56, h - 70}, "", 36, Color::White(), TextAlign::Left);
    line.wrap = true;
    line.alignTop = true;
    GameObject& nameBox =
        ui::Panel(s, panel, "HeaderBox", {left + 130, top - 10}, {240, 72}, "ui/panel", false);
    UiText& name = ui::Text(s, nameBox, "Header", {left + 130, top - 10}, {216, 60}, "", 36,
                            Color::Hex(0xffe08a));
    name.bold = true;

    // A blinking arrow in the corner once the line is whole and waits for a tap.
    GameObject& mark = ui::Image(s, panel, "ContinueMark", {left + w - 44, top + h - 36}, {40, 40},
                                 "ui/arrow_down", Color::Hex(0xffe08a))
                           .gameObject();
    ui.linePrompt = &root.Add<TapPrompt>();
    ui.linePrompt->prompt = &mark;

    // The title card: a line alone in large letters on a dark band across the middle.
    UiImage& band = ui::Image(s, root, "TitleCard", {kCanvasW / 2, kTitleCardY}, {kCanvasW, 300},
                              "ui/white", Color(0.03f, 0.05f, 0.09f, 0.82f));
    UiText& cardText =
        ui::Text(s, band.gameObject(), "TitleCardText", {kCanvasW / 2, kTitleCardY - 16},
                 {kCanvasW - 40, 160}, "", 96, Color::Hex(0xffd24a));
    cardText.bold = true;
    cardText.outline = true;
    cardText.wrap = false;
    GameObject& cardMark =
        ui::Image(s, band.gameObject(), "TitleCardMark", {kCanvasW / 2, kTitleCardY + 100},
                  {40, 40}, "ui/arrow_down", Color::Hex(0xffe08a))
            .gameObject();
    ui.cardPrompt = &root.Add<TapPrompt>();
    ui.cardPrompt->prompt = &cardMark;

    auto& dialog = root.Add<DialogController>();
    dialog.titleCard = &band.gameObject();
    dialog.titleText = &cardText;
    dialog.dialogPanel = &panel;
    dialog.headerBox = &nameBox;
    dialog.header = &name;
    dialog.dialog = &line;
    dialog.characters = ui.stage;
    auto& tick = root.Add<AudioSource>();
    tick.clip = s.engine().clips.Find("type");
    tick.volume = 0.5f;
    dialog.typeSound = &tick;
    ui.dialog = &dialog;
    return ui;
}

void BuildStoryStartScene(Scene& scene) {
    CutsceneLayout layout;
    layout.firstBackground = "Newspaper";  // the opening starts with the newspaper story
    CutsceneUi ui = BuildCutsceneUi(scene, layout);
    StoryCommander& commander = MakeCommander<StoryCommander>(scene, ui);
    // The opening waits for a touch; say so where the dialog box will open.
    UiText& hint = ui::Text(scene, *ui.root, "TapToBegin", {kCanvasW / 2, layout.dialogY},
                            {420, 92}, "Tap to begin", 44, Color::White());
    hint.outline = true;
    hint.bold = true;
    // On a dark pill of its own: the newspaper's columns are busy behind it.
    auto& pill = hint.gameObject().Add<UiImage>();
    pill.sprite = Sprite{scene.engine().images.Find("ui/panel_dark")};
    pill.sliced = true;
    pill.color.a = 0.9f;
    auto& prompt = ui.root->Add<TapPrompt>();
    prompt.commander = &commander;
    prompt.prompt = &hint.gameObject();
    prompt.beforeScript = true;
    ui.root->Add<SceneMusic>().clip = scene.engine().clips.Find("music/menu");
}

void BuildStoryEndScene(Scene& scene) {
    CutsceneLayout layout;
    layout.firstBackground = "Night";
    CutsceneUi ui = BuildCutsceneUi(scene, layout);
    MakeCommander<StoryCommander>(scene, ui);
    ui.root->Add<SceneMusic>().clip = scene.engine().clips.Find("music/menu");
}

void BuildSampleScene(Scene& scene) {
    CutsceneLayout layout;
    layout.firstBackground = "Night";
    layout.stageWidth = 46080;  // one unit = 180 px: the two people at +-1 stand apart
    MakeCommander<SampleSceneCommander>(scene, BuildCutsceneUi(scene, layout));
}

void RegisterCutsceneResources(Engine& engine) {
    for (const char* name : kBackgrounds) {
        std::string path = std::string("BG/") + name;
        ImageId id = engine.images.Find(path);
        if (id >= 0) engine.resources.AddImage(path, id);
    }
    for (const PictureTemplate& p : kPictures)
        engine.resources.AddTemplate(std::string("CharacterObjects/") + p.name,
                                     [&p](Scene& s) -> GameObject& { return MakePicture(s, p); });
}

}  // namespace sd

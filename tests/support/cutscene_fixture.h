// A bare cutscene scene ("Cut") for the cutscene engine's tests: the shared cutscene layer,
// a commander whose script each test writes, test pictures and backgrounds, and a probe that
// sees each frame as it is drawn.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "cutscene/background_controller.h"
#include "cutscene/basic_commander_controller.h"
#include "cutscene/characters_controller.h"
#include "cutscene/dialog_controller.h"
#include "cutscene/game_controller.h"
#include "cutscene/tap_prompt.h"
#include "scenes/cutscene_ui.h"
#include "tests/support/game_fixture.h"

namespace sd::test {

struct ScriptedCommander : BasicCommanderController {
    std::function<void(ScriptedCommander&)> fill;  // empty: the base script
    void AddCommands() override {
        if (fill)
            fill(*this);
        else
            BasicCommanderController::AddCommands();
    }
};

// Runs a callback in the middle of every frame, where the backend would draw.
struct DrawProbe : FrameDrawer {
    std::function<void(Scene&)> onDraw;
    void Draw(Scene& s) override {
        if (onDraw) onDraw(s);
    }
};

struct CutsceneGame : TestGame {
    static constexpr float kDt = 1.0f / 60.0f;
    std::function<void(ScriptedCommander&)> script;
    CutsceneUi ui;
    ScriptedCommander* commander = nullptr;
    DrawProbe probe;
    ImageId imageA = -1, imageB = -1, imageHappy = -1;

    CutsceneGame() {
        imageA = engine.images.Add("test/a", PixelImage(4, 4, Rgba(255, 0, 0)));
        imageB = engine.images.Add("test/b", PixelImage(4, 4, Rgba(0, 0, 255)));
        imageHappy = engine.images.Add("test/happy", PixelImage(4, 4, Rgba(0, 255, 0)));
        engine.resources.AddImage("BG/TestA", imageA);
        engine.resources.AddImage("BG/TestB", imageB);
        AddPicture("Speaker", false);
        AddPicture("Other", false);
        AddPicture("AlwaysLit", true);
        // A template without a picture behaviour: placed as it places itself.
        engine.resources.AddTemplate("CharacterObjects/Plain", [](Scene& s) -> GameObject& {
            GameObject& o = s.Create("Plain");
            o.localPosition = {-50, 30, 0};
            o.Add<UiRect>().size = {10, 10};
            return o;
        });
        engine.RegisterScene("Cut", [this](Scene& s) {
            CutsceneLayout layout;
            layout.firstBackground = "TestA";
            ui = BuildCutsceneUi(s, layout);
            GameObject& o = s.Create("Commander");
            auto& c = o.Add<ScriptedCommander>();
            c.fill = script;
            c.dialog = ui.dialog;
            c.background = ui.background;
            c.character = ui.stage;
            c.scene = &o.Add<SceneController>();
            c.game = &o.Add<GameController>();
            ui.linePrompt->commander = &c;
            commander = &c;
        });
        engine.drawer = &probe;
    }

    void AddPicture(const std::string& name, bool alwaysLit) {
        ImageId a = imageA, happy = imageHappy;
        engine.resources.AddTemplate("CharacterObjects/" + name,
                                     [name, alwaysLit, a, happy](Scene& s) -> GameObject& {
                                         GameObject& o = s.Create(name);
                                         o.Add<UiRect>().size = {100, 100};
                                         auto& img = o.Add<UiImage>();
                                         img.sprite = Sprite{a};
                                         auto& c = o.Add<SingleCharacterController>();
                                         c.characterName = name;
                                         c.alwaysOnFocus = alwaysLit;
                                         c.emotions = {"neutral", "happy"};
                                         c.sprites = {Sprite{a}, Sprite{happy}};
                                         return o;
                                     });
    }

    // Loads the scene with a script; its first command has run when this returns.
    void Start(std::function<void(ScriptedCommander&)> s) {
        script = std::move(s);
        Load("Cut");
    }
    void Frame(float dt = kDt) { engine.Frame(dt); }
    // The pointer goes down for one frame.
    void Tap(float dt = kDt) {
        engine.input.PointerEvent(true, {360, 100});
        engine.Frame(dt);
        engine.input.PointerEvent(false, {360, 100});
    }
    BasicCommand* Current() { return commander->Current(); }
    int Index() { return commander->commandIndex; }
    SingleCharacterController* Picture(const std::string& name) {
        return ui.stage->FindCharacterByName(name);
    }
};

// Collects what the engine logs, for the few tests that check a warning is given.
struct LogCapture {
    Log& log;
    std::FILE* file;
    std::FILE* old;
    explicit LogCapture(Log& l) : log(l), file(std::tmpfile()), old(l.out) { log.out = file; }
    ~LogCapture() {
        log.out = old;
        if (file) std::fclose(file);
    }
    std::string Text() const {
        std::string s;
        if (!file) return s;
        std::fflush(file);
        std::rewind(file);
        char buf[512];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, file)) > 0)
            s.append(buf, n);
        return s;
    }
};

}  // namespace sd::test

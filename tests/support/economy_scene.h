// A small scene with what the mothership economy needs: the record on a submarine resting on
// the mothership spot, the alert box and the mothership menu, built by the game's own builders.
// Tests call the record's operations directly and set its fields as a save would.
#pragma once

#include <string>

#include "mothership/upgrade_request_block.h"
#include "state/submarine_vitals.h"
#include "tests/support/game_fixture.h"
#include "vitals/alert_script.h"

namespace sd::test {

struct EconomyScene {
    TestGame g;
    GameSceneParts parts;
    SubmarineVitals* v = nullptr;

    explicit EconomyScene(std::string_view mode = "") {
        if (!mode.empty()) g.prefs.SetString("Mode", mode);
        g.engine.RegisterScene("Economy", [this](Scene& s) {
            parts = GameSceneParts{};
            BuildAlertBox(s, parts);
            GameObject& sub = s.Create("Submarine");
            sub.SetTag("Player");
            sub.Add<SpriteRenderer>();
            v = &sub.Add<SubmarineVitals>();
            parts.player = &sub;
            parts.vitals = v;
            BuildMothershipMenu(s, parts);
        });
        g.Load("Economy");
    }

    AlertScript& alert() { return *parts.alert; }
    bool AlertShown() { return alert().alert->activeSelf(); }
    std::string Title() { return alert().titleText->text(); }
    std::string Message() { return alert().messageText->text(); }
    void HideAlert() { alert().alert->SetActive(false); }

    void MoveTo(float x, float y) { v->gameObject().SetPosition({x, y, 0}); }
    // Leaves the spot and comes back, with a dock check at each end.
    void Arrive() {
        MoveTo(1, 0);
        v->CheckPostionToOpenMenu();
        MoveTo(0, 0);
        v->CheckPostionToOpenMenu();
    }
    // The shop step as the frame runs it, with `dt` real seconds since the last frame.
    void ShopStep(float dt) {
        g.engine.time.unscaledDeltaTime = dt;
        v->UpdateShop();
    }
    UiButton* Button(std::string_view name) { return FindButton(g.scene(), name); }
    bool Shown(GameObject* o) { return o && o->activeSelf(); }
};

}  // namespace sd::test

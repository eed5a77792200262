// The vitals sub-steps of the record's frame: air, hull, depth, holds, food, warnings, and the
// game over.
#include <charconv>
#include <string_view>

#include "state/settings.h"
#include "state/store_keys.h"
#include "state/submarine_vitals.h"
#include "vitals/vitals_rules.h"
#include "vitals/vitals_step.h"

namespace sd {

using namespace vitals;

namespace vitals {

void UpdateOx(VitalsRecord& v, float dt) {
    v.maxOx = FloatProduct(kOxPerLevel, v.oxygenUpgrade);
    if (v.ox > 0) {
        v.ox -= dt;
    } else if (v.oTank >= 1) {
        --v.oTank;
        v.ox = kTankRefill * v.maxOx;
    } else {
        v.hp -= kSuffocationPerSecond * dt;
    }
}

bool UpdateHp(VitalsRecord& v) {
    v.maxHp = FloatProduct(kHullPerLevel, v.hullUpgrade);
    return v.hp <= 0 && !v.dead;
}

void UpdatePress(VitalsRecord& v, float y, float dt) {
    v.maxPress = FloatProduct(kPressPerLevel, v.hullUpgrade);
    v.press = 0.0f - y;  // +0 at the surface, not -0
    if (v.press > v.maxPress) v.hp -= dt;
}

void UpdateCap(VitalsRecord& v) {
    v.maxCap = IntProduct(kCargoPerLevel, v.cargoUpgrade);
    v.vehicleMaxCap = IntProduct(kVehiclePerLevel, v.vehicleUpgrade);
}

bool Starving(const VitalsRecord& v) {
    return v.motherFood <= 0 && !v.dead;
}

void UpdateFood(VitalsRecord& v, float dt) {
    v.motherMaxFood = FloatProduct(kFoodPerLevel, v.foodUpgrade);
    v.motherFood -= dt / kFoodPerSecondDivisor;
}

void UpdateMotherCapacity(VitalsRecord& v) {
    v.motherMaxCap = IntProduct(kCapacityPerLevel, v.capacityUpgrade);
}

float FullFood(const VitalsRecord& v) {
    return FloatProduct(kFoodPerLevel, v.foodUpgrade);
}

namespace {

struct WarningLine {
    enum Kind { LowOx, LowHp, HighPress, LowFood };
    Kind kind;
    std::string_view line;
};
// In the order the strip lists them.
constexpr WarningLine kWarnings[] = {
    {WarningLine::LowOx, "Low Oxygen"},
    {WarningLine::LowHp, "Low HP"},
    {WarningLine::HighPress, "High Pressure"},
    {WarningLine::LowFood, "Low Mothership Food Supply"},
};

bool Holds(const VitalsRecord& v, WarningLine::Kind k) {
    switch (k) {
        case WarningLine::LowOx:
            return v.ox < kWarningShare * v.maxOx;
        case WarningLine::LowHp:
            return v.hp < kWarningShare * v.maxHp;
        case WarningLine::HighPress:
            return v.press > v.maxPress;
        case WarningLine::LowFood:
            return v.motherFood < kWarningShare * v.motherMaxFood;
    }
    return false;
}

}  // namespace

int WarningLines(const VitalsRecord& v, std::string& text) {
    text.clear();
    int lines = 0;
    for (const WarningLine& w : kWarnings) {
        if (!Holds(v, w.kind)) continue;
        if (!text.empty()) text += '\n';
        text += w.line;
        ++lines;
    }
    return lines;
}

}  // namespace vitals

// The record's sub-steps: the rules above, then what they ask of the scene.

void SubmarineVitals::UpdateOx() {
    vitals::UpdateOx(*this, Eng().time.deltaTime);
}

void SubmarineVitals::UpdateHp() {
    if (vitals::UpdateHp(*this)) StartRoutine(DeathRoutine());
}

void SubmarineVitals::UpdatePress() {
    vitals::UpdatePress(*this, gameObject().Position().y, Eng().time.deltaTime);
}

void SubmarineVitals::UpdateCap() {
    vitals::UpdateCap(*this);
    if (cargoLimitText) {
        char buf[16];
        auto r = std::to_chars(buf, buf + sizeof buf, vehicleMaxCap);
        cargoLimitText->SetText(std::string_view(buf, std::size_t(r.ptr - buf)));
    }
}

void SubmarineVitals::UpdateFood() {
    if (vitals::Starving(*this)) StartRoutine(DeathRoutine());
    vitals::UpdateFood(*this, Eng().time.deltaTime);
}

void SubmarineVitals::UpdateMotherCapacity() {
    vitals::UpdateMotherCapacity(*this);
}

void SubmarineVitals::CheckWarning() {
    int lines = vitals::WarningLines(*this, frameText_);
    if (lines > 0) {
        if (warningPanel) {
            warningPanel->SetActive(true);
            FitWarningStrip(lines);
        }
        if (warningMessage) warningMessage->SetText(frameText_);
    } else if (warningPanel && warningPanel->activeSelf()) {
        warningPanel->SetActive(false);
    }
}

Routine SubmarineVitals::DeathRoutine() {
    dead = true;
    Engine& eng = Eng();
    Vibrate(eng, 300);
    if (hp <= 0) {
        GameObject& self = gameObject();
        if (explosionEffect) scene().Instantiate(explosionEffect, self.Position(), self.rotationY);
        if (rend) rend->SetEnabled(false);
        co_await Seconds{1.0f};
    }
    Messages().MakeAlert("Game Over",
                         motherFood <= 0 ? "The mothership's workers starved to death"
                                         : "You died because your HP reached 0",
                         1);
    eng.time.Pause(PauseReason::GameOver);
    for (;;) {
        if (eng.input.GetPointer()) {
            // The restart continues from the last save, but a crew that starved is replaced
            // with a full store: a save taken with little food left would otherwise starve
            // again within seconds of every restart.
            if (motherFood <= 0) {
                const keys::Mode mode = keys::StoredMode(eng.prefs);
                float full = FullFood(*this);
                if (mode != keys::Mode::None)
                    eng.prefs.SetFloat(keys::InSlot(mode, keys::kMotherFood), full);
            }
            eng.time.Resume(PauseReason::GameOver);
            eng.LoadScene(scene().name());
            co_return;
        }
        co_await EndOfFrame{};
    }
}

}  // namespace sd

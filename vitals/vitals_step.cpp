// The vitals sub-steps of the record's frame: air, hull, depth, holds, food, warnings, and the
// game over.
#include <charconv>
#include <string_view>

#include "state/settings.h"
#include "state/store_keys.h"
#include "state/submarine_vitals.h"
#include "vitals/vitals_rules.h"

namespace sd {

using namespace vitals;

void SubmarineVitals::UpdateOx() {
    maxOx = FloatProduct(kOxPerLevel, oxygenUpgrade);
    if (ox > 0) {
        ox -= Eng().time.deltaTime;
    } else if (oTank >= 1) {
        --oTank;
        ox = kTankRefill * maxOx;
    } else {
        hp -= kSuffocationPerSecond * Eng().time.deltaTime;
    }
}

void SubmarineVitals::UpdateHp() {
    maxHp = FloatProduct(kHullPerLevel, hullUpgrade);
    if (hp <= 0 && !dead) StartRoutine(DeathRoutine());
}

void SubmarineVitals::UpdatePress() {
    maxPress = FloatProduct(kPressPerLevel, hullUpgrade);
    press = 0.0f - gameObject().Position().y;  // +0 at the surface, not -0
    if (press > maxPress) hp -= Eng().time.deltaTime;
}

void SubmarineVitals::UpdateCap() {
    maxCap = IntProduct(kCargoPerLevel, cargoUpgrade);
    vehicleMaxCap = IntProduct(kVehiclePerLevel, vehicleUpgrade);
    if (cargoLimitText) {
        char buf[16];
        auto r = std::to_chars(buf, buf + sizeof buf, vehicleMaxCap);
        cargoLimitText->SetText(std::string_view(buf, std::size_t(r.ptr - buf)));
    }
}

void SubmarineVitals::UpdateFood() {
    if (motherFood <= 0 && !dead) StartRoutine(DeathRoutine());
    motherMaxFood = FloatProduct(kFoodPerLevel, foodUpgrade);
    motherFood -= Eng().time.deltaTime / kFoodPerSecondDivisor;
}

void SubmarineVitals::UpdateMotherCapacity() {
    motherMaxCap = IntProduct(kCapacityPerLevel, capacityUpgrade);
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

}  // namespace

void SubmarineVitals::CheckWarning() {
    auto holds = [this](WarningLine::Kind k) {
        switch (k) {
            case WarningLine::LowOx:
                return ox < kWarningShare * maxOx;
            case WarningLine::LowHp:
                return hp < kWarningShare * maxHp;
            case WarningLine::HighPress:
                return press > maxPress;
            case WarningLine::LowFood:
                return motherFood < kWarningShare * motherMaxFood;
        }
        return false;
    };
    frameText_.clear();
    int lines = 0;
    for (const WarningLine& w : kWarnings) {
        if (!holds(w.kind)) continue;
        if (!frameText_.empty()) frameText_ += '\n';
        frameText_ += w.line;
        ++lines;
    }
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
                float full = FloatProduct(kFoodPerLevel, foodUpgrade);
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

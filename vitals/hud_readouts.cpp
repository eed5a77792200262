// The HUD readouts, rewritten from the record every frame. Numbers go through a stack buffer,
// and a text that did not change costs a compare, so the step does not allocate.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "state/submarine_vitals.h"
#include "vitals/vitals_rules.h"

namespace sd {

namespace {

using namespace vitals;

struct NumberText {
    char buf[48];
    char* end = buf;
    NumberText& Put(std::string_view s) {
        std::size_t n = std::min(s.size(), std::size_t(buf + sizeof buf - end));
        std::copy_n(s.data(), n, end);
        end += n;
        return *this;
    }
    NumberText& Put(std::int64_t v) {
        end = std::to_chars(end, buf + sizeof buf, v).ptr;
        return *this;
    }
    std::string_view view() const { return {buf, std::size_t(end - buf)}; }
};

void Show(UiText* t, const NumberText& n) {
    if (t) t->SetText(n.view());
}

void ShowInt(UiText* t, std::int64_t v) {
    if (t) Show(t, NumberText().Put(v));
}

void ShowRatio(UiText* t, int a, int b) {
    if (t) Show(t, NumberText().Put(a).Put("/").Put(b));
}

void ShowPrice(UiText* t, std::int64_t v) {
    if (t) Show(t, NumberText().Put("$").Put(v));
}

// A bar or gauge fraction; a zero maximum shows empty rather than a NaN.
float Fraction(float v, float max) {
    float f = v / max;
    return std::isnan(f) ? 0.0f : f;
}

// The hull and air bars widen with their level from their left edge: a sixth per level. Held to
// the laid-out width, so an odd stored level cannot stretch a bar off the screen.
void WidenWithLevel(UiSlider* s, int level) {
    if (!s) return;
    float w = std::clamp(float(level) / 6.0f, 0.0f, 1.0f);
    s->gameObject().localScale = {w, 1, 1};
}

}  // namespace

void SubmarineVitals::UpdateSlider() {
    ShowRatio(capacityText, cap, maxCap);
    if (hpSlider) hpSlider->SetValue(Fraction(hp, maxHp));
    if (pressKnob) pressKnob->SetFill(Fraction(press, maxPress));
    if (oxSlider) oxSlider->SetValue(Fraction(ox, maxOx));
    ShowRatio(motherCapacityText, motherCap, motherMaxCap);
    if (foodSlider) foodSlider->SetValue(Fraction(motherFood, motherMaxFood));
    ShowInt(moneyText, money);
    ShowInt(moonCoinText, moonCoin);
    WidenWithLevel(hpSlider, hullUpgrade);
    WidenWithLevel(oxSlider, oxygenUpgrade);
    ShowPrice(refillOxPrice, Product(kRefillPricePerLevel, oxygenUpgrade) - kRefillPricePerLevel);
    ShowPrice(repairHullPrice, Product(kRepairPricePerLevel, hullUpgrade) - kRepairPricePerLevel);
    ShowInt(bombNumber, bomb);
    ShowInt(tankNumber, oTank);
    if (bombButton) {
        bool want = bomb >= 1;
        if (bombButton->activeSelf() != want) bombButton->SetActive(want);
    }
}

void SubmarineVitals::FitWarningStrip(int lines) {
    // One line of the strip's text per warning, the panel just around them.
    UiRect* panel = warningPanel->Get<UiRect>();
    UiRect* text = warningMessage ? warningMessage->gameObject().Get<UiRect>() : nullptr;
    float lineHeight = warningMessage ? warningMessage->fontSize * 1.25f : 40.0f;
    float h = float(lines) * lineHeight;
    if (text) text->size.y = h;
    if (panel) panel->size.y = h + 16.0f;
}

}  // namespace sd

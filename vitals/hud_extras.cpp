/*
 * Keeps two HUD parts in step with the vitals. The depth readout rounds the pressure and its limit
 * to whole rows and sets a text only when its number changes. The legend card hides once the
 * pressure reaches a set depth, and a stored flag hides it at later starts.
 */
#include "vitals/hud_extras.h"

#include <cmath>
#include <string>

#include "state/submarine_vitals.h"

namespace sd {

namespace {

// Whole rows, and a sane number for a value no save should hold.
long long Rows(float v) {
    // Rounds halves up, so 14.5 gives 15. NaN and infinity give 0, and the clamp keeps huge values
    // within what the cast can hold.
    return std::isfinite(v) ? (long long)std::floor(std::fmax(-1e9f, std::fmin(v, 1e9f)) + 0.5f)
                            : 0;
}

}  // namespace

void DepthReadout::OnFrame() {
    if (!vitals) return;
    const long long depth = Rows(vitals->press), limit = Rows(vitals->maxPress);
    if (depthText && depth != depth_) {
        depth_ = depth;
        depthText->SetText("Depth " + std::to_string(depth < 0 ? 0 : depth));
    }
    if (limitText && limit != limit_) {
        limit_ = limit;
        limitText->SetText(std::to_string(limit));
    }
}

void HudLegend::OnStart() {
    if (card && Eng().prefs.GetInt(kSeenKey) == 1) card->SetActive(false);
}

void HudLegend::OnFrame() {
    if (!card || !card->activeSelf() || !vitals) return;
    if (vitals->press >= kDepthToHide) {
        card->SetActive(false);
        Eng().prefs.SetInt(kSeenKey, 1);
    }
}

}  // namespace sd

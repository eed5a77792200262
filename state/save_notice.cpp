/*
 * Mirrors the store's notice into a strip and shifts the object below while it shows.
 */
#include "state/save_notice.h"

namespace sd {

void SaveNotice::OnStart() {
    if (below) belowY_ = below->localPosition.y;
    if (strip) strip->SetActive(false);
    OnFrame();
}

void SaveNotice::OnFrame() {
    std::string now = Eng().prefs.Notice();
    if (now == said_ && shown_ == !now.empty()) return;
    said_ = std::move(now);
    shown_ = !said_.empty();
    if (text) text->SetText(said_);
    if (strip) strip->SetActive(shown_);
    if (below) {
        Vec3 p = below->localPosition;
        // Counts from the resting height kept in OnStart, so successive notices do not add up.
        p.y = belowY_ + (shown_ ? height : 0.0f);
        below->localPosition = p;
    }
}

}  // namespace sd

#include "vitals/alert_script.h"

namespace sd {

void AlertScript::OnCreate() {
    audio = gameObject().Get<AudioSource>();
    oriSize = alertDialog ? alertDialog->size.y : 0.0f;
}

void AlertScript::MakeAlert(std::string_view title, std::string_view message, int size) {
    if (titleText) titleText->SetText(title);
    if (messageText) messageText->SetText(message);
    // Always from the laid-out height, so a short alert after a long one shrinks back.
    if (alertDialog) alertDialog->size.y = oriSize * float(size);
    if (alert) alert->SetActive(true);
    if (audio) audio->Play();  // a plain play: a sound still playing starts over
    lastSize = size;
}

}  // namespace sd

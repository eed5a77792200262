#include "cutscene/dialog_controller.h"

#include "cutscene/basic_command.h"
#include "cutscene/characters_controller.h"

namespace sd {

void DialogController::Say(std::string_view headerText, std::string_view dialogText,
                           TextComand* cmd) {
    if (!isDialogOpen) OpenDialog();
    StartRoutine(SayRoutine(std::string(headerText), std::string(dialogText), cmd));
}

Routine DialogController::SayRoutine(std::string headerText, std::string dialogText,
                                     TextComand* cmd) {
    const bool card = cmd && cmd->titleCard && titleCard && titleText;
    ShowCard(card);
    if (characters) characters->HighlightName(headerText);
    if (!headerText.empty()) {
        if (headerBox) headerBox->SetActive(true);
        if (header) header->SetText(headerText);
    } else if (headerBox) {
        headerBox->SetActive(false);  // the narrator has no name; the old one stays, unseen
    }
    // One more character each frame, counted in frames so it runs at time scale 0 too.
    for (std::size_t i = 0; i <= dialogText.size(); ++i) {
        if (dialog) dialog->SetText(std::string_view(dialogText).substr(0, i));
        if (card) titleText->SetText(std::string_view(dialogText).substr(0, i));
        // Every other letter ticks: at one letter a frame, every one would buzz.
        if (typeSound && i % 2 == 1 && dialogText[i - 1] != ' ') typeSound->Play();
        co_await EndOfFrame{};
    }
    if (cmd) cmd->End();
}

void DialogController::OpenDialog() {
    isDialogOpen = true;
    if (dialogPanel) dialogPanel->SetActive(true);
}

void DialogController::CloseDialog() {
    isDialogOpen = false;
    if (characters) characters->UnHighlightAll();
    if (dialogPanel) dialogPanel->SetActive(false);
    if (titleCard) titleCard->SetActive(false);
}

void DialogController::ShowCard(bool card) {
    if (titleCard && titleCard->activeSelf() != card) titleCard->SetActive(card);
    bool box = isDialogOpen && !card;
    if (dialogPanel && dialogPanel->activeSelf() != box) dialogPanel->SetActive(box);
}

}  // namespace sd

/*
 * Turns each cutscene step into an object that passes its stored data to a controller when the
 * queue executes it. Most steps end themselves in Execute, so the queue can pass them on its next
 * check; a text line and a background change hand over their own pointer and are ended later by
 * the controller. A missing controller still ends the step, because a step that never ends would
 * hold the queue for good.
 */
#include "cutscene/basic_command.h"

#include <utility>

#include "cutscene/background_controller.h"
#include "cutscene/characters_controller.h"
#include "cutscene/dialog_controller.h"
#include "cutscene/game_controller.h"

namespace sd {

namespace {
// Every command starts not done and says whether the queue may pass it without a tap.
void Init(BasicCommand& c, CommandType type, bool autoExecute) {
    c.isDone = false;
    c.type = type;
    c.autoExecute = autoExecute;
}
}  // namespace

TextComand::TextComand(DialogController* c, std::string d, std::string h)
    : dialog(std::move(d)), header(std::move(h)), controller(c) {
    // The one kind here that waits for a tap, so a finished line stays up until the player moves
    // on.
    Init(*this, CommandType::text, false);
}

void TextComand::Execute() {
    // Without a dialog box nobody would ever mark the line done and the queue would stall.
    if (!controller) {
        End();
        return;
    }
    // Say takes the header first, the constructor takes the dialog first; both are strings, so a
    // swap would still compile.
    controller->Say(header, dialog, this);
}

CloseDialogComand::CloseDialogComand(DialogController* c) : controller(c) {
    Init(*this, CommandType::closeDialog, true);
}

void CloseDialogComand::Execute() {
    if (controller) controller->CloseDialog();
    End();
}

ChangeBGCommand::ChangeBGCommand(BackgroundController* c, std::string name, float fade)
    : BGName(std::move(name)), fadeTime(fade), controller(c) {
    Init(*this, CommandType::changeBG, true);
}

void ChangeBGCommand::Execute() {
    if (!controller) {
        End();
        return;
    }
    // The routine copies the name but keeps this raw pointer across frames and calls End through
    // it, so the command must outlive the fade.
    controller->StartRoutine(controller->ChangeBGRoutine(BGName, fadeTime, this));
}

MakeCharacterCommand::MakeCharacterCommand(CharactersController* c, std::string name, float x,
                                           bool f, std::string emo)
    : charName(std::move(name)), emotion(std::move(emo)), posX(x), flip(f), controller(c) {
    Init(*this, CommandType::makeCharacter, true);
}

void MakeCharacterCommand::Execute() {
    if (controller) controller->MakeCharacter(charName, posX, flip, emotion);
    End();
}

MoveCharacterCommand::MoveCharacterCommand(CharactersController* c, std::string name, float x)
    : charName(std::move(name)), posX(x), controller(c) {
    Init(*this, CommandType::moveCharacter, true);
}

void MoveCharacterCommand::Execute() {
    // This only sets a new target. The command is done at once, so later commands run while the
    // picture is still gliding.
    if (controller) controller->MoveCharacter(charName, posX);
    End();
}

EmoteCharacterCommand::EmoteCharacterCommand(CharactersController* c, std::string name,
                                             std::string emo)
    : charName(std::move(name)), emotion(std::move(emo)), controller(c) {
    Init(*this, CommandType::emoteCharacter, true);
}

void EmoteCharacterCommand::Execute() {
    if (controller) controller->EmoteCharacter(charName, emotion);
    End();
}

RemoveCharacterCommand::RemoveCharacterCommand(CharactersController* c, std::string name)
    : charName(std::move(name)), controller(c) {
    Init(*this, CommandType::removeCharacter, true);
}

void RemoveCharacterCommand::Execute() {
    if (controller) controller->RemoveCharacter(charName);
    End();
}

ChangeSceneCommand::ChangeSceneCommand(SceneController* c, std::string name)
    : sceneName(std::move(name)), controller(c) {
    Init(*this, CommandType::changeScene, true);
}

void ChangeSceneCommand::Execute() {
    // End writes to this command after the call returns, so ChangeScene must not destroy the queue
    // that owns it before then.
    if (controller) controller->ChangeScene(sceneName);
    End();
}

LoadSceneCommand::LoadSceneCommand(GameController* c, std::string s)
    : controller(c), scene(std::move(s)) {
    // Shares its type with StartGameCommand, so the type alone cannot tell the two apart.
    Init(*this, CommandType::startGame, true);
}

void LoadSceneCommand::Execute() {
    // Done once the load has been asked for, not when it finishes; the queue does not wait for it.
    if (controller) controller->LoadScene(scene);
    End();
}

StartGameCommand::StartGameCommand(GameController* c) : controller(c) {
    Init(*this, CommandType::startGame, true);
}

void StartGameCommand::Execute() {
    if (controller) controller->StartGame();
    End();
}

PauseGameCommand::PauseGameCommand(GameController* c) : controller(c) {
    Init(*this, CommandType::pauseGame, true);
}

void PauseGameCommand::Execute() {
    if (controller) controller->PauseGame();
    End();
}

}  // namespace sd

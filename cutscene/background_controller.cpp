/*
 * Swaps the background picture by name, either at once or by darkening the old one to black and
 * bringing the new one up from it. ChangeBG starts a routine that advances once a frame and swaps
 * between its two loops, when the picture is black. The optional command is ended last, which lets
 * a waiting queue go on.
 */
#include "cutscene/background_controller.h"

#include "cutscene/basic_command.h"

namespace sd {

void BackgroundController::ChangeBG(std::string_view BGName, float fadeTime, ChangeBGCommand* cmd) {
    StartRoutine(ChangeBGRoutine(std::string(BGName), fadeTime, cmd));
}

Routine BackgroundController::ChangeBGRoutine(std::string BGName, float fadeTime,
                                              ChangeBGCommand* cmd) {
    if (fadeTime == 0) {
        ChangeImageByName(BGName);
        if (cmd) cmd->End();
        co_return;
    }
    // A negative (or NaN) time skips both loops: the swap happens in this first segment.
    const float half = fadeTime * 0.5f;
    // With fadeTime 2, half is 1: t runs from 1 down to 0 twice, one second each way.
    float t = half;
    while (t > 0) {
        co_await EndOfFrame{};
        t -= Eng().time.deltaTime;
        if (BG) BG->color = LerpColor(Color::Black(), Color::White(), t / half);
    }
    ChangeImageByName(BGName);
    t = half;
    while (t > 0) {
        co_await EndOfFrame{};
        t -= Eng().time.deltaTime;
        if (BG) BG->color = LerpColor(Color::White(), Color::Black(), t / half);
    }
    if (cmd) cmd->End();
}

void BackgroundController::ChangeImageByName(std::string_view BGName) {
    std::string path = "BG/" + std::string(BGName);
    ImageId id = Eng().resources.FindImage(path);
    if (id < 0) {
        Eng().log.Warn("no background picture " + path + "; keeping the current one");
        return;
    }
    if (BG) BG->sprite = Sprite{id};
}

}  // namespace sd

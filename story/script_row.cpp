/*
 * Turns script rows into queued commands, giving each the commander's dialog, background,
 * character or game controller that it acts on. Rows are read front to back and nothing is played
 * here, so the order of the rows becomes the order of the queue.
 */
#include "story/script_row.h"

namespace sd {

void AppendScript(BasicCommanderController& c, const ScriptRow* rows, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const ScriptRow& r = rows[i];
        switch (r.kind) {
            case CommandType::text:
                // Append gives back the new command, so the title card flag is set on it after
                // construction. The line goes before the speaker.
                c.Append<TextComand>(c.dialog, r.line, r.name).titleCard = r.titleCard;
                break;
            case CommandType::closeDialog:
                c.Append<CloseDialogComand>(c.dialog);
                break;
            case CommandType::changeBG:
                c.Append<ChangeBGCommand>(c.background, r.name, r.value);
                break;
            case CommandType::makeCharacter:
                c.Append<MakeCharacterCommand>(c.character, r.name, r.value, r.flip, "neutral");
                break;
            case CommandType::moveCharacter:
                c.Append<MoveCharacterCommand>(c.character, r.name, r.value);
                break;
            case CommandType::removeCharacter:
                c.Append<RemoveCharacterCommand>(c.character, r.name);
                break;
            case CommandType::changeScene:
                c.Append<LoadSceneCommand>(c.game, r.name);
                break;
            case CommandType::pauseGame:
                c.Append<PauseGameCommand>(c.game);
                break;
            case CommandType::startGame:
                c.Append<StartGameCommand>(c.game);
                break;
            // Such a row is accepted but queues nothing, so it takes no place among the commands.
            case CommandType::emoteCharacter:
                break;  // the story shows every picture "neutral"
        }
    }
}

}  // namespace sd

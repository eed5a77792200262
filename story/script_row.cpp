#include "story/script_row.h"

namespace sd {

void AppendScript(BasicCommanderController& c, const ScriptRow* rows, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const ScriptRow& r = rows[i];
        switch (r.kind) {
            case ScriptRow::Text:
                c.Append<TextComand>(c.dialog, r.line, r.name);
                break;
            case ScriptRow::Title:
                c.Append<TextComand>(c.dialog, r.line, "").titleCard = true;
                break;
            case ScriptRow::Close:
                c.Append<CloseDialogComand>(c.dialog);
                break;
            case ScriptRow::Background:
                c.Append<ChangeBGCommand>(c.background, r.name, r.value);
                break;
            case ScriptRow::Make:
                c.Append<MakeCharacterCommand>(c.character, r.name, r.value, r.flip, "neutral");
                break;
            case ScriptRow::Move:
                c.Append<MoveCharacterCommand>(c.character, r.name, r.value);
                break;
            case ScriptRow::Remove:
                c.Append<RemoveCharacterCommand>(c.character, r.name);
                break;
            case ScriptRow::Load:
                c.Append<LoadSceneCommand>(c.game, r.name);
                break;
            case ScriptRow::Pause:
                c.Append<PauseGameCommand>(c.game);
                break;
            case ScriptRow::Start:
                c.Append<StartGameCommand>(c.game);
                break;
        }
    }
}

}  // namespace sd

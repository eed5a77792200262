// Cutscene commands: small steps run one after another by a commander.
#pragma once

#include <cstdint>

namespace sd {

enum class CommandType : std::int32_t {
    text = 0,
    closeDialog = 1,
    changeBG = 2,
    makeCharacter = 3,
    moveCharacter = 4,
    removeCharacter = 5,
    emoteCharacter = 6,
    changeScene = 7,
    startGame = 8,
    pauseGame = 9,
};

class BasicCommand {
public:
    virtual ~BasicCommand() = default;
    bool isDone = false;
    bool autoExecute = false;
    CommandType type = CommandType::text;
    virtual void Execute() {}
    void End() { isDone = true; }
};

}  // namespace sd

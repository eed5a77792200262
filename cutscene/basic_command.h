// Cutscene commands: small steps run one after another by a commander. A command holds its
// data and a non-owning pointer to the behaviour that does the work; the commander's queue
// owns the command for the whole life of the scene.
#pragma once

#include <cstdint>
#include <string>

namespace sd {

class DialogController;
class BackgroundController;
class CharactersController;
class SceneController;
class GameController;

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
    // true: the queue moves on by itself once done; false: it waits for a tap.
    bool autoExecute = false;
    CommandType type = CommandType::text;
    virtual void Execute() {}
    void End() { isDone = true; }
};

// A line in the dialog box; the box marks it done once the whole line is shown.
class TextComand : public BasicCommand {
  public:
    TextComand(DialogController* controller, std::string dialog, std::string header);
    std::string dialog;
    std::string header;  // "" for the narrator
    DialogController* controller;
    bool titleCard = false;  // shown large in the middle of the screen instead of in the box
    void Execute() override;
};

class CloseDialogComand : public BasicCommand {
  public:
    explicit CloseDialogComand(DialogController* controller);
    DialogController* controller;
    void Execute() override;
};

// A background change through black; the background marks it done when the fade has ended.
class ChangeBGCommand : public BasicCommand {
  public:
    ChangeBGCommand(BackgroundController* controller, std::string BGName, float fadeTime);
    std::string BGName;
    float fadeTime;
    BackgroundController* controller;
    void Execute() override;
};

class MakeCharacterCommand : public BasicCommand {
  public:
    MakeCharacterCommand(CharactersController* controller, std::string charName, float posX,
                         bool flip, std::string emotion);
    std::string charName;
    std::string emotion;
    float posX;
    bool flip;
    CharactersController* controller;
    void Execute() override;
};

class MoveCharacterCommand : public BasicCommand {
  public:
    MoveCharacterCommand(CharactersController* controller, std::string charName, float posX);
    std::string charName;
    float posX;
    CharactersController* controller;
    void Execute() override;
};

class EmoteCharacterCommand : public BasicCommand {
  public:
    EmoteCharacterCommand(CharactersController* controller, std::string charName,
                          std::string emotion);
    std::string charName;
    std::string emotion;
    CharactersController* controller;
    void Execute() override;
};

class RemoveCharacterCommand : public BasicCommand {
  public:
    RemoveCharacterCommand(CharactersController* controller, std::string charName);
    std::string charName;
    CharactersController* controller;
    void Execute() override;
};

// Loads a scene at once: the current scene ends with this frame.
class ChangeSceneCommand : public BasicCommand {
  public:
    ChangeSceneCommand(SceneController* controller, std::string sceneName);
    std::string sceneName;
    SceneController* controller;
    void Execute() override;
};

// Loads a scene in the background. It has no kind of its own and reports startGame.
class LoadSceneCommand : public BasicCommand {
  public:
    LoadSceneCommand(GameController* controller, std::string scene);
    GameController* controller;
    std::string scene;
    void Execute() override;
};

class StartGameCommand : public BasicCommand {
  public:
    explicit StartGameCommand(GameController* controller);
    GameController* controller;
    void Execute() override;
};

class PauseGameCommand : public BasicCommand {
  public:
    explicit PauseGameCommand(GameController* controller);
    GameController* controller;
    void Execute() override;
};

}  // namespace sd

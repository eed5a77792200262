// The character stage: pictures of characters and objects over the background, made from
// templates by name, fading in, gliding sideways, lit or dimmed while lines are spoken.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace sd {

// One picture on the stage.
class SingleCharacterController : public Behaviour {
  public:
    float X = 0;  // target, in 1/256 of the stage's width from the stage's pivot
    bool alwaysOnFocus = false;
    std::string characterName;
    UiImage* sprite = nullptr;
    std::string emotion = "neutral";
    std::vector<Sprite> sprites;        // one per expression
    std::vector<std::string> emotions;  // parallel to `sprites`

    void OnCreate() override { sprite = gameObject().Get<UiImage>(); }
    void OnStart() override { StartRoutine(FadeRoutine()); }
    void OnFrame() override;

    float getX() const;  // the target x in world coordinates
    void SetOnFocusColor();
    void SetOutOfFocusColor();
    void UpdateSprite();
    Routine FadeRoutine();
};

class CharactersController : public Behaviour {
  public:
    CharactersController() { stepsEachFrame = false; }

    void MakeCharacter(std::string_view characterName, float posX, bool flip,
                       std::string_view emotion);
    void MoveCharacter(std::string_view name, float pos);
    void EmoteCharacter(std::string_view name, std::string_view emotion);
    void RemoveCharacter(std::string_view name);
    void HighlightName(std::string_view name);
    void HighlightAll();
    void UnHighlightAll();
    SingleCharacterController* FindCharacterByName(std::string_view name) const;
    std::vector<SingleCharacterController*> FindAllCharacters() const;
};

}  // namespace sd

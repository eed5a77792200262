/*
 * Puts character pictures on a cutscene stage and moves, tints, re-dresses and removes them by
 * name. The controller's own object is the stage: new pictures become its children, and every
 * lookup walks that tree afresh instead of keeping a list. Moves and emotes only store a target or
 * an emotion, which each picture applies in its own OnFrame.
 */
#include "cutscene/characters_controller.h"

#include <string>

namespace sd {

namespace {

constexpr Color kLit{1, 1, 1, 1};
constexpr Color kDimmed{0.5f, 0.5f, 0.5f, 1};

// Parent before children, children in the order they were added; hidden and removed
// pictures are not on the stage any more.
void Collect(const GameObject& o, std::vector<SingleCharacterController*>& out) {
    // Returning here skips the whole subtree, so a picture under a hidden parent misses moves,
    // emotes and highlights too.
    if (o.destroyed() || !o.activeSelf()) return;
    if (auto* c = o.Get<SingleCharacterController>()) out.push_back(c);
    for (const GameObject* ch : o.children())
        Collect(*ch, out);
}

// Keeps the alpha, so a highlight in the middle of a fade-in does not disturb the fade.
void Tint(UiImage* img, Color rgb) {
    if (img) img->color = {rgb.r, rgb.g, rgb.b, img->color.a};
}

}  // namespace

// X counts in 256ths of the stage width: on a stage 1024 wide, X 64 lies 256 from the stage's
// position. Without a parent the picture stays where it is; without a UiRect the width is 0 and X
// has no effect.
float SingleCharacterController::getX() const {
    const GameObject* stage = gameObject().parent();
    if (!stage) return gameObject().Position().x;
    const auto* rect = stage->Get<UiRect>();
    float width = rect ? rect->size.x : 0.0f;
    return width * X * 0.00390625f + stage->Position().x;
}

void SingleCharacterController::OnFrame() {
    // A tenth of the remaining gap per frame, counted in frames: it glides at time scale 0.
    Vec3 p = gameObject().Position();
    Vec3 target{getX(), p.y, p.z};
    // A gap of 100 shrinks to 90, then 81, then 72.9.
    gameObject().SetPosition(p + (target - p) * 0.1f);
    UpdateSprite();
}

void SingleCharacterController::SetOnFocusColor() {
    Tint(sprite, kLit);
}

void SingleCharacterController::SetOutOfFocusColor() {
    Tint(sprite, kDimmed);
}

// Entry i of emotions names entry i of sprites, and the first match wins. An unknown emotion, or
// one with no sprite at its index, leaves the current picture.
void SingleCharacterController::UpdateSprite() {
    if (!sprite) return;
    for (std::size_t i = 0; i < emotions.size(); ++i) {
        if (emotions[i] != emotion) continue;
        if (i < sprites.size()) sprite->sprite = sprites[i];
        return;
    }
}

Routine SingleCharacterController::FadeRoutine() {
    // Real time, so pictures made while the game is paused still appear.
    float alpha = 0;
    for (;;) {
        if (sprite) sprite->color.a = alpha;
        if (alpha >= 1) break;
        co_await EndOfFrame{};
        alpha += 2 * Eng().time.unscaledDeltaTime;
    }
    // The last step can overshoot: frames of 0.3 s give 0, 0.6, 1.2. No frame passes between that
    // and this line.
    if (sprite) sprite->color.a = 1;
}

void CharactersController::MakeCharacter(std::string_view characterName, float posX, bool flip,
                                         std::string_view emotion) {
    std::string path = "CharacterObjects/" + std::string(characterName);
    const Template* t = Eng().resources.FindTemplate(path);
    if (!t) {
        Eng().log.Warn("no picture template " + path + "; nothing made");
        return;
    }
    GameObject& o = scene().InstantiateUnder(*t, &gameObject());
    // Lookups compare the component's characterName, not this object name.
    o.name = std::string(characterName);
    auto* c = o.Get<SingleCharacterController>();
    if (!c) return;
    c->X = posX;
    c->emotion = std::string(emotion);
    Vec3 p = o.Position();
    o.SetPosition({c->getX(), p.y, p.z});  // a new picture starts on its target
    if (flip) o.rotationY += 180;
}

void CharactersController::MoveCharacter(std::string_view name, float pos) {
    if (auto* c = FindCharacterByName(name)) c->X = pos;
}

void CharactersController::EmoteCharacter(std::string_view name, std::string_view emotion) {
    if (auto* c = FindCharacterByName(name)) c->emotion = std::string(emotion);
}

void CharactersController::RemoveCharacter(std::string_view name) {
    if (auto* c = FindCharacterByName(name)) scene().Destroy(&c->gameObject());
}

// The named character is lit after the dimming pass, which would otherwise undo it. An unknown
// name leaves only the alwaysOnFocus ones lit.
void CharactersController::HighlightName(std::string_view name) {
    for (auto* c : FindAllCharacters()) {
        if (c->alwaysOnFocus)
            c->SetOnFocusColor();
        else
            c->SetOutOfFocusColor();
    }
    if (auto* c = FindCharacterByName(name)) c->SetOnFocusColor();
}

void CharactersController::HighlightAll() {
    for (auto* c : FindAllCharacters())
        c->SetOnFocusColor();
}

// Dims alwaysOnFocus characters as well, unlike HighlightName.
void CharactersController::UnHighlightAll() {
    for (auto* c : FindAllCharacters())
        c->SetOutOfFocusColor();
}

// With duplicate names the first in tree order is taken, so a later twin is out of reach while the
// first is on stage.
SingleCharacterController* CharactersController::FindCharacterByName(std::string_view name) const {
    for (auto* c : FindAllCharacters())
        if (c->characterName == name) return c;
    return nullptr;
}

std::vector<SingleCharacterController*> CharactersController::FindAllCharacters() const {
    std::vector<SingleCharacterController*> out;
    Collect(gameObject(), out);
    return out;
}

}  // namespace sd

#include "world/block_randomizer.h"

#include <string>

#include "world/terrain_generator.h"

namespace sd {

void BlockRandomizer::OnCreate() {
    if (!generator) {
        GameObject* g = scene().FindWithTag("Generator");
        generator = g ? g->Get<TerrainGenerator>() : nullptr;
    }
    if (generator) {
        index = generator->level - 1;
        // Position 0 is the template's own look, so level 1 changes nothing.
        if (index >= 1 && std::size_t(index) < middle.size()) {
            if (!lookWorn)
                UpdateSprites();
            else if (Eng().log.enabled)
                Eng().log.Debug(std::to_string(index));  // as the update would
        }
    } else {
        index = 0;
    }
    ActivateAddons();
}

void BlockRandomizer::UpdateSprites() {
    if (Eng().log.enabled) Eng().log.Debug(std::to_string(index));
    const std::span<const Sprite> lists[9] = {middle,      topLeft, topCenter, topRight, centerLeft,
                                              centerRight, botLeft, botCenter, botRight};
    SpriteRenderer* const rends[9] = {rendMiddle,   rendTopLeft,    rendTopCenter,
                                      rendTopRight, rendCenterLeft, rendCenterRight,
                                      rendBotLeft,  rendBotCenter,  rendBotRight};
    if (index < 0) return;
    for (int i = 0; i < 9; ++i) {
        // A template with a short list keeps that part's own sprite rather than read past it.
        if (!rends[i] || std::size_t(index) >= lists[i].size()) continue;
        const Sprite& s = lists[i][std::size_t(index)];
        if (!(rends[i]->sprite == s)) rends[i]->SetSprite(s);  // a template may wear it already
    }
}

void BlockRandomizer::ActivateAddons() {
    Random& rng = Eng().random;
    struct Addon {
        GameObject** object;
        float chance;
    };
    const Addon addons[4] = {{&algaeUp, algaeUpChance},
                             {&bubbleUp, bubbleUpChance},
                             {&bubbleLeft, bubbleLeftChance},
                             {&bubbleRight, bubbleRightChance}};
    for (int i = 0; i < 4; ++i) {
        const Addon& a = addons[i];
        const bool shown = rng.Value() < a.chance;  // drawn for every slot, made or not
        if (*a.object) {
            (*a.object)->SetActive(shown);
        } else if (shown && addonMaker) {
            GameObject& made = addonMaker->MakeAddon(gameObject(), i);
            *a.object = &made;
            scene().Awake(made);  // at once, as the children of a block being created are
        }
    }
}

}  // namespace sd

/*
 * Ties an object's image and text to a stored flag, read again every frame so that a change shows.
 */
#include "menus/visible_when_player_pref.h"

#include "state/store_keys.h"

namespace sd {

void VisibleWhenPlayerPref::OnCreate() {
    // Overwrites the plain name with its slotted form, so running this twice would slot it twice.
    playerPref = keys::InSlot(keys::StoredMode(Eng().prefs), playerPref);
    img = gameObject().Get<UiImage>();
    text = gameObject().Get<UiText>();
    Apply();
}

void VisibleWhenPlayerPref::Apply() {
    bool on = Eng().prefs.GetInt(playerPref) == 1;
    if (img) img->enabled = on;
    if (text) text->enabled = on;
}

}  // namespace sd

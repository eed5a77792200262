/*
 * Lets the headless driver look into the running game and change it: a JSON dump of the scene,
 * setting one field of the game state record, putting the submarine on a cell, and a text map of
 * the level. The hooks that take a scene begin with Scan and work from what it found, so they keep
 * no state between calls. Tables of names and member pointers drive the record and widget parts;
 * the same record table serves writing, parsing and name checks. Whatever a scene lacks is left
 * out of the dump, while setting or placing without the needed object fails with a message.
 */
#include "gameview/driver_hooks.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "cutscene/background_controller.h"
#include "cutscene/basic_command.h"
#include "cutscene/basic_commander_controller.h"
#include "cutscene/characters_controller.h"
#include "cutscene/dialog_controller.h"
#include "gameview/game_view.h"
#include "menus/main_menu_script.h"
#include "menus/visible_when_player_pref.h"
#include "menus/world_map_script.h"
#include "mining/ore_script.h"
#include "mothership/upgrade_request_block.h"
#include "platform/render/render.h"
#include "platform/ui/widgets.h"
#include "state/submarine_vitals.h"
#include "submarine/bomb_script.h"
#include "submarine/joystick_script.h"
#include "submarine/submarine_movement.h"
#include "vitals/alert_script.h"
#include "world/ores.h"
#include "world/terrain_generator.h"

namespace sd {

namespace {

// ---------------------------------------------------------------------------------------------
// Finding things

bool Alive(const GameObject* o) {
    // A null pointer counts as not alive, so unset fields may be passed in. An object that exists
    // but is switched off in the hierarchy fails too.
    return o && !o->destroyed() && o->ActiveInHierarchy();
}

// ForEachBlock searches the scene for the same two tags, so a new block tag has to be added in
// both places.
bool IsBlockTag(const std::string& tag) {
    return tag == "Drillable" || tag == "Ground";
}

// What the dump reads: the tools' full view of the scene.
using Found = GameView;

// Dump scans once and hands the result to its writers, so they describe the same set of objects.
Found Scan(Scene& scene) {
    return FullView(scene);
}

// ---------------------------------------------------------------------------------------------
// The record's fields, by name

using VitalsField = std::variant<int VitalsRecord::*, float VitalsRecord::*, bool VitalsRecord::*,
                                 std::vector<std::string> VitalsRecord::*>;
// The member pointer's type decides how the field is written and how its text is parsed, so one
// table row makes a field dumped, settable and known by name.
struct NamedField {
    const char* name;
    VitalsField field;
};

using V = SubmarineVitals;
// Every value field of the record, in declaration order.
using R = VitalsRecord;
// The dump follows this order. Names must be unique: setting stops at the first match, and a
// repeated name would give the JSON object the same key twice.
const NamedField kVitalsFields[] = {
    {"timeAttackSeconds", &R::timeAttackSeconds},
    {"money", &R::money},
    {"moonCoin", &R::moonCoin},
    {"timeToSell", &R::timeToSell},
    {"maxTimeToSell", &R::maxTimeToSell},
    {"timeToUpgrade", &R::timeToUpgrade},
    {"maxTimeToUpgrade", &R::maxTimeToUpgrade},
    {"dead", &R::dead},
    {"ox", &R::ox},
    {"maxOx", &R::maxOx},
    {"hp", &R::hp},
    {"maxHp", &R::maxHp},
    {"press", &R::press},
    {"maxPress", &R::maxPress},
    {"cap", &R::cap},
    {"maxCap", &R::maxCap},
    {"oTank", &R::oTank},
    {"bomb", &R::bomb},
    {"inventory", &R::inventory},
    {"drillUpgrade", &R::drillUpgrade},
    {"hullUpgrade", &R::hullUpgrade},
    {"oxygenUpgrade", &R::oxygenUpgrade},
    {"cargoUpgrade", &R::cargoUpgrade},
    {"engineUpgrade", &R::engineUpgrade},
    {"bombCost", &R::bombCost},
    {"tankCost", &R::tankCost},
    {"supplyCost", &R::supplyCost},
    {"motherFood", &R::motherFood},
    {"motherMaxFood", &R::motherMaxFood},
    {"motherInventory", &R::motherInventory},
    {"sellingInventory", &R::sellingInventory},
    {"motherCap", &R::motherCap},
    {"motherMaxCap", &R::motherMaxCap},
    {"vehicleCap", &R::vehicleCap},
    {"vehicleMaxCap", &R::vehicleMaxCap},
    {"copterUpgrade", &R::copterUpgrade},
    {"vehicleUpgrade", &R::vehicleUpgrade},
    {"capacityUpgrade", &R::capacityUpgrade},
    {"foodUpgrade", &R::foodUpgrade},
    {"buylist", &R::buylist},
    {"shipped", &R::shipped},
    {"alreadyOpened", &R::alreadyOpened},
};

// Visits each table row with the pointer type it holds, so a field needs no code of its own here.
// A record type outside the four in VitalsField needs a new branch both here and in
// SetVitalsField.
void WriteVitals(const VitalsRecord& v, JsonWriter& w) {
    w.MemberObject("vitals");
    for (const NamedField& f : kVitalsFields) {
        w.Key(f.name);
        std::visit(
            [&](auto member) {
                // By reference, so the lists are not copied just to be written.
                const auto& value = v.*member;
                using T = std::decay_t<decltype(value)>;
                // Chosen at compile time, because the visitor is built once per field type and the
                // writer call must fit that type. The last branch takes the string lists.
                if constexpr (std::is_same_v<T, int>)
                    w.Int(value);
                else if constexpr (std::is_same_v<T, float>)
                    w.Float(value);
                else if constexpr (std::is_same_v<T, bool>)
                    w.Bool(value);
                else
                    w.Strings(value);
            },
            f.field);
    }
    w.EndObject();
}

// Accepts a decimal whole number that fills the whole text and fits an int. `out` is written only
// on success, so a refused value leaves the field as it was.
bool ReadInt(std::string_view s, int& out) {
    if (s.empty() || s.size() > 24) return false;
    // A view need not end in a zero byte, which strtoll relies on, hence the copy.
    std::string t(s);
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so an old error
    // would otherwise refuse a good number.
    errno = 0;
    long long v = std::strtoll(t.c_str(), &end, 10);
    // `end` must reach the end of the text: "12abc" stops after 2 characters and is refused.
    // 3000000000 fits a long long but is above the int limit of 2147483647, so it is refused as
    // well.
    if (errno || end != t.c_str() + t.size() || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return false;
    out = int(v);
    return true;
}

// Works like ReadInt: the whole text must be used up, and `out` keeps its value on failure.
// Exponent forms such as "1e3" are accepted.
bool ReadFloat(std::string_view s, float& out) {
    if (s.empty() || s.size() > 64) return false;
    std::string t(s);
    char* end = nullptr;
    float v = std::strtof(t.c_str(), &end);
    if (end != t.c_str() + t.size()) return false;
    out = v;
    return true;
}

// A list is written as comma text, as the store keeps it: "Iron,Gold". Empty text is an
// empty list.
std::vector<std::string> ReadList(std::string_view s) {
    // Empty pieces are kept: "Iron,,Gold" gives three entries, the middle one empty, and "Iron,"
    // gives two.
    std::vector<std::string> out;
    if (s.empty()) return out;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = s.find(',', start);
        // For "Iron,Gold" the comma is at 4, so the first piece is substr(0, 4) and the next
        // starts at 5. With no further comma, npos as the count takes the rest of the text.
        out.emplace_back(s.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

// Finds the row by name and parses the text by the field's type. Returns true once the field is
// written; on false, `err` holds the reason and the record is unchanged.
bool SetVitalsField(VitalsRecord& v, std::string_view name, std::string_view text,
                    std::string& err) {
    for (const NamedField& f : kVitalsFields) {
        if (name != f.name) continue;
        return std::visit(
            [&](auto member) {
                // A reference into the record, so the readers below write straight to the field.
                auto& value = v.*member;
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, int>) {
                    if (ReadInt(text, value)) return true;
                    err = std::string(name) + " wants a whole number, not " + std::string(text);
                    return false;
                } else if constexpr (std::is_same_v<T, float>) {
                    if (ReadFloat(text, value)) return true;
                    err = std::string(name) + " wants a number, not " + std::string(text);
                    return false;
                } else if constexpr (std::is_same_v<T, bool>) {
                    if (text == "true" || text == "1") return value = true, true;
                    // The comma operator assigns first and then returns the second value.
                    // Returning the assignment itself would report failure whenever a field is set
                    // to false.
                    if (text == "false" || text == "0") return value = false, true;
                    err = std::string(name) + " wants true or false, not " + std::string(text);
                    return false;
                } else {
                    // This cannot fail, as any text splits into some list; empty text empties the
                    // field.
                    value = ReadList(text);
                    return true;
                }
            },
            f.field);
    }
    // Reached only when no row had the name, since a match returns from inside the loop.
    err = "no field named " + std::string(name) + " in the game state record";
    return false;
}

// ---------------------------------------------------------------------------------------------
// Widgets: every widget a behaviour holds, under the field's name

using WidgetRef = std::variant<UiText*, UiSlider*, UiImage*, UiButton*, GameObject*>;

// A member pointer belongs to one class, so each behaviour has a table of its own type.
// WidgetDump::Fields turns the rows into WidgetRef, which no longer depends on the behaviour.
template <class B>
struct WidgetField {
    const char* key;  // the field's name, unless two behaviours share one
    std::variant<UiText * B::*, UiSlider * B::*, UiImage * B::*, UiButton * B::*, GameObject * B::*>
        field;
};

// Rows whose pointer is null are skipped when dumped, so a scene may wire up just some of these.
const WidgetField<SubmarineVitals> kVitalsWidgets[] = {
    {"timeAttackText", &V::timeAttackText},
    {"capacityText", &V::capacityText},
    {"moneyText", &V::moneyText},
    {"moonCoinText", &V::moonCoinText},
    {"motherCapacityText", &V::motherCapacityText},
    {"refillOxPrice", &V::refillOxPrice},
    {"repairHullPrice", &V::repairHullPrice},
    {"sellTimerText", &V::sellTimerText},
    {"upgradeTimerText", &V::upgradeTimerText},
    {"bombNumber", &V::bombNumber},
    {"tankNumber", &V::tankNumber},
    {"buylistText", &V::buylistText},
    {"cargoLimitText", &V::cargoLimitText},
    {"hpSlider", &V::hpSlider},
    {"oxSlider", &V::oxSlider},
    {"foodSlider", &V::foodSlider},
    {"pressKnob", &V::pressKnob},
    {"mothershipMenu", &V::mothershipMenu},
    {"warningPanel", &V::warningPanel},
    {"rushSellButton", &V::rushSellButton},
    {"rushUpgradeButton", &V::rushUpgradeButton},
    {"bombButton", &V::bombButton},
    {"warningMessage", &V::warningMessage},
    {"drillPrice", &V::drillPrice},
    {"hullPrice", &V::hullPrice},
    {"oxygenPrice", &V::oxygenPrice},
    {"cargoPrice", &V::cargoPrice},
    {"enginePrice", &V::enginePrice},
    {"copterPrice", &V::copterPrice},
    {"vehiclePrice", &V::vehiclePrice},
    {"capacityPrice", &V::capacityPrice},
    {"foodPrice", &V::foodPrice},
    {"drillLevel", &V::drillLevel},
    {"hullLevel", &V::hullLevel},
    {"oxygenLevel", &V::oxygenLevel},
    {"cargoLevel", &V::cargoLevel},
    {"engineLevel", &V::engineLevel},
    {"copterLevel", &V::copterLevel},
    {"vehicleLevel", &V::vehicleLevel},
    {"capacityLevel", &V::capacityLevel},
    {"foodLevel", &V::foodLevel},
    {"worldMapButton", &V::worldMapButton},
};

const WidgetField<AlertScript> kAlertWidgets[] = {
    {"titleText", &AlertScript::titleText},
    {"messageText", &AlertScript::messageText},
    {"alert", &AlertScript::alert},
};

// `timeAttackText` is also a key in the vitals table. That table is written first, so this row
// counts only when the other gave no live widget.
const WidgetField<MainMenuScript> kMainMenuWidgets[] = {
    {"timeAttackText", &MainMenuScript::timeAttackText},
    {"timeAttackButton", &MainMenuScript::timeAttackButton},
    {"confirmPanel", &MainMenuScript::confirmPanel},
};

// Both menus call their panel `panel`.
const WidgetField<WorldMapScript> kWorldMapWidgets[] = {
    {"worldMapPanel", &WorldMapScript::panel},
    {"endingButton", &WorldMapScript::endingButton},
};

const WidgetField<DialogController> kDialogWidgets[] = {
    {"dialogPanel", &DialogController::dialogPanel},
    {"headerBox", &DialogController::headerBox},
    {"header", &DialogController::header},
    {"dialog", &DialogController::dialog},
};

const WidgetField<BackgroundController> kBackgroundWidgets[] = {
    {"BG", &BackgroundController::BG},
};

const WidgetField<PauseMenu> kPauseWidgets[] = {
    {"pausePanel", &PauseMenu::panel},
};

// Gives the object that carries a widget, or the object itself for a panel; null for a null
// reference of any type.
GameObject* ObjectOf(const WidgetRef& ref) {
    return std::visit(
        [](auto* p) -> GameObject* {
            // Must come first, because gameObject() below is called through the pointer.
            if (!p) return nullptr;
            if constexpr (std::is_same_v<std::decay_t<decltype(*p)>, GameObject>)
                return p;
            else
                return &p->gameObject();
        },
        ref);
}

// Writes one widget as a JSON object whose members depend on its type. The reference must not be
// null, since the branches use it unchecked; WidgetDump::Put sees to that.
void WriteWidget(JsonWriter& w, const WidgetRef& ref) {
    GameObject* o = ObjectOf(ref);
    w.BeginObject();
    bool shown = Alive(o);
    std::visit(
        [&](auto* p) {
            using T = std::decay_t<decltype(*p)>;
            if constexpr (std::is_same_v<T, UiText>) {
                // An active object is not enough here: the text component itself must be enabled
                // too. Sliders and images follow the same rule.
                w.Member("shown", shown && p->enabled);
                w.Member("text", p->text());
            } else if constexpr (std::is_same_v<T, UiSlider>) {
                w.Member("shown", shown && p->enabled);
                w.Member("value", p->value());
            } else if constexpr (std::is_same_v<T, UiImage>) {
                w.Member("shown", shown && p->enabled);
                w.Member("fill", p->fillAmount);
            } else if constexpr (std::is_same_v<T, UiButton>) {
                w.Member("shown", shown);
                w.Member("usable", p->Usable());
                // A button has no text of its own, so its label is looked up among its children.
                // Without a label the `text` member is left out.
                if (auto* label = o->GetInChildren<UiText>()) w.Member("text", label->text());
            } else {
                // A panel or a button's object: what it carries itself.
                w.Member("shown", shown);
                // An object may carry both a button and a text, one of them, or neither; a member
                // appears just for what is found.
                if (auto* b = o->Get<UiButton>()) w.Member("usable", b->Usable());
                if (auto* t = o->Get<UiText>()) w.Member("text", t->text());
            }
        },
        ref);
    w.EndObject();
}

// Fills an already open JSON object and remembers the keys used, so that widgets from different
// sources can share one object without repeating a key. The first widget put under a key wins.
class WidgetDump {
  public:
    explicit WidgetDump(JsonWriter& w) : w_(w) {}

    void Put(const std::string& key, const WidgetRef& ref) {
        GameObject* o = ObjectOf(ref);
        // The order matters: a null or destroyed widget returns before its key is recorded,
        // leaving the key free for a later live one.
        if (!o || o->destroyed() || !written_.insert(key).second) return;
        w_.Key(key);
        WriteWidget(w_, ref);
    }

    // Puts a whole table for one behaviour; a null behaviour writes nothing. The table's length is
    // deduced from the array, so adding a row needs no count changed.
    template <class B, std::size_t N>
    void Fields(const B* b, const WidgetField<B> (&table)[N]) {
        if (!b) return;
        for (const WidgetField<B>& f : table)
            std::visit([&](auto member) { Put(f.key, WidgetRef(b->*member)); }, f.field);
    }

  private:
    // Borrowed, so the writer must outlive this object.
    JsonWriter& w_;
    std::set<std::string> written_;
};

// The order of the calls settles shared keys: the behaviours' own fields come first, then flags,
// order covers and named buttons.
void WriteWidgets(Scene& scene, const Found& f, JsonWriter& w) {
    w.MemberObject("widgets");
    WidgetDump d(w);
    d.Fields(f.vitals, kVitalsWidgets);
    d.Fields(f.alert, kAlertWidgets);
    d.Fields(f.mainMenu, kMainMenuWidgets);
    d.Fields(f.worldMap, kWorldMapWidgets);
    d.Fields(f.pause, kPauseWidgets);
    d.Fields(f.dialog, kDialogWidgets);
    d.Fields(f.background, kBackgroundWidgets);
    // Flag-driven pictures and texts, one per flag.
    for (VisibleWhenPlayerPref* v : f.flags) {
        // A behaviour with both a text and a picture is reported by its text. The prefix keeps
        // flag names apart from field names, and of several widgets on the same flag the first
        // live one is written.
        if (v->text)
            d.Put("flag:" + v->playerPref, WidgetRef(v->text));
        else if (v->img)
            d.Put("flag:" + v->playerPref, WidgetRef(v->img));
    }
    // The covers over ordered items of the shop, one per buy-list word.
    for (UpgradeRequestBlock* u : f.orderCovers)
        if (u->block) d.Put("block:" + u->item, WidgetRef(u->block));
    // The named buttons, by their stable names.
    for (Component* c : scene.Registered(Reg::Button)) {
        // The cast relies on the Button registry holding nothing but UiButton components.
        auto* b = static_cast<UiButton*>(c);
        // Unnamed buttons would all share the empty key, so they are passed over. A name equal to
        // a key already written is dropped by Put.
        if (!b->buttonName.empty()) d.Put(b->buttonName, WidgetRef(b));
    }
    w.EndObject();
}

// ---------------------------------------------------------------------------------------------
// The other members

GameObject* Submarine(const Found& f) {
    // The record's object is preferred, with the movement's object as fallback; null means the
    // scene has neither. Place and the dump both rely on this choice.
    if (f.vitals) return &f.vitals->gameObject();
    if (f.movement) return &f.movement->gameObject();
    return nullptr;
}

// Without a submarine the whole member is absent. The movement and joystick parts are optional
// too, so a reader must not count on them being there.
void WriteSubmarine(const Found& f, JsonWriter& w) {
    GameObject* player = Submarine(f);
    if (!player) return;
    w.MemberObject("submarine");
    Vec3 p = player->Position();
    w.Member("x", p.x);
    w.Member("y", p.y);
    if (const SubmarineMovement* m = f.movement) {
        // Where the movement is heading, which can differ from x and y until the submarine
        // arrives.
        w.Member("targetX", m->positionToBe.x);
        w.Member("targetY", m->positionToBe.y);
        w.Member("speed", m->speed);
        w.Member("drilling", m->Drilling());
        w.Member("atRest", m->AtRest());
    }
    if (const JoystickScript* j = f.joystick) {
        w.MemberObject("joystick");
        w.Member("left", j->left);
        w.Member("right", j->right);
        w.Member("up", j->up);
        w.Member("down", j->down);
        w.EndObject();
    }
    w.Member("bombs", f.bombs);
    w.EndObject();
}

// A hidden alert is still written, with `shown` false and whatever its texts hold, so check
// `shown` before reading the message.
void WriteAlert(const Found& f, JsonWriter& w) {
    const AlertScript* a = f.alert;
    if (!a) return;
    w.MemberObject("alert");
    w.Member("shown", Alive(a->alert));
    // An unset text gives an empty string, so the member is present either way.
    w.Member("title", a->titleText ? a->titleText->text() : std::string());
    w.Member("message", a->messageText ? a->messageText->text() : std::string());
    w.Member("size", a->lastSize);
    w.EndObject();
}

// Closing the dialog hides the panel without clearing its texts, so `open` tells whether the line
// is current. While a line is being typed, `text` holds just the letters shown so far.
void WriteDialog(const Found& f, JsonWriter& w) {
    const DialogController* d = f.dialog;
    if (!d) return;
    w.MemberObject("dialog");
    w.Member("open", d->isDialogOpen);
    // For a line without a speaker, SayRoutine hides the name box but leaves the old name in it.
    // This can therefore be the previous speaker; the `headerBox` widget shows whether the box is
    // up.
    w.Member("header", d->header ? d->header->text() : std::string());
    w.Member("text", d->dialog ? d->dialog->text() : std::string());
    w.EndObject();
}

// The pictures on the stage, in stage order.
void WriteStage(const Found& f, JsonWriter& w) {
    // No controller means no `stage` member, while a controller with no characters gives an empty
    // array.
    if (!f.characters) return;
    w.Key("stage");
    w.BeginArray();
    for (const SingleCharacterController* c : f.characters->FindAllCharacters()) {
        const GameObject& o = c->gameObject();
        w.BeginObject();
        // A character without a name goes by its object's name, so the entry can still be told
        // apart.
        w.Member("name", c->characterName.empty() ? o.name : c->characterName);
        // The object's present position, not the target X, so it changes during a glide.
        w.Member("x", o.Position().x);
        // With no image to ask, the picture counts as fully opaque, and below as lit.
        w.Member("alpha", c->sprite ? c->sprite->color.a : 1.0f);
        // Dimmed pictures are tinted grey; lit ones are drawn in their own colours.
        w.Member("lit", !c->sprite || c->sprite->color.r > 0.99f);
        w.Member("emotion", c->emotion);
        w.Member("flip", o.Mirrored());
        w.EndObject();
    }
    w.EndArray();
}

// The names are indexed by the enum's value, so they must stay in the order of CommandType, and a
// new type needs its name at the same place.
const char* CommandTypeName(CommandType t) {
    static constexpr const char* kNames[] = {
        "text",          "closeDialog",     "changeBG",       "makeCharacter",
        "moveCharacter", "removeCharacter", "emoteCharacter", "changeScene",
        "startGame",     "pauseGame",
    };
    auto i = std::size_t(t);
    // One comparison covers both ends, since a negative value turns into a huge size_t.
    return i < std::size(kNames) ? kNames[i] : "unknown";
}

// `type` and `done` appear only while there is a current command; a missing queue counts as 0
// commands.
void WriteCommander(const Found& f, JsonWriter& w) {
    const BasicCommanderController* c = f.commander;
    if (!c) return;
    w.MemberObject("commander");
    w.Member("index", c->commandIndex);
    w.Member("count", c->commands ? c->commands->size() : std::size_t(0));
    if (const BasicCommand* cmd = c->Current()) {
        w.Member("type", CommandTypeName(cmd->type));
        w.Member("done", cmd->isDone);
    }
    w.EndObject();
}

// Writes the generator's numbers as they stand, whereas Grid holds halfWidth and height within
// limits before using them.
void WriteTerrain(const Found& f, JsonWriter& w) {
    const TerrainGenerator* t = f.terrain;
    if (!t) return;
    w.MemberObject("terrain");
    w.Member("level", t->level);
    w.Member("height", t->height);
    w.Member("lineChunk", t->lineChunk);
    w.Member("boulderLine", t->boulderLine);
    w.Member("halfWidth", t->halfWidth);
    w.EndObject();
}

// Writes members straight into an object the caller has opened, so it neither begins nor ends one
// itself.
void Dump(Scene& scene, JsonWriter& w) {
    Found f = Scan(scene);
    if (f.vitals) WriteVitals(*f.vitals, w);
    WriteSubmarine(f, w);
    WriteAlert(f, w);
    WriteWidgets(scene, f, w);
    WriteDialog(f, w);
    WriteStage(f, w);
    WriteCommander(f, w);
    WriteTerrain(f, w);
}

// Needs no scene, so a misspelt name can be told apart from a scene that has no record.
bool KnowsField(std::string_view field) {
    for (const NamedField& f : kVitalsFields)
        if (field == f.name) return true;
    return false;
}

// Changes the live record directly, and fails with a message in scenes without one.
bool SetField(Scene& scene, std::string_view field, std::string_view value, std::string& err) {
    Found f = Scan(scene);
    if (!f.vitals) {
        err = "scene " + scene.name() + " has no game state record";
        return false;
    }
    return SetVitalsField(*f.vitals, field, value, err);
}

// ---------------------------------------------------------------------------------------------
// The grid of cells, and putting the submarine on one

// The legend of the driver's grid.
char CellChar(LevelCell c) {
    switch (c.kind) {
        case CellKind::Open:
            return '.';
        case CellKind::Dirt:
            return '#';
        case CellKind::Ore:
            // The range check guards the table lookup: an ore number of -1 or kOreCount gives '?'
            // instead of reading outside kOres.
            return c.ore >= 0 && c.ore < kOreCount ? kOres[std::size_t(c.ore)].gridChar : '?';
        case CellKind::Treasure:
            return kTreasureGridChar;
        case CellKind::Boulder:
            return '@';
        case CellKind::Rock:
            return 'X';
    }
    // Reached for a kind that matches no case. With no default label, compilers that check enum
    // switches can point out a newly added kind.
    return '?';
}

// The cell an object sits on, as column and row (row r at world y = -r).
void CellOf(const GameObject& o, int& x, int& r) {
    // Rounds to the nearest cell, so an object at (2.4, -7.6) is on column 2, row 8. The clamp
    // keeps the rounded values within an int even for far-off positions.
    Vec3 p = o.Position();
    x = int(std::lround(std::clamp(p.x, -1e6f, 1e6f)));
    r = int(std::lround(std::clamp(-p.y, -1e6f, 1e6f)));
}

// Every solid thing of the level: the generator's children and the blocks placed on their own
// (the treasure).
template <class Fn>
void ForEachBlock(Scene& scene, const TerrainGenerator& t, Fn fn) {
    // Children count if they are alive and have a block tag or a collider, so solid pieces with
    // other tags are included.
    for (GameObject* o : t.gameObject().children())
        if (Alive(o) && (IsBlockTag(o->tag()) || o->Get<Collider2D>())) fn(*o);
    std::vector<GameObject*> tagged;
    // The second pass looks through the whole scene; the parent check drops the generator's own
    // children, which the first pass has dealt with.
    for (const char* tag : {"Drillable", "Ground"}) {
        scene.FindAllWithTag(tag, tagged);
        for (GameObject* o : tagged)
            if (o->parent() != &t.gameObject()) fn(*o);
    }
}

// Draws the level from the generator's grid, not from the objects, one character a cell and one
// line a row. A scene without terrain gives an empty string.
std::string Grid(Scene& scene) {
    Found f = Scan(scene);
    const TerrainGenerator* t = f.terrain;
    if (!t) return {};
    // The generator's own numbers are small; held anyway so an odd one cannot ask for a
    // huge text.
    const int half = std::clamp(t->halfWidth, 0, 1000);
    // The last row is height - 2: a height of 12 gives rows 0 to 10. The lower limit of -1 leaves
    // room for the top line alone.
    const int lastRow = std::clamp(t->height - 2, -1, 100000);
    // Columns run from -half to half with 0 in the middle, so a half of 8 makes 17.
    const int width = 2 * half + 1;
    // One line more than the grid has rows, for the line above row 0. As lastRow is at least -1,
    // rows[0] exists even for an empty level.
    std::vector<std::string> rows(std::size_t(lastRow + 2), std::string(std::size_t(width), '.'));
    rows[0].assign(std::size_t(width), '~');
    // Row r goes to line r + 1 and column x to position x + half. With half 8, the cell at x -8,
    // row 0 is the first character of the second line.
    for (int r = 0; r <= lastRow; ++r)
        for (int x = -half; x <= half; ++x)
            rows[std::size_t(r + 1)][std::size_t(x + half)] = CellChar(t->grid.At(x, r));
    std::string out;
    for (const std::string& row : rows) {
        out += row;
        out += '\n';
    }
    return out;
}

// Moves the submarine to a cell at once, clearing what stood there. `y` is a world height, so it
// is 0 or negative in a level and row 3 is y -3. The checks come before any change, so a refused
// call alters nothing. Without terrain there are no bounds and nothing to clear.
bool Place(Scene& scene, int x, int y, std::string& err) {
    Found f = Scan(scene);
    GameObject* sub = Submarine(f);
    if (!sub) {
        err = "scene " + scene.name() + " has no submarine";
        return false;
    }
    if (const TerrainGenerator* t = f.terrain) {
        // From the surface row (y 0) down to the last row of the grid.
        if (x < -t->halfWidth || x > t->halfWidth || y > 0 || y < -(t->height - 2)) {
            err = "cell (" + std::to_string(x) + ", " + std::to_string(y) +
                  ") is outside the level: x from " + std::to_string(-t->halfWidth) + " to " +
                  std::to_string(t->halfWidth) + ", y from 0 down to " +
                  std::to_string(-(t->height - 2));
            return false;
        }
        // Collected first and destroyed afterwards, so the lists ForEachBlock walks are not
        // changed under it.
        std::vector<GameObject*> doomed;
        ForEachBlock(scene, *t, [&](GameObject& o) {
            int cx, cr;
            CellOf(o, cx, cr);
            // Grid rows grow downwards, hence -y. The submarine is left out because it may itself
            // be found on the target cell.
            if (cx == x && cr == -y && &o != sub) doomed.push_back(&o);
        });
        for (GameObject* o : doomed)
            scene.Destroy(o);
        // The grid is kept apart from the objects, so it has to be cleared too; otherwise the map
        // would still show a block here.
        f.terrain->grid.Clear(x, -y);
    }
    if (SubmarineMovement* m = f.movement) {
        // A drill under way belongs to the old cell, so its target is dropped before the move.
        if (m->Drilling()) m->LoseDrillTarget();
        // The target moves along with the submarine; otherwise it would still point at the place
        // it was heading for before.
        m->positionToBe = {float(x), float(y)};
    }
    Vec3 p = sub->Position();
    // Keeps z, which is no part of the cell.
    sub->SetPosition({float(x), float(y), p.z});
    return true;
}

}  // namespace

// The hooks are plain functions without state, so the returned struct can be used with no other
// object kept alive.
DriverHooks MakeDriverHooks() {
    DriverHooks h;
    h.dump = Dump;
    h.setField = SetField;
    h.knowsField = KnowsField;
    h.place = Place;
    h.grid = Grid;
    return h;
}

}  // namespace sd

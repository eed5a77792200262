/*
 * Gives a driver two ways into a running scene: a dump of its state as JSON, and a setter that
 * changes one field of the game state record by name. Both work from one table of names and member
 * pointers, so a field added there can be read and written at once. The dump finds behaviours by
 * scanning the scene, then writes the record, the submarine's position, the alert, the widgets,
 * the dialog and the commander, leaving out the parts a scene does not have. Widgets come from
 * similar tables, one per behaviour, and share one set of used keys. Nothing is kept between
 * calls.
 */
#include "scenes/driver_hooks.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "cutscene/basic_command.h"
#include "cutscene/basic_commander_controller.h"
#include "cutscene/dialog_controller.h"
#include "platform/render/render.h"
#include "platform/ui/widgets.h"
#include "state/main_menu_script.h"
#include "state/submarine_vitals.h"
#include "state/visible_when_player_pref.h"
#include "state/world_map_script.h"
#include "vitals/alert_script.h"

namespace sd {

namespace {

// ---------------------------------------------------------------------------------------------
// Finding things

template <class T>
T* FindLive(Scene& scene) {
    // Hidden objects count as live here; only null and destroyed ones are skipped. With several
    // matches the first in the scene's object order is taken.
    for (GameObject* o : scene.objects()) {
        if (!o || o->destroyed()) continue;
        if (T* t = o->Get<T>()) return t;
    }
    return nullptr;
}

// Appends to `out` without clearing it, at most one T per object, since Get hands back a single
// component.
template <class T>
void FindAllLive(Scene& scene, std::vector<T*>& out) {
    for (GameObject* o : scene.objects()) {
        if (!o || o->destroyed()) continue;
        if (T* t = o->Get<T>()) out.push_back(t);
    }
}

// The record may sit on a hidden submarine (while it explodes, say): fall back to a scan.
template <class T>
T* FindOnTag(Scene& scene, std::string_view tag) {
    // A tagged object without a T also falls through to the scan, so the result may sit on an
    // object that has another tag or none.
    if (GameObject* o = scene.FindWithTag(tag))
        if (T* t = o->Get<T>()) return t;
    return FindLive<T>(scene);
}

// Stricter than the test in FindLive: an inactive object fails too. The dump's `shown` values rest
// on this, and a null pointer simply counts as not shown.
bool Alive(const GameObject* o) {
    return o && !o->destroyed() && o->ActiveInHierarchy();
}

// ---------------------------------------------------------------------------------------------
// The record's fields, by name

using VitalsField =
    std::variant<int SubmarineVitals::*, float SubmarineVitals::*, bool SubmarineVitals::*,
                 std::vector<std::string> SubmarineVitals::*>;
// One row serves both directions: the name is the JSON key in WriteVitals and the name
// SetVitalsField accepts, so renaming it changes both. The variant remembers the field's type,
// which picks the writer or the parser.
struct NamedField {
    const char* name;
    VitalsField field;
};

using V = SubmarineVitals;
// Every value field of the record, in declaration order.
const NamedField kVitalsFields[] = {
    {"timeAttackSeconds", &V::timeAttackSeconds},
    {"money", &V::money},
    {"moonCoin", &V::moonCoin},
    {"timeToSell", &V::timeToSell},
    {"maxTimeToSell", &V::maxTimeToSell},
    {"timeToUpgrade", &V::timeToUpgrade},
    {"maxTimeToUpgrade", &V::maxTimeToUpgrade},
    {"dead", &V::dead},
    {"ox", &V::ox},
    {"maxOx", &V::maxOx},
    {"hp", &V::hp},
    {"maxHp", &V::maxHp},
    {"press", &V::press},
    {"maxPress", &V::maxPress},
    {"cap", &V::cap},
    {"maxCap", &V::maxCap},
    {"oTank", &V::oTank},
    {"bomb", &V::bomb},
    {"inventory", &V::inventory},
    {"drillUpgrade", &V::drillUpgrade},
    {"hullUpgrade", &V::hullUpgrade},
    {"oxygenUpgrade", &V::oxygenUpgrade},
    {"cargoUpgrade", &V::cargoUpgrade},
    {"engineUpgrade", &V::engineUpgrade},
    {"bombCost", &V::bombCost},
    {"tankCost", &V::tankCost},
    {"supplyCost", &V::supplyCost},
    {"motherFood", &V::motherFood},
    {"motherMaxFood", &V::motherMaxFood},
    {"motherInventory", &V::motherInventory},
    {"sellingInventory", &V::sellingInventory},
    {"motherCap", &V::motherCap},
    {"motherMaxCap", &V::motherMaxCap},
    {"vehicleCap", &V::vehicleCap},
    {"vehicleMaxCap", &V::vehicleMaxCap},
    {"copterUpgrade", &V::copterUpgrade},
    {"vehicleUpgrade", &V::vehicleUpgrade},
    {"capacityUpgrade", &V::capacityUpgrade},
    {"foodUpgrade", &V::foodUpgrade},
    {"buylist", &V::buylist},
    {"shipped", &V::shipped},
    {"alreadyOpened", &V::alreadyOpened},
};

// The visitor is compiled once per alternative of VitalsField, so the member's type selects the
// JSON form without a type tag in the table. A new field type needs a new alternative there and a
// branch both here and in SetVitalsField.
void WriteVitals(const SubmarineVitals& v, JsonWriter& w) {
    w.MemberObject("vitals");
    for (const NamedField& f : kVitalsFields) {
        w.Key(f.name);
        std::visit(
            [&](auto member) {
                // `value` is a const reference, so its type must be decayed before the
                // comparisons; undecayed, no branch would match and an int would end up in
                // Strings.
                const auto& value = v.*member;
                using T = std::decay_t<decltype(value)>;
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

// Accepts text only if the whole of it is a number that fits an int, and touches `out` only on
// success. "12" gives 12; "12a" fails because the parse stops before the end, and "abc" because it
// never gets going.
bool ReadInt(std::string_view s, int& out) {
    if (s.empty() || s.size() > 24) return false;
    // strtoll needs a terminating zero, which a string_view does not promise, hence the copy. The
    // length limit above keeps that copy small.
    std::string t(s);
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make good input fail.
    errno = 0;
    long long v = std::strtoll(t.c_str(), &end, 10);
    // Two overflow cases: text beyond long long sets errno, while 3000000000 parses well where int
    // has 32 bits and is caught by the limits.
    if (errno || end != t.c_str() + t.size() || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return false;
    out = int(v);
    return true;
}

// Same contract as ReadInt: the whole text must parse and `out` stays as it was on failure. "1.5"
// and "1e3" pass, "1.5x" does not.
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
    std::vector<std::string> out;
    if (s.empty()) return out;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = s.find(',', start);
        // Nothing is trimmed or dropped. "Iron,Gold" finds the comma at 4, stores "Iron", goes on
        // from 5 and stores the rest; "Iron,,Gold" gives three entries with an empty middle one,
        // and "Iron," ends with an empty entry.
        out.emplace_back(s.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

// Names must match exactly, case included. On failure `err` says why and the record is unchanged;
// on success `err` is left alone.
bool SetVitalsField(SubmarineVitals& v, std::string_view name, std::string_view text,
                    std::string& err) {
    for (const NamedField& f : kVitalsFields) {
        if (name != f.name) continue;
        return std::visit(
            [&](auto member) {
                auto& value = v.*member;
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, int>) {
                    // The parser writes straight into the field, which relies on it leaving its
                    // output untouched when it refuses the text.
                    if (ReadInt(text, value)) return true;
                    err = std::string(name) + " wants a whole number, not " + std::string(text);
                    return false;
                } else if constexpr (std::is_same_v<T, float>) {
                    if (ReadFloat(text, value)) return true;
                    err = std::string(name) + " wants a number, not " + std::string(text);
                    return false;
                } else if constexpr (std::is_same_v<T, bool>) {
                    // The comma expression assigns first and then returns true for success.
                    // Returning the assignment alone would report failure whenever the field is
                    // set to false.
                    if (text == "true" || text == "1") return value = true, true;
                    if (text == "false" || text == "0") return value = false, true;
                    err = std::string(name) + " wants true or false, not " + std::string(text);
                    return false;
                } else {
                    // A list takes any text, so this branch cannot fail; empty text clears the
                    // list.
                    value = ReadList(text);
                    return true;
                }
            },
            f.field);
    }
    err = "no field named " + std::string(name) + " in the game state record";
    return false;
}

// ---------------------------------------------------------------------------------------------
// Widgets: every widget a behaviour holds, under the field's name

using WidgetRef = std::variant<UiText*, UiSlider*, UiImage*, UiButton*, GameObject*>;

// Holds a pointer to a member that is itself a pointer, so the tables can be constant while the
// widget is looked up in whichever instance the scene has.
template <class B>
struct WidgetField {
    const char* key;  // the field's name, unless two behaviours share one
    std::variant<UiText * B::*, UiSlider * B::*, UiImage * B::*, UiButton * B::*, GameObject * B::*>
        field;
};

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

// `timeAttackText` is a key of kVitalsWidgets as well. Should one scene hold both behaviours, the
// record's widget is written and this one skipped, unless the record's is unset.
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

// The `dialog` key here lands inside `widgets`, apart from the top-level `dialog` member that
// WriteDialog makes.
const WidgetField<DialogController> kDialogWidgets[] = {
    {"dialogPanel", &DialogController::dialogPanel},
    {"headerBox", &DialogController::headerBox},
    {"header", &DialogController::header},
    {"dialog", &DialogController::dialog},
};

const WidgetField<PauseMenu> kPauseWidgets[] = {
    {"pausePanel", &PauseMenu::panel},
};

// A component answers with the object it sits on, a GameObject with itself, and a null pointer of
// either sort with null.
GameObject* ObjectOf(const WidgetRef& ref) {
    return std::visit(
        [](auto* p) -> GameObject* {
            if (!p) return nullptr;
            if constexpr (std::is_same_v<std::decay_t<decltype(*p)>, GameObject>)
                return p;
            else
                return &p->gameObject();
        },
        ref);
}

// The reference must not be null, as the visitor dereferences it; WidgetDump::Put checks that
// first.
void WriteWidget(JsonWriter& w, const WidgetRef& ref) {
    GameObject* o = ObjectOf(ref);
    w.BeginObject();
    bool shown = Alive(o);
    std::visit(
        [&](auto* p) {
            using T = std::decay_t<decltype(*p)>;
            if constexpr (std::is_same_v<T, UiText>) {
                // An active object can still carry a disabled text, so both must hold for it to
                // count as shown.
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
                // The label is searched for among the children because a button holds no text of
                // its own; a button without one gets no `text` member.
                if (auto* label = o->GetInChildren<UiText>()) w.Member("text", label->text());
            } else {
                // A panel or a button's object: what it carries itself.
                w.Member("shown", shown);
                if (auto* b = o->Get<UiButton>()) w.Member("usable", b->Usable());
                if (auto* t = o->Get<UiText>()) w.Member("text", t->text());
            }
        },
        ref);
    w.EndObject();
}

// Keeps the keys within `widgets` unique: the first live widget put under a key is written and
// later ones are dropped.
class WidgetDump {
  public:
    explicit WidgetDump(JsonWriter& w) : w_(w) {}

    void Put(const std::string& key, const WidgetRef& ref) {
        GameObject* o = ObjectOf(ref);
        // The order of the tests matters: a null or destroyed widget returns before the insert, so
        // it does not use up the key and a later live one can still take it.
        if (!o || o->destroyed() || !written_.insert(key).second) return;
        w_.Key(key);
        WriteWidget(w_, ref);
    }

    template <class B, std::size_t N>
    void Fields(Scene& scene, const WidgetField<B> (&table)[N]) {
        // Only the first live B is read; a scene without one adds nothing.
        B* b = FindLive<B>(scene);
        if (!b) return;
        for (const WidgetField<B>& f : table)
            std::visit([&](auto member) { Put(f.key, WidgetRef(b->*member)); }, f.field);
    }

  private:
    JsonWriter& w_;
    std::set<std::string> written_;
};

// The order of the calls decides who wins a shared key: behaviour fields first, then flags, then
// named buttons.
void WriteWidgets(Scene& scene, JsonWriter& w) {
    w.MemberObject("widgets");
    WidgetDump d(w);
    d.Fields(scene, kVitalsWidgets);
    d.Fields(scene, kAlertWidgets);
    d.Fields(scene, kMainMenuWidgets);
    d.Fields(scene, kWorldMapWidgets);
    d.Fields(scene, kPauseWidgets);
    d.Fields(scene, kDialogWidgets);
    // Flag-driven pictures and texts, one per flag.
    std::vector<VisibleWhenPlayerPref*> flags;
    FindAllLive(scene, flags);
    for (VisibleWhenPlayerPref* f : flags) {
        // A flag object with both a text and a picture is reported by its text. Where several
        // objects share a flag, the first one with a live widget stands for it.
        if (f->text)
            d.Put("flag:" + f->playerPref, WidgetRef(f->text));
        else if (f->img)
            d.Put("flag:" + f->playerPref, WidgetRef(f->img));
    }
    // The named buttons, by their stable names.
    for (Component* c : scene.Registered(Reg::Button)) {
        // The cast holds because UiButton registers itself under Reg::Button; anything else
        // registered there would break it.
        auto* b = static_cast<UiButton*>(c);
        if (!b->buttonName.empty()) d.Put(b->buttonName, WidgetRef(b));
    }
    w.EndObject();
}

// ---------------------------------------------------------------------------------------------
// The other members

void WriteSubmarine(Scene& scene, JsonWriter& w) {
    GameObject* player = scene.FindWithTag("Player");
    if (!player) {
        auto* v = FindLive<SubmarineVitals>(scene);
        // Without a tagged player, the object that carries the record stands in, so a hidden
        // submarine still has a position in the dump.
        player = v ? &v->gameObject() : nullptr;
    }
    if (!player) return;
    w.MemberObject("submarine");
    Vec3 p = player->Position();
    w.Member("x", p.x);
    w.Member("y", p.y);
    w.EndObject();
}

void WriteAlert(Scene& scene, JsonWriter& w) {
    auto* a = FindOnTag<AlertScript>(scene, "Alert");
    if (!a) return;
    w.MemberObject("alert");
    // Tests the box, not the object with the script: the OK button hides only the box, while its
    // holder stays active.
    w.Member("shown", Alive(a->alert));
    w.Member("title", a->titleText ? a->titleText->text() : std::string());
    w.Member("message", a->messageText ? a->messageText->text() : std::string());
    w.Member("size", a->lastSize);
    w.EndObject();
}

// The names are indexed by the enum's value, so they must follow the order of CommandType; an
// enumerator inserted in the middle needs its name at the same place.
const char* CommandTypeName(CommandType t) {
    static constexpr const char* kNames[] = {
        "text",          "closeDialog",     "changeBG",       "makeCharacter",
        "moveCharacter", "removeCharacter", "emoteCharacter", "changeScene",
        "startGame",     "pauseGame",
    };
    // A negative value turns into a huge index here and so ends as "unknown", like one past the
    // end.
    auto i = std::size_t(t);
    return i < std::size(kNames) ? kNames[i] : "unknown";
}

void WriteCommander(Scene& scene, JsonWriter& w) {
    auto* c = FindLive<BasicCommanderController>(scene);
    if (!c) return;
    w.MemberObject("commander");
    // A commander that has been given no list yet reports a count of 0 rather than being left out.
    std::size_t count = c->commands ? c->commands->size() : 0;
    w.Member("index", c->commandIndex);
    w.Member("count", count);
    // An index outside the list, such as one equal to the count, leaves out `type` and `done`;
    // `index` and `count` are still written.
    if (c->commandIndex >= 0 && std::size_t(c->commandIndex) < count) {
        const BasicCommand* cmd = (*c->commands)[std::size_t(c->commandIndex)].get();
        if (cmd) {
            w.Member("type", CommandTypeName(cmd->type));
            w.Member("done", cmd->isDone);
        }
    }
    w.EndObject();
}

void WriteDialog(Scene& scene, JsonWriter& w) {
    auto* d = FindLive<DialogController>(scene);
    if (!d) return;
    w.MemberObject("dialog");
    w.Member("open", d->isDialogOpen);
    // An unset text widget reads as an empty string, so the members of `dialog` are the same
    // whatever is wired.
    w.Member("header", d->header ? d->header->text() : std::string());
    w.Member("text", d->dialog ? d->dialog->text() : std::string());
    w.EndObject();
}

// Writes members only, so the caller must already have an object open in the writer.
void Dump(Scene& scene, JsonWriter& w) {
    if (auto* v = FindOnTag<SubmarineVitals>(scene, "Player")) WriteVitals(*v, w);
    WriteSubmarine(scene, w);
    WriteAlert(scene, w);
    WriteWidgets(scene, w);
    WriteDialog(scene, w);
    WriteCommander(scene, w);
}

bool SetField(Scene& scene, std::string_view field, std::string_view value, std::string& err) {
    // Looks the record up just as Dump does, so in an unchanged scene the next dump shows the
    // value set here.
    auto* v = FindOnTag<SubmarineVitals>(scene, "Player");
    if (!v) {
        err = "scene " + scene.name() + " has no game state record";
        return false;
    }
    return SetVitalsField(*v, field, value, err);
}

}  // namespace

// Both hooks receive the scene with each call and hold nothing themselves, so one set stays usable
// across scene changes.
DriverHooks MakeDriverHooks() {
    DriverHooks h;
    h.dump = Dump;
    h.setField = SetField;
    return h;
}

}  // namespace sd

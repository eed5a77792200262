/*
 * Feeds the cutscene queue with the story's fixed scripts and rewards treasure finds. AddCommands
 * picks a routine by scene name; the routine waits, then appends its whole script. FindTreasure
 * turns the stored mode and level into one entry of the finds table and hands it to PlayFind,
 * which queues the scene and then stores the flag and the coins at once, without waiting for the
 * scene to play. Progress lives in the prefs, so what has been seen or found outlasts the scene.
 */
#include "story/story_commander.h"

#include <limits>
#include <string>

#include "state/store_keys.h"
#include "state/submarine_vitals.h"
#include "story/script_row.h"

namespace sd {

using namespace script;

namespace {

// "StoryStart": waits for a touch, then tells how Dace learns of the box and finds the map.
constexpr ScriptRow kOpening[] = {
    Narrate("\"STRANGE BOX FOUND ON THE SEA BED\", read the front page of the morning paper."),
    Narrate("A small team had looked into it, and their report made headlines across the whole "
            "country."),
    Narrate("Rumour had it that the box held a magic crystal of untold power."),
    Narrate("Ordinary people took the story for pure fantasy."),
    Narrate("But not the famous treasure hunter Dace."),
    Say("Dace", "I've seen a box like that before, in an old book, a long time ago..."),
    Say("Dace", "Maybe the library still has a copy."),
    Background("Book", 1),
    Narrate("..."),
    Say("Dace", "This is it!"),
    Say("Dace", "A golden box that only four different runes can open."),
    Say("Dace", "Each rune lies hidden under the sea, each at a different place in the world."),
    Say("Dace", "And there is a map that shows where they are."),
    Make("Map", 0),
    Say("Dace", "The map is hidden under the sea as well. How convenient."),
    Say("Dace", "And the map's location is..."),
    Say("Dace", "..."),
    Say("Dace", "Oh, I know this place!"),
    Say("Dace", "I'll get the crew and the submarine ready!"),
    Narrate("In less than a day, Dace was already digging the sea floor."),
    Narrate("And so began his quest for the runes."),
    Make("Loading", 0),
    LoadScene("Game"),
};

// "Game", first visit: holds the game still while the four lines are read.
constexpr ScriptRow kTutorial[] = {
    PauseGame(),
    Narrate("You control a submarine that extracts ore from the ocean floor."),
    Narrate("You need to mine ore, sell it and upgrade your submarine to reach the bottom of the "
            "level."),
    Narrate("Be careful! Your oxygen tank is small, you will need to return to the mothership to "
            "refill and repair your submarine."),
    Narrate("Return to this spot on the level to open the mothership menu."),
    CloseDialog(),
    StartGame(),
};

// "StoryEnd": the runes and the box come together, and the box opens.
constexpr ScriptRow kEnding[] = {
    Make("MoonRune", -3),
    Say("Dace", "Moon Rune..."),
    Make("StarRune", -1),
    Say("Dace", "Star Rune..."),
    Make("TriangleRune", 1),
    Say("Dace", "Triangle Rune..."),
    Make("BowRune", 3),
    Say("Dace", "Bow Rune..."),
    Make("Box", 0),
    Say("Dace", "And the box."),
    Say("Dace", "Let's put them all together."),
    Move("MoonRune", 0),
    Move("StarRune", 0),
    Move("TriangleRune", 0),
    Move("BowRune", 0),
    Say("Dace", "..."),
    Remove("MoonRune"),
    Remove("StarRune"),
    Remove("TriangleRune"),
    Remove("BowRune"),
    Make("BoxWithRunes", 0),
    Narrate("Click!"),
    Remove("Box"),
    Say("Dace", "It opened!"),
    Make("BoxOpen", 0),
    Remove("BoxWithRunes"),
    Say("Dace", "..."),
    Say("Dace", "... it's amazing!"),
    Say("Dace", "The power, is overwhelming!"),
    Say("Dace", "I feel like I can do everything!"),
    Say("Dace", "This..."),
    Say("Dace", "This is going to be worth a pretty penny..."),
    Narrate("..."),
    Remove("BoxOpen"),
    Background("Paper2", 1),
    Narrate("Later, Dace sold the treasure to a special organisation for an enormous sum."),
    Narrate("He became famous all around the world, and very, very rich."),
    Narrate("..."),
    Title("SEADIG"),
    Title("THE END"),
    Make("Loading", 0),
    LoadScene("MainMenu"),
};

// This list and the five after it hold only the talk of a find. PlayFind puts the pause and the
// picture before them and the closing rows after them, so those rows do not belong here.
constexpr ScriptRow kMapLines[] = {
    Say("Dace", "There it is!"),
    Say("Dace", "Let's see. It seems each rune and the box are in different places."),
    Say("Dace", "We might be diving in deeper waters from now on."),
    Say("Dace", "Ok, time to head back and upgrade the submarine!"),
    Narrate("You can now use the WORLD MAP to find the other treasures!"),
};
constexpr ScriptRow kMoonLines[] = {
    Say("Dace", "Found it!"),
    Say("Dace", "Interesting... a moon rune in a gold coin."),
    Say("Dace", "Work here is done. Let's go to the next location."),
};
constexpr ScriptRow kStarLines[] = {
    Say("Dace", "Yes!"),
    Say("Dace", "Another rune on a gold coin. This is getting interesting."),
    Say("Dace", "Gotta upgrade the ship to get to the next location."),
};
constexpr ScriptRow kTriangleLines[] = {
    Say("Dace", "Another rune..."),
    Say("Dace", "Let's se what the next location has for us."),
};
constexpr ScriptRow kBowLines[] = {
    Say("Dace", "Bow and arrow, huh? That's nice."),
    Say("Dace", "Hope this is a sign of good luck."),
    Say("Dace", "To the next location!"),
};
constexpr ScriptRow kBoxLines[] = {
    Say("Dace", "I've found it! I found the box"),
    Say("Dace", "The mysterious box that holds untold power, locked by four ancient runes."),
    Say("Dace", "I'll get back to the ship immediatly!"),
    Narrate("You can put the box and the runes together on your World Map screen."),
};

// Each find grants one rush worth of Moon Coins, the only way to earn them.
constexpr int kFindMoonCoins = 10;

// Held at the top: a stored balance can hold anything.
int AddCoins(int balance) {
    // The test comes before the addition because overflowing an int is undefined. With a 32-bit
    // int, 2147483637 still becomes 2147483647, while 2147483638 comes back unchanged rather than
    // being topped up to the limit.
    return balance > std::numeric_limits<int>::max() - kFindMoonCoins ? balance
                                                                      : balance + kFindMoonCoins;
}

}  // namespace

// Ties a treasure's picture and lines to the flag that records it. The count travels with the
// pointer because a pointer does not know its array's length. The type stays outside the unnamed
// namespaces because the header declares it in sd for PlayFind's parameter.
struct TreasureFind {
    const char* picture;
    keys::FoundFlag flag;
    const ScriptRow* lines;
    std::size_t lineCount;
};

namespace {
// N is deduced from the array, so a script can gain or lose lines with no count to correct by
// hand: kTriangleLines gives 2 and kBoxLines gives 4.
template <std::size_t N>
constexpr TreasureFind Find(const char* picture, keys::FoundFlag flag,
                            const ScriptRow (&lines)[N]) {
    return {picture, flag, lines, N};
}

// Level 1 to 6, in order.
constexpr TreasureFind kFinds[] = {
    Find("Map", keys::kFoundFlags[0], kMapLines),
    Find("MoonRune", keys::kFoundFlags[1], kMoonLines),
    Find("StarRune", keys::kFoundFlags[2], kStarLines),
    Find("TriangleRune", keys::kFoundFlags[3], kTriangleLines),
    Find("BowRune", keys::kFoundFlags[4], kBowLines),
    Find("Box", keys::kFoundFlags[5], kBoxLines),
};
}  // namespace

void StoryCommander::AddCommands() {
    // This goes in ahead of the scripts, which join the queue a second or more later. In a scene
    // with none of the three names below it is the only command added.
    Append<CloseDialogComand>(dialog);
    Prefs& prefs = Eng().prefs;
    const std::string& name = gameObject().scene().name();
    if (name == "StoryStart") StartRoutine(AddStartScene());
    if (name == "StoryEnd") {
        // Stored before the ending plays, so leaving it early still counts.
        prefs.SetInt(keys::kBeatGame, 1);
        StartRoutine(AddEndScene());
    }
    if (name == "Game" && prefs.GetInt(keys::kSawTutorial) == 0) {
        StartRoutine(AddTutorial());
        // Stored as soon as the routine is started, so a later visit does not queue the lines
        // again even if the player leaves before reading them.
        prefs.SetInt(keys::kSawTutorial, 1);
        prefs.SetInt(keys::kLevelToLoad, 1);
    }
}

Routine StoryCommander::AddStartScene() {
    co_await Seconds{1.0f};
    // A touch held from before counts; one released within the first second does not.
    while (!Eng().input.GetPointer())
        co_await EndOfFrame{};
    // The script's last row loads "Game", where AddCommands goes on to the tutorial if it has not
    // been seen.
    AppendScript(*this, kOpening);
}

// The game still runs during this first second: the pause is the script's first row and the
// matching StartGame its last, so new tutorial lines belong between the two.
Routine StoryCommander::AddTutorial() {
    co_await Seconds{1.0f};
    AppendScript(*this, kTutorial);
}

Routine StoryCommander::AddEndScene() {
    co_await Seconds{1.0f};
    AppendScript(*this, kEnding);
}

// Chooses the find from the level stored for the current mode. With no mode stored the level is
// taken as 0, so no slot key is asked for and the map find plays.
void StoryCommander::FindTreasure() {
    Prefs& prefs = Eng().prefs;
    const keys::Mode mode = keys::StoredMode(prefs);
    const int level =
        mode == keys::Mode::None ? 0 : prefs.GetInt(keys::InSlot(mode, keys::kLevelToLoad));
    switch (level) {
        // A stored level of 0 plays the same find as level 1, while a negative one falls through
        // to the default and plays nothing.
        case 0:
        case 1:
            FindMap();
            break;
        case 2:
            FindMoon();
            break;
        case 3:
            FindStar();
            break;
        case 4:
            FindTriangle();
            break;
        case 5:
            FindBow();
            break;
        case 6:
            FindBox();
            break;
        default:
            break;  // a level past the table: nothing to find
    }
}

// This method and the five after it pass on the entry at their level minus one: level 4 leads to
// FindTriangle, which plays kFinds[3]. Called directly, they play their find whatever level is
// stored.
void StoryCommander::FindMap() {
    PlayFind(kFinds[0]);
}
void StoryCommander::FindMoon() {
    PlayFind(kFinds[1]);
}
void StoryCommander::FindStar() {
    PlayFind(kFinds[2]);
}
void StoryCommander::FindTriangle() {
    PlayFind(kFinds[3]);
}
void StoryCommander::FindBow() {
    PlayFind(kFinds[4]);
}
void StoryCommander::FindBox() {
    PlayFind(kFinds[5]);
}

// Queues one find as opening rows, its own lines and closing rows, then records it. A repeated
// find plays its scene again but earns nothing.
void StoryCommander::PlayFind(const TreasureFind& find) {
    // These two arrays last only until the method returns. That is enough, since AppendScript
    // passes on a row's fields and not the row, and the picture names are literals.
    const ScriptRow opening[] = {PauseGame(), Make(find.picture, 0)};
    const ScriptRow closing[] = {Remove(find.picture), CloseDialog(), StartGame()};
    AppendScript(*this, opening);
    AppendScript(*this, find.lines, find.lineCount);
    AppendScript(*this, closing);

    // The flag is stored now, before the find plays, in the slot of the current mode.
    Prefs& prefs = Eng().prefs;
    const char* key = find.flag.In(keys::StoredMode(prefs));
    if (!key) return;  // an unknown mode has no slot to store in
    // Read before the flag is set on the next line, or a new find would look like a repeat. A
    // stored value other than 1 counts as not yet found.
    const bool firstTime = prefs.GetInt(key) != 1;
    prefs.SetInt(key, 1);
    if (!firstTime) return;  // no second reward for a treasure already counted
    // The coins go to the record and straight to the store, so they are kept like the flag
    // even if the run ends before the next save.
    GameObject* player = gameObject().scene().FindWithTag("Player");
    // The record and the store are each raised from their own balance: 25 in the record and 20 in
    // the store become 35 and 30. With no player or no vitals on it, only the store is raised.
    if (auto* vitals = player ? player->Get<SubmarineVitals>() : nullptr)
        vitals->moonCoin = AddCoins(vitals->moonCoin);
    prefs.SetInt(keys::kMoonCoin, AddCoins(prefs.GetInt(keys::kMoonCoin)));
}

}  // namespace sd

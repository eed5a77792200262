// Ore pickup: into the hold while there is room, the rising label, and the treasure that
// starts its find instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cutscene/basic_commander_controller.h"
#include "mining/ore_script.h"
#include "mining/ore_text_script.h"
#include "tests/support/dive_fixture.h"

namespace sd {
namespace {

using test::Dive;

// Breaks blocks one below the other, from the row under the surface.
struct Mine : Dive {
    // Clears the columns from -2 to 2 down to row -8, so the only blocks the submarine meets on
    // its way down are those Break() puts there. The full drill upgrade and the refill keep the
    // drill level and supplies from deciding the outcome.
    explicit Mine(int level = 1) : Dive(level) {
        Refill();
        vitals->drillUpgrade = 6;
        ClearArea(-2, -8, 2, -1);
        Place(1, -1);
    }
    // Drills the block put below the submarine; returns the label it left, if any.
    OreTextScript* Break(const Template& t) {
        // The new block goes into the cell directly below. The casts truncate towards zero, so
        // this relies on the submarine resting exactly on a cell.
        const Vec2 at = At();
        Put(t, int(at.x), int(at.y) - 1);
        Press(Key::Down);
        FramesToRest();
        Frames(1);  // the label sets itself up before its first frame
        // Labels from earlier breaks may still be alive, so the last one in the scene's object
        // order is taken as the newest. It stays null when no label exists, which some tests
        // expect.
        OreTextScript* newest = nullptr;
        for (GameObject* o : scene().objects())
            if (o && !o->destroyed())
                if (auto* l = o->Get<OreTextScript>()) newest = l;
        return newest;
    }
};

TEST(OrePickupTest, ANearlyFullHoldTakesOneMorePieceThenShowsNoCapacity) {
    Mine m;
    m.Frames(1);
    m.vitals->inventory = {"Iron", "Iron", "Copper", "Iron"};
    // The count is held apart from the list, so both are set: four entries and a count of 4, one
    // short of the maximum of 5.
    m.vitals->cap = 4;
    ASSERT_EQ(m.vitals->maxCap, 5);

    OreTextScript* label = m.Break(m.terrain->gold);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(m.vitals->cap, 5);
    EXPECT_EQ(m.vitals->inventory.back(), "Gold");
    EXPECT_EQ(label->mesh->text, "+Gold");
    EXPECT_EQ(label->mesh->color, label->goldColor);
    EXPECT_EQ(label->mesh->sortingLayer, SortingLayerId("UI"));
    // The outline is four more copies of the text. They must share its layer and differ in colour,
    // or they would not stand out around the label.
    ASSERT_EQ(label->outline.size(), 4u);
    for (WorldText* w : label->outline) {
        EXPECT_EQ(w->text, "+Gold");
        EXPECT_EQ(w->sortingLayer, label->mesh->sortingLayer);
        EXPECT_NE(w->color, label->goldColor);
    }
    label->gameObject().name = "first label";

    label = m.Break(m.terrain->silver);
    ASSERT_NE(label, nullptr);
    // The hold is now full, so the silver is still drilled but only reported; neither the count
    // nor the list may change.
    EXPECT_EQ(label->mesh->text, "No Capacity");
    EXPECT_EQ(label->mesh->color, label->noCapColor);
    EXPECT_EQ(m.vitals->cap, 5);
    EXPECT_EQ(m.vitals->inventory,
              (std::vector<std::string>{"Iron", "Iron", "Copper", "Iron", "Gold"}));
}

TEST(OrePickupTest, TheSameOreTwiceIsListedTwiceInMiningOrder) {
    Mine m;
    m.vitals->cargoUpgrade = 2;
    m.Frames(1);
    for (const Template* t : {&m.terrain->iron, &m.terrain->copper, &m.terrain->iron})
        m.Break(*t);
    m.Break(m.terrain->ground);  // plain ground carries nothing
    EXPECT_EQ(m.vitals->inventory, (std::vector<std::string>{"Iron", "Copper", "Iron"}));
    EXPECT_EQ(m.vitals->cap, 3);
}

TEST(OrePickupTest, EachOreHasItsColour) {
    Mine m(6);
    // Eight pieces will be collected, more than the hold of five in the first test can take.
    // Without the upgrade the later labels would read "No Capacity" and have the wrong colour.
    m.vitals->cargoUpgrade = 6;
    m.Frames(1);
    struct Case {
        // Pointers to members tie each block template to the colour field its label must use, so
        // the test compares against the configured colours and repeats no values.
        Template TerrainGenerator::*block;
        const char* text;
        Color OreTextScript::*color;
    };
    const Case cases[] = {
        {&TerrainGenerator::iron, "+Iron", &OreTextScript::ironColor},
        {&TerrainGenerator::copper, "+Copper", &OreTextScript::copperColor},
        {&TerrainGenerator::silver, "+Silver", &OreTextScript::silverColor},
        {&TerrainGenerator::gold, "+Gold", &OreTextScript::goldColor},
        {&TerrainGenerator::jade, "+Jade", &OreTextScript::jadeColor},
        {&TerrainGenerator::platinum, "+Platinum", &OreTextScript::platinumColor},
        {&TerrainGenerator::diamond, "+Diamond", &OreTextScript::diamondColor},
        {&TerrainGenerator::titanium, "+Titanium", &OreTextScript::titaniumColor},
    };
    for (const Case& c : cases) {
        OreTextScript* label = m.Break(m.terrain->*c.block);
        ASSERT_NE(label, nullptr) << c.text;
        EXPECT_EQ(label->mesh->text, c.text);
        EXPECT_EQ(label->mesh->color, label->*c.color) << c.text;
        // Each break leaves the submarine one row lower. Eight in a row from -1 would reach row
        // -9, below the cleared area, so it goes back to the top every time.
        m.Place(1, -1);
    }
}

TEST(OrePickupTest, TheLabelRisesOneCellInItsSecondAndGoes) {
    Mine m;
    OreTextScript* label = m.Break(m.terrain->iron);
    ASSERT_NE(label, nullptr);
    GameObject& o = label->gameObject();
    // The name serves to find the label later: once it has been removed the reference can no
    // longer be used, so the last loop searches the scene for the name.
    o.name = "rising";
    const float start = o.Position().y;
    // At one cell a second and sixty frames a second, 29 frames give 29 / 60 = 0.483, which is
    // within 0.02 of half a cell.
    m.Frames(29);
    EXPECT_NEAR(o.Position().y - start, 0.5f, 0.02f);
    // That makes 69 frames since the start was measured, past the label's one second.
    m.Frames(40);
    for (GameObject* x : m.scene().objects())
        EXPECT_FALSE(x && !x->destroyed() && x->name == "rising");
}

TEST(OrePickupTest, TheTreasureStartsTheFindEvenWithAFullHold) {
    Mine m;
    // The hold is full on purpose: an ordinary ore would now give "No Capacity", but the treasure
    // must bypass the cargo check.
    m.vitals->cap = m.vitals->maxCap = 5;
    m.Frames(1);
    auto* commander = m.g.FindOnTag<BasicCommanderController>("Commander");
    ASSERT_NE(commander, nullptr);
    // The command list may not exist yet, which counts as nothing queued. The number is taken
    // before the break so that growth can be told from commands already waiting.
    const std::size_t queued = commander->commands ? commander->commands->size() : 0;
    OreTextScript* label = m.Break(m.terrain->treasure);
    EXPECT_EQ(label, nullptr);
    EXPECT_EQ(m.vitals->cap, 5);
    EXPECT_EQ(m.g.prefs.GetInt("FoundMap"), 1);
    ASSERT_TRUE(commander->commands);
    EXPECT_GT(commander->commands->size(), queued);
}

TEST(OrePickupTest, WithoutACommanderTheTreasureIsCargo) {
    Mine m;
    // Removing the tag hides the commander from lookups by tag while the object stays in the
    // scene. The treasure then takes the ordinary ore path: a label and a place in the hold, with
    // no find recorded.
    m.scene().FindWithTag("Commander")->SetTag("");
    OreTextScript* label = m.Break(m.terrain->treasure);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->mesh->text, "+Treasure");
    EXPECT_EQ(label->mesh->color, Color::White());  // the template's own colour
    EXPECT_EQ(m.vitals->inventory, std::vector<std::string>{"Treasure"});
    EXPECT_EQ(m.g.prefs.GetInt("FoundMap"), 0);
}

TEST(OrePickupTest, WithoutAPlayerTheBlockStillBreaks) {
    Mine m;
    // Without the tag the block cannot find a player to give the ore to. The submarine still
    // drills, so the cell below the start, (1, -2), must be empty while no label appears and the
    // hold stays at zero.
    m.sub->SetTag("");
    EXPECT_EQ(m.Break(m.terrain->gold), nullptr);
    EXPECT_EQ(m.BlockAt(1, -2), nullptr);
    EXPECT_EQ(m.vitals->cap, 0);
}

}  // namespace
}  // namespace sd

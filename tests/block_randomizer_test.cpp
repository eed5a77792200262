// Block looks: which level's sprites the nine parts take, and the decorations' draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/game_fixture.h"
#include "world/block_randomizer.h"
#include "world/terrain_generator.h"

namespace sd {
namespace {

// The largest image the lists can give here is 100 * 8 + 6 = 806, so 999 can't be mistaken for a
// list entry.
constexpr ImageId kOwnLook = 999;

// A scene with (or without) a generator of a given level and a test block with lists of a
// given length: sprite (part, level) is image 100 * part + level.
struct LookRig {
    // Blocks keep spans into the rig's lists, not copies. Call Entries and set chance and onDemand
    // before Make, because the template reads them while it builds the block, and refilling a list
    // can leave the spans of older blocks pointing at freed memory.
    test::TestGame g;
    std::vector<Sprite> lists[9];
    float chance = 0;
    // With a maker the decorations are made when shown instead of up front.
    struct Maker final : AddonMaker {
        // The addon is created as a child of the block, which is what lets a test compare the
        // number of children with the number of decorations made.
        GameObject& MakeAddon(GameObject& block, int slot) const override {
            return block.scene().Create(slot == 0 ? "Algae" : "Bubble", &block);
        }
    } maker;
    bool onDemand = false;

    LookRig(int level, bool withGenerator) {
        // The lambda is kept by the engine and runs at the load, so it captures the level and the
        // flag by value.
        g.engine.RegisterScene("Looks", [=](Scene& s) {
            if (!withGenerator) return;
            GameObject& gen = s.Create("Generator");
            gen.SetTag("Generator");
            gen.Add<TerrainGenerator>().level = level;  // no templates: builds nothing
        });
        g.Load("Looks");
    }
    // With the default part of -1 all nine lists are refilled. With a part given, only that list
    // changes and the others keep what they had.
    void Entries(int n, int part = -1) {
        for (int p = 0; p < 9; ++p) {
            if (part >= 0 && p != part) continue;
            lists[p].clear();
            // Levels count from 1 and list positions from 0, so the sprite for level 4 sits at
            // position 3. For part 8 that is image 804.
            for (int l = 1; l <= n; ++l)
                lists[p].push_back({100 * p + l});
        }
    }
    GameObject& Make() {
        Template t = [this](Scene& s) -> GameObject& {
            GameObject& o = s.Create("Block");
            auto& br = o.Add<BlockRandomizer>();
            // The renderers, the spans and the result of Looks must all list the parts in the same
            // order. The part number is built into the image, so a swap in one of them would make
            // the expected images wrong.
            SpriteRenderer** rends[9] = {&br.rendMiddle,   &br.rendTopLeft,    &br.rendTopCenter,
                                         &br.rendTopRight, &br.rendCenterLeft, &br.rendCenterRight,
                                         &br.rendBotLeft,  &br.rendBotCenter,  &br.rendBotRight};
            std::span<const Sprite>* spans[9] = {&br.middle,   &br.topLeft,    &br.topCenter,
                                                 &br.topRight, &br.centerLeft, &br.centerRight,
                                                 &br.botLeft,  &br.botCenter,  &br.botRight};
            for (int p = 0; p < 9; ++p) {
                auto& r = o.Add<SpriteRenderer>();
                // Each renderer starts with the template's own look, so a part that takes no entry
                // from its list still shows 999.
                r.sprite = {kOwnLook};
                *rends[p] = &r;
                *spans[p] = lists[p];
            }
            GameObject** decos[4] = {&br.algaeUp, &br.bubbleUp, &br.bubbleLeft, &br.bubbleRight};
            float* chances[4] = {&br.algaeUpChance, &br.bubbleUpChance, &br.bubbleLeftChance,
                                 &br.bubbleRightChance};
            for (int i = 0; i < 4; ++i) {
                *chances[i] = chance;
                // In this mode the chance is set but the pointer stays null. The maker handed over
                // below has to supply the object if the draw shows it.
                if (onDemand) continue;
                // The decorations are created in the order of the pointers, so children()[k] is
                // decoration k. They start inactive, so one that is active later was switched on
                // by its draw.
                GameObject& d = s.Create("Decoration", &o);
                d.SetActive(false);
                *decos[i] = &d;
            }
            if (onDemand) br.addonMaker = &maker;
            return o;
        };
        // The tests read looks and decorations straight after this call without running a frame,
        // so the block must have settled both by the time it returns.
        return g.scene().Instantiate(t, {0, 0, 0});
    }
    static std::vector<ImageId> Looks(GameObject& block) {
        auto* br = block.Get<BlockRandomizer>();
        std::vector<ImageId> out;
        for (SpriteRenderer* r : {br->rendMiddle, br->rendTopLeft, br->rendTopCenter,
                                  br->rendTopRight, br->rendCenterLeft, br->rendCenterRight,
                                  br->rendBotLeft, br->rendBotCenter, br->rendBotRight})
            out.push_back(r->sprite.image);
        return out;
    }
};

TEST(BlockRandomizerTest, PartsTakeTheirLevelsEntryWhenTheListsHaveOne) {
    struct Case {
        const char* name;
        int level, entries;
        bool generator;
        int index;  // the entry applied, or -1 for the template's own look
        bool logged;
    };
    const Case cases[] = {
        {"level 1 keeps the template's look", 1, 6, true, -1, false},
        {"level 4 takes entry 3", 4, 6, true, 3, true},
        {"level 6 takes entry 5", 6, 6, true, 5, true},
        {"level 6 past a list of five", 6, 5, true, -1, false},
        {"no generator", 4, 6, false, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LookRig rig(c.level, c.generator);
        rig.Entries(c.entries);
        // The log goes to a temporary file so its text can be read back. It is enabled only around
        // Make, so that nothing logged while the rig was set up gets in.
        std::FILE* logFile = std::tmpfile();
        rig.g.engine.log.enabled = true;
        rig.g.engine.log.out = logFile;
        GameObject& block = rig.Make();
        rig.g.engine.log.enabled = false;
        // The log must be pointed away from the temporary file before that file is closed further
        // down, or it would keep a dead handle.
        rig.g.engine.log.out = stderr;

        auto* br = block.Get<BlockRandomizer>();
        EXPECT_EQ(br->generator != nullptr, c.generator);
        // The index follows the level even when the lists are too short: level 6 gives 5 with
        // lists of five entries, and the parts then keep their own look. Without a generator it
        // stays 0.
        EXPECT_EQ(br->index, c.generator ? c.level - 1 : 0);
        const std::vector<ImageId> looks = LookRig::Looks(block);
        // For level 4 the index is 3, so part 2 should show 100 * 2 + 3 + 1 = 204.
        for (int p = 0; p < 9; ++p)
            EXPECT_EQ(looks[std::size_t(p)], c.index < 0 ? kOwnLook : 100 * p + c.index + 1)
                << "part " << p;

        // The file was just written, and C requires a reposition before the same stream is read.
        // It also takes the reading back to the start.
        std::rewind(logFile);
        char line[32] = "";
        const bool any = std::fgets(line, sizeof line, logFile) != nullptr;
        std::fclose(logFile);
        // A line is expected only when an entry was applied. It holds the index, so level 4 logs
        // "3".
        EXPECT_EQ(any, c.logged);
        if (c.logged) {
            EXPECT_EQ(std::string(line), std::to_string(c.index) + "\n");
        }
    }
}

TEST(BlockRandomizerTest, APartWithAShortListKeepsItsOwnLook) {
    LookRig rig(4, true);
    rig.Entries(6);
    // The second call shortens part 3 alone. Level 4 wants position 3 there, but the list ends at
    // position 1, while the other eight parts still have six entries.
    rig.Entries(2, 3);  // top right has only two entries
    const std::vector<ImageId> looks = LookRig::Looks(rig.Make());
    // Part 0 at level 4 is 100 * 0 + 4, and part 8 is 100 * 8 + 4. The short list affects its own
    // part and no other.
    EXPECT_EQ(looks[0], 4);
    EXPECT_EQ(looks[3], kOwnLook);
    EXPECT_EQ(looks[8], 804);
}

TEST(BlockRandomizerTest, DecorationsFollowTheirChancesWithOrWithoutAGenerator) {
    for (bool generator : {true, false}) {
        SCOPED_TRACE(generator);
        LookRig rig(2, generator);
        rig.Entries(6);
        // The two ends leave nothing to luck: at 0 no decoration may show, and at 1 all of them
        // must.
        for (float chance : {0.0f, 1.0f}) {
            rig.chance = chance;
            GameObject& block = rig.Make();
            for (GameObject* d : block.children())
                EXPECT_EQ(d->activeSelf(), chance == 1.0f);
        }
        // A chance of a quarter shows about one decoration in four, each drawn on its own.
        rig.chance = 0.25f;
        int shown[4] = {};
        const int blocks = 2000;
        for (int i = 0; i < blocks; ++i) {
            GameObject& block = rig.Make();
            for (int k = 0; k < 4; ++k)
                shown[k] += block.children()[std::size_t(k)]->activeSelf();
        }
        // The expected count is 2000 / 4 = 500 for each decoration. The standard deviation is the
        // root of 2000 * 0.25 * 0.75, about 19.4, so the margin is five deviations, roughly 403 to
        // 597.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(shown[k], blocks / 4, 5 * 19.4) << "decoration " << k;
    }
}

// Made on demand, a block shows the decorations it would have shown made up front (the same
// draws), and carries no hidden ones.
TEST(BlockRandomizerTest, DecorationsMadeWhenShownFollowTheSameDraws) {
    for (float chance : {0.0f, 0.25f, 1.0f}) {
        SCOPED_TRACE(chance);
        // The comparison relies on both games drawing the same sequence. They are therefore set up
        // alike and make their blocks in step, one each per turn.
        LookRig upFront(2, true), onDemand(2, true);
        onDemand.onDemand = true;
        for (LookRig* rig : {&upFront, &onDemand}) {
            rig->Entries(6);
            rig->chance = chance;
        }
        int shownCount = 0;
        for (int i = 0; i < 200; ++i) {
            GameObject& a = upFront.Make();
            GameObject& b = onDemand.Make();
            auto* ra = a.Get<BlockRandomizer>();
            auto* rb = b.Get<BlockRandomizer>();
            // On this side the pointers start null, so a pointer that is set means the maker was
            // called. On the other side the objects always exist and the active flag tells.
            const GameObject* made[4] = {rb->algaeUp, rb->bubbleUp, rb->bubbleLeft,
                                         rb->bubbleRight};
            std::size_t children = 0;
            for (int k = 0; k < 4; ++k) {
                const bool shown = a.children()[std::size_t(k)]->activeSelf();
                shownCount += shown;
                // This stops the test at the first difference, since one draw out of step could
                // make every later block disagree too.
                ASSERT_EQ(made[k] != nullptr, shown) << "block " << i << " decoration " << k;
                if (!made[k]) continue;
                ++children;
                EXPECT_EQ(made[k]->parent(), &b);
                EXPECT_TRUE(made[k]->ActiveInHierarchy());
            }
            // Any extra child would be a decoration that was made and left hidden, which making on
            // demand is meant to avoid.
            EXPECT_EQ(b.children().size(), children);
            EXPECT_EQ(ra->index, rb->index);
        }
        // There are 200 blocks with four decorations, so 800 is the most that can show. At a
        // quarter both comparisons must come out false, which proves that the run saw shown and
        // hidden decorations.
        EXPECT_EQ(shownCount == 0, chance == 0.0f);
        EXPECT_EQ(shownCount == 800, chance == 1.0f);
    }
}

}  // namespace
}  // namespace sd

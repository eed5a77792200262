// The character stage: placing, gliding, expressions, lookup by name and the fade-in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/cutscene_fixture.h"

namespace sd {
namespace {

using test::CutsceneGame;
using test::LogCapture;
using test::ScriptedCommander;

// An empty script: the tests drive the stage themselves.
void Idle(ScriptedCommander& c) {
    // This command advances by itself, so the queue is through after it and no line waits for a
    // tap or touches the stage.
    c.Append<CloseDialogComand>(c.dialog);
}

// The stage's centre line: a posX of 0 stands here, and other positions are offsets from it.
float StageX(CutsceneGame& g) {
    return g.ui.stage->gameObject().Position().x;
}
// The distance on screen for a posX of 1. It scales with the stage's width: a stage 512 wide gives
// 2, so posX 3 would lie 6 to the right.
float Unit(CutsceneGame& g) {
    return g.ui.stage->gameObject().Get<UiRect>()->size.x / 256.0f;
}

TEST(CharacterStage, PlacesPicturesOnTheirTargetAndMirrorsWithoutMoving) {
    struct Case {
        float posX;
        bool flip;
    };
    const Case cases[] = {{0, false}, {0, true}, {-3, false}, {3, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.posX) + (k.flip ? " flipped" : ""));
        // A fresh game for each case, because lookups by name return the first picture and an
        // earlier "Speaker" would hide the new one.
        CutsceneGame g;
        g.Start(Idle);
        g.ui.stage->MakeCharacter("Speaker", k.posX, k.flip, "neutral");
        SingleCharacterController* c = g.Picture("Speaker");
        ASSERT_NE(c, nullptr);
        GameObject& o = c->gameObject();
        EXPECT_EQ(o.name, "Speaker");
        EXPECT_EQ(o.parent(), &g.ui.stage->gameObject());
        // Checked before any frame has run: MakeCharacter itself must put the picture on its
        // target, or it would be seen sliding in.
        EXPECT_FLOAT_EQ(o.Position().x, StageX(g) + k.posX * Unit(g));
        EXPECT_FLOAT_EQ(o.Position().y, g.ui.stage->gameObject().Position().y);
        EXPECT_EQ(o.Mirrored(), k.flip);
        g.Frame();
        EXPECT_FLOAT_EQ(o.Position().x, StageX(g) + k.posX * Unit(g));  // no glide at rest
    }
}

TEST(CharacterStage, GlidesATenthOfTheGapPerFrameEvenWhilePaused) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        CutsceneGame g;
        g.Start(Idle);
        // Speed 0 stops game time, so a glide driven by scaled time would not move at all in the
        // second pass.
        g.engine.time.speed = timeScale;
        g.ui.stage->MakeCharacter("Speaker", 3, false, "neutral");
        g.Frame();
        GameObject& o = g.Picture("Speaker")->gameObject();
        // The glide's end is the stage's own x, since the picture is sent to posX 0 below.
        const float from = o.Position().x, to = StageX(g);
        g.ui.stage->MoveCharacter("Speaker", 3);  // the same target: nothing moves
        g.Frame();
        EXPECT_FLOAT_EQ(o.Position().x, from);
        g.ui.stage->MoveCharacter("Speaker", 0);
        for (int i = 0; i < 10; ++i)
            g.Frame();
        // Each frame leaves 0.9 of the remaining gap, so ten frames leave 0.9^10, about 0.349,
        // however long the gap was.
        float covered = (from - o.Position().x) / (from - to);
        EXPECT_NEAR(covered, 1 - std::pow(0.9f, 10.0f), 1e-4);  // about 65 %
    }
}

TEST(CharacterStage, NamesReachTheFirstPictureOfThatName) {
    CutsceneGame g;
    g.Start(Idle);
    g.ui.stage->MakeCharacter("Speaker", -1, false, "neutral");
    g.ui.stage->MakeCharacter("Speaker", 1, false, "neutral");
    // The list is in order of creation, so the first entry is the one made at -1.
    auto all = g.ui.stage->FindAllCharacters();
    ASSERT_EQ(all.size(), 2u);
    SingleCharacterController *first = all[0], *second = all[1];
    EXPECT_EQ(first->X, -1.0f);
    g.Frame();

    g.ui.stage->MoveCharacter("Speaker", 2);
    g.ui.stage->EmoteCharacter("Speaker", "happy");
    // Dims both pictures. The next call brings back only the first, hence red at 1.0 against 0.5
    // below.
    g.ui.stage->UnHighlightAll();
    g.ui.stage->HighlightName("Speaker");
    g.Frame();
    EXPECT_EQ(first->X, 2.0f);
    EXPECT_EQ(second->X, 1.0f);
    EXPECT_EQ(first->sprite->sprite.image, g.imageHappy);
    EXPECT_EQ(second->sprite->sprite.image, g.imageA);
    EXPECT_EQ(first->sprite->color.r, 1.0f);
    EXPECT_EQ(second->sprite->color.r, 0.5f);

    // Takes away one picture only, so the second becomes the one the name reaches. The pointer to
    // the first is not used after this.
    g.ui.stage->RemoveCharacter("Speaker");
    EXPECT_EQ(g.Picture("Speaker"), second);  // gone from lookups at once
    g.Frame();
    EXPECT_EQ(g.ui.stage->FindAllCharacters().size(), 1u);
}

TEST(CharacterStage, NamesNotOnTheStageChangeNothing) {
    CutsceneGame g;
    g.Start(Idle);
    g.ui.stage->MakeCharacter("Speaker", 1, false, "neutral");
    g.Frame();
    SingleCharacterController* c = g.Picture("Speaker");
    // Taken after the first frame, so any later difference comes from the calls below.
    const float x = c->gameObject().Position().x;
    g.ui.stage->MoveCharacter("speaker", -3);  // names are case-sensitive
    g.ui.stage->EmoteCharacter("Nobody", "happy");
    g.ui.stage->RemoveCharacter("Nobody");
    g.ui.stage->EmoteCharacter("Speaker", "furious");  // an expression it does not have
    g.Frame();
    EXPECT_EQ(c->X, 1.0f);
    EXPECT_FLOAT_EQ(c->gameObject().Position().x, x);
    EXPECT_EQ(c->sprite->sprite.image, g.imageA);
    EXPECT_EQ(g.ui.stage->FindAllCharacters().size(), 1u);

    // Capturing starts only here, so the message found below comes from MakeCharacter and not from
    // the earlier calls with the same name.
    LogCapture log(g.engine.log);
    // Counts the stage's children, not its pictures, because an object without a picture behaviour
    // would not appear in FindAllCharacters.
    const std::size_t children = g.ui.stage->gameObject().children().size();
    g.ui.stage->MakeCharacter("Nobody", 0, false, "neutral");
    EXPECT_EQ(g.ui.stage->gameObject().children().size(), children);
    EXPECT_NE(log.Text().find("CharacterObjects/Nobody"), std::string::npos);
}

TEST(CharacterStage, ATemplateWithoutAPictureBehaviourStaysAsItIsPlaced) {
    CutsceneGame g;
    g.Start(Idle);
    // Asks for position 3 and a flip. Without the behaviour neither is applied.
    g.ui.stage->MakeCharacter("Plain", 3, true, "neutral");
    // Picture() cannot find this object, so it is looked up among the stage's children by its
    // name.
    GameObject* plain = nullptr;
    for (GameObject* ch : g.ui.stage->gameObject().children())
        if (ch->name == "Plain") plain = ch;
    ASSERT_NE(plain, nullptr);
    Vec3 stage = g.ui.stage->gameObject().Position();
    EXPECT_FLOAT_EQ(plain->Position().x, stage.x - 50);  // the template's own placement
    EXPECT_FLOAT_EQ(plain->Position().y, stage.y + 30);
    EXPECT_FALSE(plain->Mirrored());
    EXPECT_EQ(g.Picture("Plain"), nullptr);
    // Removal finds its target through the picture behaviour too, so the plain object outlives the
    // call.
    g.ui.stage->RemoveCharacter("Plain");
    g.Frame();
    EXPECT_FALSE(plain->destroyed());
}

// The fade counts real time: half a second, also at time scale 0.
TEST(CharacterStage, FadesInOverHalfASecondOfRealTime) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        CutsceneGame g;
        g.Start(Idle);
        g.engine.time.speed = timeScale;
        g.ui.stage->MakeCharacter("Speaker", 0, false, "neutral");
        UiImage* img = g.Picture("Speaker")->sprite;
        g.Frame();  // starts: alpha 0, then the first step of the fade
        // Half a second from 0 to 1 means alpha grows by 2 per second, or 2 * kDt in one frame.
        EXPECT_NEAR(img->color.a, 2 * CutsceneGame::kDt, 1e-4);
        // With the first frame this makes 15 steps, half of the fade.
        for (int i = 0; i < 14; ++i)
            g.Frame();
        EXPECT_NEAR(img->color.a, 0.5f, 1e-3);
        EXPECT_LT(img->color.a, 1.0f);
        // Now 31 steps, one more than the 30 the fade needs. The exact 1.0 shows that alpha is
        // held there and does not run past it.
        for (int i = 0; i < 16; ++i)
            g.Frame();
        EXPECT_EQ(img->color.a, 1.0f);
    }
}

// The cutscene scenes' layout: the scripts' positions -3..3 stay on screen, and the ending's
// four runes and the box stand side by side without covering one another.
TEST(CharacterStage, TheEndingsPicturesFitTheScreenApart) {
    // This test loads the game's own ending scene, since its layout is what is being measured, and
    // not the fixture's stage.
    test::TestGame g;
    g.Load("StoryEnd");
    auto* stage = g.Find<CharactersController>();
    ASSERT_NE(stage, nullptr);
    const char* names[] = {"MoonRune", "StarRune", "TriangleRune", "BowRune", "Box"};
    const float xs[] = {-3, -1, 1, 3, 0};
    for (int i = 0; i < 5; ++i)
        stage->MakeCharacter(names[i], xs[i], false, "neutral");
    // Filled in order of creation, so rects[i] belongs to names[i] in the messages below.
    std::vector<Rect> rects;
    for (auto* c : stage->FindAllCharacters())
        rects.push_back(c->gameObject().Get<UiRect>()->ScreenRect());
    ASSERT_EQ(rects.size(), 5u);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_GE(rects[i].x, 0.0f) << names[i];
        EXPECT_LE(rects[i].x + rects[i].w, kCanvasW) << names[i];
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const Rect &a = rects[i], &b = rects[j];
            // Two rectangles are apart if one ends before the other begins on either axis.
            // Touching edges count as apart: one from 0 to 10 and one starting at 10 pass.
            bool apart =
                a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << names[i] << " and " << names[j];
        }
    }
}

}  // namespace
}  // namespace sd

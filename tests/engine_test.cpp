// The engine's contract that every subsystem leans on: hook order, deferred destroy, the two
// clocks, routines and scene loading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/render/render.h"

namespace sd {
namespace {

struct Recorder : Behaviour {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void OnCreate() override { log->push_back(id + ":create"); }
    void OnStart() override { log->push_back(id + ":start"); }
    void OnFrame() override { log->push_back(id + ":frame"); }
};

// Makes a child object mid-frame, once.
struct Spawner : Behaviour {
    std::vector<std::string>* log = nullptr;
    bool done = false;
    void OnFrame() override {
        if (done) return;
        done = true;
        GameObject& o = scene().Create("late");
        auto& r = o.Add<Recorder>();
        r.log = log;
        r.id = "late";
        scene().Awake(o);
        log->push_back("spawned");
    }
};

struct Waiter : Behaviour {
    std::vector<std::string>* log = nullptr;
    int ends = 0, seconds = 0;
    Routine Frames() {
        for (;;) {
            co_await EndOfFrame{};
            ++ends;
        }
    }
    Routine Second() {
        log->push_back("before");
        co_await Seconds{1.0f};
        ++seconds;
        log->push_back("after");
    }
};

class EngineTest : public ::testing::Test {
  protected:
    MemoryPrefs prefs;
    NullAudio audio;
    Engine engine{prefs, audio, 7};
    std::vector<std::string> log;
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine.Frame(dt);
    }
};

TEST_F(EngineTest, HooksRunCreatedAtOnceStartedBeforeFirstStepAlsoMidFrame) {
    engine.RegisterScene("S", [&](Scene& s) {
        GameObject& a = s.Create("a");
        auto& r = a.Add<Recorder>();
        r.log = &log;
        r.id = "a";
        s.Create("spawner").Add<Spawner>().log = &log;
    });
    engine.LoadSceneNow("S");
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:start"}));
    log.clear();
    Frames(2);
    // The late object is created at once, starts at the next frame start, then steps.
    EXPECT_EQ(log, (std::vector<std::string>{"a:frame", "late:create", "spawned", "late:start",
                                             "a:frame", "late:frame"}));
}

TEST_F(EngineTest, DestroyIsDeferredButLookupsSkipAtOnce) {
    engine.RegisterScene("S", [&](Scene& s) {
        for (int i = 0; i < 3; ++i) {
            GameObject& o = s.Create("b" + std::to_string(i));
            o.SetTag("Drillable");
            o.Add<Collider2D>();
            o.localPosition = {float(i), 0, 0};
        }
    });
    Scene& s = engine.LoadSceneNow("S");
    GameObject* first = s.FindWithTag("Drillable");
    ASSERT_NE(first, nullptr);
    std::size_t before = s.objects().size();
    s.Destroy(first);
    EXPECT_EQ(s.FindAllWithTag("Drillable").size(), 2u);
    EXPECT_NE(s.FindWithTag("Drillable"), first);
    EXPECT_EQ(s.objects().size(), before);  // still there until the end of the frame
    EXPECT_FALSE(s.Raycast({-1, 0}, Vec2::Right(), 1.0f));  // its collider no longer hits
    Frames(1);
    EXPECT_EQ(s.objects().size(), before - 1);
    RaycastHit hit = s.Raycast({0, 0}, Vec2::Right(), 1.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object->name, "b1");
}

TEST_F(EngineTest, HiddenObjectsAreNotFoundAndDoNotStep) {
    GameObject* hidden = nullptr;
    engine.RegisterScene("S", [&](Scene& s) {
        GameObject& parent = s.Create("p");
        GameObject& child = s.Create("c", &parent);
        child.SetTag("T");
        auto& r = child.Add<Recorder>();
        r.log = &log;
        r.id = "c";
        hidden = &parent;
    });
    Scene& s = engine.LoadSceneNow("S");
    log.clear();
    hidden->SetActive(false);
    Frames(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(s.FindWithTag("T"), nullptr);
    hidden->SetActive(true);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"c:frame"}));
}

TEST_F(EngineTest, TimeScaleZeroStopsScaledWaitsButNotEndOfFrameOrRealTime) {
    Waiter* w = nullptr;
    engine.RegisterScene("S", [&](Scene& s) {
        w = &s.Create("w").Add<Waiter>();
        w->log = &log;
    });
    engine.LoadSceneNow("S");
    w->StartRoutine(w->Frames());
    w->StartRoutine(w->Second());
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));  // first segment ran inside the call
    engine.time.Pause(sd::PauseReason::Menu);
    Frames(120);
    EXPECT_EQ(w->ends, 120);
    EXPECT_EQ(w->seconds, 0);
    EXPECT_FLOAT_EQ(engine.time.deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(engine.time.unscaledDeltaTime, 1.0f / 60.0f);
    engine.time.Resume(sd::PauseReason::Menu);
    int frames = 0;
    while (w->seconds == 0 && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 61);  // float sums of 1/60 may need one more frame
}

TEST_F(EngineTest, OneFramesScaledTimeIsCappedAtAThird) {
    engine.RegisterScene("S", [](Scene&) {});
    engine.LoadSceneNow("S");
    Frames(1, 5.0f);
    EXPECT_FLOAT_EQ(engine.time.deltaTime, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(engine.time.unscaledDeltaTime, 5.0f);
    engine.time.speed = 0.5f;
    Frames(1, 5.0f);
    EXPECT_FLOAT_EQ(engine.time.deltaTime, 1.0f / 6.0f);
}

TEST_F(EngineTest, LoadAtOnceSwitchesThisFrameBackgroundKeepsOldSceneOneMoreFrame) {
    engine.RegisterScene("A", [](Scene&) {});
    engine.RegisterScene("B", [](Scene&) {});
    engine.LoadSceneNow("A");
    engine.LoadScene("B");
    Frames(1);
    EXPECT_EQ(engine.ActiveSceneName(), "B");
    engine.LoadSceneAsync("A");
    Frames(1);
    EXPECT_EQ(engine.ActiveSceneName(), "B");
    Frames(1);
    EXPECT_EQ(engine.ActiveSceneName(), "A");
    // A screen's pause ends with its scene; the window's focus outlives it.
    engine.time.Pause(sd::PauseReason::Menu);
    engine.time.Pause(sd::PauseReason::FocusLost);
    engine.LoadScene("B");
    Frames(1);
    EXPECT_EQ(engine.time.timeScale(), 0.0f);
    EXPECT_FALSE(engine.time.PausedFor(sd::PauseReason::Menu));
    engine.time.Resume(sd::PauseReason::FocusLost);
    EXPECT_EQ(engine.time.timeScale(), 1.0f);
}

// A picture painted on first use for one scene is handed back when the next one loads, and a
// scene that draws it again gets it again.
TEST_F(EngineTest, ANewSceneHandsBackThePicturesPaintedForTheOldOne) {
    engine.images.AddLater({"page"}, [](sd::ImageBank& b) { b.Add("page", sd::PixelImage(8, 4)); });
    const sd::ImageId page = engine.images.Find("page");
    engine.RegisterScene("A", [&](Scene& s) { EXPECT_EQ(s.engine().images.Get(page)->w, 8); });
    engine.RegisterScene("B", [](Scene&) {});
    engine.LoadSceneNow("A");
    EXPECT_EQ(engine.images.PendingFamilies(), 0);
    engine.LoadScene("B");
    Frames(1);
    EXPECT_EQ(engine.images.PendingFamilies(), 1);
    engine.LoadScene("A");  // its builder asserts the picture is back
    Frames(1);
    EXPECT_EQ(engine.ActiveSceneName(), "A");
    EXPECT_EQ(engine.images.PendingFamilies(), 0);
}

TEST_F(EngineTest, PauseReasonsAreHeldApart) {
    using sd::PauseReason;
    engine.time.Pause(PauseReason::Menu);
    engine.time.Pause(PauseReason::WorldMap);
    engine.time.Resume(PauseReason::Menu);
    EXPECT_EQ(engine.time.timeScale(), 0.0f) << "the map still holds the world";
    engine.time.Resume(PauseReason::Menu);  // twice is once
    engine.time.Resume(PauseReason::WorldMap);
    EXPECT_EQ(engine.time.timeScale(), 1.0f);
}

TEST_F(EngineTest, RoutinesEndWithTheirSceneAndTheirOwner) {
    Waiter* w = nullptr;
    engine.RegisterScene("S", [&](Scene& s) {
        w = &s.Create("w").Add<Waiter>();
        w->log = &log;
    });
    engine.RegisterScene("Other", [](Scene&) {});
    Scene& s = engine.LoadSceneNow("S");
    w->StartRoutine(w->Second());
    s.Destroy(&w->gameObject());
    Frames(120);
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
    engine.LoadSceneNow("S");
    w->StartRoutine(w->Second());
    engine.LoadScene("Other");
    Frames(120);  // the routine's frame is gone with the scene; nothing resumes it
    EXPECT_EQ(log, (std::vector<std::string>{"before", "before"}));
}

TEST_F(EngineTest, InputPressedLastsOneFrameHeldLasts) {
    engine.RegisterScene("S", [](Scene&) {});
    engine.LoadSceneNow("S");
    engine.input.KeyEvent(Key::G, true);
    Frames(1);
    EXPECT_TRUE(engine.input.GetKeyDown(Key::G));
    EXPECT_TRUE(engine.input.GetKey(Key::G));
    Frames(1);
    EXPECT_FALSE(engine.input.GetKeyDown(Key::G));
    EXPECT_TRUE(engine.input.GetKey(Key::G));
    // Down and up between two frames still counts as pressed, and held for that one frame.
    engine.input.PointerEvent(true, {1, 1});
    engine.input.PointerEvent(false, {1, 1});
    Frames(1);
    EXPECT_TRUE(engine.input.GetPointerDown());
    EXPECT_TRUE(engine.input.GetPointer());
    EXPECT_TRUE(engine.input.GetPointerUp());
    Frames(1);
    EXPECT_FALSE(engine.input.GetPointer());
}

TEST_F(EngineTest, RaycastFindsTheNearestColliderAndIgnoresTheIgnoreLayer) {
    engine.RegisterScene("S", [](Scene& s) {
        GameObject& near = s.Create("near");
        near.localPosition = {0, -1, 0};
        near.Add<Collider2D>().layer = Collider2D::kIgnoreRaycastLayer;
        GameObject& far = s.Create("far");
        far.localPosition = {0, -2, 0};
        far.Add<Collider2D>();
    });
    Scene& s = engine.LoadSceneNow("S");
    EXPECT_FALSE(s.Raycast({0, 0}, Vec2::Down(), 1.0f));  // the far block ends 1.51 away
    RaycastHit hit = s.Raycast({0, 0}, Vec2::Down(), 2.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object->name, "far");
}

// A field far larger than the first table of cells, and one cell shared by several colliders:
// every cell still answers for its own block, and the first of a cell in filing order wins a
// tie whichever of them leave.
TEST_F(EngineTest, RaycastFindsEveryCellOfALargeFieldAndSharedCellsKeepTheirOrder) {
    constexpr int kSide = 70;  // 4900 cells
    engine.RegisterScene("S", [](Scene& s) {
        for (int x = 0; x < kSide; ++x)
            for (int y = 0; y < kSide; ++y) {
                GameObject& o = s.Create(std::to_string(x) + "," + std::to_string(y));
                o.localPosition = {float(x), float(-y), 0};
                o.Add<Collider2D>();
            }
        for (const char* name : {"a", "b", "c"}) {
            GameObject& o = s.Create(name);
            o.localPosition = {-5, -5, 0};
            o.Add<Collider2D>();
        }
    });
    Scene& s = engine.LoadSceneNow("S");
    for (int x = 0; x < kSide; x += 3)
        for (int y = 0; y < kSide; y += 7) {
            // From the gap left of the cell, shorter than the cell.
            RaycastHit hit = s.Raycast({float(x) - 0.5f, float(-y)}, Vec2::Right(), 0.3f);
            ASSERT_TRUE(hit) << x << "," << y;
            EXPECT_EQ(hit.object->name, std::to_string(x) + "," + std::to_string(y));
        }
    EXPECT_FALSE(s.Raycast({-20, 0}, Vec2::Right(), 5.0f));

    auto shared = [&] {
        RaycastHit hit = s.Raycast({-6, -5}, Vec2::Right(), 2.0f);
        return hit ? hit.object->name : std::string("none");
    };
    EXPECT_EQ(shared(), "a");
    struct Step {
        const char* leaves;  // or nullptr: "d" joins the cell
        const char* wins;
    };
    const Step steps[] = {{"b", "a"}, {"a", "c"}, {nullptr, "c"}, {"c", "d"}, {"d", "none"}};
    for (const Step& st : steps) {
        if (st.leaves) {
            s.Destroy(s.FindByName(st.leaves));
        } else {
            GameObject& d = s.Create("d");
            d.localPosition = {-5, -5, 0};
            d.Add<Collider2D>();
            s.Awake(d);
        }
        Frames(1);
        EXPECT_EQ(shared(), st.wins) << (st.leaves ? st.leaves : "d joins");
    }
}

// An object's components and children keep their order as their lists grow, and a child
// that leaves takes only itself out.
TEST_F(EngineTest, ComponentAndChildListsKeepTheirOrderAsTheyGrow) {
    engine.RegisterScene("S", [](Scene&) {});
    Scene& s = engine.LoadSceneNow("S");
    GameObject& parent = s.Create("parent");
    std::vector<GameObject*> kids;
    std::vector<Component*> parts;
    for (int i = 0; i < 40; ++i) {
        kids.push_back(&s.Create("kid" + std::to_string(i), &parent));
        parts.push_back(&parent.Add<WorldText>());
    }
    s.Awake(parent);
    auto same = [](auto span, const auto& want) {
        return std::vector<typename decltype(span)::value_type>(span.begin(), span.end()) == want;
    };
    EXPECT_TRUE(same(parent.children(), kids));
    EXPECT_TRUE(same(parent.components(), parts));
    EXPECT_EQ(s.Registered(Reg::WorldText).size(), 40u);

    kids[17]->SetParent(nullptr);
    kids.erase(kids.begin() + 17);
    EXPECT_TRUE(same(parent.children(), kids));
    s.Destroy(kids[0]);
    Frames(1);
    kids.erase(kids.begin());
    EXPECT_TRUE(same(parent.children(), kids));
    kids.push_back(&s.Create("late", &parent));
    EXPECT_TRUE(same(parent.children(), kids));
}

// Parts made in one piece attach as the same parts added one by one would: in order, each
// numbered after the last, and filed at once on an object already in the scene.
TEST_F(EngineTest, PartsMadeTogetherAttachAsIfAddedOneByOne) {
    engine.RegisterScene("S", [](Scene&) {});
    Scene& s = engine.LoadSceneNow("S");
    GameObject& o = s.Create("o");
    std::vector<Component*> want;
    want.push_back(&o.Add<WorldText>());
    for (WorldText& t : o.AddMany<WorldText>(3))
        want.push_back(&t);
    EXPECT_TRUE(s.Registered(Reg::WorldText).empty());  // not in the scene yet
    s.Awake(o);
    for (WorldText& t : o.AddMany<WorldText>(2))  // awake now: filed at once
        want.push_back(&t);
    want.push_back(&o.Add<WorldText>());

    ASSERT_EQ(o.components().size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(o.components()[i], want[i]) << i;
        EXPECT_EQ(&want[i]->gameObject(), &o) << i;
        if (i > 0) {
            EXPECT_GT(want[i]->seq(), want[i - 1]->seq()) << i;
        }
    }
    EXPECT_EQ(s.Registered(Reg::WorldText).size(), want.size());
}

// A behaviour that has neither a start hook nor a frame step is still created, and the others
// of its object still start and step.
TEST_F(EngineTest, BehavioursWithoutStartOrStepAreCreatedAndLeaveTheOthersAlone) {
    struct Quiet : Behaviour {
        std::vector<std::string>* log = nullptr;
        Quiet() {
            stepsEachFrame = false;
            hasStartHook = false;
        }
        void OnCreate() override { log->push_back("quiet:create"); }
    };
    engine.RegisterScene("S", [&](Scene& s) {
        GameObject& o = s.Create("o");
        o.Add<Quiet>().log = &log;
        auto& r = o.Add<Recorder>();
        r.log = &log;
        r.id = "r";
        o.Add<Quiet>().log = &log;
    });
    engine.LoadSceneNow("S");
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"quiet:create", "r:create", "quiet:create", "r:start",
                                             "r:frame"}));
}

// A scene built again lands on the memory the last one left, and the pool never keeps more
// than its budget, however large a scene was.
TEST_F(EngineTest, SceneMemoryIsReusedAndKeptWithinItsBudget) {
    struct Part : Component {};
    auto many = [](int n) {
        return [n](Scene& s) {
            for (int i = 0; i < n; ++i)
                s.Create("o").Add<Part>();
        };
    };
    engine.RegisterScene("Level", many(1000));  // a small scene's worth, within the budget
    engine.RegisterScene("Huge", many(80000));
    engine.RegisterScene("Empty", [](Scene&) {});
    const ChunkPool& pool = engine.sceneChunks();

    engine.LoadSceneNow("Level");
    const std::size_t made = pool.made();
    ASSERT_GT(made, 2u);
    for (int round = 0; round < 3; ++round) {
        engine.LoadSceneNow("Empty");
        EXPECT_GE(pool.keptBytes(), (made - 1) * ChunkPool::kChunk);
        engine.LoadSceneNow("Level");
        EXPECT_EQ(pool.made(), made) << "round " << round;
    }

    engine.LoadSceneNow("Huge");
    ASSERT_GT(pool.made() * ChunkPool::kChunk, pool.budget());
    engine.LoadSceneNow("Empty");
    EXPECT_LE(pool.keptBytes(), pool.budget());
    EXPECT_GT(pool.keptBytes(), pool.budget() / 2);
}

}  // namespace
}  // namespace sd

// A whole game, headless, with a memory store and a fixed seed: what most tests need.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/render/headless_drawer.h"
#include "scenes/game_scene.h"

namespace sd::test {

struct TestGame {
    MemoryPrefs prefs;
    NullAudio audio;
    Engine engine;
    // Every frame builds its draw list, as the window would: no state a test reaches goes
    // undrawn.
    HeadlessDrawer drawer;
    explicit TestGame(std::uint64_t seed = 1) : engine(prefs, audio, seed) {
        RegisterGame(engine);
        engine.drawer = &drawer;
    }
    Scene& Load(std::string_view name) { return engine.LoadSceneNow(name); }
    Scene& scene() { return *engine.activeScene(); }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine.Frame(dt);
    }
    template <class T>
    T* Find() {
        return scene().FindComponent<T>();
    }
    template <class T>
    T* FindOnTag(std::string_view tag) {
        GameObject* o = scene().FindWithTag(tag);
        return o ? o->Get<T>() : nullptr;
    }
};

}  // namespace sd::test

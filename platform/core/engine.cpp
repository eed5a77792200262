#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/fixed_step.h"

namespace sd {

Engine::Engine(Prefs& p, AudioSink& a, std::uint64_t seed) : prefs(p), audio(a), random(seed) {}

Engine::~Engine() {
    scene_.reset();
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return builders_.count(std::string(name)) != 0;
}

std::string Engine::ActiveSceneName() const {
    return scene_ ? scene_->name() : std::string();
}

void Engine::SwitchTo(const std::string& name) {
    scene_.reset();          // every object of the old scene goes, with its routines
    time.EndSceneReasons();  // and every pause its screens held
    images.ReleaseLater();   // and the pictures painted for it; the new one paints its own
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        log.Warn("no scene named " + name + "; staying empty");
        scene_ = std::make_unique<Scene>(*this, name);
        return;
    }
    scene_ = std::make_unique<Scene>(*this, name);
    it->second(*scene_);
    // Created hooks for everything the builder made, in the order it made them.
    for (std::size_t i = 0; i < scene_->objects().size(); ++i) {
        GameObject* o = scene_->objects()[i];
        if (o && !o->parent()) scene_->Awake(*o);
    }
    scene_->StartPending();
}

Scene& Engine::LoadSceneNow(std::string_view name) {
    pendingScene_.clear();
    pendingFrames_ = 0;
    SwitchTo(std::string(name));
    return *scene_;
}

void Engine::LoadScene(std::string_view name) {
    pendingScene_ = std::string(name);
    pendingFrames_ = 0;
}

void Engine::LoadSceneAsync(std::string_view name) {
    if (!pendingScene_.empty()) return;  // the first load asked for wins
    pendingScene_ = std::string(name);
    pendingFrames_ = 1;
}

void Engine::Step(float stepDt, float realDt, bool draw) {
    if (!(realDt >= 0) || !std::isfinite(realDt)) realDt = 0;
    if (!(stepDt >= 0) || !std::isfinite(stepDt)) stepDt = 0;
    time.unscaledDeltaTime = realDt;
    const float ts = time.timeScale();
    const float scale = std::isfinite(ts) ? std::max(0.0f, ts) : 0.0f;
    time.deltaTime = std::min(stepDt, time.maxDeltaTime) * scale;
    time.realtimeSinceStartup += realDt;
    ++time.frameCount;

    input.BeginFrame();
    Scene* s = scene_.get();
    if (s) {
        s->time += time.deltaTime;
        ++s->frame;
        FitUiToCanvas(*s, canvasHeight);
        RouteUiInput(*s, input);
        NavigateUi(*s, input);
        s->StartPending();
        s->StepBehaviours();
        if (drawer && draw) {
            FitUiToCanvas(*s, canvasHeight);  // what this frame made
            drawer->Draw(*s);
        }
        s->ResumeRoutines(time.deltaTime);
        s->FlushDestroyed();
    }
    prefs.Commit();
    if (!pendingScene_.empty()) {
        if (pendingFrames_ > 0) {
            --pendingFrames_;
        } else {
            std::string next = std::move(pendingScene_);
            pendingScene_.clear();
            SwitchTo(next);
#if defined(__GLIBC__)
            // What the old scene's thousands of small blocks leave free, all through the heap,
            // glibc only hands back from its top: once the new scene is built on what it could
            // reuse, the rest goes back.
            malloc_trim(0);
#endif
        }
    }
}

void RunSteps(Engine& engine, const FixedStep::Plan& plan) {
    for (int i = 0; i < plan.steps; ++i) {
        bool last = i + 1 == plan.steps;
        engine.Step(float(FixedStep::kStep), last ? plan.realOfLast : float(FixedStep::kStep),
                    last);
    }
}

}  // namespace sd

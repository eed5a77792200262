// A scene owns its objects, their components, their routines and the indexes that make
// lookups cheap (tags, colliders, renderers).
#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/arena.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace sd {

class Engine;
class GameObject;
class Component;
class Behaviour;
class Collider2D;
class Scene;

// A template builds a configured object (and its children) into a scene. The scene runs the
// created hooks once the template has returned, so the template can wire fields first.
using Template = std::function<GameObject&(Scene&)>;

struct RaycastHit {
    Collider2D* collider = nullptr;
    GameObject* object = nullptr;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

// Components that the engine walks every frame are kept in registries by kind, so drawing
// and input never scan every object of a scene of thousands of blocks.
enum class Reg {
    Sprite,
    TerrainSprite,
    WorldText,
    Light,
    Camera,
    UiRect,
    Button,
    Particles,
    Count
};

class Scene {
  public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }

    // Makes an empty object. Its created hooks run with Awake() (scene building) or at once
    // through Instantiate().
    GameObject& Create(std::string_view name, GameObject* parent = nullptr);
    // Runs the created hooks of an object and its children that have not run yet.
    void Awake(GameObject& obj);
    // Copies a template: builds it, places it (world position, turn), parents it, then runs
    // its created hooks.
    GameObject& Instantiate(const Template& t, Vec3 position, float rotationY = 0,
                            GameObject* parent = nullptr);
    // Copies a template under a parent, keeping the template's own local placement.
    GameObject& InstantiateUnder(const Template& t, GameObject* parent);

    // Deferred: the object is skipped by lookups at once and removed at the end of the frame.
    void Destroy(GameObject* obj);

    GameObject* FindWithTag(std::string_view tag) const;
    // Every live, shown object with the tag; costs in proportion to the objects with the tag.
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    GameObject* FindByName(std::string_view name) const;
    template <class T>
    T* FindComponent() const;

    // 2D ray against colliders, ignoring the layer that rays ignore.
    RaycastHit Raycast(Vec2 origin, Vec2 dir, float length) const;

    // Scaled seconds since the scene loaded, and frames since it loaded.
    float time = 0;
    std::int64_t frame = 0;

    // Bumped whenever a sprite of the static terrain layer appears, goes or changes, so a
    // backend may cache what it drew for it.
    std::uint64_t terrainVersion = 1;
    // Bumped whenever a UI rectangle is filed or leaves, or an object changes its parent: the
    // UI objects without a UI parent stay those until then. The UI walk keeps them here, with
    // the version it listed them at, rather than look at every UI object on every frame.
    std::uint64_t uiTreeVersion = 1;
    std::vector<Component*> uiRoots;
    std::uint64_t uiRootsVersion = 0;

    const std::vector<GameObject*>& objects() const { return objects_; }
    std::size_t LiveObjectCount() const;

    // Engine side.
    void StartPending();
    void StepBehaviours();
    void ResumeRoutines(float scaledDt);
    void FlushDestroyed();
    void AddRoutine(Behaviour* owner, Routine r);
    void RegisterCollider(Collider2D* c);
    void UnregisterCollider(Collider2D* c);
    int TagId(std::string_view tag);
    // In line for a part filed the first time into a list with room (every sprite of a
    // level's terrain); anything else takes the call.
    void Register(Reg kind, Component* c) {
        auto& v = registries_[std::size_t(kind)];
        if (c->regKind_ >= 0 || v.size() == v.capacity()) return RegisterSlow(kind, c);
        if (kind == Reg::UiRect) ++uiTreeVersion;
        c->regKind_ = std::int8_t(kind);
        c->regSlot_ = std::uint32_t(v.size());
        v.push_back(c);
    }
    void Unregister(Component* c);
    const std::vector<Component*>& Registered(Reg kind) const {
        return registries_[std::size_t(kind)];
    }
    // For a builder that knows how many of a kind it is about to make.
    void ReserveRegistered(Reg kind, std::size_t n) { registries_[std::size_t(kind)].reserve(n); }
    int FindTagId(std::string_view tag) const;

    bool uiFitted = false;  // the UI was once laid out for a canvas of another height

    void* Allocate(std::size_t size, std::size_t align) {
        return store_.arena.allocate(size, align);
    }

  private:
    friend class GameObject;
    void TagAdd(GameObject* o);
    void TagRemove(GameObject* o);
    void DestroyNow(GameObject* o);
    void OnComponentAttached(Component* c);  // to an object already awake
    void RegisterSlow(Reg kind, Component* c);
    static std::int64_t CellKey(int x, int y) {
        return (std::int64_t(x) << 32) ^ std::int64_t(std::uint32_t(y));
    }
    // The colliders by cell: an open-addressed table of the cells that ever held one, each
    // with the ends of its list, so filing a block allocates nothing.
    struct ColliderCell {
        std::int64_t key = 0;
        Collider2D* head = nullptr;
        Collider2D* tail = nullptr;
        bool used = false;
    };
    ColliderCell* FindCell(std::int64_t key) const;
    ColliderCell& CellFor(std::int64_t key);

    Engine* engine_;
    std::string name_;
    SceneStore store_;
    std::vector<GameObject*> objects_;
    std::vector<Behaviour*> stepping_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<std::string> tagNames_;
    int lastTagId_ = -1;
    std::vector<std::vector<GameObject*>> tagIndex_;
    std::vector<ColliderCell> colliderCells_;
    std::size_t colliderCellsUsed_ = 0;
    struct RoutineSlot {
        Behaviour* owner;
        Routine routine;
        float waited = 0;
        bool fresh = true;  // suspended during a frame step: this frame's time does not count
    };
    std::vector<Component*> registries_[std::size_t(Reg::Count)];
    std::vector<RoutineSlot> routines_;
    std::vector<RoutineSlot> routinesAdded_;
    bool resuming_ = false;
    bool anyDestroyed_ = false;
};

template <class T>
T* Scene::FindComponent() const {
    for (GameObject* o : objects_) {
        if (!o) continue;
        if (T* t = o->template Get<T>()) return t;
    }
    return nullptr;
}

}  // namespace sd

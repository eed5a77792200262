// World-space drawing: sprites, texts, lights, the camera, animators and particles.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/collider.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"

namespace sd {

// A picture or a part of one (source rectangle in pixels; w = 0 means the whole image).
struct Sprite {
    ImageId image = -1;
    int sx = 0, sy = 0, sw = 0, sh = 0;
    bool operator==(const Sprite&) const = default;
};

enum SortingLayer : int {
    kLayerBackground = 0,
    kLayerTerrain = 1,  // static sprites; a backend may cache them until terrainVersion moves
    kLayerDefault = 2,
    kLayerEffects = 3,
    kLayerUI = 4,  // drawn over the darkness of the deep
};
int SortingLayerId(std::string_view name);  // "Background", "Terrain", "Default", "Effects", "UI"
const char* SortingLayerName(int id);

class SpriteRenderer : public Component {
  public:
    bool flipX = false;  // first: it fits in the part's own last bytes (a level has thousands)
    Sprite sprite;
    Color color = Color::White();
    int sortingOrder = 0;
    Vec2 offset{};    // from the object's position, world units
    Vec2 size{1, 1};  // world units, before the object's scale
    int sortingLayer() const { return layer_; }
    void SetSprite(Sprite s);
    void SetColor(Color c);
    void SetLayer(int layer) {
        layer = std::clamp(layer, int(kLayerBackground), int(kLayerUI));
        if (layer == layer_) return;
        if (!awake_) {
            layer_ = layer;  // not drawn yet: nothing to tell
            return;
        }
        MoveToLayer(layer);
    }
    void SetFlipX(bool f);
    void SetEnabled(bool on);
    void OnSceneAwake() override;
    void OnDetach() override { Touch(); }
    void OnActiveChanged() override { Touch(); }

  private:
    void Touch();
    void MoveToLayer(int layer);
    std::int16_t layer_ = kLayerDefault;  // one of the few layers (SetLayer keeps it so)
    bool awake_ = false;
};

class WorldText : public Component {
  public:
    std::string text;
    Color color = Color::White();
    float size = 0.5f;  // letter height, world units
    int sortingLayer = kLayerDefault;
    int sortingOrder = 0;
    Vec2 offset{};
    void OnSceneAwake() override { scene().Register(Reg::WorldText, this); }
};

class Light : public Component {
  public:
    enum Kind { Global, Point };
    Kind kind = Point;
    float intensity = 1;
    float range = 3;  // world units, for point lights
    Color color = Color::White();
    void OnSceneAwake() override { scene().Register(Reg::Light, this); }
};

class Camera : public Component {
  public:
    float orthographicSize = 10.6667f;  // half the view height, world units
    float aspect = 720.0f / 1280.0f;    // width / height of the view
    Color background = Color::Hex(0x0b3d66);
    // On a screen taller than 9:16: false shows more rows below (the play view), true zooms
    // in evenly until the height is covered, the sides cut off (a backdrop of fixed size).
    bool coverTallScreen = false;
    // Viewport (0..1 across the view, z ignored) to world.
    Vec3 ViewportToWorldPoint(Vec3 vp) const;
    Vec3 WorldToViewportPoint(Vec3 w) const;
    float PixelsPerUnit(float canvasHeight = 1280) const {
        return canvasHeight / (2 * orthographicSize);
    }
    void OnSceneAwake() override { scene().Register(Reg::Camera, this); }
};

// Boolean parameters that the game sets and a look-behaviour reads.
class Animator : public Component {
  public:
    void SetBool(std::string_view name, bool v);
    bool GetBool(std::string_view name) const;
    const std::vector<std::pair<std::string, bool>>& params() const { return params_; }

  private:
    std::vector<std::pair<std::string, bool>> params_;
};

// A burst of square particles; alive while emitting or any particle lives.
class ParticleSystem : public Behaviour {
  public:
    int burst = 24;
    float lifetime = 0.6f;  // seconds per particle (scaled time)
    float lifetimeJitter = 0.3f;
    float speed = 2.5f;  // world units per second
    float gravity = 0;   // world units per second squared, downward
    float size = 0.15f;
    Color colorA = Color::Hex(0xffd24a), colorB = Color::Hex(0xff5a1f);
    int sortingLayer = kLayerEffects;
    Sprite sprite;  // each particle's picture, tinted; none draws a plain square
    bool playOnStart = true;
    bool IsAlive() const;
    void Play();
    void OnStart() override;
    void OnFrame() override;
    void OnSceneAwake() override { scene().Register(Reg::Particles, this); }

    struct Particle {
        Vec3 pos, vel;
        float age, life;
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }

  private:
    std::vector<Particle> particles_;
    bool emitting_ = false;
};

}  // namespace sd

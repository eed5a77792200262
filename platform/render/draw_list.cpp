/*
 * Flattens the live scene into plain draw records, so a drawer needs no access to game objects.
 * BuildDrawList reads the scene's registered components kind by kind: camera, terrain, sprites,
 * particles, world text, lights, then the UI through ForEachUiObject. Hidden or destroyed objects
 * are dropped on the way, and sorting decides what overlaps what. Terrain is listed again only
 * when its version has moved on. Texts and UI items are overwritten in place and trimmed
 * afterwards, so an item still holds old values until they are written.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace sd {

// The camera's position, size and colour keep their last values.
void DrawList::Clear() {
    hasCamera = false;
    terrain.clear();
    terrainRebuilt = false;
    sprites.clear();
    texts.clear();
    lights.ambient = 1;
    lights.lamps.clear();
    ui.clear();
}

namespace {

// The component's own switch, its object's life and every ancestor's active state must all agree.
bool Shown(const Component& c) {
    return c.enabled && !c.gameObject().destroyed() && c.gameObject().ActiveInHierarchy();
}

// Adds one world rectangle, or nothing for a negative image index or a hidden renderer. Position
// plus scaled offset gives the centre, and half the size is taken off to reach the lower-left
// corner. With x 10, offset 0.5, scale 2, width 1 and a mirrored object, the centre is 10 - 0.5 *
// 2 = 9, the width 2 and the left edge 8.
void AddSprite(const SpriteRenderer& r, std::vector<DrawSprite>& out) {
    if (r.sprite.image < 0 || !Shown(r)) return;
    const GameObject& o = r.gameObject();
    Vec3 p = o.Position();
    Vec3 s = o.LossyScale();
    bool mirrored = o.Mirrored();
    float ox = mirrored ? -r.offset.x : r.offset.x;
    // Size takes the scale without its sign, so a negative scale never gives a negative width or
    // height.
    float w = r.size.x * std::fabs(s.x), h = r.size.y * std::fabs(s.y);
    float cx = p.x + ox * s.x, cy = p.y + r.offset.y * s.y;
    out.push_back({r.sprite,
                   {cx - w / 2, cy - h / 2, w, h},
                   r.color,
                   r.flipX != mirrored,
                   r.sortingLayer(),
                   r.sortingOrder});
}

// Calls fn on the parent before its children, so children draw on top. Checking activeSelf is
// enough because the walk starts at an object active in its hierarchy and stops at each inactive
// one.
void Walk(GameObject& o, const std::function<void(GameObject&)>& fn) {
    if (o.destroyed() || !o.activeSelf()) return;
    fn(o);
    // Indexing, with the size read again at each step, keeps no iterator alive across fn.
    for (std::size_t i = 0; i < o.children().size(); ++i) {
        GameObject* ch = o.children()[i];
        // A child without a UiRect ends this branch; UI objects directly below it are roots of
        // their own.
        if (ch->Get<UiRect>()) Walk(*ch, fn);
    }
}

}  // namespace

void ForEachUiObject(Scene& scene, const std::function<void(GameObject&)>& fn) {
    // Roots: UI objects whose parent is not a UI object. Which objects those are changes only
    // with the UI tree; whether each is shown, and their order, is looked at every time.
    if (scene.uiRootsVersion != scene.uiTreeVersion) {
        scene.uiRoots.clear();
        for (Component* c : scene.Registered(Reg::UiRect)) {
            GameObject& o = c->gameObject();
            if (o.parent() && o.parent()->Get<UiRect>()) continue;
            scene.uiRoots.push_back(c);
        }
        scene.uiRootsVersion = scene.uiTreeVersion;
    }
    // Listed in the room the last walk used (a walk within a walk finds none there and makes
    // its own).
    static thread_local std::vector<UiRect*> spare;
    std::vector<UiRect*> roots;
    roots.swap(spare);
    roots.clear();
    for (Component* c : scene.uiRoots) {
        GameObject& o = c->gameObject();
        if (o.destroyed() || !o.ActiveInHierarchy()) continue;
        roots.push_back(static_cast<UiRect*>(c));
    }
    // Equal orders fall back to seq, which keeps ties in a fixed order although std::sort is not
    // stable.
    std::sort(roots.begin(), roots.end(), [](const UiRect* a, const UiRect* b) {
        return a->order != b->order ? a->order < b->order : a->seq() < b->seq();
    });
    for (UiRect* r : roots)
        Walk(r->gameObject(), fn);
    // Hands the buffer back for the next walk. If fn walked too, its buffer is already in spare,
    // and the larger of the two is kept.
    if (roots.capacity() > spare.capacity()) roots.swap(spare);
}

// The next item of a list filled in place: an old one is reused, its strings keeping their
// capacity; the caller trims the list to what it filled.
template <class T>
T& NextItem(std::vector<T>& v, std::size_t& n) {
    // Growing may move the items, so a returned reference holds only until the next call on the
    // same list.
    if (n == v.size()) v.emplace_back();
    return v[n++];
}

void BuildDrawList(Scene& scene, DrawList& out, std::uint64_t cachedTerrainVersion) {
    std::size_t texts = 0, ui = 0;
    out.hasCamera = false;
    out.terrain.clear();
    out.terrainRebuilt = false;
    out.sprites.clear();
    out.lights.ambient = 1;
    out.lights.lamps.clear();
    // The first shown camera wins; the rest are ignored.
    for (Component* c : scene.Registered(Reg::Camera)) {
        if (!Shown(*c)) continue;
        auto* cam = static_cast<Camera*>(c);
        Vec3 p = cam->gameObject().Position();
        out.hasCamera = true;
        out.cameraPos = {p.x, p.y};
        out.orthoSize = cam->orthographicSize;
        out.cover = cam->coverTallScreen;
        out.clear = cam->background;
        break;
    }
    out.terrainVersion = scene.terrainVersion;
    if (scene.terrainVersion != cachedTerrainVersion) {
        out.terrainRebuilt = true;
        // A drawer may take the list's terrain away: it is made again at its size at once.
        const auto& terrain = scene.Registered(Reg::TerrainSprite);
        out.terrain.reserve(terrain.size());
        // In order, the same order within one as they were made: a pass for each order the
        // terrain uses (a level has a few), rather than a stable sort's buffer of half a
        // level's sprites on every block broken.
        constexpr int kPasses = 8;
        // The distinct orders met so far. Sprites with orders 5, 0, 5, 2 leave 0, 2, 5 here.
        int orders[kPasses];
        int n = 0;
        for (Component* c : terrain) {
            const int o = static_cast<SpriteRenderer*>(c)->sortingOrder;
            int at = 0;  // kept in ascending order as they are found
            while (at < n && orders[at] < o)
                ++at;
            if (at < n && orders[at] == o) continue;
            // A ninth distinct order does not fit, and -1 sends the work to the sorting branch
            // below.
            if (n == kPasses) {
                n = -1;
                break;
            }
            for (int k = n++; k > at; --k)
                orders[k] = orders[k - 1];
            orders[at] = o;
        }
        if (n >= 0) {
            for (int k = 0; k < n; ++k)
                for (Component* c : terrain) {
                    auto* r = static_cast<SpriteRenderer*>(c);
                    if (r->sortingOrder == orders[k]) AddSprite(*r, out.terrain);
                }
        } else {
            // Stable sorting gives the same result as the passes: ascending order, ties in
            // registration order.
            for (Component* c : terrain)
                AddSprite(*static_cast<SpriteRenderer*>(c), out.terrain);
            std::stable_sort(
                out.terrain.begin(), out.terrain.end(),
                [](const DrawSprite& a, const DrawSprite& b) { return a.order < b.order; });
        }
    }
    for (Component* c : scene.Registered(Reg::Sprite))
        AddSprite(*static_cast<SpriteRenderer*>(c), out.sprites);
    for (Component* c : scene.Registered(Reg::Particles)) {
        if (!Shown(*c)) continue;
        auto* ps = static_cast<ParticleSystem*>(c);
        Sprite sp = ps->sprite;
        // Particles without a picture of their own use the plain white one; if that is not found
        // either, the system is skipped.
        if (sp.image < 0) sp.image = scene.engine().images.Find("ui/white");
        if (sp.image < 0) continue;
        // A particle's position is its centre, while the rectangle wants a corner.
        float half = ps->size * 0.5f;
        for (const ParticleSystem::Particle& p : ps->particles()) {
            Color col = p.color;
            // At age 0.5 of a life of 2, alpha is multiplied by 0.75.
            col.a *= std::clamp(1.0f - p.age / p.life, 0.0f, 1.0f);  // fade as it dies
            out.sprites.push_back({sp,
                                   {p.pos.x - half, p.pos.y - half, ps->size, ps->size},
                                   col,
                                   false,
                                   ps->sortingLayer,
                                   100});
        }
    }
    // Particles were added after the sprites, so at equal layer and order they draw over them.
    std::stable_sort(out.sprites.begin(), out.sprites.end(),
                     [](const DrawSprite& a, const DrawSprite& b) {
                         return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
                     });
    for (Component* c : scene.Registered(Reg::WorldText)) {
        if (!Shown(*c)) continue;
        auto* t = static_cast<WorldText*>(c);
        Vec3 p = t->gameObject().Position();
        DrawWorldText& d = NextItem(out.texts, texts);
        d.text.assign(t->text);
        d.center = {p.x + t->offset.x, p.y + t->offset.y};
        d.size = t->size;
        d.color = t->color;
        d.layer = t->sortingLayer;
        d.order = t->sortingOrder;
    }
    // Drops labels left from a longer earlier frame; this must come before the sort, which would
    // otherwise mix them in.
    out.texts.resize(texts);
    std::stable_sort(out.texts.begin(), out.texts.end(),
                     [](const DrawWorldText& a, const DrawWorldText& b) {
                         return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
                     });
    for (Component* c : scene.Registered(Reg::Light)) {
        if (!Shown(*c)) continue;
        auto* l = static_cast<Light*>(c);
        if (l->kind == Light::Global) {
            // With several shown global lights, the last one registered sets the ambient level.
            out.lights.ambient = std::clamp(l->intensity, 0.0f, 1.0f);
        } else {
            Vec3 p = l->gameObject().Position();
            out.lights.lamps.push_back({{p.x, p.y}, l->range, l->intensity});
        }
    }
    // Within one object the slider goes in first, then the image, then the text, so a label lies
    // over its own picture.
    ForEachUiObject(scene, [&](GameObject& o) {
        auto* r = o.Get<UiRect>();
        Rect rect = r->ScreenRect();
        auto item = [&](DrawUi::Kind kind) -> DrawUi& {
            DrawUi& d = NextItem(out.ui, ui);
            d.kind = kind;
            d.rect = rect;
            // A reused item may carry flags from whatever it showed last time.
            d.pressed = d.disabled = d.flipX = false;
            return d;
        };
        if (auto* s = o.Get<UiSlider>()) {
            if (s->enabled) {
                // Both items carry the same slider data, and the back comes first so that the fill
                // covers it.
                for (DrawUi::Kind kind : {DrawUi::SliderBack, DrawUi::SliderFill}) {
                    DrawUiSlider& v = item(kind).slider;
                    v.value = s->value();
                    v.back = s->back;
                    v.fillColor = s->fillColor;
                    v.backSprite = s->backSprite;
                    v.fillSprite = s->fillSprite;
                }
            }
        }
        auto* b = o.Get<UiButton>();
        if (auto* img = o.Get<UiImage>()) {
            if (img->enabled) {
                DrawUi& d = item(DrawUi::Image);
                d.flipX = o.Mirrored();
                DrawUiImage& v = d.image;
                v.sprite = img->sprite;
                v.color = img->color;
                v.fill = img->fill;
                v.fillAmount = img->fillAmount;
                v.sliced = img->sliced;
                v.sliceBorder = img->sliceBorder;
                v.pixelScale = img->pixelScale;
                // Cleared for images without a button, as a reused item may still hold another
                // button's art.
                v.pressedSprite = v.disabledSprite = Sprite{};
                if (b) {
                    d.pressed = b->pressed;
                    d.disabled = !b->interactable;
                    v.pressedSprite = b->pressedSprite;
                    v.disabledSprite = b->disabledSprite;
                }
            }
        }
        if (auto* t = o.Get<UiText>()) {
            // Empty text makes no item at all.
            if (t->enabled && !t->text().empty()) {
                DrawUi& d = item(DrawUi::Text);
                if (b) d.disabled = !b->interactable;
                DrawUiText& v = d.text;
                v.text.assign(t->text());
                v.fontSize = t->fontSize;
                v.color = t->color;
                v.align = t->align;
                v.wrap = t->wrap;
                v.alignTop = t->alignTop;
                v.outline = t->outline;
                v.bold = t->bold;
            }
        }
    });
    // Cuts off items beyond those filled this time.
    out.ui.resize(ui);
}

}  // namespace sd

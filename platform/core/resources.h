// Templates, images and clips by path ("CharacterObjects/Map", "BG/Book").
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>
#include <version>

#include "platform/core/pixels.h"
#include "platform/core/scene.h"

namespace sd {

using ImageId = int;  // -1 for none

// Names to ids, looked up by a view without making a string of it where the library can: a
// scene of buttons asks for a dozen pictures each.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameMap = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

template <class Map>
auto FindName(const Map& m, std::string_view name) {
#if defined(__cpp_lib_generic_unordered_lookup) && __cpp_lib_generic_unordered_lookup >= 201811L
    return m.find(name);
#else
    return m.find(std::string(name));
#endif
}

// A bank made later hands its items to the slots the main bank keeps under the same names;
// names it has that were not kept are dropped.
template <class T>
void MoveIntoKeptSlots(const NameMap& fromNames, std::vector<T>& from, const NameMap& toNames,
                       std::vector<T>& to) {
    for (const auto& [name, i] : fromNames) {
        auto it = toNames.find(name);
        if (it != toNames.end()) to[std::size_t(it->second)] = std::move(from[std::size_t(i)]);
    }
}

// Pictures painted at start-up. A backend makes a texture of each the first time it is drawn.
// A family of pictures far from the first screen (the story's) may be painted on first use
// instead: its names and ids are fixed at once, its pixels come with the first Get of any of
// them, and ReleaseLater hands them back until the next Get paints them again (painters are
// deterministic, so a texture made from the first painting still shows them exactly).
class ImageBank {
  public:
    ImageId Add(std::string name, PixelImage img) {
        auto it = byName_.find(name);
        if (it != byName_.end()) {
            images_[std::size_t(it->second)] = std::move(img);
            return it->second;
        }
        images_.push_back(std::move(img));
        ImageId id = ImageId(images_.size() - 1);
        byName_.emplace(std::move(name), id);
        return id;
    }
    // `paint` adds exactly `names` to the bank it is given.
    void AddLater(const std::vector<std::string>& names, std::function<void(ImageBank&)> paint) {
        const int family = int(later_.size());
        later_.push_back({std::move(paint), false});
        for (const std::string& n : names) {
            const std::size_t id = std::size_t(Add(n, PixelImage{}));
            if (id >= familyOf_.size()) familyOf_.resize(id + 1, -1);
            familyOf_[id] = family;
        }
    }
    ImageId Find(std::string_view name) const {
        auto it = FindName(byName_, name);
        return it == byName_.end() ? -1 : it->second;
    }
    // Paints the picture's family first if it waits for its first use (on the caller's
    // thread: the game only draws on one).
    const PixelImage* Get(ImageId id) const {
        if (id < 0 || std::size_t(id) >= images_.size()) return nullptr;
        if (std::size_t(id) < familyOf_.size()) {
            const int f = familyOf_[std::size_t(id)];
            if (f >= 0 && !later_[std::size_t(f)].painted) PaintFamily(f);
        }
        return &images_[std::size_t(id)];
    }
    std::size_t size() const { return images_.size(); }
    // Families still waiting for their first use.
    int PendingFamilies() const {
        int n = 0;
        for (const Later& f : later_)
            n += f.painted ? 0 : 1;
        return n;
    }
    // Every family painted on first use goes back to waiting, its pixels freed: a new scene
    // then holds only the pictures it draws. Pointers handed out stay valid, to empty images,
    // until the next Get paints them again.
    void ReleaseLater() {
        for (std::size_t id = 0; id < familyOf_.size(); ++id) {
            const int f = familyOf_[id];
            if (f >= 0 && later_[std::size_t(f)].painted) images_[id] = PixelImage{};
        }
        for (Later& f : later_)
            f.painted = false;
    }

  private:
    struct Later {
        std::function<void(ImageBank&)> paint;
        bool painted = false;
    };
    // Into a bank of its own, then moved into the slots kept for it: the vector never grows
    // here, so pictures already handed out stay where they are.
    void PaintFamily(int family) const {
        Later& f = later_[std::size_t(family)];
        f.painted = true;
        if (!f.paint) return;
        ImageBank painted;
        f.paint(painted);
        MoveIntoKeptSlots(painted.byName_, painted.images_, byName_, images_);
    }
    mutable std::vector<PixelImage> images_;
    NameMap byName_;
    mutable std::vector<Later> later_;
    std::vector<int> familyOf_;  // by id: the family painted on first use, or -1
};

// Sounds by name. Synthesis may wait until a sound can be heard: AddLater fixes the names and
// ids at once, MakePending fills in the samples (a backend runs it before it opens the device;
// until then a waiting clip has no samples and plays as silence).
class ClipBank {
  public:
    int Add(std::string name, SoundClip clip) {
        auto it = byName_.find(name);
        if (it != byName_.end()) {
            clips_[std::size_t(it->second)] = std::move(clip);
            return it->second;
        }
        clips_.push_back(std::move(clip));
        int id = int(clips_.size() - 1);
        byName_.emplace(std::move(name), id);
        return id;
    }
    // `make` adds exactly `names` to the bank it is given.
    void AddLater(const std::vector<std::string>& names, std::function<void(ClipBank&)> make) {
        for (const std::string& n : names)
            Add(n, SoundClip{});
        later_.push_back(std::move(make));
    }
    bool Pending() const { return !later_.empty(); }
    // Makes every waiting clip. It writes only their samples, never the names, so Find may run
    // on another thread meanwhile; Get of a waiting clip may not.
    void MakePending() {
        std::vector<std::function<void(ClipBank&)>> todo = std::move(later_);
        later_.clear();
        for (auto& make : todo) {
            ClipBank made;
            make(made);
            MoveIntoKeptSlots(made.byName_, made.clips_, byName_, clips_);
        }
    }
    int Find(std::string_view name) const {
        auto it = FindName(byName_, name);
        return it == byName_.end() ? -1 : it->second;
    }
    const SoundClip* Get(int id) const {
        return id >= 0 && std::size_t(id) < clips_.size() ? &clips_[std::size_t(id)] : nullptr;
    }
    std::size_t size() const { return clips_.size(); }

  private:
    std::vector<SoundClip> clips_;
    NameMap byName_;
    std::vector<std::function<void(ClipBank&)>> later_;
};

class Resources {
  public:
    void AddTemplate(std::string path, Template t) { templates_[std::move(path)] = std::move(t); }
    const Template* FindTemplate(std::string_view path) const {
        auto it = templates_.find(std::string(path));
        return it == templates_.end() ? nullptr : &it->second;
    }
    void AddImage(std::string path, ImageId id) { images_[std::move(path)] = id; }
    ImageId FindImage(std::string_view path) const {
        auto it = images_.find(std::string(path));
        return it == images_.end() ? -1 : it->second;
    }

  private:
    std::unordered_map<std::string, Template> templates_;
    std::unordered_map<std::string, ImageId> images_;
};

}  // namespace sd

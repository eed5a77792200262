// Templates, images and clips by path ("CharacterObjects/Map", "BG/Book").
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/pixels.h"
#include "platform/core/scene.h"

namespace sd {

using ImageId = int;  // -1 for none

// Pictures painted at start-up. A backend makes a texture of each the first time it is drawn.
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
    ImageId Find(std::string_view name) const {
        auto it = byName_.find(std::string(name));
        return it == byName_.end() ? -1 : it->second;
    }
    const PixelImage* Get(ImageId id) const {
        return id >= 0 && std::size_t(id) < images_.size() ? &images_[std::size_t(id)] : nullptr;
    }
    std::size_t size() const { return images_.size(); }

  private:
    std::vector<PixelImage> images_;
    std::unordered_map<std::string, ImageId> byName_;
};

class ClipBank {
  public:
    int Add(std::string name, SoundClip clip) {
        clips_.push_back(std::move(clip));
        int id = int(clips_.size() - 1);
        byName_[std::move(name)] = id;
        return id;
    }
    int Find(std::string_view name) const {
        auto it = byName_.find(std::string(name));
        return it == byName_.end() ? -1 : it->second;
    }
    const SoundClip* Get(int id) const {
        return id >= 0 && std::size_t(id) < clips_.size() ? &clips_[std::size_t(id)] : nullptr;
    }
    std::size_t size() const { return clips_.size(); }

  private:
    std::vector<SoundClip> clips_;
    std::unordered_map<std::string, int> byName_;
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

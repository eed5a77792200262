/*
 * Keeps typed preferences in one ordered map, with nothing written to disk. The typed getters
 * share a lookup that treats a type mismatch as absence, while each setter replaces the whole
 * entry, so a key holds one type at a time.
 */
#include "platform/prefs/memory_prefs.h"

namespace sd {

const Prefs::Entry* MemoryPrefs::Find(std::string_view key, Type t) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.type != t) return nullptr;
    return &it->second;
}

int MemoryPrefs::GetInt(std::string_view key) const {
    const Entry* e = Find(key, Type::Int);
    return e ? e->i : 0;
}

float MemoryPrefs::GetFloat(std::string_view key) const {
    const Entry* e = Find(key, Type::Float);
    return e ? e->f : 0.0f;
}

std::string MemoryPrefs::GetString(std::string_view key) const {
    const Entry* e = Find(key, Type::String);
    return e ? e->s : std::string();
}

bool MemoryPrefs::HasKey(std::string_view key) const {
    // Ignores the type: after SetInt("a", 5), this is true for "a" although GetFloat("a") gives 0.
    return values_.find(key) != values_.end();
}

void MemoryPrefs::SetInt(std::string_view key, int value) {
    Entry& e = values_[std::string(key)];
    // Replacing the whole entry also clears what a former type left in its other fields.
    e = {std::string(key), Type::Int, value, 0, {}};
}

void MemoryPrefs::SetFloat(std::string_view key, float value) {
    Entry& e = values_[std::string(key)];
    e = {std::string(key), Type::Float, 0, value, {}};
}

void MemoryPrefs::SetString(std::string_view key, std::string_view value) {
    Entry& e = values_[std::string(key)];
    e = {std::string(key), Type::String, 0, 0, std::string(value)};
}

void MemoryPrefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryPrefs::DeleteAll() {
    values_.clear();
}

std::vector<Prefs::Entry> MemoryPrefs::All() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    // The map's sorted order gives the key order that Prefs::All promises.
    for (auto& [k, e] : values_)
        out.push_back(e);
    return out;
}

}  // namespace sd

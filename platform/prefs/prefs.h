// The preference store: the only thing of the game that outlives a run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sd {

// Typed key-value store. A value read with another type than it was written with reads as
// absent: 0 for numbers, "" for text. Writes may be buffered until Commit().
class Prefs {
  public:
    virtual ~Prefs() = default;
    virtual int GetInt(std::string_view key) const = 0;
    virtual float GetFloat(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every write since the last commit durable, all or nothing. The engine calls it
    // once at the end of every frame.
    virtual void Commit() {}
    // True when every write so far is on disk: false while saves are not landing, and always
    // for a store that lives in memory.
    virtual bool Durable() const { return false; }
    // A short line for the screen while something is wrong with saving (the game is running
    // elsewhere, the disk is full, the save was damaged); empty when all is well.
    virtual std::string Notice() const { return {}; }

    enum class Type { Int, Float, String };
    struct Entry {
        std::string key;
        Type type;
        int i = 0;
        float f = 0;
        std::string s;
    };
    // Every stored key in key order, pending writes included (for the driver's dump).
    virtual std::vector<Entry> All() const = 0;
};

}  // namespace sd

// The preference store kept in memory: for tests and headless runs.
#pragma once

#include <map>
#include <string>

#include "platform/prefs/prefs.h"

namespace sd {

class MemoryPrefs : public Prefs {
  public:
    int GetInt(std::string_view key) const override;
    float GetFloat(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
    bool HasKey(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<Entry> All() const override;
    // Counts the calls of Commit, including those with no write before them.
    int commits = 0;
    void Commit() override { ++commits; }

  private:
    // Null when the key is missing or holds another type; the pointer lasts only until that entry
    // is erased.
    const Entry* Find(std::string_view key, Type t) const;
    // The transparent std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, Entry, std::less<>> values_;
};

}  // namespace sd

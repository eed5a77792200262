// A store that passes everything to another and counts the frames whose commit wrote
// something: the web build hands each such commit on to the browser's storage.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/prefs/prefs.h"

namespace sd {

class CountingPrefs : public Prefs {
  public:
    explicit CountingPrefs(std::unique_ptr<Prefs> inner) : inner_(std::move(inner)) {}
    int GetInt(std::string_view k) const override { return inner_->GetInt(k); }
    float GetFloat(std::string_view k) const override { return inner_->GetFloat(k); }
    std::string GetString(std::string_view k) const override { return inner_->GetString(k); }
    bool HasKey(std::string_view k) const override { return inner_->HasKey(k); }
    void SetInt(std::string_view k, int v) override {
        dirty_ = true;
        inner_->SetInt(k, v);
    }
    void SetFloat(std::string_view k, float v) override {
        dirty_ = true;
        inner_->SetFloat(k, v);
    }
    void SetString(std::string_view k, std::string_view v) override {
        dirty_ = true;
        inner_->SetString(k, v);
    }
    void DeleteKey(std::string_view k) override {
        dirty_ = true;
        inner_->DeleteKey(k);
    }
    void DeleteAll() override {
        dirty_ = true;
        inner_->DeleteAll();
    }
    void Commit() override {
        inner_->Commit();
        if (dirty_) ++commits_;
        dirty_ = false;
    }
    std::vector<Entry> All() const override { return inner_->All(); }

    // Commits that had writes in them, since the start.
    std::uint64_t commits() const { return commits_; }

  private:
    std::unique_ptr<Prefs> inner_;
    bool dirty_ = false;
    std::uint64_t commits_ = 0;
};

}  // namespace sd

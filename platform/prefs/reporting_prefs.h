// A store that says when a frame's writes were committed: one line per such frame, so a tool
// that kills or watches the game can act on a save instead of on the clock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

#include "platform/prefs/prefs.h"

namespace sd {

class ReportingPrefs : public Prefs {
  public:
    ReportingPrefs(std::unique_ptr<Prefs> inner, std::FILE* out)
        : own_(std::move(inner)), inner_(*own_), out_(out) {}

    int GetInt(std::string_view key) const override { return inner_.GetInt(key); }
    float GetFloat(std::string_view key) const override { return inner_.GetFloat(key); }
    std::string GetString(std::string_view key) const override { return inner_.GetString(key); }
    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    void SetInt(std::string_view key, int value) override {
        inner_.SetInt(key, value);
        wrote_ = true;
    }
    void SetFloat(std::string_view key, float value) override {
        inner_.SetFloat(key, value);
        wrote_ = true;
    }
    void SetString(std::string_view key, std::string_view value) override {
        inner_.SetString(key, value);
        wrote_ = true;
    }
    void DeleteKey(std::string_view key) override {
        inner_.DeleteKey(key);
        wrote_ = true;
    }
    void DeleteAll() override {
        inner_.DeleteAll();
        wrote_ = true;
    }
    std::vector<Entry> All() const override { return inner_.All(); }
    void Commit() override {
        inner_.Commit();
        if (!wrote_) return;
        wrote_ = false;
        // Unbuffered on purpose: the reader may kill us right after this line.
        std::fprintf(out_, "saved %llu\n", static_cast<unsigned long long>(++saves_));
        std::fflush(out_);
    }

  private:
    std::unique_ptr<Prefs> own_;
    Prefs& inner_;
    std::FILE* out_;
    bool wrote_ = false;
    std::uint64_t saves_ = 0;
};

}  // namespace sd

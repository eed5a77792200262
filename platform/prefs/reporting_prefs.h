// A store that says when a frame's writes are committed: "saving N" just before the commit and
// "saved N" once it returned, so a tool that kills or watches the game can act on a save
// instead of on the clock (a kill sent on "saving" lands inside the commit or just after it).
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
    bool Durable() const override { return inner_.Durable(); }
    std::string Notice() const override { return inner_.Notice(); }
    void Commit() override {
        if (!wrote_) {
            inner_.Commit();
            return;
        }
        wrote_ = false;
        const auto n = static_cast<unsigned long long>(++saves_);
        // Flushed at once: the reader may kill us right after either line.
        std::fprintf(out_, "saving %llu\n", n);
        std::fflush(out_);
        inner_.Commit();
        std::fprintf(out_, "saved %llu\n", n);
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

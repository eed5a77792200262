// The preference store on disk: one SQLite file, one transaction per frame.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sd {

// Reads come from a copy in memory loaded at open; writes land in that copy at once and are
// marked dirty, and Commit() writes every dirty key in one transaction, so a kill loses at
// most the frame in progress.
class SqlitePrefs : public Prefs {
  public:
    // Never gives up: a file that is not a store or is damaged is renamed aside (never
    // deleted) and a fresh one made; if no file can be used at all, the values live in memory
    // for this run. Either way one line goes to `log` (may be null).
    static std::unique_ptr<SqlitePrefs> Open(const std::string& path, Log* log);
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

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
    // Does nothing (no SQL) when nothing changed. A failed commit (file locked, disk full)
    // keeps the changes dirty and tries again next frame.
    void Commit() override;

    // False when no file could be used and the values are kept in memory only.
    bool durable() const { return db_ != nullptr; }

  private:
    enum class OpenResult { Ok, Damaged, Unusable };
    SqlitePrefs(std::string path, Log* log);
    OpenResult TryOpen(std::string& why);
    OpenResult Fail(int rc, std::string& why);
    bool Exec(const char* sql, int& rc);
    bool Prepare(const char* sql, sqlite3_stmt** out, int& rc);
    bool Step(sqlite3_stmt* st);
    bool LoadRows(int& rc);
    void Close();
    void Warn(std::string line) const;
    const Entry* Find(std::string_view key, Type t) const;
    Entry& Slot(std::string_view key);
    void MarkDirty(std::string_view key);

    std::string path_;
    Log* log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    std::map<std::string, Entry, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;
    bool clearAll_ = false;
    bool failing_ = false;
    std::string lastError_;
};

}  // namespace sd

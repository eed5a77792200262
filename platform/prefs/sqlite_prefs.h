// The preference store on disk: one SQLite file, one transaction per frame.
#pragma once

#include <cstdint>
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
//
// One writer per file: a lock on a side file (`PATH.lock`) that the system drops when the
// process ends, however it ends. A second copy of the game loads the store read-only and
// plays without saving. Every commit stores a checksum of all rows and the file carries an
// identity, so a damaged file or a journal from another file is noticed at open; such a file
// is set aside with its journals before anything is written, and the store as last
// checkpointed or the last good copy (`PATH.bak`, refreshed after every clean open) is played.
class SqlitePrefs : public Prefs {
  public:
    // Never gives up and never shows less than the file holds: a damaged file is set aside
    // (never deleted) and the best whole copy played; a file that cannot be written is read
    // and written again once it can. One line goes to `log` (may be null) when anything is
    // wrong.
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
    // keeps the changes dirty and tries again next frame; a store that could not be written
    // tries now and then to become writable.
    void Commit() override;
    bool Durable() const override;
    std::string Notice() const override;

    // True while this copy writes the file.
    bool durable() const { return mode_ == Mode::Writer; }

    // Commits between two attempts to become the writer.
    static constexpr int kRetryEvery = 30;

  private:
    enum class Mode {
        Writer,     // the file is ours to write
        OtherCopy,  // another copy of the game holds the file
        ReadOnly,   // the file cannot be written now (read-only, full disk, I/O error)
        Newer,      // written by a newer version of the game: never written by this one
        Diverged,   // the file changed behind our back: never written by this copy
        Memory,     // no file at all
    };
    enum class OpenResult { Ok, Damaged, Unusable, Newer };
    using Rows = std::map<std::string, Entry, std::less<>>;
    SqlitePrefs(std::string path, Log* log);
    OpenResult TryOpen(std::string& why, Rows& rows);
    OpenResult Fail(int rc, std::string& why);
    bool Exec(const char* sql, int& rc);
    bool Prepare(const char* sql, sqlite3_stmt** out, int& rc);
    bool Step(sqlite3_stmt* st);
    bool LoadRows(Rows& rows, int& rc);
    bool ReadOnlyLoad();
    bool TakeLock(int& err);
    void ReleaseLock();
    void BecomeWriter(Rows rows);
    void TryToWrite();
    void RotateBackup();
    bool CommitOnce();
    void Close();
    static int OnWal(void* self, sqlite3* db, const char* name, int frames);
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
    sqlite3_stmt* digest_ = nullptr;
    Rows values_;
    std::set<std::string, std::less<>> dirty_;
    bool clearAll_ = false;
    Mode mode_ = Mode::Memory;
    int lockFd_ = -1;
    bool failing_ = false;
    int failCode_ = 0;        // SQLite's primary code of the failure that stops saving
    int retryIn_ = 0;         // commits until the next attempt to become the writer
    int walFrames_ = 0;       // frames in the write-ahead log after the last commit
    bool ours_ = false;       // the open file carries our identity and checksum
    std::uint64_t base_ = 0;  // checksum of the rows as loaded, before this copy changed any
    std::string damaged_;     // what was done about a damaged file, until a save lands
    std::string lastError_;
};

}  // namespace sd

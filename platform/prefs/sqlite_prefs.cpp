#include "platform/prefs/sqlite_prefs.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <utility>

namespace sd {

namespace {

// Codes in the type column. Written to disk: never renumber.
constexpr int kCodeInt = 1;
constexpr int kCodeFloat = 2;
constexpr int kCodeString = 3;

int CodeOf(Prefs::Type t) {
    switch (t) {
        case Prefs::Type::Int:
            return kCodeInt;
        case Prefs::Type::Float:
            return kCodeFloat;
        case Prefs::Type::String:
            return kCodeString;
    }
    return 0;
}

// The one table, as it must look; anything else in the file means it is not our store.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
struct Column {
    const char* name;
    const char* declType;
    int pk;
};
constexpr Column kColumns[] = {{"key", "TEXT", 1}, {"type", "INTEGER", 0}, {"value", "", 0}};

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Renames a damaged file (and the journal files that belong to it, so they are never played
// into the fresh store) to a name that is not taken yet.
bool SetAside(const std::string& path, std::string& aside) {
    const std::string stem = path + ".damaged-" + std::to_string(std::time(nullptr));
    aside = stem;
    for (int n = 2; Exists(aside) || Exists(aside + "-wal"); ++n) {
        if (n > 1000) return false;
        aside = stem + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) return false;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (Exists(path + suffix)) std::filesystem::rename(path + suffix, aside + suffix, ec);
    }
    return true;
}

// A reason short enough for one log line.
std::string Brief(std::string_view why) {
    constexpr size_t kMax = 160;
    return why.size() <= kMax ? std::string(why) : std::string(why.substr(0, kMax)) + "...";
}

std::string_view Text(sqlite3_stmt* st, int col) {
    const unsigned char* p = sqlite3_column_text(st, col);
    const int n = sqlite3_column_bytes(st, col);
    if (!p || n <= 0) return {};
    return {reinterpret_cast<const char*>(p), static_cast<size_t>(n)};
}

// One stored row as a typed entry. Rows with an unknown type or a value that does not match
// it are left out, so they read as absent.
bool ReadRow(sqlite3_stmt* st, Prefs::Entry& e) {
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT) return false;
    if (sqlite3_column_type(st, 1) != SQLITE_INTEGER) return false;
    const sqlite3_int64 code = sqlite3_column_int64(st, 1);
    const int valueType = sqlite3_column_type(st, 2);
    if (code == kCodeInt && valueType == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(st, 2);
        if (v < INT_MIN || v > INT_MAX) return false;
        e.type = Prefs::Type::Int;
        e.i = static_cast<int>(v);
    } else if (code == kCodeFloat && valueType == SQLITE_FLOAT) {
        const double v = sqlite3_column_double(st, 2);
        if (std::isnan(v) || (std::isfinite(v) && std::fabs(v) > FLT_MAX)) return false;
        e.type = Prefs::Type::Float;
        e.f = static_cast<float>(v);
    } else if (code == kCodeString && valueType == SQLITE_TEXT) {
        e.type = Prefs::Type::String;
        e.s = std::string(Text(st, 2));
    } else {
        return false;
    }
    e.key = std::string(Text(st, 0));
    return true;
}

}  // namespace

SqlitePrefs::SqlitePrefs(std::string path, Log* log) : path_(std::move(path)), log_(log) {}

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const std::string& path, Log* log) {
    std::unique_ptr<SqlitePrefs> p(new SqlitePrefs(path, log));
    std::string why;
    const OpenResult first = p->TryOpen(why);
    if (first == OpenResult::Ok) return p;
    p->Close();
    if (first == OpenResult::Unusable) {
        p->Warn("store: cannot use " + path + " (" + why + "); keeping settings in memory only");
        return p;
    }
    std::string aside;
    if (!SetAside(path, aside)) {
        p->Warn("store: " + path + " is damaged (" + why +
                ") and cannot be set aside; keeping settings in memory only");
        return p;
    }
    std::string whyFresh;
    if (p->TryOpen(whyFresh) == OpenResult::Ok) {
        p->Warn("store: " + path + " was damaged (" + why + "); set aside as " + aside +
                ", starting fresh");
        return p;
    }
    p->Close();
    p->Warn("store: " + path + " was damaged (" + why + "), set aside as " + aside +
            "; a fresh store cannot be made (" + whyFresh + "); keeping settings in memory only");
    return p;
}

SqlitePrefs::~SqlitePrefs() {
    Commit();
    Close();
}

void SqlitePrefs::Warn(std::string line) const {
    // SQLite's reasons can span lines or carry bytes from the damaged file.
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    if (log_) log_->Warn(line);
}

SqlitePrefs::OpenResult SqlitePrefs::Fail(int rc, std::string& why) {
    values_.clear();  // half a save is worse than none
    why = Brief(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenResult::Damaged
                                                                 : OpenResult::Unusable;
}

bool SqlitePrefs::Exec(const char* sql, int& rc) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

bool SqlitePrefs::Prepare(const char* sql, sqlite3_stmt** out, int& rc) {
    rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    return rc == SQLITE_OK;
}

SqlitePrefs::OpenResult SqlitePrefs::TryOpen(std::string& why) {
    values_.clear();
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, why);
    // Another copy of the game may hold the file for a moment while we open it; during play
    // a busy file just delays the commit to the next frame instead of stalling one.
    sqlite3_busy_timeout(db_, 2000);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_stmt* st = nullptr;
    if (!Prepare("PRAGMA quick_check", &st, rc)) return Fail(rc, why);
    rc = sqlite3_step(st);
    const bool healthy = rc == SQLITE_ROW && Text(st, 0) == "ok";
    if (rc == SQLITE_ROW && !healthy) why = Brief(Text(st, 0));
    if (rc == SQLITE_ROW) rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) return Fail(rc, why);
    if (!healthy) return OpenResult::Damaged;

    // The file must hold our table and nothing else, or be empty.
    int objects = 0;
    bool ours = false;
    if (!Prepare("SELECT type, name FROM sqlite_master", &st, rc)) return Fail(rc, why);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++objects;
        ours = ours || (Text(st, 0) == "table" && Text(st, 1) == "prefs");
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return Fail(rc, why);
    if (objects > 0) {
        int n = 0;
        bool shaped = ours && objects == 1;
        if (shaped) {
            if (!Prepare("PRAGMA table_info(prefs)", &st, rc)) return Fail(rc, why);
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const bool known = n < static_cast<int>(std::size(kColumns));
                shaped = shaped && known && Text(st, 1) == kColumns[n].name &&
                         Text(st, 2) == kColumns[n].declType &&
                         sqlite3_column_int(st, 5) == kColumns[n].pk;
                ++n;
            }
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE) return Fail(rc, why);
        }
        if (!shaped || n != static_cast<int>(std::size(kColumns))) {
            why = "not a settings store";
            return OpenResult::Damaged;
        }
    }
    // Only now, knowing the file is ours, may it be changed.
    if (!Exec("PRAGMA journal_mode=WAL", rc)) return Fail(rc, why);
    if (!Exec("PRAGMA synchronous=NORMAL", rc)) return Fail(rc, why);
    if (objects == 0 && !Exec(kCreateTable, rc)) return Fail(rc, why);

    if (!LoadRows(rc)) return Fail(rc, why);
    if (!Prepare("BEGIN IMMEDIATE", &begin_, rc) || !Prepare("COMMIT", &commit_, rc) ||
        !Prepare("ROLLBACK", &rollback_, rc) ||
        !Prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", &upsert_,
                 rc) ||
        !Prepare("DELETE FROM prefs WHERE key = ?1", &delete_, rc) ||
        !Prepare("DELETE FROM prefs", &clear_, rc)) {
        return Fail(rc, why);
    }
    sqlite3_busy_timeout(db_, 0);
    return OpenResult::Ok;
}

bool SqlitePrefs::LoadRows(int& rc) {
    sqlite3_stmt* st = nullptr;
    if (!Prepare("SELECT key, type, value FROM prefs", &st, rc)) return false;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Entry e{{}, Type::Int, 0, 0.0f, {}};
        if (ReadRow(st, e)) {
            std::string key = e.key;
            values_.emplace(std::move(key), std::move(e));
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

void SqlitePrefs::Close() {
    for (sqlite3_stmt** st : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &clear_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SqlitePrefs::Step(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) lastError_ = Brief(sqlite3_errmsg(db_));
    sqlite3_reset(st);
    return ok;
}

void SqlitePrefs::Commit() {
    if (!clearAll_ && dirty_.empty()) return;
    if (!db_) {
        clearAll_ = false;
        dirty_.clear();
        return;
    }
    bool ok = Step(begin_);
    if (ok && clearAll_) ok = Step(clear_);
    for (auto k = dirty_.begin(); ok && k != dirty_.end(); ++k) {
        const std::string& key = *k;
        auto it = values_.find(key);
        if (it == values_.end()) {
            sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            ok = Step(delete_);
            continue;
        }
        const Entry& e = it->second;
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, CodeOf(e.type));
        switch (e.type) {
            case Type::Int:
                sqlite3_bind_int(upsert_, 3, e.i);
                break;
            case Type::Float:
                sqlite3_bind_double(upsert_, 3, e.f);
                break;
            case Type::String:
                sqlite3_bind_text(upsert_, 3, e.s.data(), static_cast<int>(e.s.size()),
                                  SQLITE_STATIC);
                break;
        }
        ok = Step(upsert_);
    }
    if (ok) ok = Step(commit_);
    if (!ok) {
        if (!sqlite3_get_autocommit(db_)) Step(rollback_);
        if (!failing_) Warn("store: cannot save to " + path_ + " (" + lastError_ + "); retrying");
        failing_ = true;
        return;
    }
    if (failing_) Warn("store: saving to " + path_ + " works again");
    failing_ = false;
    clearAll_ = false;
    dirty_.clear();
}

const Prefs::Entry* SqlitePrefs::Find(std::string_view key, Type t) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.type != t) return nullptr;
    return &it->second;
}

int SqlitePrefs::GetInt(std::string_view key) const {
    const Entry* e = Find(key, Type::Int);
    return e ? e->i : 0;
}

float SqlitePrefs::GetFloat(std::string_view key) const {
    const Entry* e = Find(key, Type::Float);
    return e ? e->f : 0.0f;
}

std::string SqlitePrefs::GetString(std::string_view key) const {
    const Entry* e = Find(key, Type::String);
    return e ? e->s : std::string();
}

bool SqlitePrefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

Prefs::Entry& SqlitePrefs::Slot(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), Entry{std::string(key), Type::Int, 0, 0.0f, {}})
                 .first;
    }
    return it->second;
}

void SqlitePrefs::MarkDirty(std::string_view key) {
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void SqlitePrefs::SetInt(std::string_view key, int value) {
    Entry& e = Slot(key);
    e.type = Type::Int;
    e.i = value;
    e.f = 0.0f;
    e.s.clear();
    MarkDirty(key);
}

void SqlitePrefs::SetFloat(std::string_view key, float value) {
    Entry& e = Slot(key);
    e.type = Type::Float;
    e.i = 0;
    e.f = value;
    e.s.clear();
    MarkDirty(key);
}

void SqlitePrefs::SetString(std::string_view key, std::string_view value) {
    Entry& e = Slot(key);
    e.type = Type::String;
    e.i = 0;
    e.f = 0.0f;
    e.s.assign(value);
    MarkDirty(key);
}

void SqlitePrefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    MarkDirty(key);
}

void SqlitePrefs::DeleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

std::vector<Prefs::Entry> SqlitePrefs::All() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& kv : values_)
        out.push_back(kv.second);
    return out;
}

}  // namespace sd

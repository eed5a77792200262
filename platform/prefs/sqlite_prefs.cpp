#include "platform/prefs/sqlite_prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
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
// The store's identity, its format and the checksum of its rows.
constexpr const char* kCreateMeta =
    "CREATE TABLE meta(name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr Column kMetaColumns[] = {{"name", "TEXT", 1}, {"value", "", 0}};
// In the file header: whose file this is. Written to disk: never change.
constexpr std::int64_t kAppId = 0x53446967;  // "SDig"
// Raised when a change of layout would mislead an older game; it then leaves the file alone.
constexpr std::int64_t kFormat = 1;
constexpr const char* kBackup = ".bak";
constexpr const char* kBackupTmp = ".bak.tmp";
// Frames the log may hold before it is folded into the file (4 KiB pages). On a disk each fold
// costs two syncs, so the log may grow to a MiB and is then written again from its start, never
// cut: cutting and growing it cost the file system more than the fold. In the browser the whole
// log is copied to storage after every commit, so it stays short and is cut at each fold.
#ifdef __EMSCRIPTEN__
constexpr int kCheckpointFrames = 32;
constexpr int kCheckpointMode = SQLITE_CHECKPOINT_TRUNCATE;
#else
constexpr int kCheckpointFrames = 256;
constexpr int kCheckpointMode = SQLITE_CHECKPOINT_PASSIVE;
#endif

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

struct Header {
    bool exists = false;
    std::uintmax_t size = 0;
    bool valid = false;  // a whole SQLite header
    bool walMode = false;
    std::int64_t appId = 0, userVersion = 0;
};

std::int64_t BigEndian32(const unsigned char* p) {
    return std::int64_t(std::int32_t(std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                                     std::uint32_t(p[2]) << 8 | std::uint32_t(p[3])));
}

// The header as it lies in the file itself, whatever a journal beside it says.
Header ReadHeader(const std::string& path) {
    Header h;
    std::error_code ec;
    h.exists = std::filesystem::is_regular_file(path, ec);
    if (!h.exists) return h;
    h.size = std::filesystem::file_size(path, ec);
    if (ec) h.size = 0;
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 100> b{};
    in.read(reinterpret_cast<char*>(b.data()), std::streamsize(b.size()));
    if (in.gcount() != std::streamsize(b.size())) return h;
    if (std::memcmp(b.data(), "SQLite format 3", 16) != 0) return h;
    h.valid = true;
    h.walMode = b[18] == 2 && b[19] == 2;
    h.userVersion = BigEndian32(&b[60]);
    h.appId = BigEndian32(&b[68]);
    return h;
}

void RemoveWithJournals(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path + suffix, ec);
}

// Failures of the machine rather than of the file: they may pass.
bool Transient(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_PROTOCOL:
        case SQLITE_INTERRUPT:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

// The line on screen while saves do not land, by what stops them.
std::string SavingNotice(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return "Disk full: saving paused";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "Save busy: saving paused";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "Save is read-only: not saving";
        default:
            return "Cannot write save: saving paused";
    }
}

// FNV-1a over every row in key order: tells a whole store from one that lost or garbled rows.
std::uint64_t Digest(const std::map<std::string, Prefs::Entry, std::less<>>& rows) {
    std::uint64_t h = 1469598103934665603ULL;
    auto add = [&h](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ULL;
    };
    for (const auto& [key, e] : rows) {
        // Exactly the rows that read back: a NaN is stored but reads as absent.
        if (e.type == Prefs::Type::Float && std::isnan(e.f)) continue;
        const std::uint64_t keyLen = key.size();
        add(&keyLen, sizeof keyLen);
        add(key.data(), key.size());
        const unsigned char code = static_cast<unsigned char>(CodeOf(e.type));
        add(&code, 1);
        switch (e.type) {
            case Prefs::Type::Int:
                add(&e.i, sizeof e.i);
                break;
            case Prefs::Type::Float: {
                const float f = e.f + 0.0f;  // -0 may read back as 0
                add(&f, sizeof f);
                break;
            }
            case Prefs::Type::String: {
                const std::uint64_t n = e.s.size();
                add(&n, sizeof n);
                add(e.s.data(), e.s.size());
                break;
            }
        }
    }
    return h;
}

std::int64_t NewIdentity() {
    std::random_device rd;
    std::uint32_t v = 0;
    while (v == 0)
        v = (rd() ^ std::uint32_t(std::time(nullptr)) ^ std::uint32_t(getpid())) & 0x7fffffffu;
    return v;
}

// A path as a file: URI (only the characters a URI gives meaning to are escaped).
std::string UriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* kHex = "0123456789ABCDEF";
            out += '%';
            out += kHex[(static_cast<unsigned char>(c) >> 4) & 15];
            out += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string_view Text(sqlite3_stmt* st, int col);

bool QueryInt(sqlite3* db, const char* sql, std::int64_t& out, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return false;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) out = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    const bool ok = rc == SQLITE_ROW;
    if (ok) rc = SQLITE_OK;
    return ok;
}

// False when the row is absent or not an integer; rc says whether the read itself failed.
bool QueryMeta(sqlite3* db, const char* name, std::int64_t& out, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE name = ?1", -1, &st, nullptr);
    if (rc != SQLITE_OK) return false;
    sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
    rc = sqlite3_step(st);
    const bool found = rc == SQLITE_ROW && sqlite3_column_type(st, 0) == SQLITE_INTEGER;
    if (found) out = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    return found;
}

// Whether `table` has exactly these columns; false only when the question could not be asked.
bool Shaped(sqlite3* db, const char* table, const Column* cols, std::size_t n, bool& shaped,
            int& rc) {
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("PRAGMA table_info(") + table + ")";
    rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    if (rc != SQLITE_OK) return false;
    std::size_t i = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        shaped = shaped && i < n && Text(st, 1) == cols[i].name &&
                 Text(st, 2) == cols[i].declType && sqlite3_column_int(st, 5) == cols[i].pk;
        ++i;
    }
    sqlite3_finalize(st);
    shaped = shaped && i == n;
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_OK;
    return true;
}

bool SetAsideOne(const std::string& path, const std::string& stem, std::string& aside) {
    const std::string base = stem + std::to_string(std::time(nullptr));
    aside = base;
    for (int n = 2; Exists(aside); ++n) {
        if (n > 1000) return false;
        aside = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    return !ec;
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
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        p->Warn("store: cannot use " + path + " (it is a folder); keeping settings in memory only");
        return p;
    }
    int err = 0;
    if (!p->TakeLock(err)) {
        const bool loaded = p->ReadOnlyLoad();
        if (err == EWOULDBLOCK) {
            p->mode_ = Mode::OtherCopy;
            p->Warn("store: " + path +
                    " is open in another copy of the game; playing without saving");
        } else {
            p->mode_ = loaded ? Mode::ReadOnly : Mode::Memory;
            p->failCode_ = err == ENOSPC ? SQLITE_FULL : SQLITE_READONLY;
            p->Warn("store: cannot lock " + path + " (" + std::strerror(err) + "); " +
                    (loaded ? "playing from a read-only copy" : "keeping settings in memory only") +
                    ", retrying");
        }
        return p;
    }
    RemoveWithJournals(path + kBackupTmp);
    const bool existed = Exists(path);
    // A store of ours is always in WAL mode, so a rollback journal beside it is a stranger
    // that SQLite would play into it on the first read.
    const Header head = ReadHeader(path);
    if (head.valid && head.walMode && Exists(path + "-journal")) {
        std::string aside;
        SetAsideOne(path + "-journal", path + ".stray-", aside);
    }
    std::string why;
    Rows rows;
    OpenResult r = OpenResult::Damaged;
    if (existed && head.size == 0 && !Exists(path + "-wal") && Exists(path + kBackup)) {
        // An empty file where a store was: it lost everything, and a copy is there.
        why = "the file is empty";
    } else {
        r = p->TryOpen(why, rows);
    }
    if (r == OpenResult::Ok && rows.empty() && !existed) {
        // A new store: a copy kept from a save that is gone is no longer the last good one.
        RemoveWithJournals(path + kBackup);
    }
    if (r == OpenResult::Ok) {
        p->BecomeWriter(std::move(rows));
        if (!p->values_.empty()) p->RotateBackup();
        return p;
    }
    p->Close();
    if (r == OpenResult::Unusable || r == OpenResult::Newer) {
        const bool loaded = p->ReadOnlyLoad();
        p->ReleaseLock();
        if (r == OpenResult::Newer) {
            p->mode_ = Mode::Newer;
            p->Warn("store: " + path + " was saved by a newer version of the game; playing " +
                    "without saving");
        } else {
            p->mode_ = loaded ? Mode::ReadOnly : Mode::Memory;
            p->Warn("store: cannot write to " + path + " (" + why + "); " +
                    (loaded ? "playing from a read-only copy" : "keeping settings in memory only") +
                    ", retrying");
        }
        return p;
    }
    std::string aside;
    if (!SetAside(path, aside)) {
        const bool loaded = p->ReadOnlyLoad();
        p->ReleaseLock();
        p->mode_ = loaded ? Mode::ReadOnly : Mode::Memory;
        p->failCode_ = SQLITE_CANTOPEN;
        p->Warn("store: " + path + " is damaged (" + why +
                ") and cannot be set aside; keeping settings in memory only");
        return p;
    }
    // The best whole copy: the set-aside file without its journals (the store as last
    // checkpointed, which is all of it when only a journal was foreign), then the last good
    // copy. Each is checked like any store before it is played.
    for (const std::string& from : {aside, path + kBackup}) {
        if (!ReadHeader(from).valid) continue;
        std::error_code copyEc;
        std::filesystem::copy_file(from, path, std::filesystem::copy_options::overwrite_existing,
                                   copyEc);
        std::string whyCopy;
        if (!copyEc && p->TryOpen(whyCopy, rows) == OpenResult::Ok) {
            p->BecomeWriter(std::move(rows));
            p->damaged_ = "Save damaged: playing a backup";
            p->Warn("store: " + path + " was damaged (" + why + "); set aside as " + aside +
                    ", playing " +
                    (from == aside ? "it as last checkpointed" : "the last good copy"));
            return p;
        }
        p->Close();
        RemoveWithJournals(path);
    }
    std::string whyFresh;
    if (p->TryOpen(whyFresh, rows) == OpenResult::Ok) {
        p->BecomeWriter(std::move(rows));
        p->damaged_ = "Save damaged: starting fresh";
        p->Warn("store: " + path + " was damaged (" + why + "); set aside as " + aside +
                ", starting fresh");
        return p;
    }
    p->Close();
    p->ReleaseLock();
    p->mode_ = Mode::Memory;
    p->failCode_ = SQLITE_CANTOPEN;
    p->Warn("store: " + path + " was damaged (" + why + "), set aside as " + aside +
            "; a fresh store cannot be made (" + whyFresh + "); keeping settings in memory only");
    return p;
}

SqlitePrefs::~SqlitePrefs() {
    Commit();
    Close();
    ReleaseLock();
}

void SqlitePrefs::Warn(std::string line) const {
    // SQLite's reasons can span lines or carry bytes from the damaged file.
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    if (log_) log_->Warn(line);
}

bool SqlitePrefs::TakeLock(int& err) {
    if (lockFd_ >= 0) return true;
    err = 0;
    const int fd = ::open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = errno;
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        err = errno == EWOULDBLOCK ? EWOULDBLOCK : errno;
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    return true;
}

void SqlitePrefs::ReleaseLock() {
    if (lockFd_ < 0) return;
    ::close(lockFd_);  // drops the lock
    lockFd_ = -1;
}

SqlitePrefs::OpenResult SqlitePrefs::Fail(int rc, std::string& why) {
    why = Brief(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    failCode_ = rc & 0xff;
    // What the machine refuses now may work later; anything else is the file itself (not a
    // database, damaged, an unknown collation or schema format).
    return Transient(rc) ? OpenResult::Unusable : OpenResult::Damaged;
}

bool SqlitePrefs::Exec(const char* sql, int& rc) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

bool SqlitePrefs::Prepare(const char* sql, sqlite3_stmt** out, int& rc) {
    rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    return rc == SQLITE_OK;
}

int SqlitePrefs::OnWal(void* self, sqlite3*, const char*, int frames) {
    static_cast<SqlitePrefs*>(self)->walFrames_ = frames;
    return SQLITE_OK;
}

SqlitePrefs::OpenResult SqlitePrefs::TryOpen(std::string& why, Rows& rows) {
    rows.clear();
    ours_ = false;
    const Header raw = ReadHeader(path_);
    const int create = raw.exists ? 0 : SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | create | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, why);
    // Nothing may be played from a journal into the file before the file is known to be ours.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db_, 2000);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (sqlite3_db_readonly(db_, "main") == 1) return Fail(SQLITE_READONLY, why);
    sqlite3_stmt* st = nullptr;
    if (!Prepare("PRAGMA quick_check", &st, rc)) return Fail(rc, why);
    rc = sqlite3_step(st);
    const bool healthy = rc == SQLITE_ROW && Text(st, 0) == "ok";
    if (rc == SQLITE_ROW && !healthy) why = Brief(Text(st, 0));
    if (rc == SQLITE_ROW) rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) return Fail(rc, why);
    if (!healthy) return OpenResult::Damaged;

    // The file must hold our tables and nothing else, or be empty.
    int objects = 0;
    bool hasPrefs = false, hasMeta = false;
    if (!Prepare("SELECT type, name FROM sqlite_master", &st, rc)) return Fail(rc, why);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++objects;
        const bool table = Text(st, 0) == "table";
        hasPrefs = hasPrefs || (table && Text(st, 1) == "prefs");
        hasMeta = hasMeta || (table && Text(st, 1) == "meta");
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return Fail(rc, why);
    if (objects > 0) {
        bool shaped = hasPrefs && objects == 1 + int(hasMeta);
        if (shaped) {
            if (!Shaped(db_, "prefs", kColumns, std::size(kColumns), shaped, rc))
                return Fail(rc, why);
        }
        if (shaped && hasMeta) {
            if (!Shaped(db_, "meta", kMetaColumns, std::size(kMetaColumns), shaped, rc))
                return Fail(rc, why);
        }
        if (!shaped) {
            why = "not a settings store";
            return OpenResult::Damaged;
        }
    }
    std::int64_t appId = 0, id = 0;
    if (!QueryInt(db_, "PRAGMA application_id", appId, rc) ||
        !QueryInt(db_, "PRAGMA user_version", id, rc))
        return Fail(rc, why);
    // The header as the file itself has it against the header as read through the journal:
    // a journal of another store would carry another identity.
    if (raw.valid && raw.appId == kAppId && (appId != raw.appId || id != raw.userVersion)) {
        why = "its journal belongs to another file";
        return OpenResult::Damaged;
    }
    ours_ = objects > 0 && appId == kAppId;
    std::int64_t digest = 0;
    if (objects > 0 && !ours_ && (appId != 0 || hasMeta)) {
        why = "not a settings store";
        return OpenResult::Damaged;
    }
    if (ours_) {
        std::int64_t metaId = 0, format = 0;
        const bool haveId = hasMeta && QueryMeta(db_, "id", metaId, rc);
        if (hasMeta && rc != SQLITE_OK) return Fail(rc, why);
        const bool haveDigest = hasMeta && QueryMeta(db_, "digest", digest, rc);
        if (hasMeta && rc != SQLITE_OK) return Fail(rc, why);
        QueryMeta(db_, "format", format, rc);
        if (!haveId || !haveDigest || metaId != id) {
            why = "its parts do not belong together";
            return OpenResult::Damaged;
        }
        if (format > kFormat) return OpenResult::Newer;
    }
    // Only now, knowing the file is ours, may it be changed.
    if (!Exec("PRAGMA journal_mode=WAL", rc)) return Fail(rc, why);
    if (!Exec("PRAGMA synchronous=NORMAL", rc)) return Fail(rc, why);
    if (objects > 0 && !LoadRows(rows, rc)) return Fail(rc, why);
    if (ours_ && std::int64_t(Digest(rows)) != digest) {
        why = "its rows do not match their checksum";
        return OpenResult::Damaged;
    }
    if (!ours_) {
        // A new store, or one from before the checksum: give it an identity and a checksum,
        // and put them in the file itself, where a foreign journal cannot hide them.
        const std::int64_t newId = NewIdentity();
        std::string sql = "BEGIN IMMEDIATE;";
        if (objects == 0) sql += std::string(kCreateTable) + ";";
        sql += std::string(kCreateMeta) + ";PRAGMA application_id=" + std::to_string(kAppId) +
               ";PRAGMA user_version=" + std::to_string(newId) +
               ";INSERT INTO meta(name, value) VALUES('id', " + std::to_string(newId) +
               "), ('format', " + std::to_string(kFormat) + "), ('digest', " +
               std::to_string(std::int64_t(Digest(rows))) + ");COMMIT";
        if (!Exec(sql.c_str(), rc)) {
            const OpenResult r = Fail(rc, why);
            if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK", rc);
            return r;
        }
        rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, why);
        ours_ = true;
    }
    if (!Prepare("BEGIN IMMEDIATE", &begin_, rc) || !Prepare("COMMIT", &commit_, rc) ||
        !Prepare("ROLLBACK", &rollback_, rc) ||
        !Prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", &upsert_,
                 rc) ||
        !Prepare("DELETE FROM prefs WHERE key = ?1", &delete_, rc) ||
        !Prepare("DELETE FROM prefs", &clear_, rc) ||
        !Prepare("INSERT OR REPLACE INTO meta(name, value) VALUES('digest', ?1)", &digest_, rc)) {
        return Fail(rc, why);
    }
    // A clean close may now fold the journal into the file.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_wal_hook(db_, &SqlitePrefs::OnWal, this);
    sqlite3_busy_timeout(db_, 0);
    return OpenResult::Ok;
}

bool SqlitePrefs::LoadRows(Rows& rows, int& rc) {
    sqlite3_stmt* st = nullptr;
    if (!Prepare("SELECT key, type, value FROM prefs", &st, rc)) return false;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Entry e{{}, Type::Int, 0, 0.0f, {}};
        if (ReadRow(st, e)) {
            std::string key = e.key;
            rows.emplace(std::move(key), std::move(e));
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// What the file holds, for a copy that may not write it: never played into, never changed.
bool SqlitePrefs::ReadOnlyLoad() {
    Rows rows;
    bool loaded = false;
    const std::string uri = "file:" + UriPath(path_);
    // The second way reads the file alone, for a folder where the journal's index cannot be
    // made; what only the journal holds is missed then.
    for (const std::string& name : {uri + "?mode=ro", uri + "?immutable=1"}) {
        if (!Exists(path_)) break;
        int rc =
            sqlite3_open_v2(name.c_str(), &db_,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
            sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
            sqlite3_busy_timeout(db_, 500);
            rows.clear();
            loaded = LoadRows(rows, rc);
        }
        Close();
        if (loaded) break;
    }
    if (!loaded) rows.clear();
    values_ = std::move(rows);
    base_ = Digest(values_);
    return loaded;
}

void SqlitePrefs::BecomeWriter(Rows rows) {
    values_ = std::move(rows);
    base_ = Digest(values_);
    mode_ = Mode::Writer;
    failing_ = false;
    failCode_ = 0;
}

// The last good copy, refreshed only from a store that has just opened cleanly.
void SqlitePrefs::RotateBackup() {
    const std::string tmp = path_ + kBackupTmp;
    RemoveWithJournals(tmp);
    sqlite3* dst = nullptr;
    int rc =
        sqlite3_open_v2(tmp.c_str(), &dst,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // No journal and no syncs: a copy cut short by a crash fails its checks and is not used.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(dst, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr,
                          nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", db_, "main");
        if (b) {
            rc = sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        } else {
            rc = sqlite3_errcode(dst);
        }
    }
    sqlite3_close(dst);
    std::error_code ec;
    if (rc == SQLITE_OK) std::filesystem::rename(tmp, path_ + kBackup, ec);
    if (rc != SQLITE_OK || ec) {
        RemoveWithJournals(tmp);
        Warn("store: cannot refresh the last good copy of " + path_ + " (" +
             (ec ? ec.message() : std::string(sqlite3_errstr(rc))) + ")");
    }
}

void SqlitePrefs::Close() {
    for (sqlite3_stmt** st :
         {&begin_, &commit_, &rollback_, &upsert_, &delete_, &clear_, &digest_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SqlitePrefs::Step(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) {
        lastError_ = Brief(sqlite3_errmsg(db_));
        failCode_ = rc & 0xff;
    }
    sqlite3_reset(st);
    return ok;
}

bool SqlitePrefs::CommitOnce() {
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
    if (ok) {
        sqlite3_bind_int64(digest_, 1, std::int64_t(Digest(values_)));
        ok = Step(digest_);
    }
    if (ok) ok = Step(commit_);
    if (!ok && !sqlite3_get_autocommit(db_)) {
        const int code = failCode_;
        Step(rollback_);
        failCode_ = code;
    }
    return ok;
}

void SqlitePrefs::Commit() {
    if (!clearAll_ && dirty_.empty()) return;
    if (mode_ != Mode::Writer) {
        TryToWrite();
        if (mode_ != Mode::Writer) return;
    }
    bool ok = CommitOnce();
    if (!ok) {
        // Folding the log into the file and cutting it to nothing frees its room on a full
        // disk; then the same frame is tried once more.
        sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        walFrames_ = 0;
        ok = CommitOnce();
    }
    if (!ok) {
        if (!failing_) Warn("store: cannot save to " + path_ + " (" + lastError_ + "); retrying");
        failing_ = true;
        return;
    }
    if (failing_) Warn("store: saving to " + path_ + " works again");
    failing_ = false;
    failCode_ = 0;
    damaged_.clear();
    clearAll_ = false;
    dirty_.clear();
    base_ = Digest(values_);
    // Keep the log bounded: a big one is what fills a nearly full disk.
    if (walFrames_ >= kCheckpointFrames &&
        sqlite3_wal_checkpoint_v2(db_, "main", kCheckpointMode, nullptr, nullptr) == SQLITE_OK)
        walFrames_ = 0;
}

// A copy that could not write tries again now and then. It takes over only a file that still
// holds what it loaded, so it never writes its stale state over newer progress.
void SqlitePrefs::TryToWrite() {
    if (mode_ == Mode::Newer || mode_ == Mode::Diverged) return;
    if (retryIn_ > 0) {
        --retryIn_;
        return;
    }
    retryIn_ = kRetryEvery;
    std::error_code ec;
    if (std::filesystem::is_directory(path_, ec)) return;
    int err = 0;
    if (!TakeLock(err)) return;
    std::string why;
    Rows rows;
    const OpenResult r = TryOpen(why, rows);
    if (r == OpenResult::Ok && Digest(rows) == base_) {
        mode_ = Mode::Writer;
        failing_ = false;
        failCode_ = 0;
        Warn("store: " + path_ + " can be written again");
        return;
    }
    Close();
    ReleaseLock();
    if (r == OpenResult::Ok || r == OpenResult::Damaged) {
        mode_ = Mode::Diverged;
        Warn("store: " + path_ + " changed while this copy could not write it; not saving");
    }
}

bool SqlitePrefs::Durable() const {
    return mode_ == Mode::Writer && !failing_ && !clearAll_ && dirty_.empty();
}

std::string SqlitePrefs::Notice() const {
    switch (mode_) {
        case Mode::Writer:
            if (failing_) return SavingNotice(failCode_);
            return damaged_;
        case Mode::OtherCopy:
            return "Game open elsewhere: not saving";
        case Mode::ReadOnly:
            return SavingNotice(failCode_);
        case Mode::Newer:
            return "Save from a newer game: not saving";
        case Mode::Diverged:
            return "Save changed elsewhere: not saving";
        case Mode::Memory:
            return "Cannot open save: not saving";
    }
    return {};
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

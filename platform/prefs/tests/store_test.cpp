// The SQLite store: values survive a reopen, a frame lands whole or not at all, and a file
// that is not ours is set aside instead of lost.
#include "platform/prefs/sqlite_prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace sd {
namespace {

namespace fs = std::filesystem;
using Type = Prefs::Type;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Works through a connection of its own to build files the store did not write. A failed ASSERT
// here leaves only this helper, not the calling test.
void RawSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Keeps the order of All(), so comparing the result checks the ordering as well as the set of
// keys.
std::vector<std::string> Keys(const Prefs& p) {
    std::vector<std::string> keys;
    for (const Prefs::Entry& e : p.All())
        keys.push_back(e.key);
    return keys;
}

// Checks that `key` holds exactly `want`, and reads as absent with the other two types.
void ExpectHolds(const Prefs& p, const Prefs::Entry& want) {
    // An entry whose value is 0 or empty reads like an absent one through the getters, which is
    // why HasKey is checked too.
    SCOPED_TRACE("key '" + want.key + "'");
    EXPECT_TRUE(p.HasKey(want.key));
    EXPECT_EQ(p.GetInt(want.key), want.type == Type::Int ? want.i : 0);
    EXPECT_EQ(p.GetFloat(want.key), want.type == Type::Float ? want.f : 0.0f);
    EXPECT_EQ(p.GetString(want.key), want.type == Type::String ? want.s : "");
}

void ExpectAbsent(const Prefs& p, const std::string& key) {
    SCOPED_TRACE("key '" + key + "'");
    EXPECT_FALSE(p.HasKey(key));
    EXPECT_EQ(p.GetInt(key), 0);
    EXPECT_EQ(p.GetFloat(key), 0.0f);
    EXPECT_EQ(p.GetString(key), "");
}

// Gives each test its own directory with a default store path, and catches log output in memory so
// that tests can count the lines. A test may open several stores on the same path, and they share
// this log.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/seadig-store-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        path = dir + "/prefs.db";
        log.out = open_memstream(&logBuf, &logLen);
    }
    void TearDown() override {
        // The stream has to be closed before its buffer is freed, because closing still flushes
        // into it.
        std::fclose(log.out);
        std::free(logBuf);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::unique_ptr<SqlitePrefs> Open(const std::string& p) { return SqlitePrefs::Open(p, &log); }
    std::unique_ptr<SqlitePrefs> Open() { return Open(path); }

    std::vector<std::string> LogLines() {
        // open_memstream brings `logBuf` and `logLen` up to date only on a flush or close, and the
        // buffer may move as it grows. Lines are therefore copied out afresh on each call, counted
        // from the start of the test.
        std::fflush(log.out);
        std::vector<std::string> lines;
        std::istringstream in(std::string(logBuf, logLen));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The files a damaged `p` was renamed to (journals that went with it left out).
    std::vector<std::string> SetAside(const std::string& p) {
        // For prefs.db this matches names such as prefs.db.damaged- plus a suffix, so copies from
        // another store in the same directory are not counted.
        const std::string prefix = fs::path(p).filename().string() + ".damaged-";
        std::vector<std::string> out;
        for (const auto& f : fs::directory_iterator(dir)) {
            const std::string name = f.path().filename().string();
            const bool journal =
                name.find("-wal") != std::string::npos || name.find("-shm") != std::string::npos;
            if (name.rfind(prefix, 0) == 0 && !journal) out.push_back(f.path().string());
        }
        return out;
    }

    std::string dir;
    std::string path;
    Log log;
    char* logBuf = nullptr;
    size_t logLen = 0;
};

TEST_F(StoreTest, TypedValuesRoundTripThroughReopen) {
    // Covers the edges of each type: both int limits, a float below the smallest normal one,
    // infinity, text with an embedded zero byte, a key full of SQL punctuation and the empty key.
    const Prefs::Entry kCases[] = {
        {"int.zero", Type::Int, 0, 0, ""},
        {"int.min", Type::Int, INT_MIN, 0, ""},
        {"int.max", Type::Int, INT_MAX, 0, ""},
        {"float.tiny", Type::Float, 0, 1e-38f, ""},
        {"float.max", Type::Float, 0, FLT_MAX, ""},
        {"float.negative", Type::Float, 0, -2.5f, ""},
        {"float.inf", Type::Float, 0, INFINITY, ""},
        {"string.empty", Type::String, 0, 0, ""},
        {"string.utf8", Type::String, 0, 0, "Grüße, Käpt'n \xE2\x9A\x93"},
        {"string.nul", Type::String, 0, 0, std::string("a\0b", 3)},
        {"string.long", Type::String, 0, 0, std::string(100000, 'x')},
        {"key with 'quotes\"; DROP TABLE prefs;--", Type::String, 0, 0, "still here"},
        {"", Type::Int, 7, 0, ""},
        {"retyped", Type::String, 0, 0, "was an int first"},
    };
    std::vector<std::string> sortedKeys;
    {
        auto s = Open();
        ASSERT_TRUE(s->durable());
        // The last case writes this key again as a string; afterwards GetInt must read 0, not the
        // old 5.
        s->SetInt("retyped", 5);
        for (const auto& c : kCases) {
            switch (c.type) {
                case Type::Int:
                    s->SetInt(c.key, c.i);
                    break;
                case Type::Float:
                    s->SetFloat(c.key, c.f);
                    break;
                case Type::String:
                    s->SetString(c.key, c.s);
                    break;
            }
            sortedKeys.push_back(c.key);
        }
        for (const auto& c : kCases)
            ExpectHolds(*s, c);  // served before the commit
        s->Commit();
    }
    // std::string compares bytes as unsigned, so the empty key comes first. All() is expected to
    // list keys in that same order.
    std::sort(sortedKeys.begin(), sortedKeys.end());
    auto s = Open();
    for (const auto& c : kCases)
        ExpectHolds(*s, c);
    ExpectAbsent(*s, "never.written");
    EXPECT_EQ(Keys(*s), sortedKeys);
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(StoreTest, DeletesPersistAndWritesAfterDeleteAllSurvive) {
    {
        auto s = Open();
        s->SetInt("a", 1);
        s->SetInt("b", 2);
        s->SetInt("c", 3);
        s->Commit();
        s->DeleteKey("b");
        // Deleting a key that does not exist must be harmless and must not stop the delete of "b"
        // from being committed.
        s->DeleteKey("never.written");
        ExpectAbsent(*s, "b");
        s->Commit();
    }
    {
        auto s = Open();
        EXPECT_EQ(Keys(*s), (std::vector<std::string>{"a", "c"}));
        s->DeleteAll();
        ExpectAbsent(*s, "a");
        // The write comes after DeleteAll in the same frame, so the clear must not swallow it: "c"
        // comes back as 30 while "a" stays gone.
        s->SetInt("c", 30);
        s->SetString("d", "new");
        s->Commit();
    }
    {
        auto s = Open();
        EXPECT_EQ(Keys(*s), (std::vector<std::string>{"c", "d"}));
        ExpectHolds(*s, {"c", Type::Int, 30, 0, ""});
        ExpectHolds(*s, {"d", Type::String, 0, 0, "new"});
        // One frame: write, delete, rewrite with another type; clear twice around a write.
        s->SetInt("e", 1);
        s->DeleteKey("e");
        s->SetFloat("e", 2.0f);
        s->DeleteAll();
        s->SetInt("f", 1);
        s->DeleteAll();
        s->SetInt("g", 7);
        s->SetFloat("h", 0.5f);
        s->DeleteKey("h");
        s->Commit();
    }
    auto s = Open();
    // Of that frame only "g" is left: "c" and "d" came from disk and were cleared, "e" and "f"
    // fell to the two clears, and "h" was deleted after being written.
    EXPECT_EQ(Keys(*s), (std::vector<std::string>{"g"}));
    ExpectHolds(*s, {"g", Type::Int, 7, 0, ""});
}

TEST_F(StoreTest, NothingIsDurableBeforeCommit) {
    auto writer = Open();
    writer->SetInt("gold", 1);
    writer->SetString("name", "Nerissa");
    writer->Commit();
    writer->SetInt("gold", 2);
    writer->DeleteKey("name");
    writer->SetInt("fresh", 1);
    {
        // A second store on the same file sees just what was committed, while the writer still
        // holds three pending changes.
        auto reader = Open();
        ExpectHolds(*reader, {"gold", Type::Int, 1, 0, ""});
        ExpectHolds(*reader, {"name", Type::String, 0, 0, "Nerissa"});
        ExpectAbsent(*reader, "fresh");
    }
    writer.reset();  // closing commits what is pending
    auto reader = Open();
    // All three pending changes landed on close: "fresh" was added, "gold" became 2 and "name" was
    // deleted.
    EXPECT_EQ(Keys(*reader), (std::vector<std::string>{"fresh", "gold"}));
    ExpectHolds(*reader, {"gold", Type::Int, 2, 0, ""});
}

// A session commits many thousands of frames: the log beside the file must stop growing
// (anything left holding a read of it would keep it from starting over).
TEST_F(StoreTest, TheLogStaysSmallOverThousandsOfCommits) {
    auto s = Open();
    std::uintmax_t largest = 0;
    for (int n = 1; n <= 4000; ++n) {
        s->SetInt("money", n);
        s->SetString("inventory", std::string(std::size_t(n % 700), 'x'));
        // The key comes and goes every seven frames. 3997 = 571 * 7 deletes it and 4000 = 3997 + 3
        // sets it again, so the last frame leaves it holding 4000.
        if (n % 7 == 0) s->DeleteKey("bomb");
        if (n % 7 == 3) s->SetInt("bomb", n);
        s->Commit();
        ASSERT_GT(s->GetInt("money"), 0);  // reads between commits, as the game's frames do
        std::error_code ec;
        // With an error code, file_size returns the largest possible value on failure. A missing
        // log file would therefore break the upper bound below instead of passing unnoticed.
        largest = std::max(largest, fs::file_size(path + "-wal", ec));
    }
    EXPECT_GT(largest, 0u);
    // The ceiling is 2 MiB, shared by 4000 commits that carry up to 699 bytes of inventory each.
    EXPECT_LE(largest, std::uintmax_t(2) << 20);
    s.reset();
    auto reader = Open();
    ExpectHolds(*reader, {"money", Type::Int, 4000, 0, ""});
    ExpectHolds(*reader, {"bomb", Type::Int, 4000, 0, ""});  // set again at 4000, last at 3997
}

TEST_F(StoreTest, CommitOnLockedFileKeepsChangesForNextFrame) {
    auto s = Open();
    s->SetInt("depth", 1);
    s->Commit();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, so the store's commits cannot get in until
    // this transaction ends.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    s->SetInt("depth", 2);
    s->Commit();
    s->Commit();
    EXPECT_EQ(LogLines().size(), 1u);  // told once, not every frame
    // The pending value is still served from the store although neither commit reached the file.
    EXPECT_EQ(s->GetInt("depth"), 2);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // Nothing is set again before this commit, so the 2 found after reopening must come from the
    // change kept through the failed ones.
    s->Commit();
    EXPECT_EQ(LogLines().size(), 2u);  // and once that it works again
    EXPECT_TRUE(s->Durable());
    s.reset();
    auto reader = Open();
    ExpectHolds(*reader, {"depth", Type::Int, 2, 0, ""});
}

// Every key of frame n holds n, as an int, a float or a text.
constexpr int kFrameKeys = 24;

std::string FrameKey(int k) {
    return "k" + std::to_string(k);
}

// Derives the expected entry from key number and frame number alone, so the parent can check a
// frame written by another process. In frame 5, k0 holds the int 5, k1 the float 5.0 and k2 the
// text "5".
Prefs::Entry FrameValue(int k, int n) {
    switch (k % 3) {
        case 0:
            return {FrameKey(k), Type::Int, n, 0, ""};
        case 1:
            return {FrameKey(k), Type::Float, 0, static_cast<float>(n), ""};
        default:
            return {FrameKey(k), Type::String, 0, 0, std::to_string(n)};
    }
}

// Writes a byte to `done` after every commit, so the parent can time its kill by commits.
[[noreturn]] void WriteFramesUntilKilled(const std::string& path, int done) {
    auto s = SqlitePrefs::Open(path, nullptr);
    // Carries on from the last frame found in the file, so numbers keep rising from one round to
    // the next.
    for (int n = s->GetInt("frame") + 1;; ++n) {
        // Every seventh frame also clears the store first, so a kill can land around a commit that
        // holds a delete and 25 writes. A torn one would show up as missing keys.
        if (n % 7 == 0) s->DeleteAll();
        s->SetInt("frame", n);
        for (int k = 0; k < kFrameKeys; ++k) {
            const Prefs::Entry e = FrameValue(k, n);
            if (e.type == Type::Int) s->SetInt(e.key, e.i);
            if (e.type == Type::Float) s->SetFloat(e.key, e.f);
            if (e.type == Type::String) s->SetString(e.key, e.s);
        }
        s->Commit();
        (void)!write(done, "c", 1);
    }
}

// Each round forks a writer, kills it with SIGKILL and reopens the same file. The frame number
// found must not go back, and the 24 other keys must all belong to that frame.
TEST_F(StoreTest, WriterKilledMidStreamLeavesOneWholeFrame) {
    std::mt19937 rng(611);
    int lastFrame = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            // This call never returns, so the child cannot fall through into the parent's half of
            // the test.
            WriteFramesUntilKilled(path, fds[1]);
        }
        // Without this the parent would hold a write end itself, and read() could never report end
        // of file if the child died early.
        close(fds[1]);
        // The kill lands after the k-th commit (k = 0: while the store opens), whatever the
        // machine's speed.
        for (int k = std::uniform_int_distribution<int>(0, 60)(rng); k > 0;) {
            char buf[64];
            // Asking for at most k bytes keeps the count from dropping below zero. The writer does
            // not wait, so it may be further along than k commits when the signal arrives.
            const ssize_t n = read(fds[0], buf, std::size_t(std::min(k, 64)));
            if (n <= 0) break;
            k -= int(n);
        }
        // The kill comes before the read end is closed; the other way round, the writer could die
        // of SIGPIPE and fail the signal check below.
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        close(fds[0]);
        int status = 0;
        // Once the child is reaped its file locks are gone, so the reopen does not compete with
        // it.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer died early";

        auto s = Open();
        const int n = s->GetInt("frame");
        EXPECT_GE(n, lastFrame) << "a committed frame was lost";
        for (int k = 0; k < kFrameKeys; ++k) {
            // Frame 0 means no commit has landed yet, so not even part of the first frame may be
            // visible.
            if (n == 0) {
                ExpectAbsent(*s, FrameKey(k));
            } else {
                ExpectHolds(*s, FrameValue(k, n));
            }
        }
        lastFrame = n;
    }
    EXPECT_GT(lastFrame, 0) << "the writer never got a frame in";
    // Being killed is not damage: reopening must neither report anything nor set the file aside.
    EXPECT_TRUE(LogLines().empty());
    EXPECT_TRUE(SetAside(path).empty());
}

void MakeGarbage(const std::string& p) {
    std::mt19937 rng(5);
    std::string bytes(8192, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    WriteFile(p, bytes);
}

// A valid SQLite database that has no prefs table, so it belongs to something else.
void MakeForeignTable(const std::string& p) {
    RawSql(p, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)");
}

// The table name fits but the type column is missing, so checking the name alone would not be
// enough.
void MakeWrongColumns(const std::string& p) {
    RawSql(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES('a', 1)");
}

// A real store whose second page (the table's root) was overwritten.
void MakeBrokenPage(const std::string& p) {
    {
        auto s = SqlitePrefs::Open(p, nullptr);
        for (int k = 0; k < 400; ++k)
            s->SetString("key" + std::to_string(k), "some value");
    }
    std::string bytes = ReadFile(p);
    // Two pages of 4096 bytes are needed for the overwrite below to stay inside the file. The
    // first page is left intact, so the file still starts like a real database.
    ASSERT_GE(bytes.size(), 8192u);
    for (size_t i = 4096; i < 8192; ++i)
        bytes[i] = static_cast<char>(0xA5 ^ i);
    WriteFile(p, bytes);
}

TEST_F(StoreTest, DamagedFileIsSetAsideAndStoreStartsFresh) {
    struct Damage {
        const char* name;
        void (*make)(const std::string&);
    };
    const Damage kDamages[] = {
        {"garbage", MakeGarbage},
        {"foreign_table", MakeForeignTable},
        {"wrong_columns", MakeWrongColumns},
        {"broken_page", MakeBrokenPage},
    };
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        const std::string p = dir + "/" + d.name + ".db";
        d.make(p);
        // Read before the store touches the file, so the set-aside copy can be compared byte for
        // byte.
        const std::string original = ReadFile(p);
        const size_t linesBefore = LogLines().size();
        {
            auto s = Open(p);
            EXPECT_TRUE(s->durable());
            EXPECT_TRUE(s->All().empty());
            // One damaged file costs exactly one log line; opening the fresh store again further
            // down must add none.
            EXPECT_EQ(LogLines().size(), linesBefore + 1);
            s->SetInt("ok", 1);
        }
        const std::vector<std::string> aside = SetAside(p);
        ASSERT_EQ(aside.size(), 1u);
        // EXPECT_TRUE on the comparison keeps thousands of binary bytes out of the failure
        // message.
        EXPECT_TRUE(ReadFile(aside[0]) == original) << "the set-aside copy differs";

        auto s = Open(p);
        ExpectHolds(*s, {"ok", Type::Int, 1, 0, ""});
        EXPECT_EQ(LogLines().size(), linesBefore + 1);
        EXPECT_EQ(SetAside(p).size(), 1u);
    }
}

TEST_F(StoreTest, SecondDamageInTheSameSecondKeepsBothCopies) {
    WriteFile(path,
              "first bad file, long enough to be read as a header...........................");
    Open().reset();
    // Overwrites the fresh store that the first open left at this path, so the second open has a
    // damaged file to rename as well.
    WriteFile(path,
              "second bad file, long enough to be read as a header..........................");
    Open().reset();
    std::vector<std::string> contents;
    for (const std::string& f : SetAside(path))
        contents.push_back(ReadFile(f).substr(0, 6));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first ", "second"}));
}

TEST_F(StoreTest, NoUsableFileKeepsValuesInMemory) {
    // The first path has no parent directory and the second is itself a directory, so neither can
    // be opened as a database file.
    const std::string kPaths[] = {dir + "/missing/prefs.db", dir};
    for (const std::string& p : kPaths) {
        SCOPED_TRACE(p);
        const size_t linesBefore = LogLines().size();
        auto s = Open(p);
        EXPECT_FALSE(s->durable());
        EXPECT_EQ(LogLines().size(), linesBefore + 1);
        s->SetString("mode", "story");
        s->Commit();
        // The value must outlive a commit that has no file to go to.
        ExpectHolds(*s, {"mode", Type::String, 0, 0, "story"});
    }
    EXPECT_TRUE(fs::is_directory(dir)) << "a directory must never be set aside";
}

}  // namespace
}  // namespace sd

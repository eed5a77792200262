// The store under faults of the machine and of the files around it: a full disk, a file that
// cannot be written, a second copy of the game, a journal from another file, a file cut short,
// files SQLite cannot read. Saves never silently stop, never land over newer progress, and
// what the file holds is never hidden.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/prefs/sqlite_prefs.h"

namespace sd {
namespace {

namespace fs = std::filesystem;

// A missing file and an empty one both give "", so callers that need real bytes assert that the
// result is not empty.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Old content is dropped first. The stream is a temporary that closes at the end of the statement,
// so the bytes are in the file before the caller's next line opens it.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A disk of limited room and a switch that makes every file read-only, as SQLite's own VFS
// seam sees them: writes that would grow the folder past the quota fail with SQLITE_FULL.
struct FaultyDisk {
    // SQLite hands the I/O functions below a file and no user pointer, so they reach the quota and
    // switches through this. It allows one disk at a time, and it must be set while a connection
    // opened through this VFS lives.
    static FaultyDisk* current;
    std::string dir;
    std::uintmax_t quota = UINTMAX_MAX;  // bytes the folder's files may take
    bool readOnly = false;
    // Read() counts this down once per failed read, whichever open file the read is for; at zero
    // reads reach the real file again.
    int failReads = 0;  // the next reads of a store file that fail with an I/O error
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};

    // SQLite allocates szOsFile bytes per open file and passes them around as a sqlite3_file.
    // `base` must stay the first member, or the casts between the two types break.
    struct File {
        sqlite3_file base;
        sqlite3_file* inner;  // the real file, allocated right after this struct
    };
    // One table shared by the files opened through this VFS, so it must outlive them. Open() fills
    // it again each time; the forwarding functions go through the inner file's own table, so they
    // do not depend on which file filled it last.
    sqlite3_io_methods methods{};

    // Measured anew from the folder, so backups and files set aside count against the quota as
    // well as the store and its journals.
    std::uintmax_t Used() const {
        std::uintmax_t n = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) {
            const std::string name = e.path().filename().string();
            // The shared-memory index and the lock file do not pass through Write(), so counting
            // them would use up room that the quota check never granted.
            if (name.find("-shm") != std::string::npos || name.find(".lock") != std::string::npos)
                continue;
            n += e.is_regular_file(ec) ? e.file_size(ec) : 0;
        }
        return n;
    }

    static sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }
    static int Close(sqlite3_file* f) { return Inner(f)->pMethods->xClose(Inner(f)); }
    static int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        if (current->failReads > 0) {
            --current->failReads;
            return SQLITE_IOERR_READ;
        }
        return Inner(f)->pMethods->xRead(Inner(f), b, n, o);
    }
    // The quota is checked before anything is written, so a refused write leaves the file as it
    // was.
    static int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        sqlite3_int64 size = 0;
        Inner(f)->pMethods->xFileSize(Inner(f), &size);
        // Room is needed just for bytes past the current end. With a file of 8192 bytes, writing
        // 4096 at offset 4096 grows it by 0 and passes even on a full disk; the same write at
        // offset 8192 grows it by 4096 and must fit.
        const sqlite3_int64 grow = std::max<sqlite3_int64>(0, o + n - size);
        if (grow > 0 && current->Used() + std::uintmax_t(grow) > current->quota) return SQLITE_FULL;
        return Inner(f)->pMethods->xWrite(Inner(f), b, n, o);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 s) {
        return Inner(f)->pMethods->xTruncate(Inner(f), s);
    }
    static int Sync(sqlite3_file* f, int flags) {
        return Inner(f)->pMethods->xSync(Inner(f), flags);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* s) {
        return Inner(f)->pMethods->xFileSize(Inner(f), s);
    }
    static int Lock(sqlite3_file* f, int l) { return Inner(f)->pMethods->xLock(Inner(f), l); }
    static int Unlock(sqlite3_file* f, int l) { return Inner(f)->pMethods->xUnlock(Inner(f), l); }
    static int CheckLock(sqlite3_file* f, int* r) {
        return Inner(f)->pMethods->xCheckReservedLock(Inner(f), r);
    }
    static int Control(sqlite3_file* f, int op, void* a) {
        return Inner(f)->pMethods->xFileControl(Inner(f), op, a);
    }
    static int SectorSize(sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); }
    static int Device(sqlite3_file* f) {
        return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f));
    }
    static int ShmMap(sqlite3_file* f, int i, int n, int w, void volatile** p) {
        return Inner(f)->pMethods->xShmMap(Inner(f), i, n, w, p);
    }
    static int ShmLock(sqlite3_file* f, int o, int n, int fl) {
        return Inner(f)->pMethods->xShmLock(Inner(f), o, n, fl);
    }
    static void ShmBarrier(sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); }
    static int ShmUnmap(sqlite3_file* f, int d) {
        return Inner(f)->pMethods->xShmUnmap(Inner(f), d);
    }

    // Wraps a file opened by the real VFS. The read-only switch is looked at here and nowhere else
    // but the flags reported back, so a handle keeps the access it was opened with when the switch
    // changes later.
    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
        FaultyDisk& d = *current;
        auto* file = reinterpret_cast<File*>(f);
        file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
        // SQLite calls xClose on a file whose pMethods is set, even if the open failed. It stays
        // null until the inner file is really open.
        file->base.pMethods = nullptr;
        // `name` is null for SQLite's temporary files, which are let through. An existing journal
        // or log also keeps its flags; the switch affects the main database and files that do not
        // exist yet.
        if (d.readOnly && name && (flags & SQLITE_OPEN_READWRITE)) {
            if (flags & SQLITE_OPEN_MAIN_DB) {
                // CREATE has to go together with READWRITE, since SQLite's open flags allow it
                // only in that combination.
                flags =
                    (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
            } else if (!fs::exists(name)) {
                return SQLITE_CANTOPEN;  // nothing new in a read-only folder
            }
        }
        const int rc = d.real->xOpen(d.real, name, file->inner, flags, out);
        if (rc == SQLITE_OK && file->inner->pMethods) {
            // Starts from the real table so that fields not replaced below keep sensible values,
            // then points the calls at the forwarding functions.
            d.methods = *file->inner->pMethods;
            d.methods.xClose = Close;
            d.methods.xRead = Read;
            d.methods.xWrite = Write;
            d.methods.xTruncate = Truncate;
            d.methods.xSync = Sync;
            d.methods.xFileSize = FileSize;
            d.methods.xLock = Lock;
            d.methods.xUnlock = Unlock;
            d.methods.xCheckReservedLock = CheckLock;
            d.methods.xFileControl = Control;
            d.methods.xSectorSize = SectorSize;
            d.methods.xDeviceCharacteristics = Device;
            d.methods.xShmMap = ShmMap;
            d.methods.xShmLock = ShmLock;
            d.methods.xShmBarrier = ShmBarrier;
            d.methods.xShmUnmap = ShmUnmap;
            d.methods.xFetch = nullptr;
            d.methods.xUnfetch = nullptr;
            // The fetch calls belong to version 3 of the table. Claiming version 2 stops SQLite
            // from mapping the file into memory, so reads of the database keep coming through
            // Read(), where they can be made to fail.
            if (d.methods.iVersion > 2) d.methods.iVersion = 2;
            file->base.pMethods = &d.methods;
        }
        // SQLite learns from `out` whether it got a writable file. If the report still says
        // read-write after a read-only request, it is corrected.
        if (rc == SQLITE_OK && out && d.readOnly && (*out & SQLITE_OPEN_READWRITE) &&
            (flags & SQLITE_OPEN_READONLY)) {
            *out = (*out & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY;
        }
        return rc;
    }

    // Takes over as the default VFS, so a store opened from now on uses it without knowing.
    // Connections opened earlier stay on the real one, and those opened through this disk must be
    // closed before it is destroyed.
    explicit FaultyDisk(std::string folder) : dir(std::move(folder)) {
        real = sqlite3_vfs_find(nullptr);
        // Copying the whole struct keeps the real calls for deleting, checking and naming files,
        // along with the private data they expect.
        vfs = *real;
        vfs.zName = "faulty";
        // Room for both parts: our struct, then the real VFS's file right behind it, where Open()
        // places `inner`.
        vfs.szOsFile = int(sizeof(File)) + real->szOsFile;
        vfs.xOpen = Open;
        current = this;
        sqlite3_vfs_register(&vfs, 1);
    }
    ~FaultyDisk() {
        sqlite3_vfs_unregister(&vfs);
        // Registering the real VFS again with 1 makes it the default, so later tests do not
        // inherit another choice.
        sqlite3_vfs_register(real, 1);
        current = nullptr;
    }
};
FaultyDisk* FaultyDisk::current = nullptr;

// Gives each test a folder of its own and a log kept in memory. Stores are locals of the test
// body, so they are closed before TearDown() takes the log and the folder away.
class StoreFaultsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/seadig-faults-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        path = dir + "/seadig.db";
        log.out = open_memstream(&logBuf, &logLen);
    }
    void TearDown() override {
        // The stream owns the growth of the buffer until it is closed, so the close must come
        // before the free.
        std::fclose(log.out);
        std::free(logBuf);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::unique_ptr<SqlitePrefs> Open(const std::string& p) { return SqlitePrefs::Open(p, &log); }
    std::unique_ptr<SqlitePrefs> Open() { return Open(path); }
    // Returns everything logged since SetUp(), not just the latest lines. The flush is needed
    // because open_memstream updates the buffer pointer and length only on flush or close.
    std::string Told() {
        std::fflush(log.out);
        return std::string(logBuf, logLen);
    }
    // The files that a damaged store was renamed to, by suffix ("" for the file itself).
    std::string Aside(const std::string& suffix) {
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            const std::string want = "seadig.db.damaged-";
            if (name.rfind(want, 0) != 0) continue;
            const bool journal =
                name.find("-wal") != std::string::npos || name.find("-shm") != std::string::npos;
            // An empty suffix would match any name, so it is taken to mean the store itself: a
            // name without a journal mark. Otherwise the end of the name must equal the suffix.
            if (suffix.empty()
                    ? !journal
                    : name.size() > suffix.size() &&
                          name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                return e.path().string();
        }
        // Tests rely on "" to mean that nothing was set aside.
        return {};
    }
    // Commits until the store has had its chance to become the writer again.
    static void CommitThroughRetry(Prefs& p) {
        // Runs i from 0 to 31, which is 32 commits against an interval of 30, so at least one
        // attempt falls inside whatever the counter stood at.
        for (int i = 0; i <= SqlitePrefs::kRetryEvery + 1; ++i)
            p.Commit();
    }

    std::string dir, path;
    Log log;
    char* logBuf = nullptr;
    size_t logLen = 0;
};

// A save at the dock: the whole slot, lists included.
void SaveSlot(Prefs& p, int n) {
    static const char* kKeys[] = {"drillUpgrade",   "hullUpgrade",   "oxygenUpgrade",
                                  "cargoUpgrade",   "engineUpgrade", "copterUpgrade",
                                  "vehicleUpgrade", "foodUpgrade",   "bomb",
                                  "oTank",          "cap",           "motherCap"};
    for (const char* k : kKeys)
        p.SetInt(k, n % 7);
    // The money equals the save number, so a test can tell from it which save it is reading back.
    p.SetInt("money", n);
    p.SetFloat("motherFood", 50.0f + float(n % 13));
    std::string list;
    // The list length changes with n, from 60 items at n = 0 to 99 at n = 39 and back to 60 at n =
    // 40, so the row both grows and shrinks between saves.
    for (int i = 0; i < 60 + n % 40; ++i)
        list += std::string(i ? "," : "") + (i % 2 ? "Gold" : "Silver");
    p.SetString("motherInventory", list);
    p.SetString("buylist", n % 2 ? "drill,hull" : "");
    p.Commit();
}

TEST_F(StoreFaultsTest, NearlyFullDiskKeepsEverySaveAndSaysSoWhenOneCannotLand) {
    FaultyDisk disk(dir);
    {
        auto s = Open();
        SaveSlot(*s, 0);
    }
    // The first store is closed by now, so the quota is the settled size plus 200 KiB. Two hundred
    // saves must fit by reusing that room rather than by growing without end.
    disk.quota = disk.Used() + 200 * 1024;
    {
        auto s = Open();
        int landed = 0;
        for (int n = 1; n <= 200; ++n) {
            SaveSlot(*s, n);
            landed += s->Durable();
        }
        EXPECT_EQ(landed, 200) << Told();
        EXPECT_LE(disk.Used(), disk.quota);
    }
    {
        auto s = Open();
        EXPECT_EQ(s->GetInt("money"), 200);
        EXPECT_EQ(s->Notice(), "");
    }
    // No room at all: the save waits in memory, the player is told, and it lands once there
    // is room again.
    disk.quota = disk.Used();
    auto s = Open();
    s->SetInt("money", 201);
    s->Commit();
    EXPECT_FALSE(s->Durable());
    EXPECT_EQ(s->Notice(), "Disk full: saving paused");
    EXPECT_EQ(s->GetInt("money"), 201);
    // Ten commits are fewer than kRetryEvery. The first commit after room returns must then land,
    // which shows that a failed commit is tried again at once and not at the next attempt to
    // become the writer.
    for (int i = 0; i < 10; ++i)
        s->Commit();
    EXPECT_FALSE(s->Durable());
    disk.quota = UINTMAX_MAX;
    s->Commit();
    EXPECT_TRUE(s->Durable());
    EXPECT_EQ(s->Notice(), "");
    // The store must let go of its lock before the file is opened again, or the check would read
    // through a second copy.
    s.reset();
    EXPECT_EQ(Open()->GetInt("money"), 201);
}

TEST_F(StoreFaultsTest, StoreThatCannotBeWrittenIsReadAndWrittenOnceItCanBe) {
    {
        auto s = Open();
        s->SetInt("money", 77);
        // There is no Commit() here, so the values have to reach the file when the store closes.
        s->SetString("inventory", "Gold,Gold");
    }
    // Installed after the first store has closed, so the starting file is written by the real VFS.
    FaultyDisk disk(dir);
    disk.readOnly = true;
    auto s = Open();
    EXPECT_EQ(s->GetInt("money"), 77) << "the progress in the file must be shown";
    EXPECT_EQ(s->GetString("inventory"), "Gold,Gold");
    EXPECT_FALSE(s->Durable());
    EXPECT_EQ(s->Notice(), "Save is read-only: not saving");
    s->SetInt("money", 78);
    CommitThroughRetry(*s);
    EXPECT_FALSE(s->Durable());
    disk.readOnly = false;
    // The switch acts when a file is opened, so lifting it does not help the handle already held.
    // The store has to reach its next attempt and open the file anew.
    CommitThroughRetry(*s);
    EXPECT_TRUE(s->Durable());
    EXPECT_EQ(s->Notice(), "");
    s.reset();
    EXPECT_EQ(Open()->GetInt("money"), 78);
}

TEST_F(StoreFaultsTest, OneIoErrorAtOpenHidesNothing) {
    {
        auto s = Open();
        s->SetInt("money", 4321);
    }
    FaultyDisk disk(dir);
    // One failure, then the disk is healthy: the store must neither show empty progress nor take
    // the file for a damaged one and lose sight of its rows.
    disk.failReads = 1;
    auto s = Open();
    EXPECT_EQ(s->GetInt("money"), 4321) << Told();
    EXPECT_NE(s->Notice(), "");
    s->SetInt("money", 4322);
    CommitThroughRetry(*s);
    EXPECT_TRUE(s->Durable()) << Told();
    EXPECT_EQ(s->Notice(), "");
    s.reset();
    EXPECT_EQ(Open()->GetInt("money"), 4322);
}

TEST_F(StoreFaultsTest, SecondCopyPlaysWithoutSavingAndNeverWritesOverNewerProgress) {
    auto first = Open();
    first->SetInt("money", 5000);
    first->Commit();

    auto second = Open();
    EXPECT_FALSE(second->durable());
    EXPECT_EQ(second->Notice(), "Game open elsewhere: not saving");
    EXPECT_EQ(second->GetInt("money"), 5000) << "the second copy shows the progress";
    second->SetInt("money", 100);
    // The first copy still holds the lock, so these attempts must fail and leave the file alone.
    CommitThroughRetry(*second);

    first->SetInt("money", 6000);
    first->SetInt("FoundMap", 1);
    first->Commit();
    EXPECT_TRUE(first->Durable());
    first.reset();  // the first copy quits: the file now holds what the second never saw
    second->SetInt("money", 100);  // the stale copy docks again
    // The lock is free now, but the rows differ from those the second copy loaded. Taking over
    // would replace 6000 with 100, so it has to stay without saving.
    CommitThroughRetry(*second);
    EXPECT_FALSE(second->Durable());
    EXPECT_NE(second->Notice(), "");
    // Closed before the check, so that a write made on closing would show up too.
    second.reset();
    auto after = Open();
    EXPECT_EQ(after->GetInt("money"), 6000);
    EXPECT_EQ(after->GetInt("FoundMap"), 1);
}

TEST_F(StoreFaultsTest, SecondCopyTakesOverAFileThatDidNotChange) {
    auto first = Open();
    first->SetInt("money", 1);
    first->Commit();
    auto second = Open();
    second->SetInt("money", 2);
    second->Commit();
    EXPECT_FALSE(second->Durable());
    first.reset();
    // Unlike the case above, the file still holds what the second copy loaded, so it may become
    // the writer and its waiting value 2 is saved.
    CommitThroughRetry(*second);
    EXPECT_TRUE(second->Durable());
    EXPECT_EQ(second->Notice(), "");
    second.reset();
    EXPECT_EQ(Open()->GetInt("money"), 2);
}

// A write-ahead log taken from a running store: its frames are whole and valid.
std::string LiveJournalOf(const std::string& p, bool seadig) {
    if (seadig) {
        auto s = SqlitePrefs::Open(p, nullptr);
        s->SetInt("money", 1);
        s->SetString("inventory", "Iron");
        s->Commit();
        // Read while the store is open, since SQLite removes the log when the last connection
        // closes. The result is built before `s` is destroyed.
        return ReadFile(p + "-wal");
    }
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; CREATE TABLE notes(t TEXT); "
                 "INSERT INTO notes VALUES('someone else''s file')",
                 nullptr, nullptr, nullptr);
    std::string wal = ReadFile(p + "-wal");
    sqlite3_close(db);
    return wal;
}

TEST_F(StoreFaultsTest, ForeignJournalIsSetAsideWithItsStoreAndThePlayersRowsPlayed) {
    for (bool seadig : {true, false}) {
        SCOPED_TRACE(seadig ? "another store's journal" : "another database's journal");
        std::error_code ec;
        // Files set aside in the first round would otherwise be found by Aside() in the second.
        for (const auto& e : fs::directory_iterator(dir))
            fs::remove(e.path(), ec);
        {
            auto s = Open();
            s->SetInt("money", 98765);
            s->SetString("motherInventory", "Diamond,Diamond");
        }
        const std::string original = ReadFile(path);
        const std::string wal = LiveJournalOf(dir + "/other.db", seadig);
        ASSERT_FALSE(wal.empty());
        // The log now sits beside the closed store under the name SQLite looks for, as if it were
        // the store's own.
        WriteFile(path + "-wal", wal);

        auto s = Open();
        EXPECT_EQ(s->GetInt("money"), 98765);
        EXPECT_EQ(s->GetString("motherInventory"), "Diamond,Diamond");
        EXPECT_TRUE(s->durable());
        EXPECT_EQ(s->Notice(), "Save damaged: playing a backup");
        ASSERT_NE(Aside(""), "");
        // Compared inside EXPECT_TRUE so that a failure does not print the binary content. Equal
        // bytes show that the file was moved before SQLite could copy frames into it.
        EXPECT_TRUE(ReadFile(Aside("")) == original) << "nothing may be played into it first";
        ASSERT_NE(Aside("-wal"), "");
        EXPECT_TRUE(ReadFile(Aside("-wal")) == wal);
        s->SetInt("money", 98766);
        s->Commit();
        EXPECT_EQ(s->Notice(), "") << "gone once a save lands";
    }
}

// A rollback journal of another file, hot (its transaction never finished).
std::string HotJournalOf(const std::string& p) {
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    // A cache of one page cannot hold the 200 changed rows of 1000 bytes, so SQLite writes pages
    // out before the commit, and the old content must be in the journal by then.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=DELETE; PRAGMA cache_size=1; CREATE TABLE t(x BLOB);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                 "INSERT INTO t SELECT randomblob(1000) FROM n;"
                 "BEGIN; UPDATE t SET x = randomblob(1000);",
                 nullptr, nullptr, nullptr);
    // Must come before the ROLLBACK, because in DELETE mode ending the transaction removes the
    // journal.
    std::string journal = ReadFile(p + "-journal");
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return journal;
}

TEST_F(StoreFaultsTest, StrayRollbackJournalIsNeverPlayedIntoTheStore) {
    {
        auto s = Open();
        s->SetInt("money", 777);
    }
    const std::string journal = HotJournalOf(dir + "/other.db");
    ASSERT_GT(journal.size(), 4096u);
    // SQLite would take this for an unfinished transaction of the store and copy the other file's
    // pages over it at the first read.
    WriteFile(path + "-journal", journal);
    auto s = Open();
    EXPECT_EQ(s->GetInt("money"), 777);
    EXPECT_TRUE(s->durable());
    EXPECT_FALSE(fs::exists(path + "-journal"));
    bool kept = false;
    for (const auto& e : fs::directory_iterator(dir))
        kept = kept || e.path().filename().string().rfind("seadig.db.stray-", 0) == 0;
    EXPECT_TRUE(kept) << "set aside, never deleted";
}

TEST_F(StoreFaultsTest, StoreFromANewerGameIsReadAndNeverWritten) {
    {
        auto s = Open();
        s->SetInt("money", 12);
    }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // Changes the stored format behind the store's back and leaves the rest as written, so the
        // rows can still be read.
        ASSERT_EQ(sqlite3_exec(db, "UPDATE meta SET value = 99 WHERE name = 'format'", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const std::string before = ReadFile(path);
    auto s = Open();
    EXPECT_EQ(s->GetInt("money"), 12);
    EXPECT_EQ(s->Notice(), "Save from a newer game: not saving");
    s->SetInt("money", 13);
    CommitThroughRetry(*s);
    EXPECT_FALSE(s->Durable());
    s.reset();
    EXPECT_TRUE(ReadFile(path) == before);
    // A newer format is not damage, so the file must stay in its place.
    EXPECT_EQ(Aside(""), "");
}

TEST_F(StoreFaultsTest, StoreCutShortPlaysTheLastGoodCopyWhole) {
    auto list = [](const char* ore) {
        std::string s;
        for (int i = 0; i < 1500; ++i)
            s += std::string(i ? "," : "") + ore;
        return s;
    };
    // The lists take 1500 * 4 + 1499 = 7499 and 1500 * 8 + 1499 = 13499 bytes, long enough for a
    // cut to fall in the middle of a value.
    const std::string first = list("Iron"), second = list("Titanium");
    {
        auto s = Open();
        s->SetInt("money", 1);
        s->SetString("motherInventory", first);
    }
    {
        auto s = Open();  // opens cleanly: the first state becomes the last good copy
        s->SetInt("money", 2);
        s->SetString("motherInventory", second);
    }
    const std::string bytes = ReadFile(path), backup = ReadFile(path + ".bak");
    ASSERT_GT(bytes.size(), 8192u);
    ASSERT_FALSE(backup.empty());
    int restored = 0;
    // Starts with an empty file and stops short of the full length. A step of 509 does not divide
    // a power of two, so the cuts fall at shifting places inside pages and not just on their
    // borders.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 509) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir))
            fs::remove(e.path(), ec);
        WriteFile(path, bytes.substr(0, cut));
        WriteFile(path + ".bak", backup);
        auto s = Open();
        const int money = s->GetInt("money");
        const std::string got = s->GetString("motherInventory");
        // Money and list must come from the same save; money 2 with the iron list would be a mix
        // of two states.
        ASSERT_TRUE((money == 2 && got == second) || (money == 1 && got == first))
            << "a mixed or partial store: money " << money << ", list of " << got.size();
        restored += money == 1;
        if (money == 1) {
            EXPECT_EQ(s->Notice(), "Save damaged: playing a backup");
        }
    }
    // Without this the loop could pass with the backup never used.
    EXPECT_GT(restored, 0);
}

TEST_F(StoreFaultsTest, OddValuesTheGameMayWriteKeepTheStoreWhole) {
    {
        auto s = Open();
        s->SetFloat("nan", std::nanf(""));
        s->SetFloat("inf", -INFINITY);
        s->SetFloat("negative zero", -0.0f);
        s->SetFloat("tiny", 1e-45f);
        // The length is given because the string holds a zero byte, which would end it early. The
        // bytes are not valid UTF-8 and must still come back unchanged.
        s->SetString("bytes", std::string("\xFF\0\xC3", 3));
        s->SetInt("", 1);
        s->SetInt("money", 9);
    }
    auto s = Open();
    // The log is read right after the reopen: values that came back different from how they were
    // summed would be reported as damage here.
    EXPECT_EQ(Told(), "") << "a store the game wrote is never taken for a damaged one";
    EXPECT_EQ(s->GetInt("money"), 9);
    // SQLite stores a bound NaN as NULL, so there is no number to bring back and the key counts as
    // absent.
    EXPECT_FALSE(s->HasKey("nan"));
    EXPECT_EQ(s->GetString("bytes"), std::string("\xFF\0\xC3", 3));
}

TEST_F(StoreFaultsTest, FilesSqliteCannotReadAreSetAsideOnce) {
    struct Case {
        const char* name;
        void (*make)(const std::string&);
    };
    const Case kCases[] = {
        {"unknown collation",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             // A collation is known just to the connection that registers it. The store's own
             // connection meets the name in the schema and cannot resolve it.
             sqlite3_create_collation(db, "seadig_elsewhere", SQLITE_UTF8, nullptr,
                                      [](void*, int, const void*, int, const void*) { return 0; });
             sqlite3_exec(db, "CREATE TABLE t(x TEXT COLLATE seadig_elsewhere)", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         }},
        {"unsupported schema format",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             std::string b = ReadFile(p);
             // This is the low byte of a four-byte big-endian field at offset 44. SQLite knows
             // formats 1 to 4, so it refuses 9 although the file is otherwise whole.
             b[47] = 9;  // schema format number
             WriteFile(p, b);
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir))
            fs::remove(e.path(), ec);
        c.make(path);
        {
            auto s = Open();
            EXPECT_TRUE(s->durable()) << Told();
            s->SetInt("money", 3);
        }
        EXPECT_NE(Aside(""), "");
        // Told() keeps growing through the test, so the second launch is checked by comparing with
        // this text and not with "".
        const std::string before = Told();
        auto s = Open();
        EXPECT_EQ(s->GetInt("money"), 3);
        EXPECT_EQ(Told(), before) << "the second launch has nothing to say";
    }
}

}  // namespace
}  // namespace sd

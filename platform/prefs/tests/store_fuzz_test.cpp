// Whatever sits in the store file, opening it and reading any key with any type never
// crashes: well-formed rows read back, every other row reads as absent.
#include "platform/prefs/sqlite_prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
using Rng = std::mt19937;

// What goes into one column of a raw row.
enum class Cell {
    CodeInt,  // the type codes the store writes
    CodeFloat,
    CodeString,
    CodeUnknown,  // an integer that is no type code
    Int32,
    Int64Wide,  // does not fit an int
    Real,
    RealHalf,  // a real no integer column can turn into a whole number
    RealHuge,  // does not fit a float
    Text,
    TextWord,  // text that no integer column can turn into a number
    Blob,
    Null,
};

// Pairs what goes into the type column with what goes into the value column. `readable` says
// whether the store should hand the value back, though the test turns it off for a row that draws
// a blob key. `name` only labels failures.
struct RowKind {
    const char* name;
    Cell type;
    Cell value;
    bool readable;
};

// Just the first three kinds pair a type code with a value of the matching storage class; the
// others spoil one of the two columns. With 3 readable kinds out of 19 and a tenth of keys stored
// as blobs, a round of 20 rows has about 3 readable ones on average.
constexpr RowKind kKinds[] = {
    {"int", Cell::CodeInt, Cell::Int32, true},
    {"float", Cell::CodeFloat, Cell::Real, true},
    {"string", Cell::CodeString, Cell::Text, true},
    {"int too wide", Cell::CodeInt, Cell::Int64Wide, false},
    {"int holding real", Cell::CodeInt, Cell::Real, false},
    {"int holding text", Cell::CodeInt, Cell::Text, false},
    {"int holding blob", Cell::CodeInt, Cell::Blob, false},
    {"int holding null", Cell::CodeInt, Cell::Null, false},
    {"float holding int", Cell::CodeFloat, Cell::Int32, false},
    {"float too big", Cell::CodeFloat, Cell::RealHuge, false},
    {"float holding text", Cell::CodeFloat, Cell::Text, false},
    {"float holding null", Cell::CodeFloat, Cell::Null, false},
    {"string holding int", Cell::CodeString, Cell::Int32, false},
    {"string holding blob", Cell::CodeString, Cell::Blob, false},
    {"string holding null", Cell::CodeString, Cell::Null, false},
    {"unknown type", Cell::CodeUnknown, Cell::Int32, false},
    {"type is text", Cell::TextWord, Cell::Text, false},
    {"type is real", Cell::RealHalf, Cell::Int32, false},
    {"type is blob", Cell::Blob, Cell::Int32, false},
};

// The length runs from 0 to maxLen inclusive, so empty strings, embedded zero bytes and invalid
// UTF-8 all turn up. Callers must pass the size along instead of relying on a terminator.
std::string RandomBytes(Rng& rng, int maxLen) {
    std::string s(std::uniform_int_distribution<int>(0, maxLen)(rng), '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

// Reinterprets 32 random bits, which reaches subnormals, both zeros and the infinities as well as
// ordinary numbers.
float RandomFloat(Rng& rng) {
    const std::uint32_t bits = rng();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    // SQLite turns a bound NaN into NULL, and NaN never equals itself, so ExpectRow could not
    // compare it either.
    return std::isnan(f) ? 0.5f : f;  // NaN cannot be stored as a real
}

// Binds one cell and records, for readable rows, what the store must give back.
void BindCell(sqlite3_stmt* st, int col, Cell c, Rng& rng, Prefs::Entry& want) {
    // Only Int32, Real and Text write to `want`, and kKinds uses those as value cells, never as
    // type cells. Binding the type column first therefore cannot disturb the expected value.
    switch (c) {
        case Cell::CodeInt:
            sqlite3_bind_int(st, col, 1);
            break;
        case Cell::CodeFloat:
            sqlite3_bind_int(st, col, 2);
            break;
        case Cell::CodeString:
            sqlite3_bind_int(st, col, 3);
            break;
        case Cell::CodeUnknown: {
            sqlite3_int64 v = static_cast<sqlite3_int64>((std::uint64_t{rng()} << 32) | rng());
            // 1, 2 and 3 are real type codes, so a drawn 2 becomes -2. Zero and negative numbers
            // are already unknown.
            if (v >= 1 && v <= 3) v = -v;
            sqlite3_bind_int64(st, col, v);
            break;
        }
        case Cell::Int32:
            want.i = static_cast<int>(rng());
            sqlite3_bind_int(st, col, want.i);
            break;
        case Cell::Int64Wide:
            // The smallest magnitude is 2147483647 + 2 = 2147483649. Its negative, -2147483649, is
            // one below INT_MIN, so both signs miss the int range.
            sqlite3_bind_int64(st, col,
                               (rng() & 1 ? 1 : -1) * (sqlite3_int64{INT_MAX} + 2 + rng()));
            break;
        case Cell::Real:
            want.f = RandomFloat(rng);
            // Widening a float to double is exact, so narrowing it again on the way out must give
            // an equal value.
            sqlite3_bind_double(st, col, want.f);
            break;
        case Cell::RealHalf:
            // An INTEGER column would store 2.0 as the integer 2, but it leaves 1.5 a real.
            sqlite3_bind_double(st, col, 1.5);
            break;
        case Cell::RealHuge:
            // FLT_MAX is about 3.4e38; both values are finite as doubles but beyond it.
            sqlite3_bind_double(st, col, (rng() & 1 ? 1e39 : -1e300));
            break;
        case Cell::Text:
            want.s = RandomBytes(rng, 40);
            // The explicit size keeps bytes after an embedded zero, where -1 would stop at the
            // first one.
            sqlite3_bind_text(st, col, want.s.data(), static_cast<int>(want.s.size()),
                              SQLITE_TRANSIENT);
            break;
        case Cell::TextWord:
            sqlite3_bind_text(st, col, "int", -1, SQLITE_STATIC);
            break;
        case Cell::Blob: {
            const std::string b = RandomBytes(rng, 40);
            // `b` is gone before the statement is stepped, so SQLite has to take its own copy.
            sqlite3_bind_blob(st, col, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case Cell::Null:
            sqlite3_bind_null(st, col);
            break;
    }
}

// Asks with all three getters, since a type mismatch must read as the default. A readable float
// row of 2.5 gives GetInt 0, GetFloat 2.5 and an empty GetString. When the stored value equals the
// default, only HasKey tells it from an absent row.
void ExpectRow(const Prefs& p, const Prefs::Entry& want, bool readable) {
    EXPECT_EQ(p.HasKey(want.key), readable);
    EXPECT_EQ(p.GetInt(want.key), readable && want.type == Type::Int ? want.i : 0);
    EXPECT_EQ(p.GetFloat(want.key), readable && want.type == Type::Float ? want.f : 0.0f);
    EXPECT_EQ(p.GetString(want.key), readable && want.type == Type::String ? want.s : "");
}

class StoreFuzzTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char tmpl[] = "/tmp/seadig-store-fuzz-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir;
    Log quiet{false, nullptr};
};

TEST_F(StoreFuzzTest, RandomRowsReadBackOrReadAbsent) {
    // The fixed seed repeats the same rows on each run, so a failure can be reproduced.
    Rng rng(1234);
    constexpr int kRounds = 150;
    constexpr int kRowsPerRound = 20;
    for (int round = 0; round < kRounds; ++round) {
        const std::string path = dir + "/rows" + std::to_string(round) + ".db";
        // The table alone, as a store from before the checksum: rows forged into a store
        // with a checksum would only get the whole file set aside.
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            // `value` has no declared type, so SQLite keeps whatever storage class was bound.
            // `type` is INTEGER and converts whole reals and numeric text, hence the RealHalf and
            // TextWord cells.
            ASSERT_EQ(sqlite3_exec(db,
                                   "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type "
                                   "INTEGER NOT NULL, value) WITHOUT ROWID",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
        }

        struct Written {
            Prefs::Entry want;
            bool readable;
            const char* kind;
        };
        std::vector<Written> rows;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)",
                                     -1, &insert, nullptr),
                  SQLITE_OK);
        for (int r = 0; r < kRowsPerRound; ++r) {
            const RowKind& kind = kKinds[rng() % std::size(kKinds)];
            // The "k7/" style prefix keeps keys unique within a round even if the random tails
            // match, so the primary key never rejects a row. Type::Int also stands in for rows
            // without a type code, where it is not consulted because they are unreadable.
            Written w{{"k" + std::to_string(r) + "/" + RandomBytes(rng, 12), Type::Int, 0, 0, ""},
                      kind.readable,
                      kind.name};
            if (kind.type == Cell::CodeFloat) w.want.type = Type::Float;
            if (kind.type == Cell::CodeString) w.want.type = Type::String;
            const bool blobKey = rng() % 10 == 0;  // a key no text lookup can reach
            if (blobKey) {
                sqlite3_bind_blob(insert, 1, w.want.key.data(), static_cast<int>(w.want.key.size()),
                                  SQLITE_STATIC);
                // SQLite never treats a blob as equal to a text, even when the bytes are the same.
                w.readable = false;
            } else {
                sqlite3_bind_text(insert, 1, w.want.key.data(), static_cast<int>(w.want.key.size()),
                                  SQLITE_STATIC);
            }
            BindCell(insert, 2, kind.type, rng, w.want);
            BindCell(insert, 3, kind.value, rng, w.want);
            ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
            // Bindings survive a reset, but the next pass rebinds all three parameters before
            // stepping again.
            sqlite3_reset(insert);
            rows.push_back(w);
        }
        sqlite3_finalize(insert);
        sqlite3_close(db);

        auto s = SqlitePrefs::Open(path, &quiet);
        ASSERT_TRUE(s->durable());
        size_t readable = 0;
        for (const Written& w : rows) {
            SCOPED_TRACE(w.kind);
            ExpectRow(*s, w.want, w.readable);
            readable += w.readable;
        }
        // Catches an odd row that the getters hide but the listing still returns.
        EXPECT_EQ(s->All().size(), readable);
        // Odd rows must not get in the way of writing over them or clearing them.
        s->SetInt(rows[0].want.key, 1);
        s->Commit();
        s->DeleteAll();
        s->SetInt("after", 2);
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(StoreFuzzTest, RandomlyOverwrittenFileOpensAndReads) {
    Rng rng(99);
    constexpr int kRounds = 300;
    for (int round = 0; round < kRounds; ++round) {
        const std::string path = dir + "/bytes" + std::to_string(round) + ".db";
        std::vector<std::string> keys;
        {
            auto s = SqlitePrefs::Open(path, &quiet);
            // Gives 20 keys of each type: key4 holds 2.0f, key5 holds 35 letters, and the longest
            // string is 59 * 7 = 413 bytes.
            for (int k = 0; k < 60; ++k) {
                keys.push_back("key" + std::to_string(k));
                if (k % 3 == 0) s->SetInt(keys.back(), k);
                if (k % 3 == 1) s->SetFloat(keys.back(), k * 0.5f);
                if (k % 3 == 2) s->SetString(keys.back(), std::string(k * 7, 'v'));
            }
        }
        std::string bytes = ReadFile(path);
        const int hits = std::uniform_int_distribution<int>(1, 16)(rng);
        for (int h = 0; h < hits; ++h)
            bytes[rng() % bytes.size()] = static_cast<char>(rng());
        // The temporary stream flushes and closes at the end of this statement, before the store
        // opens the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        char* buf = nullptr;
        size_t len = 0;
        Log log{false, open_memstream(&buf, &len)};
        auto s = SqlitePrefs::Open(path, &log);
        // Closing the memory stream makes `buf` and `len` final; the buffer then belongs to the
        // caller, who frees it.
        std::fclose(log.out);
        log.out = nullptr;  // later lines are not counted
        const std::string told(buf, len);
        std::free(buf);
        EXPECT_LE(std::count(told.begin(), told.end(), '\n'), 1) << told;
        for (const std::string& k : keys) {
            // Results are dropped on purpose: the overwritten bytes may have hit any of these
            // values, so the reads only have to return.
            s->GetInt(k);
            s->GetFloat(k);
            s->GetString(k);
            s->HasKey(k);
        }
        s->All();
        s->SetString("after", "still runs");
        s->Commit();
        EXPECT_EQ(s->GetString("after"), "still runs");
    }
}

}  // namespace
}  // namespace sd

// The real binary, killed at random moments while it plays and saves, restarted on the same
// store file each time: the store always opens (nothing is set aside as damaged), each slot is
// a whole save from one moment (its keys agree with each other), and play goes on from it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/random.h"
#include "platform/prefs/sqlite_prefs.h"
#include "state/list_text.h"
#include "tests/support/invariants.h"

extern char** environ;

namespace sd {
namespace {

namespace fs = std::filesystem;

constexpr int kScriptRounds = 35;  // one kill each
constexpr int kAutoplayRounds = 25;
constexpr int kDocksPerRun = 600;  // more than a run lives to play
constexpr const char* kOres[] = {"Iron", "Copper", "Silver", "Gold"};

// The story slot as the game saves it, every key written together.
constexpr const char* kSlotKeys[] = {"LevelToLoad",
                                     "motherFood",
                                     "drillUpgrade",
                                     "hullUpgrade",
                                     "oxygenUpgrade",
                                     "cargoUpgrade",
                                     "engineUpgrade",
                                     "copterUpgrade",
                                     "vehicleUpgrade",
                                     "capacityUpgrade",
                                     "foodUpgrade",
                                     "bomb",
                                     "oTank",
                                     "money",
                                     "moonCoin",
                                     "cap",
                                     "inventory",
                                     "motherCap",
                                     "motherInventory",
                                     "vehicleCap",
                                     "sellingInventory",
                                     "timeToSell",
                                     "timeToUpgrade",
                                     "buylist",
                                     "shipped"};

std::string Ores(int n, int shift) {
    std::vector<std::string> list;
    for (int i = 0; i < n; ++i)
        list.emplace_back(kOres[(i + shift) % 4]);
    return JoinList(list);
}

// One run's play: every dock saves the whole slot; between docks the test writes a moment
// number into three fields (money, moonCoin, oTank) and lists of matching counts, so a slot
// mixed from two saves shows. The ship stays in the air (a long trip), so no sale changes the
// money on the way.
std::string RunScript(int round) {
    std::string s = "store set Mode string story\nstore set SawTutorial int 1\nload Game\ndump\n";
    s += "set timeToSell 100000\n";
    for (int i = 0; i < kDocksPerRun; ++i) {
        const int moment = round * 100000 + i + 1;
        const int cargo = (moment * 7) % 4, stored = (moment * 5) % 6, ship = (moment * 3) % 5;
        const std::string m = std::to_string(moment);
        s += "set money " + m + "\nset moonCoin " + m + "\nset oTank " + m + "\n";
        s += "set cap " + std::to_string(cargo) + "\nset inventory \"" + Ores(cargo, i) + "\"\n";
        s += "set motherCap " + std::to_string(stored) + "\nset motherInventory \"" +
             Ores(stored, i + 1) + "\"\n";
        s += "set vehicleCap " + std::to_string(ship) + "\nset sellingInventory \"" +
             Ores(ship, i + 2) + "\"\n";
        // Off the spot and back: the menu opens, the cargo goes aboard, the slot is saved;
        // closing the menu saves again.
        s += "place 1 0\nframes 2\nplace 0 0\nframes 2\nclick CloseMenu\nframes 1\n";
    }
    // Then the run blocks for good on its full output pipe, which the test stops reading
    // after the first dump: however slow the test, the run is still going when the kill comes.
    for (int i = 0; i < 200; ++i)
        s += "dump\n";
    return s;
}

// A running copy of the game. Its standard output and error come back through pipes: the
// script's dumps on one, a line for each of the store's writes to disk (--report-saves) on the
// other, so the test can time a kill by what the game did rather than by the clock.
struct Child {
    pid_t pid = -1;
    int out = -1;
    int err = -1;
    std::string errText;  // everything read from the error pipe so far, for messages
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    Child(Child&& o) noexcept : pid(o.pid), out(o.out), err(o.err), errText(std::move(o.errText)) {
        o.pid = o.out = o.err = -1;
    }
    // A failed check that returns early must not leave a game running behind it.
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0) close(out);
        if (err >= 0) close(err);
    }
};

Child Spawn(const std::string& bin, std::vector<std::string> args) {
    args.push_back("--report-saves");
    int outFds[2], errFds[2];
    if (pipe(outFds) != 0) return {};
    if (pipe(errFds) != 0) {
        close(outFds[0]);
        close(outFds[1]);
        return {};
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, outFds[1], 1);
    posix_spawn_file_actions_adddup2(&fa, errFds[1], 2);
    posix_spawn_file_actions_addclose(&fa, outFds[0]);
    posix_spawn_file_actions_addclose(&fa, errFds[0]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(bin.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Child c;
    if (posix_spawn(&c.pid, bin.c_str(), &fa, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(outFds[1]);
    close(errFds[1]);
    c.out = outFds[0];
    c.err = errFds[0];
    return c;
}

// Reads until the text holds `lines` line breaks or the other end closes. No clock: a slow
// machine only takes longer (the test's own timeout is for a game that hangs).
std::string ReadLines(int fd, int lines) {
    std::string got;
    char buf[65536];
    while (std::count(got.begin(), got.end(), '\n') < lines) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got.append(buf, std::size_t(n));
    }
    return got;
}

// Waits until the store has made its `writes`-th write (or sync, or truncate) to disk, so a
// kill sent now lands between two writes of one commit, or soon after; false if the game
// ended first.
bool WaitForWrites(Child& c, int writes) {
    int seen = 0;
    std::size_t from = 0;
    char buf[4096];
    while (true) {
        for (std::size_t at; (at = c.errText.find('\n', from)) != std::string::npos; from = at + 1)
            seen += c.errText.compare(from, 3, "io ") == 0;
        if (seen >= writes) return true;
        ssize_t n = read(c.err, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        c.errText.append(buf, std::size_t(n));
    }
}

// Drains both pipes (a game blocked on a full pipe would never end) and waits for the end.
int Reap(Child& c, std::string* out = nullptr) {
    std::string rest = ReadLines(c.out, INT_MAX);
    if (out) *out += rest;
    WaitForWrites(c, INT_MAX);
    int status = 0;
    waitpid(c.pid, &status, 0);
    c.pid = -1;
    return status;
}

class CrashRestart : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* bin = std::getenv("SEADIG_BIN");
        if (!bin || !*bin || !fs::exists(bin)) GTEST_SKIP() << "SEADIG_BIN names no binary";
        bin_ = bin;
        dir_ = fs::temp_directory_path() / ("seadig-crash-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        store_ = (dir_ / "store.db").string();
    }
    void TearDown() override {
        if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
    }

    std::vector<std::string> ScriptArgs(const std::string& script) const {
        return {"--headless", "--store", store_, "--script", script};
    }
    std::vector<std::string> AutoplayArgs(int round, const char* mode,
                                          const char* until = "story") const {
        return {"--headless", "--autoplay", "--seed",  std::to_string(round + 1),
                "--mode",     mode,         "--until", until,
                "--store",    store_};
    }

    // Every file in the folder whose name says it was set aside.
    std::vector<std::string> SetAside() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find("damaged") != std::string::npos)
                out.push_back(e.path().filename().string());
        return out;
    }

    // Opens the store as the game would: it must open, say nothing and set nothing aside.
    std::unique_ptr<SqlitePrefs> OpenClean(const std::string& when) {
        std::FILE* logFile = std::tmpfile();
        Log log;
        log.out = logFile;
        std::unique_ptr<SqlitePrefs> p = SqlitePrefs::Open(store_, &log);
        std::rewind(logFile);
        char line[512] = {};
        std::string said = std::fgets(line, sizeof line, logFile) ? line : "";
        std::fclose(logFile);
        EXPECT_TRUE(p && p->durable()) << when << ": the store did not open";
        EXPECT_EQ(said, "") << when << ": opening the store said something";
        EXPECT_EQ(SetAside(), std::vector<std::string>{}) << when;
        return p && p->durable() ? std::move(p) : nullptr;
    }

    std::string bin_, store_;
    fs::path dir_;
};

bool AllOf(const std::string& listText, const std::vector<std::string_view>& words) {
    for (const std::string& e : SplitList(listText))
        if (std::find(words.begin(), words.end(), e) == words.end()) return false;
    return true;
}

// A slot ("" story, "TIME" time attack) is all there or not there at all, and what is there
// agrees with itself: counts and lists, known words, levels in range, finite numbers.
void ExpectWholeSlot(const Prefs& p, const std::string& prefix, const std::string& when) {
    auto key = [&](const char* k) {
        return std::string_view(k) == "moonCoin" ? std::string(k) : prefix + k;
    };
    int present = 0;  // the shared balance says nothing about this slot
    for (const char* k : kSlotKeys)
        present += std::string_view(k) != "moonCoin" && p.HasKey(key(k));
    if (present == 0) return;  // killed before the slot's first save
    for (const char* k : kSlotKeys)
        EXPECT_TRUE(p.HasKey(key(k))) << when << ": the " << prefix << " slot lacks " << k;
    struct Pair {
        const char* count;
        const char* list;
    };
    for (Pair pr : {Pair{"cap", "inventory"}, Pair{"motherCap", "motherInventory"},
                    Pair{"vehicleCap", "sellingInventory"}}) {
        const std::string list = p.GetString(key(pr.list));
        EXPECT_EQ(std::size_t(p.GetInt(key(pr.count))), SplitList(list).size())
            << when << ": " << prefix << pr.count << " and " << pr.list << " disagree";
        EXPECT_TRUE(AllOf(
            list, {"Iron", "Copper", "Silver", "Gold", "Jade", "Platinum", "Diamond", "Titanium"}))
            << when << ": " << prefix << pr.list << " = " << list;
    }
    EXPECT_TRUE(AllOf(p.GetString(key("buylist")),
                      {"drill", "hull", "oxygen", "cargo", "engine", "copter", "vehicle",
                       "capacity", "food", "bomb", "tank", "supply"}))
        << when << ": " << prefix << "buylist";
    for (const test::LevelRange& r : test::UpgradeLevelRanges()) {
        const int lv = p.GetInt(key((std::string(r.word) + "Upgrade").c_str()));
        EXPECT_TRUE(lv >= 1 && lv <= r.top) << when << ": " << prefix << r.word << " level " << lv;
    }
    const int level = p.GetInt(key("LevelToLoad"));
    EXPECT_TRUE(level >= 1 && level <= 6) << when << ": " << prefix << "LevelToLoad " << level;
    for (const char* k : {"motherFood", "timeToSell", "timeToUpgrade"})
        EXPECT_TRUE(std::isfinite(p.GetFloat(key(k)))) << when << ": " << prefix << k;
}

// Scripted play whose every save carries a moment number in three fields: a slot mixed from
// two saves, or one older than the last, shows at once.
TEST_F(CrashRestart, KilledDuringSavesEachSlotIsOneWholeSave) {
    Random rng(20240611);
    int lastMoment = 0, killedInPlay = 0;
    for (int round = 0; round < kScriptRounds && !HasFailure(); ++round) {
        const std::string script = (dir_ / "play.seadig").string();
        std::ofstream(script) << RunScript(round);
        const std::string when = "after kill " + std::to_string(round + 1);

        Child c = Spawn(bin_, ScriptArgs(script));
        ASSERT_GT(c.pid, 0) << "could not start " << bin_;
        // Most kills land in the middle of play, between two writes of a save; some while the
        // game starts and opens the store (a fresh store takes about 13 writes to make).
        const bool early = rng.Range(0, 5) == 0;
        if (early) {
            WaitForWrites(c, rng.Range(0, 14));
        } else {
            std::string first = ReadLines(c.out, 1);
            // The dump right after the load: play continues from the last save.
            EXPECT_NE(first.find("\"scene\":\"Game\""), std::string::npos)
                << when << ": no dump from the restarted game: " << first.substr(0, 200);
            killedInPlay += !first.empty();
            // A dock's save takes two writes or more: the run makes far more than this.
            EXPECT_TRUE(WaitForWrites(c, rng.Range(20, 1000)))
                << when << ": the run ended early: " << c.errText.substr(0, 300);
        }
        kill(c.pid, SIGKILL);
        const int status = Reap(c);
        // A run that ended by itself before the kill would prove nothing about kills.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << when << ": the game was not killed but ended with status " << status;

        std::unique_ptr<SqlitePrefs> p = OpenClean(when);
        ASSERT_TRUE(p);
        ExpectWholeSlot(*p, "", when);
        if (!p->HasKey("money")) continue;
        const int moment = p->GetInt("money");
        EXPECT_EQ(p->GetInt("moonCoin"), moment) << when << ": a slot from two saves";
        EXPECT_EQ(p->GetInt("oTank"), moment) << when << ": a slot from two saves";
        EXPECT_GE(moment, lastMoment) << when << ": the slot went back in time";
        lastMoment = moment;
    }
    EXPECT_GE(killedInPlay, kScriptRounds / 2) << "too few kills landed in play";
    EXPECT_GT(lastMoment, 0) << "no save ever landed";

    // And a last run plays to its end from the slot the kills left.
    const std::string script = (dir_ / "last.seadig").string();
    std::ofstream(script) << "store set Mode string story\nload Game\nframes 10\ndump\n";
    Child c = Spawn(bin_, ScriptArgs(script));
    ASSERT_GT(c.pid, 0);
    std::string out;
    EXPECT_EQ(Reap(c, &out), 0) << "the last run failed: " << c.errText;
    EXPECT_NE(out.find("\"money\":" + std::to_string(lastMoment)), std::string::npos)
        << "the last run did not continue from the last save: " << out.substr(0, 300);
}

// The autopilot plays as a player would, killed at random moments and started again on the
// same store each time; at the end the game loads what the kills left and plays on from it.
TEST_F(CrashRestart, AutoplayKilledAtRandomPlaysOnFromTheStore) {
    Random rng(77);
    int killed = 0;
    bool beaten = false;  // then the time attack, which starts afresh after every run
    for (int round = 0; round < kAutoplayRounds && !HasFailure(); ++round) {
        const std::string when = "after autoplay kill " + std::to_string(round + 1);
        Child c = Spawn(bin_, AutoplayArgs(round, beaten ? "time" : "story"));
        ASSERT_GT(c.pid, 0) << "could not start " << bin_;
        // A whole story writes about 150 times and a time-attack run about 290 (a fresh store
        // takes 13 to make): a kill after the k-th write lands in play, a save or so in, and
        // only the run that finishes the story may end before it.
        WaitForWrites(c, rng.Range(14, 31));
        kill(c.pid, SIGKILL);
        const int status = Reap(c);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            ++killed;
        } else {
            // It reached its goal before the kill: fine, the next run plays on from there.
            EXPECT_TRUE(WIFEXITED(status)) << when << ": ended with status " << status;
        }
        std::unique_ptr<SqlitePrefs> p = OpenClean(when);
        ASSERT_TRUE(p);
        ExpectWholeSlot(*p, "", when);
        ExpectWholeSlot(*p, "TIME", when);
        beaten = p->GetInt("BeatGame") == 1;
    }
    EXPECT_GE(killed, kAutoplayRounds * 2 / 3) << "most runs must be cut short by the kill";

    // Play goes on from what the kills left: the record loads the slot as it lies...
    std::unique_ptr<SqlitePrefs> before = OpenClean("before the last runs");
    ASSERT_TRUE(before);
    const int money = before->GetInt("money");
    before.reset();
    const std::string script = (dir_ / "look.seadig").string();
    std::ofstream(script) << "load Game\nframes 2\ndump\n";
    Child look = Spawn(bin_, ScriptArgs(script));
    ASSERT_GT(look.pid, 0);
    std::string dump;
    EXPECT_EQ(Reap(look, &dump), 0) << "the game did not load the killed store: " << dump;
    EXPECT_NE(dump.find("\"money\":" + std::to_string(money)), std::string::npos)
        << "the record did not load the stored money " << money << ": " << dump.substr(0, 300);
    // ...and the autopilot plays on from it to the map.
    Child c = Spawn(bin_, AutoplayArgs(kAutoplayRounds, "story", "map"));
    ASSERT_GT(c.pid, 0);
    std::string out;
    EXPECT_EQ(Reap(c, &out), 0) << "the last autoplay run failed: " << out;
    EXPECT_NE(out.find("\"outcome\":\"map-found\""), std::string::npos) << out;
    if (std::unique_ptr<SqlitePrefs> p = OpenClean("after the last run")) {
        ExpectWholeSlot(*p, "", "after the last run");
        EXPECT_EQ(p->GetInt("FoundMap"), 1) << "the map find was not saved";
    }
}

}  // namespace
}  // namespace sd

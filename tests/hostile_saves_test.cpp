// Whatever the store holds, every scene loads and plays: seeded stores of hostile values under
// every key the game reads, each scene loaded on them and played with random input for a few
// hundred frames. No crash, no hang, no sanitizer report, no NaN in the record; a store that
// happens to be consistent also keeps the record's other rules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hostile_store.h"
#include "tests/support/input_monkey.h"
#include "tests/support/invariants.h"

namespace sd {
namespace {

constexpr const char* kScenes[] = {"MainMenu", "StoryStart", "Game", "StoryEnd"};
constexpr int kFramesPerScene = 300;

// A case that never ends must still name itself: the alarm prints it and ends the run. It is
// set far above what any machine needs (a scene plays 300 frames), so only a real hang trips it.
volatile std::sig_atomic_t gCase = -1;
volatile std::sig_atomic_t gScene = -1;
void OnHang(int) {
    char line[96];
    int n = std::snprintf(line, sizeof line, "hostile save case %d, scene %d: hung\n", int(gCase),
                          int(gScene));
    if (n > 0) (void)!write(2, line, std::size_t(n));
    _exit(3);
}

// More cases (and other ones) by hand: SEADIG_HOSTILE_CASES, SEADIG_HOSTILE_FIRST; and
// SEADIG_HOSTILE_TRACE prints each store before its scene loads, for a crash to name it.
int EnvNumber(const char* name, int fallback) {
    const char* s = std::getenv(name);
    if (!s || !*s) return fallback;
    char* end = nullptr;
    long n = std::strtol(s, &end, 10);
    return end && *end == '\0' && n >= 0 && n < 1000000000 ? int(n) : fallback;
}

std::uint64_t CaseSeed(int c) {
    return 0x5a7e0000ULL + std::uint64_t(c) * 7919;
}

TEST(HostileSaves, EverySceneLoadsAndPlaysOnAnyStore) {
    std::signal(SIGALRM, OnHang);
    test::TestGame g(11);
    test::InputMonkey monkey(12);
    monkey.maxDiveFrames = 200;
    std::vector<std::string> lines;
    int failures = 0;
    const int first = EnvNumber("SEADIG_HOSTILE_FIRST", 0);
    const int cases = EnvNumber("SEADIG_HOSTILE_CASES", 40);
    const bool trace = std::getenv("SEADIG_HOSTILE_TRACE") != nullptr;
    for (int c = first; c < first + cases && failures < 10; ++c) {
        for (int s = 0; s < 4; ++s) {
            gCase = c;
            gScene = s;
            alarm(300);
            // The same store for every scene of a case; playing a scene may rewrite it.
            Random rng(CaseSeed(c));
            test::WriteHostileStore(g.prefs, [&rng] { return std::uint32_t(rng.Next()); });
            const std::string store = test::DescribeStore(g.prefs);
            monkey.ReleaseAll(g.engine);
            if (trace) std::fprintf(stderr, "case %d %s: %s\n", c, kScenes[s], store.c_str());
            g.Load(kScenes[s]);
            test::VitalsInvariants invariants;
            const std::int64_t drawn = g.drawer.framesDrawn();
            for (int f = 0; f < kFramesPerScene; ++f) {
                monkey.Feed(g.engine);
                g.engine.Frame(1.0f / 60.0f);
                if (g.scene().name() != "Game") continue;
                lines.clear();
                invariants.CheckScene(g.scene(), lines);
                for (const std::string& l : lines) {
                    ADD_FAILURE() << "case " << c << " (" << kScenes[s] << ", now "
                                  << g.scene().name() << " frame " << g.scene().frame << ", after "
                                  << monkey.lastAction() << "): " << l << "\n  store: " << store;
                    ++failures;
                }
                if (!lines.empty()) break;
            }
            // Whatever the store made of the scene was drawn, every frame.
            EXPECT_EQ(g.drawer.framesDrawn() - drawn, kFramesPerScene) << "case " << c;
        }
    }
    alarm(0);
}

}  // namespace
}  // namespace sd

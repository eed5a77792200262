// Every script under tests/scripts/ through the real program, as a tool would run it: each
// must end with status 0. The program itself must tell a failed expect from a passed one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Binary() {
    const char* bin = std::getenv("SEADIG_BIN");
    return bin ? bin : "";
}

struct Result {
    int status = -1;
    std::string output;
};

// Runs `seadig --headless --script FILE` and collects what it printed on both streams.
Result RunSeadig(const std::string& script) {
    Result r;
    std::string cmd = "'" + Binary() + "' --headless --script '" + script + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.output.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
    return r;
}

std::vector<std::string> Scripts() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("tests/scripts", ec))
        if (e.path().extension() == ".seadig") out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

class ScriptTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (Binary().empty()) GTEST_SKIP() << "SEADIG_BIN is not set (run through ctest)";
    }
};

TEST_P(ScriptTest, EndsWithStatusZero) {
    Result r = RunSeadig(GetParam());
    EXPECT_EQ(r.status, 0) << GetParam() << " printed:\n" << r.output;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTest, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = fs::path(info.param).stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Run from elsewhere than the source tree, the list above is empty: say so rather than pass.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ScriptTest);
TEST(ScriptDriver, TheScriptsAreFound) {
    EXPECT_FALSE(Scripts().empty()) << "no tests/scripts/*.seadig under " << fs::current_path();
}

// Without this a program that ignored its script would pass every script above.
TEST(ScriptDriver, TheProgramTellsFailuresFromSuccesses) {
    if (Binary().empty()) GTEST_SKIP() << "SEADIG_BIN is not set (run through ctest)";
    fs::path dir = fs::temp_directory_path();
    struct Case {
        const char* name;
        const char* text;
        int status;
    };
    const Case cases[] = {
        {"seadig_ok.seadig", "load MainMenu\nframes 2\nexpect frame == 2\n", 0},
        {"seadig_fail.seadig", "load MainMenu\nexpect frame == -1\n", 1},
        {"seadig_bad.seadig", "load MainMenu\nfly away\n", 2},
    };
    for (const Case& c : cases) {
        fs::path file = dir / (std::to_string(::getpid()) + "_" + c.name);
        std::ofstream(file) << c.text;
        Result r = RunSeadig(file.string());
        EXPECT_EQ(r.status, c.status) << c.name << " printed:\n" << r.output;
        fs::remove(file);
    }
    EXPECT_EQ(RunSeadig("/nonexistent/script.seadig").status, 2);
}

}  // namespace

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <SDL.h>

namespace {

using app::CommandLine;

TEST(CommandLine, DefaultsWithNoArguments) {
  const auto r = CommandLine::Parse(std::vector<std::string>{});
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.options.headless);
  EXPECT_EQ(r.options.width, 540);
  EXPECT_EQ(r.options.height, 1080);
  EXPECT_EQ(r.options.fps, 120);
  EXPECT_FALSE(r.options.seconds.has_value());
  EXPECT_FALSE(r.options.seed.has_value());
  EXPECT_EQ(r.options.dataDir, CommandLine::DefaultDataDir());
}

TEST(CommandLine, EveryFlag) {
  const auto r = CommandLine::Parse(std::vector<std::string>{
      "--headless", "--data-dir", "/tmp/d", "--seed", "4294967295", "--size", "270x540", "--fps=60",
      "--seconds", "2.5", "--tap", "1:startButton", "--tap", "1.25:left", "--autoplay", "--screenshot",
      "0.5:shots/a:b.png", "--state-out", "s.json", "--lang", "ru", "--dev"});
  ASSERT_EQ(r.error, "");
  const app::AppOptions& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.width, 270);
  EXPECT_EQ(o.height, 540);
  EXPECT_EQ(o.fps, 60);
  EXPECT_EQ(o.seconds, 2.5);
  ASSERT_EQ(o.taps.size(), 2u);
  EXPECT_EQ(o.taps[0].time, 1.0);
  EXPECT_EQ(o.taps[0].target, "startButton");
  EXPECT_EQ(o.taps[1].time, 1.25);
  EXPECT_EQ(o.taps[1].target, "left");
  EXPECT_TRUE(o.autoplay);
  ASSERT_EQ(o.screenshots.size(), 1u);
  EXPECT_EQ(o.screenshots[0].time, 0.5);
  EXPECT_EQ(o.screenshots[0].file, "shots/a:b.png");
  EXPECT_EQ(o.stateOut, "s.json");
  EXPECT_EQ(o.lang, "ru");
  EXPECT_TRUE(o.dev);
}

// The forms wrappers and shells write: several presses after one name, NAME=VALUE, and
// the new flags beside the old ones.
TEST(CommandLine, ValuesAfterOneNameAndTheEqualsForm) {
  const auto r = CommandLine::Parse(std::vector<std::string>{
      "--tap", "1:left", "2:right", "--seed=9", "--key=3:P", "--realtime", "--link", "ABCD-EFGH", "--"});
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.options.taps.size(), 2u);
  EXPECT_EQ(r.options.taps[1].target, "right");
  EXPECT_EQ(r.options.seed, 9u);
  ASSERT_EQ(r.options.keys.size(), 1u);
  EXPECT_TRUE(r.options.realtime);
  EXPECT_EQ(r.options.linkCode, "ABCD-EFGH");
  for (const char* flag : {"--server", "--realtime", "--link", "--verify", "--record", "--replay"}) {
    EXPECT_NE(CommandLine::Parse({"--help"}).help.find(flag), std::string::npos) << flag;
  }
}

TEST(CommandLine, HeadlessRunsTenSecondsByDefault) {
  EXPECT_EQ(CommandLine::Parse(std::vector<std::string>{"--headless"}).options.seconds, 10.0);
}

TEST(CommandLine, ARepeatedFlagTakesItsLastValue) {
  const auto r = CommandLine::Parse(std::vector<std::string>{"--seconds", "20", "--fps", "30", "--seconds", "4"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.seconds, 4.0);
  EXPECT_EQ(r.options.fps, 30);
}

TEST(CommandLine, HelpIsNotAnError) {
  const auto r = CommandLine::Parse(std::vector<std::string>{"--help"});
  EXPECT_TRUE(r.helpShown);
  EXPECT_EQ(r.error, "");
  EXPECT_NE(r.help.find("--screenshot"), std::string::npos);
}

TEST(CommandLine, BadArgumentsGiveOneLineReason) {
  const std::vector<std::vector<std::string>> bad = {
      {"--nope"},
      {"stray"},
      {"--seed", "-1"},
      {"--seed", "12abc"},
      {"--seed", "4294967296"},
      {"--size", "540"},
      {"--size", "0x100"},
      {"--size", "540x"},
      {"--size", "99999x10"},
      {"--fps", "0"},
      {"--fps", "fast"},
      {"--seconds", "-3"},
      {"--seconds", "0"},
      {"--seconds", "nan"},
      {"--tap", "startButton"},
      {"--tap", "x:left"},
      {"--tap", "-1:left"},
      {"--tap", "2:"},
      {"--tap", "2:10,"},
      {"--tap", "2:a,b"},
      {"--key", "Escape"},
      {"--key", "1:NoSuchKey"},
      {"--key", "1:"},
      {"--screenshot", "shot.png"},
      {"--screenshot", "1:"},
      {"--data-dir"},
      {"--data-dir", ""},
      {"--seed", ""},
      {"--fps", ""},
      {"--size", ""},
      {"--seconds", ""},
      {"--seed", "3", "--seed", ""},
      {"--headless=1"},
      {"--headless=0"},
      {"--autoplay=yes"},
      {"--size", "8192x1"},
      {"--size", "63x540"},
      {"--size", "540x8193"},
      {"--size", "100x401"},
      {"--size", "2000x400"},
      {"--lang", ""},
      {"--state-out", ""},
      {"--seconds", "1e308"},
      {"--seconds", "1000000.5"},
      {"--data-dir", "/"},
      {"--data-dir", "//"},
      {"--data-dir", "/usr/../etc/"},
      {"--data-dir", "/proc/self"},
      {"--data-dir", "/sys/kernel/x"},
      {"--data-dir", "/usr"},
      {"--data-dir", "/bin"},
      {"--server", "ftp://127.0.0.1"},
      {"--server", "127.0.0.1:8787"},
      {"--server", "http://a b"},
      {"--server", "http://me:secret@127.0.0.1:8787"},
      {"--server", "http://127.0.0.1:8787/?x=1"},
      {"--server", ""},
      {"--realtime=1"},
      {"--link", ""},
      {"--seed", "1", "2"},
      {"--", "stray"},
      {"--fps"},
  };
  for (const auto& args : bad) {
    const auto r = CommandLine::Parse(args);
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_FALSE(r.error.empty()) << joined;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << joined;
  }
}

TEST(CommandLine, PixelTapsAndKeysAreTimedPresses) {
  const auto r = CommandLine::Parse({"--tap", "1.5:120,900.5", "--tap", "2:left", "--key", "3:Escape", "--key", "0.5:P"});
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.options.taps.size(), 2u);
  EXPECT_TRUE(r.options.taps[0].atPixel);
  EXPECT_FLOAT_EQ(r.options.taps[0].x, 120.0f);
  EXPECT_FLOAT_EQ(r.options.taps[0].y, 900.5f);
  EXPECT_FALSE(r.options.taps[1].atPixel);
  ASSERT_EQ(r.options.keys.size(), 2u);
  EXPECT_EQ(r.options.keys[0].keycode, SDLK_ESCAPE);
  EXPECT_EQ(r.options.keys[1].keycode, SDLK_p);
}

// A run may be long, but not so long that it never ends; a folder of one's own may be anywhere
// but the system's.
TEST(CommandLine, TheLongestRunAndFoldersNextToTheSystems) {
  EXPECT_EQ(CommandLine::Parse({"--seconds", "1000000"}).options.seconds, 1e6);
  for (const char* dir : {"/tmp/d", "/usr/local/games/shardwick", "/var/tmp/shardwick", "/home/p/.local/share/shardwick",
                          "relative/data"}) {
    EXPECT_EQ(CommandLine::Parse({"--data-dir", dir}).error, "") << dir;
  }
  EXPECT_NE(CommandLine::Parse({"--data-dir", "/etc"}).error.find("is a folder of the system"), std::string::npos);
}

TEST(CommandLine, SizesAtTheEdgesOfWhatTheLayoutServes) {
  for (const char* size : {"64x64", "64x256", "8192x8192", "2048x8192", "4000x1000", "540x1080"}) {
    EXPECT_EQ(CommandLine::Parse({"--size", size}).error, "") << size;
  }
}

// Sets an environment variable for the life of the object and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value != nullptr) ::setenv(name, value, 1); else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) ::setenv(name_, old_.c_str(), 1); else ::unsetenv(name_);
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

TEST(CommandLine, OnlyAbsolutePathsFromTheEnvironmentCount) {
  const struct {
    const char* xdg;
    const char* home;
    std::string dir;
    bool notice;
  } cases[] = {
      {"/xdg", "/home/p", "/xdg/shardwick", false},
      {"relative/xdg", "/home/p", "/home/p/.local/share/shardwick", false},
      {"", "/home/p", "/home/p/.local/share/shardwick", false},
      {nullptr, "relative", "shardwick-data", true},
      {nullptr, "", "shardwick-data", true},
      {nullptr, nullptr, "shardwick-data", true},
  };
  for (const auto& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    const auto r = CommandLine::Parse(std::vector<std::string>{});
    EXPECT_EQ(r.options.dataDir, c.dir) << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    EXPECT_EQ(!r.notice.empty(), c.notice) << r.notice;
    if (c.notice) {
      EXPECT_NE(r.notice.find(std::filesystem::absolute("shardwick-data").string()), std::string::npos);
    }
    // A folder given on the command line needs no word about the default.
    EXPECT_EQ(CommandLine::Parse({"--data-dir", "/tmp/d"}).notice, "");
  }
}

TEST(CommandLine, DataDirFollowsXdg) {
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", "/xdg", 1);
  EXPECT_EQ(CommandLine::DefaultDataDir(), "/xdg/shardwick");
  if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
}

}  // namespace

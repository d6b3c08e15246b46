#include "app/CommandLine.h"

#include "app/InputActions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string_view>

#include "app/Decimal.h"
#include "backend/online/OnlineRecord.h"

namespace app {

namespace {

// Screen shapes the portrait layout can serve. Below 64 pixels a side no button is bigger
// than a pixel or two; beyond 8192 one frame buffer alone passes 256 MB. Beyond 4:1 either way
// the letterboxed field would cover less than an eighth of the screen, and the art that spans
// the world's width would grow with a shape nobody can play on.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;
constexpr int kMaxAspect = 4;

bool ParseNumber(std::string_view text, double* out) {
  if (text.empty()) return false;
  // Strict: no hex, no "inf", no leading spaces or plus.
  return Decimal::Parse(text, out) && std::isfinite(*out);
}

template <typename Int>
bool ParseInt(std::string_view text, Int* out) {
  if (text.empty()) return false;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), *out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// "T:REST" with T a game time in seconds, zero or more.
bool ParseTimed(const std::string& text, double* time, std::string* rest) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  if (!ParseNumber(std::string_view(text).substr(0, colon), time) || *time < 0) return false;
  *rest = text.substr(colon + 1);
  return !rest->empty();
}

bool ParseSize(const std::string& text, int* w, int* h) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  const std::string_view s(text);
  if (!ParseInt(s.substr(0, x), w) || !ParseInt(s.substr(x + 1), h)) return false;
  if (*w < kMinSide || *h < kMinSide || *w > kMaxSide || *h > kMaxSide) return false;
  return *w <= *h * kMaxAspect && *h <= *w * kMaxAspect;
}

struct Raw {
  std::string seed, size, fps, seconds;
  std::vector<std::string> taps, keys, screenshots;
};

// "X,Y": a pixel of the screen, origin at the top left.
bool ParsePixel(const std::string& text, AppOptions::Tap* tap) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  double x = 0, y = 0;
  const std::string_view s(text);
  if (!ParseNumber(s.substr(0, comma), &x) || !ParseNumber(s.substr(comma + 1), &y)) return false;
  tap->atPixel = true;
  tap->x = static_cast<float>(x);
  tap->y = static_cast<float>(y);
  return true;
}

std::string Check(const Raw& raw, AppOptions& o) {
  if (!raw.seed.empty()) {
    uint32_t seed = 0;
    if (!ParseInt(raw.seed, &seed)) return "--seed wants a whole number from 0 to 4294967295, got '" + raw.seed + "'";
    o.seed = seed;
  }
  if (!raw.size.empty() && !ParseSize(raw.size, &o.width, &o.height)) {
    return "--size wants WxH with each side from " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) +
           " and neither more than " + std::to_string(kMaxAspect) + " times the other, got '" + raw.size + "'";
  }
  if (!raw.fps.empty() && (!ParseInt(raw.fps, &o.fps) || o.fps < 1 || o.fps > 10000)) {
    return "--fps wants a whole number from 1 to 10000, got '" + raw.fps + "'";
  }
  if (!raw.seconds.empty()) {
    double s = 0;
    if (!ParseNumber(raw.seconds, &s) || s <= 0) return "--seconds wants a positive number, got '" + raw.seconds + "'";
    o.seconds = s;
  } else if (o.headless && o.replayFile.empty()) {
    // A replay runs to its run's end, however long; --seconds, given, is only a limit on it.
    o.seconds = 10.0;
  }
  for (const std::string& t : raw.taps) {
    AppOptions::Tap tap;
    if (!ParseTimed(t, &tap.time, &tap.target)) return "--tap wants T:TARGET or T:X,Y (T in seconds), got '" + t + "'";
    if (tap.target.find(',') != std::string::npos && !ParsePixel(tap.target, &tap)) {
      return "--tap wants T:X,Y with X and Y in pixels, got '" + t + "'";
    }
    o.taps.push_back(std::move(tap));
  }
  for (const std::string& t : raw.keys) {
    AppOptions::Key key;
    if (!ParseTimed(t, &key.time, &key.name)) return "--key wants T:NAME (T in seconds), got '" + t + "'";
    key.keycode = KeyFromName(key.name);
    if (key.keycode == SDLK_UNKNOWN) return "--key: no key named '" + key.name + "' (SDL key names: Escape, Left, Return, P)";
    o.keys.push_back(std::move(key));
  }
  if (!o.server.empty() && o.server != "off" && !backend::OnlineRecord::ValidServer(o.server)) {
    return "--server wants http://HOST:PORT or https://HOST (or 'off'), got '" + o.server + "'";
  }
  for (const std::string& t : raw.screenshots) {
    AppOptions::Screenshot shot;
    if (!ParseTimed(t, &shot.time, &shot.file)) return "--screenshot wants T:FILE (T in seconds), got '" + t + "'";
    o.screenshots.push_back(std::move(shot));
  }
  return "";
}

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

// Only absolute paths count: the XDG rules say a relative XDG_DATA_HOME is to be ignored, and
// a relative HOME would put the data wherever the game happens to be started.
std::string CommandLine::DefaultDataDir(std::string* notice) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    return std::string(xdg) + "/shardwick";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
    return std::string(home) + "/.local/share/shardwick";
  }
  const std::string fallback = "shardwick-data";
  if (notice != nullptr) {
    std::error_code ec;
    const std::filesystem::path where = std::filesystem::absolute(fallback, ec);
    *notice = "no usable HOME or XDG_DATA_HOME (neither is an absolute path); progress is kept in " +
              (ec ? fallback : where.string()) + " (choose another folder with --data-dir)";
  }
  return fallback;
}

namespace {

// CLI11 takes "--headless=1" (or "=0") for a flag; a flag here takes no value at all.
std::string FlagWithValue(const std::vector<std::string>& args, const std::vector<std::string>& flags) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    for (const std::string& flag : flags) {
      if (arg.rfind(flag + "=", 0) == 0) return flag + " takes no value, got '" + arg + "'";
    }
  }
  return "";
}

// Given with nothing after it ("--seed ''"): a wrapper's unset variable, not a choice.
std::string GivenEmpty(const CLI::App& cli, std::initializer_list<std::pair<const char*, const std::string*>> options) {
  for (const auto& [name, value] : options) {
    if (cli.count(name) > 0 && value->empty()) return std::string(name) + " wants a value, got an empty one";
  }
  return "";
}

}  // namespace

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
  Result result;
  AppOptions& o = result.options;
  Raw raw;
  CLI::App cli("Shardwick: a ninja between two columns of blocks throws stars left and right.", "shardwick");
  // Numbers are taken as text and checked below, so every bad value gets the same kind of reason.
  cli.add_flag("--headless", o.headless, "Run with no window: fixed frame step, offscreen drawing, no sound");
  cli.add_option("--data-dir", o.dataDir, "Folder for prefs.json and games.json (default: " + DefaultDataDir() + ")");
  cli.add_option("--seed", raw.seed, "Seed of the random source (default: from the system)");
  cli.add_option("--size", raw.size, "Screen size in pixels, WxH (default 540x1080)");
  cli.add_option("--fps", raw.fps, "Headless frames per game second (default 120)");
  cli.add_option("--seconds", raw.seconds, "Stop after this many game seconds (headless default 10)");
  cli.add_option("--tap", raw.taps, "T:TARGET - press a button (object name, left/right, or a pixel X,Y) at game time T");
  cli.add_option("--key", raw.keys, "T:NAME - press a key by its SDL name (Escape, Left, Return, P) at game time T");
  cli.add_flag("--autoplay", o.autoplay, "Let the game play itself");
  cli.add_option("--screenshot", raw.screenshots, "T:FILE - save a PNG at game time T");
  cli.add_option("--state-out", o.stateOut, "Write the game's state as JSON at exit");
  cli.add_option("--lang", o.lang, "Language code instead of the system's (en, ru, ...)");
  cli.add_flag("--dev", o.dev, "Development aids: debug overlay and diagnostic drawings");
  cli.add_flag("--touch", o.touch, "Play as on a touch screen: the hints speak of taps, not keys");
  cli.add_option("--record", o.recordFile, "Write the replay of the last run played (a run still going at exit too)");
  cli.add_option("--replay", o.replayFile, "Play a replay back (in the window: 1, 2, 4 set the speed, Space pauses)");
  cli.add_option("--watch", o.watch, "Watch a replay (a file, or a shared link) first, then play on (the page's #replay=)");
  cli.add_option("--verify", o.verifyFile, "Play a replay headless as fast as it goes; print the result as JSON");
  cli.add_option("--server", o.server, "Games server for shared boards, kept for later launches ('off' forgets it)");
  cli.add_flag("--realtime", o.realtime, "Headless: advance no faster than the wall clock");
  cli.add_option("--link", o.linkCode, "XXXX-XXXX - sign in as the player who showed this code on another device");

  // A repeated single-valued flag takes its last value, so wrappers can pass defaults that the
  // user's own arguments, given after them, override.
  for (CLI::Option* option : cli.get_options()) {
    if (option->get_expected_max() == 1) option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }
  result.error = FlagWithValue(args, {"--headless", "--autoplay", "--dev", "--realtime", "--touch"});
  if (!result.error.empty()) return result;
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them back to front
  try {
    cli.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    result.helpShown = true;
    result.help = cli.help();
    return result;
  } catch (const CLI::ParseError& e) {
    result.error = OneLine(e.what());
    return result;
  }
  result.error = GivenEmpty(cli, {{"--data-dir", &o.dataDir}, {"--seed", &raw.seed}, {"--size", &raw.size},
                                  {"--fps", &raw.fps}, {"--seconds", &raw.seconds}, {"--record", &o.recordFile},
                                  {"--replay", &o.replayFile}, {"--verify", &o.verifyFile}, {"--watch", &o.watch}, {"--server", &o.server},
                                  {"--link", &o.linkCode}});
  if (!result.error.empty()) return result;
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir(&result.notice);
  result.error = Check(raw, o);
  // A replay's presses are the run's only input: a script or the bot on top would change it.
  if (result.error.empty() && !o.replayFile.empty() && (o.autoplay || !o.taps.empty() || !o.keys.empty())) {
    result.error = "--replay plays its own presses; it takes no --autoplay, --tap or --key";
  }
  if (result.error.empty() && !o.watch.empty() && (!o.replayFile.empty() || !o.verifyFile.empty())) {
    result.error = "--watch plays a replay before the game; it takes no --replay or --verify";
  }
  if (result.error.empty() && !o.replayFile.empty() && !o.verifyFile.empty()) {
    result.error = "--replay and --verify are two ways to play a replay: give one";
  }
  return result;
}

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Parse(args);
}

}  // namespace app

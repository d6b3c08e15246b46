#include "app/CommandLine.h"

#include "app/InputActions.h"

#include <algorithm>
#include <cctype>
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
// Eleven and a half days of game time: longer than any run someone waits for, and far below
// where adding a frame step to the clock stops moving it.
constexpr double kMaxSeconds = 1e6;

// Folders of the system itself (and the pseudo file systems under them): a data folder there
// would scatter the game's files among the system's, or write into the kernel's.
constexpr const char* kSystemFolders[] = {"/",     "/bin",  "/boot", "/dev",  "/etc",   "/lib",  "/lib32",
                                          "/lib64", "/libx32", "/proc", "/run", "/sbin", "/sys", "/usr",
                                          "/usr/bin", "/usr/lib", "/usr/sbin", "/usr/share", "/var", "/var/lib"};
constexpr const char* kSystemTrees[] = {"/proc", "/sys", "/dev", "/boot"};

// The folder as the system will find it, links and ".." resolved as far as it exists.
std::filesystem::path Resolved(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::path out = std::filesystem::weakly_canonical(std::filesystem::absolute(p, ec), ec);
  if (ec) out = p.lexically_normal();
  std::string text = out.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

bool IsSystemFolder(const std::string& dir) {
  const std::filesystem::path p = Resolved(dir);
  for (const char* folder : kSystemFolders) {
    if (p == Resolved(folder)) return true;
  }
  for (const char* tree : kSystemTrees) {
    const std::string root = Resolved(tree).string() + "/";
    if (p.string().rfind(root, 0) == 0) return true;
  }
  return false;
}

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
  if (IsSystemFolder(o.dataDir)) {
    return "--data-dir " + o.dataDir + " is a folder of the system; choose a folder of your own for the game's files";
  }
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
    if (!ParseNumber(raw.seconds, &s) || s <= 0 || s > kMaxSeconds) {
      return "--seconds wants a positive number up to " + std::to_string(static_cast<int>(kMaxSeconds)) + ", got '" +
             raw.seconds + "'";
    }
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

// One option of the table below. A flag takes no value; a single-valued option given again
// takes its last value, so wrappers can pass defaults that the user's own arguments, given
// after them, override; a repeatable one collects every value, one or more after each name.
struct Option {
  const char* name;
  const char* help;
  bool* flag = nullptr;
  std::string* one = nullptr;
  std::vector<std::string>* many = nullptr;
  // Given with nothing after it ("--seed ''"): a wrapper's unset variable, not a choice.
  bool emptyIsError = false;
};

std::vector<Option> OptionTable(AppOptions& o, Raw& raw) {
  // Numbers are taken as text and checked afterwards, so every bad value gets the same kind of reason.
  return {
      {"--headless", "Run with no window: fixed frame step, offscreen drawing, no sound", &o.headless},
      {"--data-dir", "Folder for prefs.json and games.json", nullptr, &o.dataDir, nullptr, true},
      {"--seed", "Seed of the random source (default: from the system)", nullptr, &raw.seed, nullptr, true},
      {"--size", "Screen size in pixels, WxH (default 540x1080)", nullptr, &raw.size, nullptr, true},
      {"--fps", "Headless frames per game second (default 120)", nullptr, &raw.fps, nullptr, true},
      {"--seconds", "Stop after this many game seconds (headless default 10)", nullptr, &raw.seconds, nullptr, true},
      {"--tap", "T:TARGET - press a button (object name, left/right, or a pixel X,Y) at game time T", nullptr, nullptr,
       &raw.taps},
      {"--key", "T:NAME - press a key by its SDL name (Escape, Left, Return, P) at game time T", nullptr, nullptr,
       &raw.keys},
      {"--autoplay", "Let the game play itself", &o.autoplay},
      {"--screenshot", "T:FILE - save a PNG at game time T", nullptr, nullptr, &raw.screenshots},
      {"--state-out", "Write the game's state as JSON at exit", nullptr, &o.stateOut, nullptr, true},
      {"--lang", "Language code instead of the system's (en, ru, ...)", nullptr, &o.lang, nullptr, true},
      {"--dev", "Development aids: debug overlay and diagnostic drawings", &o.dev},
      {"--touch", "Play as on a touch screen: the hints speak of taps, not keys", &o.touch},
      {"--record", "Write the replay of the last run played (a run still going at exit too)", nullptr, &o.recordFile,
       nullptr, true},
      {"--replay", "Play a replay back (in the window: 1, 2, 4 set the speed, Space pauses)", nullptr, &o.replayFile,
       nullptr, true},
      {"--verify", "Play a replay headless as fast as it goes; print the result as JSON", nullptr, &o.verifyFile,
       nullptr, true},
      {"--watch", "Watch a replay (a file, or a shared link) first, then play on (the page's #replay=)", nullptr,
       &o.watch, nullptr, true},
      {"--server", "Games server for shared boards, kept for later launches ('off' forgets it)", nullptr, &o.server,
       nullptr, true},
      {"--realtime", "Headless: advance no faster than the wall clock", &o.realtime},
      {"--link", "XXXX-XXXX - sign in as the player who showed this code on another device", nullptr, &o.linkCode,
       nullptr, true},
  };
}

std::string Help(const std::vector<Option>& table) {
  std::string text =
      "Shardwick: a ninja between two columns of blocks throws stars left and right.\n"
      "Usage: shardwick [OPTIONS]\n\nOptions:\n  -h, --help      Print this help and exit\n";
  for (const Option& option : table) {
    std::string name = option.name;
    if (option.flag == nullptr) name += option.many != nullptr ? " T:..." : " VALUE";
    name.resize(std::max<std::size_t>(name.size() + 2, 20), ' ');
    text += "  " + name + option.help + "\n";
  }
  text += "  (default data folder: " + CommandLine::DefaultDataDir() + ")\n";
  return text;
}

// A word that names an option rather than being a value; "-1" and "-.5" are values (and then
// refused by the checks for what they are).
bool LooksLikeOption(const std::string& arg) {
  if (arg.size() < 2 || arg[0] != '-') return false;
  return !(std::isdigit(static_cast<unsigned char>(arg[1])) != 0 || arg[1] == '.');
}

// The words of the command line into the table's fields; the reason on the first bad one.
std::string Fill(const std::vector<std::string>& args, const std::vector<Option>& table, bool* help) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") {
      *help = true;
      return "";
    }
    if (arg == "--") {
      if (i + 1 < args.size()) return "unexpected argument '" + args[i + 1] + "'";
      break;
    }
    if (!LooksLikeOption(arg)) return "unexpected argument '" + arg + "'";
    const std::size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const auto option = std::find_if(table.begin(), table.end(), [&](const Option& o) { return name == o.name; });
    if (option == table.end()) return "unknown option '" + name + "' (--help lists them)";
    if (option->flag != nullptr) {
      if (eq != std::string::npos) return name + " takes no value, got '" + arg + "'";
      *option->flag = true;
      continue;
    }
    std::vector<std::string> values;
    if (eq != std::string::npos) {
      values.push_back(arg.substr(eq + 1));
    } else {
      while (i + 1 < args.size() && !LooksLikeOption(args[i + 1]) && args[i + 1] != "--" &&
             (values.empty() || option->many != nullptr)) {
        values.push_back(args[++i]);
      }
    }
    if (values.empty()) return name + " wants a value";
    if (option->emptyIsError && values.back().empty()) return name + " wants a value, got an empty one";
    if (option->many != nullptr) {
      option->many->insert(option->many->end(), values.begin(), values.end());
    } else {
      *option->one = values.back();
    }
  }
  return "";
}

}  // namespace

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
  Result result;
  AppOptions& o = result.options;
  Raw raw;
  const std::vector<Option> table = OptionTable(o, raw);
  result.error = Fill(args, table, &result.helpShown);
  if (result.helpShown) {
    result.error.clear();
    result.help = Help(table);
    return result;
  }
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

#pragma once
// What the command line asks of a run, already checked.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
  struct Tap {
    double time = 0;
    std::string target;  // a button's object name, or "left" / "right"
    bool atPixel = false;  // target was "X,Y": a press at that pixel (origin top left)
    float x = 0, y = 0;
  };
  struct Key {
    double time = 0;
    int keycode = 0;  // SDL_Keycode
    std::string name;
  };
  struct Screenshot {
    double time = 0;
    std::string file;
  };

  bool headless = false;
  std::string dataDir;
  std::optional<uint32_t> seed;
  int width = 540;
  int height = 1080;
  int fps = 120;
  // Game seconds before the run stops; headless runs default to 10 (a headless replay to its
  // run's end), the desktop runs on.
  std::optional<double> seconds;
  std::vector<Tap> taps;
  std::vector<Key> keys;
  bool autoplay = false;
  std::vector<Screenshot> screenshots;
  std::string stateOut;
  std::string lang;
  bool dev = false;
  bool touch = false;  // play as on a touch screen: the hints speak of taps only
  // Not a flag: who else is known to store in the data folder (the browser build's tab that
  // owns the stored progress); this game then stores nothing.
  std::string folderHeldBy;
  std::string recordFile;  // --record: the replay of the last run played
  std::string replayFile;  // --replay: a run to play back instead of the player's presses
  std::string verifyFile;  // --verify: check a replay and print the result
  // --watch: a replay (a file, or a shared link's text) watched first; then the game is played.
  std::string watch;
  // The games server: "" for the stored setting, "off" to forget it and play locally.
  std::string server;
  bool realtime = false;  // headless: no faster than the wall clock
  std::string linkCode;   // --link: become the player who showed this code elsewhere
};

}  // namespace app

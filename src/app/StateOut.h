#pragma once
// --state-out: the game's state at exit as JSON, with what the local services were asked.
// The page publishes the same snapshot while it plays.
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class Scene;
class Log;
}  // namespace eng

namespace backend {
class LocalGamesService;
class OnlineGamesService;
class LocalShareSheet;
class LocalSystemInfo;
class HapticsLog;
}  // namespace backend

namespace app {

class StateOut {
 public:
  // What the scene and the stand-ins say.
  struct Sources {
    const backend::LocalGamesService& games;
    const backend::OnlineGamesService& online;
    const backend::LocalShareSheet& share;
    const backend::LocalSystemInfo& system;
    const backend::HapticsLog& haptics;
  };
  static nlohmann::json Describe(eng::Scene& scene, const Sources& from);
  // False (and logged) when the file could not be written whole.
  static bool Write(const std::string& file, const nlohmann::json& state, eng::Log& log);
};

// Makes the folder a file goes in; an error shows when the file is written.
void MakeParentFolder(const std::string& file);
// Writes the bytes through the checked file writer: a unique temporary file beside it, every
// write and the close checked, renamed into place; never through a link planted at its name.
bool WriteWholeFile(const std::string& file, const std::string& bytes, std::string* error = nullptr);

}  // namespace app

#pragma once
// --state-out: the game's state at exit as JSON, with what the local services were asked.
#include <string>

namespace eng {
class Scene;
class Log;
}  // namespace eng

namespace backend {
class LocalGamesService;
class OnlineGamesService;
class LocalShareSheet;
class LocalSystemInfo;
}  // namespace backend

namespace app {

class StateOut {
 public:
  // False (and logged) when the file could not be written whole.
  static bool Write(const std::string& file, eng::Scene& scene, const backend::LocalGamesService& games,
                    const backend::OnlineGamesService& online, const backend::LocalShareSheet& share, const backend::LocalSystemInfo& system, bool watching,
                    eng::Log& log);
};

// Makes the folder a file goes in; an error shows when the file is written.
void MakeParentFolder(const std::string& file);
// Writes the bytes and checks every write and the close (a full disk shows only there).
bool WriteWholeFile(const std::string& file, const std::string& bytes);

}  // namespace app

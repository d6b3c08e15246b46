#include "app/StateOut.h"

#include <filesystem>
#include <fstream>

#include "backend/local/LocalGamesService.h"
#include "backend/local/LocalShareSheet.h"
#include "backend/local/LocalSystemInfo.h"
#include "backend/online/OnlineGamesService.h"
#include "scene/MainScene.h"

namespace app {

namespace {

nlohmann::json SharesJson(const backend::LocalShareSheet& share) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& s : share.All()) list.push_back({{"file", s.imagePath}, {"subject", s.subject}, {"text", s.text}});
  return list;
}

nlohmann::json ReportsJson(const backend::LocalGamesService& games) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& r : games.Reports()) list.push_back({{"call", r.call}, {"id", r.id}, {"value", r.value}});
  return list;
}

}  // namespace

void MakeParentFolder(const std::string& file) {
  const std::filesystem::path parent = std::filesystem::path(file).parent_path();
  std::error_code ec;
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
}

bool WriteWholeFile(const std::string& file, const std::string& bytes) {
  MakeParentFolder(file);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Buffered bytes meet a full disk only when the file is closed.
  out.close();
  return !out.fail();
}

bool StateOut::Write(const std::string& file, eng::Scene& scene, const backend::LocalGamesService& games,
                     const backend::OnlineGamesService& online, const backend::LocalShareSheet& share, const backend::LocalSystemInfo& system, bool watching, eng::Log& log) {
  nlohmann::json state = sw::DescribeState(scene);
  // The scene described is a watched replay's, not the player's game.
  state["watching"] = watching;
  state["reports"] = ReportsJson(games);
  state["shares"] = SharesJson(share);
  state["openedUrls"] = system.OpenedUrls();
  state["online"] = online.Describe();
  if (WriteWholeFile(file, state.dump(2) + "\n")) return true;
  log.Error("state file " + file + " could not be written");
  return false;
}

}  // namespace app

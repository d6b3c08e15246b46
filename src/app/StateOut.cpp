/*
 * Gathers the scene's state and the records of the local services into one JSON object, and writes
 * it out as text. Describe only builds the object and Write only saves it, so a caller can use the
 * snapshot without any file. WriteWholeFile is shared with other outputs that must be written
 * whole.
 */
#include "app/StateOut.h"

#include <filesystem>

#include "backend/local/HapticsLog.h"
#include "backend/local/LocalFileWriter.h"
#include "backend/local/LocalGamesService.h"
#include "backend/local/LocalShareSheet.h"
#include "backend/local/LocalSystemInfo.h"
#include "backend/online/OnlineGamesService.h"
#include "fx/HapticFeedback.h"
#include "scene/MainScene.h"

namespace app {

namespace {

nlohmann::json SharesJson(const backend::LocalShareSheet& share) {
  // Made an array from the start, so that no shares come out as [] and not as null.
  nlohmann::json list = nlohmann::json::array();
  for (const auto& s : share.All()) list.push_back({{"file", s.imagePath}, {"subject", s.subject}, {"text", s.text}, {"systemSheet", s.systemSheet}});
  return list;
}

nlohmann::json ReportsJson(const backend::LocalGamesService& games) {
  nlohmann::json list = nlohmann::json::array();
  // Braces holding only pairs that begin with a string become a JSON object; any other list would
  // become an array.
  for (const auto& r : games.Reports()) list.push_back({{"call", r.call}, {"id", r.id}, {"value", r.value}});
  return list;
}

nlohmann::json HapticsJson(const backend::HapticsLog& haptics) {
  nlohmann::json pulses = nlohmann::json::array();
  for (const eng::Haptics::Pulse& p : haptics.Last()) pulses.push_back({{"strength", p.strength}, {"ms", p.ms}});
  return {{"played", haptics.Played()}, {"last", pulses}, {"vibration", sw::HapticFeedback::Wanted()}};
}

}  // namespace

void MakeParentFolder(const std::string& file) {
  const std::filesystem::path parent = std::filesystem::path(file).parent_path();
  std::error_code ec;
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
}

bool WriteWholeFile(const std::string& file, const std::string& bytes, std::string* error) {
  // The folder comes first, since the writer puts its temporary file there too.
  MakeParentFolder(file);
  return backend::LocalFileWriter().Write(file, bytes, error);
}

nlohmann::json StateOut::Describe(eng::Scene& scene, const Sources& from) {
  nlohmann::json state = sw::DescribeState(scene);
  // These keys are added to the scene's own object, so a key of the same name in it would be
  // replaced.
  state["reports"] = ReportsJson(from.games);
  state["shares"] = SharesJson(from.share);
  state["openedUrls"] = from.system.OpenedUrls();
  state["online"] = from.online.Describe();
  state["haptics"] = HapticsJson(from.haptics);
  return state;
}

bool StateOut::Write(const std::string& file, const nlohmann::json& state, eng::Log& log) {
  std::string error;
  if (WriteWholeFile(file, state.dump(2) + "\n", &error)) return true;
  log.Error("state file " + file + " could not be written: " + error);
  return false;
}

}  // namespace app

// The collection played from the keyboard through the headless shell: each key is a press at
// a button's centre, so it does only what that press would do; the state file agrees with the
// stored record.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HeadlessShell.h"
#include "platform/TempFolder.h"

namespace {

using test::TempFolder;

nlohmann::json RunWithKeys(const TempFolder& dir, const std::string& tag, double seconds,
                           const std::vector<std::string>& script) {
  std::vector<std::string> args = {"--headless", "--seed", "3", "--seconds", std::to_string(seconds), "--data-dir",
                                   (dir / (tag + "-data")).string(), "--state-out", (dir / (tag + ".json")).string(),
                                   "--tap", "0.2:chestButton"};
  args.insert(args.end(), script.begin(), script.end());
  const auto parsed = app::CommandLine::Parse(args);
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(app::HeadlessShell(parsed.options).Run(), 0);
  return nlohmann::json::parse(TempFolder::Read(dir / (tag + ".json")));
}

int Owned(const nlohmann::json& flags) {
  int n = 0;
  for (const auto& f : flags) n += f.get<bool>() ? 1 : 0;
  return n;
}

TEST(CollectionKeys, EnterOpensTheShownChestArrowsTurnPagesADigitWearsASkin) {
  TempFolder dir;
  // 0.2 the collection opens; 1.2 star chest; 1.4 tail page; 2.0 tail chest; 2.4 tail 0 (owned
  // from the start): worn, and the collection slides out.
  const auto state = RunWithKeys(dir, "a", 3.5,
                                 {"--key", "1.2:Return", "--key", "1.4:Left", "--key", "2.0:Return", "--key", "2.4:1"});
  EXPECT_EQ(Owned(state["isActiveSprite"]), 2);
  EXPECT_EQ(Owned(state["isActiveTail"]), 2);
  EXPECT_EQ(state["lootBoxMenu"]["shown"], false);
  EXPECT_EQ(state["lootBoxMenu"]["page"], "tails");
  EXPECT_EQ(state["indexTail"], 0);
  const auto stored = nlohmann::json::parse(state["prefs"]["SV"].get<std::string>());
  EXPECT_EQ(stored["money"], state["money"]);
  EXPECT_EQ(stored["isActiveSprite"], state["isActiveSprite"]);
  EXPECT_EQ(stored["isActiveTail"], state["isActiveTail"]);
  EXPECT_EQ(state["money"], 400 - 2 * 50);
}

// Esc while the close button is still off does nothing (and does not quit); once the menu
// rests it closes the collection; in the start menu it quits.
TEST(CollectionKeys, EscapeClosesTheCollectionOnlyWhenItsCloseButtonWouldAndQuitsOnlyFromTheStartMenu) {
  TempFolder dir;
  const auto state = RunWithKeys(dir, "a", 5, {"--key", "0.5:Escape", "--key", "1.2:Escape", "--key", "2.5:Escape"});
  EXPECT_NEAR(state["time"].get<double>(), 2.5, 0.02);
  EXPECT_EQ(state["lootBoxMenu"]["shown"], false);
  EXPECT_EQ(state["menuInteractable"], true);
}

}  // namespace

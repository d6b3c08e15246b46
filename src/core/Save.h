#pragma once
// The stored progress record, kept by GameCore and stored as compact JSON under "SV".
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace sw {

struct RecoveredSave;

struct Save {
  float bestScore = 0;
  int money = 0;
  int indexSprite = 0;
  int indexTail = 0;
  int showVideoADSCount = 0;
  float AdsTimder = 0;
  std::array<bool, 9> isActiveSprite{};
  std::array<bool, 9> isActiveTail{};
  bool sound = false;

  // The game's state on a first launch: 400 coins, sound on, the first skin of each kind owned.
  static Save FirstLaunch();
  // Compact JSON, members in the order of core/SaveMembers.h (the declaration order); floats
  // read back to the same value.
  std::string ToJson() const;
  static RecoveredSave Recover(const std::string& text);
  // Nothing when the text is not JSON, has a member of the wrong type or value, or an array of
  // other than 9 entries; *error then says why. A missing member takes its first-launch value.
  static std::optional<Save> FromJson(const std::string& text, std::string* error = nullptr);
};

// What a stored text still yields: no record when it is not a JSON object (or is nested deeper
// than any record), else every member that is present and valid, and the first launch's value
// for each one that is not, with one line per damaged member in problems and the key of each
// absent one in missing (a record stored before that member existed: not damage).
struct RecoveredSave {
  std::optional<Save> record;
  std::vector<std::string> problems;
  std::vector<std::string> missing;
};

}  // namespace sw

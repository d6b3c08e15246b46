#pragma once
// The stored progress record, kept by GameCore and stored as compact JSON under "SV".
#include <array>
#include <optional>
#include <string>

namespace sw {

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

  // Compact JSON, members in declaration order; floats read back to the same value.
  std::string ToJson() const;
  // Nothing when the text is not JSON, lacks a member, has a member of the wrong type or an
  // array of other than 9 entries; *error then says why.
  static std::optional<Save> FromJson(const std::string& text, std::string* error = nullptr);
};

}  // namespace sw

#pragma once
// The stored record's members, listed once and in stored order: each one's JSON key, its field
// in Save, where the game keeps its live value while it runs, and which stored values the game
// takes as they are. Writing, reading and recovering the record and GameCore's copies to and
// from sv all walk this list, so a new member is its field in Save and its line here.
#include <array>
#include <limits>

#include "core/GameCore.h"
#include "core/Save.h"
#include "services/ADS.h"

namespace sw {

template <typename T>
struct SaveMember {
  const char* key;
  T Save::*field;
  // Where the game keeps the value while it runs, for the GameCore that holds sv: null when only
  // sv keeps it (the skin flags); returns null when that part of the game is not in the scene.
  T* (*live)(GameCore& core) = nullptr;
  // The value the game takes for a stored one: play never produces the others, so a stored
  // value outside them is damage or a hand edit. Null: every value of the type is taken.
  T (*take)(T stored) = nullptr;
};

namespace save_members {

template <auto Field>
auto* OfCore(GameCore& core) {
  return &(core.*Field);
}
inline int* VideosStarted(GameCore&) { return &GameCore::showVideoADSCount; }
inline float* AdsCooldown(GameCore&) { return ADS::instance != nullptr ? &ADS::instance->adsTimer : nullptr; }

// Into [low, high]; a value that compares with neither end (NaN) takes high.
template <typename T>
T Clamp(T v, T low, T high) {
  if (v >= low && v <= high) return v;
  return v < low ? low : high;
}
inline float NonNegative(float v) { return Clamp(v, 0.0f, std::numeric_limits<float>::max()); }
inline int NonNegativeInt(int v) { return Clamp(v, 0, std::numeric_limits<int>::max()); }
// An index picks one of nine skins everywhere it is used; another would read past the skin
// tables, so the first skin stands in for it.
inline int SkinIndex(int v) { return v >= 0 && v < 9 ? v : 0; }
inline int VideoCount(int v) { return Clamp(v, 0, 1); }
inline float CooldownLeft(float v) { return Clamp(v, 0.0f, ADS::instance->cooldownVideoTimer); }

}  // namespace save_members

using SkinFlags = std::array<bool, 9>;

template <typename Visit>
void ForEachSaveMember(Visit&& visit) {
  using namespace save_members;
  visit(SaveMember<float>{"bestScore", &Save::bestScore, OfCore<&GameCore::bestScore>, NonNegative});
  visit(SaveMember<int>{"money", &Save::money, OfCore<&GameCore::money>, NonNegativeInt});
  visit(SaveMember<int>{"indexSprite", &Save::indexSprite, OfCore<&GameCore::indexSprite>, SkinIndex});
  visit(SaveMember<int>{"indexTail", &Save::indexTail, OfCore<&GameCore::indexTail>, SkinIndex});
  visit(SaveMember<int>{"showVideoADSCount", &Save::showVideoADSCount, VideosStarted, VideoCount});
  visit(SaveMember<float>{"AdsTimder", &Save::AdsTimder, AdsCooldown, CooldownLeft});
  visit(SaveMember<SkinFlags>{"isActiveSprite", &Save::isActiveSprite});
  visit(SaveMember<SkinFlags>{"isActiveTail", &Save::isActiveTail});
  visit(SaveMember<bool>{"sound", &Save::sound, OfCore<&GameCore::sound>});
}

}  // namespace sw

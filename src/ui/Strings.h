#pragma once
// Every text the game shows, one table per language. Keys are stable names ("bestCaption");
// a key missing from a language falls back to English, and an unknown key shows itself, so a
// forgotten entry is visible on screen instead of blank.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sw {

class Strings {
 public:
  struct Entry {
    std::string_view key;
    std::string_view text;
  };

  // The table for an ISO 639-1 code ("ru", "en", ...); "ru_RU" and "ru-RU" count as "ru".
  // Languages without a table get English.
  static const Strings& For(std::string_view languageCode);
  static const Strings& English();
  static const Strings& Russian();
  // Every language the game speaks: English first, then Russian, Spanish, Portuguese (as in
  // Brazil), German, French, Italian, Polish and Turkish.
  static std::span<const Strings> All();

  std::string_view Get(std::string_view key) const;
  // The text with its one "{}" filled in.
  static std::string Fill(std::string_view format, std::string_view value);
  // "{name}" becomes the count and "{name?COIN|COINS}" the word this language puts after it:
  // one form, two (one, other) or three (one, few, many, as Russian and Polish count).
  static std::string FillCount(std::string_view format, std::string_view name, int64_t count,
                               std::string_view languageCode);
  // Which of those forms a count takes.
  static std::size_t PluralForm(std::string_view languageCode, int64_t count);
  std::string_view Code() const { return code_; }
  std::span<const Entry> Entries() const { return entries_; }

 private:
  constexpr Strings(std::string_view code, std::span<const Entry> entries) : code_(code), entries_(entries) {}
  std::string_view Find(std::string_view key) const;

  std::string_view code_;
  std::span<const Entry> entries_;
};

}  // namespace sw

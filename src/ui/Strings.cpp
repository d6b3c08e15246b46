#include "ui/Strings.h"

namespace sw {

namespace {

// Keep both tables in the same order: a reviewer reads them side by side.
constexpr Strings::Entry kEnglish[] = {
    {"title", "SHARDWICK"},
    {"bestCaption", "BEST SCORE"},
    {"tutorial", "Tap LEFT or RIGHT"},
    {"hintKeys", "or press ← / → to throw"},
    {"hintHit", "Break coloured blocks"},
    {"hintAvoid", "Never hit black ones"},
    {"lastScore", "LAST RUN {}"},
    {"newBest", "NEW BEST"},
    {"hitScore", "+8"},
};

constexpr Strings::Entry kRussian[] = {
    {"title", "ШАРДВИК"},
    {"bestCaption", "ЛУЧШИЙ СЧЁТ"},
    {"tutorial", "Жми СЛЕВА или СПРАВА"},
    {"hintKeys", "или клавиши ← / →"},
    {"hintHit", "Разбивай цветные блоки"},
    {"hintAvoid", "Не задевай чёрные"},
    {"lastScore", "ПРОШЛАЯ ИГРА {}"},
    {"newBest", "НОВЫЙ РЕКОРД"},
    {"hitScore", "+8"},
};

std::string_view BaseLanguage(std::string_view code) {
  const std::size_t cut = code.find_first_of("_-.@");
  return cut == std::string_view::npos ? code : code.substr(0, cut);
}

}  // namespace

const Strings& Strings::English() {
  static constexpr Strings table("en", kEnglish);
  return table;
}

const Strings& Strings::Russian() {
  static constexpr Strings table("ru", kRussian);
  return table;
}

const Strings& Strings::For(std::string_view languageCode) {
  if (BaseLanguage(languageCode) == "ru") return Russian();
  return English();
}

std::string_view Strings::Find(std::string_view key) const {
  for (const Entry& e : entries_) {
    if (e.key == key) return e.text;
  }
  return {};
}

std::string_view Strings::Get(std::string_view key) const {
  std::string_view text = Find(key);
  if (text.empty() && this != &English()) text = English().Find(key);
  return text.empty() ? key : text;
}

}  // namespace sw

/*
 * Picks a text table by language and looks texts up in it by key. For reduces a language code to
 * its base and returns one of two shared tables; Get searches that table, then the English one,
 * then gives back the key itself. Fill is a separate step that the caller applies to a text with a
 * "{}" in it. The tables are constants, so lookups change no state and need no setup.
 */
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
    {"videoReward", "+20"},
    {"videoTitle", "REWARDED VIDEO"},
    {"videoWait", "The coins are yours when the video ends"},
    {"achievementsTitle", "ACHIEVEMENTS"},
    {"leaderboardTitle", "LEADERBOARD"},
    {"lbBestNinjas", "Best ninjas of the world"},
    {"noScores", "No scores yet: finish a run!"},
    {"lbOffline", "Offline"},
    {"lbSigningIn", "Signing in…"},
    {"lbSignedIn", "Signed in as {}"},
    {"lbWaiting", "{} to send"},
    {"lbSynced", "synced {} UTC"},
    {"lbWorld", "WORLD"},
    {"lbToday", "TODAY'S CHALLENGE"},
    {"lbDevice", "On this device: {}"},
    {"lbUnranked", "Last run had no ticket: it counts on this device only"},
    {"lbEmpty", "No scores yet"},
    {"lbRunRank", "WORLD #{}"},
    {"lbLink", "LINK A DEVICE"},
    {"lbLinkCode", "Code for your other device: {}"},
    {"unlocked", "Unlocked"},
    {"locked", "Locked"},
    {"achScore2k", "Score over 2000 points"},
    {"achWhite250", "Break 250 white blocks"},
    {"achDebuff50", "Break 50 curse blocks"},
    {"achGold50", "Break 50 gold blocks"},
    {"achImmun50", "Break 50 shield blocks"},
    {"achStarChest", "Open your first star chest"},
    {"achTailChest", "Open your first trail chest"},
    {"achAllStars", "Collect all nine stars"},
    {"achAllTails", "Collect all nine trails"},
    {"shareTitle", "RECORD SHARED"},
    {"sharePicture", "Picture saved to"},
    {"shareCopied", "Text copied to the clipboard"},
    {"shareTextFile", "Text saved beside it as shared_text.txt"},
    {"collectionTitle", "COLLECTION"},
    {"tabStars", "STARS"},
    {"tabTrails", "TRAILS"},
    {"openChest", "OPEN"},
    {"needCoins", "NEED"},
    {"allCollected", "ALL COLLECTED"},
    {"collectionHint", "Tap a skin you own to wear it"},
    {"paused", "PAUSED"},
    {"resume", "RESUME"},
    {"menu", "MENU"},
};

// Lookup goes by key, so a key must be spelled exactly as in the English table. A text filled with
// a value needs its own "{}", but the marker may stand elsewhere: "{} to send" has it first, the
// Russian line last.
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
    {"videoReward", "+20"},
    {"videoTitle", "ВИДЕО ЗА НАГРАДУ"},
    {"videoWait", "Монеты будут твоими, когда видео закончится"},
    {"achievementsTitle", "ДОСТИЖЕНИЯ"},
    {"leaderboardTitle", "ТАБЛИЦА РЕКОРДОВ"},
    {"lbBestNinjas", "Лучшие ниндзя мира"},
    {"noScores", "Рекордов пока нет: доиграй забег!"},
    {"lbOffline", "Нет связи"},
    {"lbSigningIn", "Вход…"},
    {"lbSignedIn", "Вы вошли как {}"},
    {"lbWaiting", "ждут отправки: {}"},
    {"lbSynced", "обновлено в {} UTC"},
    {"lbWorld", "МИР"},
    {"lbToday", "ЗАДАНИЕ ДНЯ"},
    {"lbDevice", "На этом устройстве: {}"},
    {"lbUnranked", "Последний забег без билета: он засчитан только здесь"},
    {"lbEmpty", "Рекордов пока нет"},
    {"lbRunRank", "МИР #{}"},
    {"lbLink", "ПРИВЯЗАТЬ УСТРОЙСТВО"},
    {"lbLinkCode", "Код для другого устройства: {}"},
    {"unlocked", "Получено"},
    {"locked", "Закрыто"},
    {"achScore2k", "Набери больше 2000 очков"},
    {"achWhite250", "Разбей 250 белых блоков"},
    {"achDebuff50", "Разбей 50 блоков-проклятий"},
    {"achGold50", "Разбей 50 золотых блоков"},
    {"achImmun50", "Разбей 50 блоков щита"},
    {"achStarChest", "Открой первый сундук со звёздами"},
    {"achTailChest", "Открой первый сундук со шлейфами"},
    {"achAllStars", "Собери все девять звёзд"},
    {"achAllTails", "Собери все девять шлейфов"},
    {"shareTitle", "РЕКОРД ОТПРАВЛЕН"},
    {"sharePicture", "Картинка сохранена в"},
    {"shareCopied", "Текст скопирован в буфер обмена"},
    {"shareTextFile", "Текст сохранён рядом в shared_text.txt"},
    {"collectionTitle", "КОЛЛЕКЦИЯ"},
    {"tabStars", "ЗВЁЗДЫ"},
    {"tabTrails", "ШЛЕЙФЫ"},
    {"openChest", "ОТКРЫТЬ"},
    {"needCoins", "НУЖНО"},
    {"allCollected", "ВСЁ СОБРАНО"},
    {"collectionHint", "Нажми на свой скин, чтобы надеть его"},
    {"paused", "ПАУЗА"},
    {"resume", "ПРОДОЛЖИТЬ"},
    {"menu", "МЕНЮ"},
};

// Cuts at the first separator, so "ru_RU.UTF-8" gives "ru". A code without one comes back whole,
// and letter case is kept. The result is a view into the caller's string, not a copy.
std::string_view BaseLanguage(std::string_view code) {
  const std::size_t cut = code.find_first_of("_-.@");
  return cut == std::string_view::npos ? code : code.substr(0, cut);
}

}  // namespace

// The static local gives each language one table with a fixed address. References to it stay valid
// for the whole run, and Get relies on that address to tell whether it is already searching
// English.
const Strings& Strings::English() {
  static constexpr Strings table("en", kEnglish);
  return table;
}

const Strings& Strings::Russian() {
  static constexpr Strings table("ru", kRussian);
  return table;
}

const Strings& Strings::For(std::string_view languageCode) {
  // The match is exact and in lower case: "uk", "RU" and an empty code all get English.
  if (BaseLanguage(languageCode) == "ru") return Russian();
  return English();
}

// Walks the entries in order, so the first of two equal keys would win. An empty result means the
// key was not found, and an entry with empty text looks just the same to Get.
std::string_view Strings::Find(std::string_view key) const {
  for (const Entry& e : entries_) {
    if (e.key == key) return e.text;
  }
  return {};
}

std::string_view Strings::Get(std::string_view key) const {
  std::string_view text = Find(key);
  // An entry left empty in another language therefore falls back too. The address check spares
  // English a second search of its own table.
  if (text.empty() && this != &English()) text = English().Find(key);
  // Table texts last for the whole run, but an unknown key is returned as the caller's own view.
  // Keep that result no longer than the string the key came from.
  return text.empty() ? key : text;
}

// Replaces the first marker only: "LAST RUN {}" with "120" gives "LAST RUN 120".
std::string Strings::Fill(std::string_view format, std::string_view value) {
  std::string out(format);
  const size_t at = out.find("{}");
  // Without a marker the text is returned unchanged and the value is dropped. The check is needed
  // because replace throws when its position lies past the end.
  if (at != std::string::npos) out.replace(at, 2, value);
  return out;
}

}  // namespace sw

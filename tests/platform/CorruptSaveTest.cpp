// A table of damaged prefs.json files, each met with and without a good backup: no crash, no
// hang, the original kept aside (or, when it cannot be read, left where it is), the best good
// record used, and the backup never overwritten by damage.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "backend/local/DataFolder.h"
#include "backend/local/FilePrefsStore.h"
#include "core/Save.h"
#include "platform/DamagedFile.h"
#include "platform/FaultyFileSystem.h"
#include "platform/TempFolder.h"
#include "support/MemoryLog.h"

namespace {

namespace fs = std::filesystem;
using backend::DataFolder;
using backend::FilePrefsStore;
using test::TempFolder;

std::string Record(int coins) {
  sw::Save s = sw::Save::FirstLaunch();
  s.money = coins;
  s.bestScore = 512.5f;
  s.isActiveSprite[4] = true;
  return s.ToJson();
}

std::string PrefsWith(const std::string& record) {
  // As the store writes it, so a file it rewrites from the same values is the same bytes.
  return "{\n  \"SV\": " + nlohmann::json(record).dump() + ",\n  \"Tutorial\": \"Success\",\n  \"formatVersion\": \"1\"\n}\n";
}

const std::string kGoodMain = PrefsWith(Record(700));
const std::string kGoodBackup = PrefsWith(Record(650));

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string HighBitAt(size_t at) {
  std::string t = kGoodMain;
  t[at % t.size()] = static_cast<char>(t[at % t.size()] | 0x80);
  return t;
}

using Kind = test::DamageKind;

struct Row {
  std::string name;
  Kind kind;
  std::string text;  // for Text
  // With no backup: the coins the game ends up with once GameCore has recovered what it can
  // (400 when nothing of the record is left), or -1 when the store keeps the file and refuses.
  int coinsWithoutBackup;
};

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const size_t cut : {size_t{0}, size_t{1}, kGoodMain.size() / 4, kGoodMain.size() / 2, kGoodMain.size() - 3}) {
    rows.push_back({"truncated to " + std::to_string(cut), Kind::Text, kGoodMain.substr(0, cut), 400});
  }
  for (const size_t at : {size_t{0}, size_t{5}, size_t{17}, size_t{40}, size_t{90}, size_t{150}, size_t{230}}) {
    rows.push_back({"high bit at " + std::to_string(at), Kind::Text, HighBitAt(at), 400});
  }
  rows.push_back({"brace flipped to z", Kind::Text, "z" + kGoodMain.substr(1), 400});
  const std::string good = Record(700);
  rows.push_back({"money a float", Kind::Text, PrefsWith(Replaced(good, "\"money\":700", "\"money\":400.0")), 400});
  rows.push_back({"money a string", Kind::Text, PrefsWith(Replaced(good, "\"money\":700", "\"money\":\"700\"")), 400});
  rows.push_back({"sound a number", Kind::Text, PrefsWith(Replaced(good, "\"sound\":true", "\"sound\":1")), 700});
  rows.push_back({"list of eight", Kind::Text, PrefsWith(Replaced(good, "[true,false,false,false,true,", "[true,false,false,true,")), 700});
  rows.push_back({"record a number", Kind::Text, "{\"SV\": 5}", 400});
  rows.push_back({"record an object", Kind::Text, "{\"SV\": " + good + "}", 400});
  rows.push_back({"prefs an array", Kind::Text, "[" + nlohmann::json(good).dump() + "]", 400});
  rows.push_back({"deep record", Kind::Text, PrefsWith(std::string(100000, '[') + std::string(100000, ']')), 400});
  rows.push_back({"deep file", Kind::Text, std::string(100000, '{') + std::string(100000, '}'), 400});
  rows.push_back({"deep array file", Kind::Text, std::string(200000, '['), 400});
  rows.push_back({"huge integer", Kind::Text, PrefsWith(Replaced(good, "\"money\":700", "\"money\":99999999999999999999999")), 400});
  rows.push_back({"number overflow", Kind::Text, PrefsWith(Replaced(good, "\"money\":700", "\"money\":1e400")), 400});
  rows.push_back({"best score beyond float", Kind::Text, PrefsWith(Replaced(good, "\"bestScore\":512.5", "\"bestScore\":1e39")), 700});
  rows.push_back({"NaN text", Kind::Text, PrefsWith(Replaced(good, "\"bestScore\":512.5", "\"bestScore\":NaN")), 400});
  rows.push_back({"invalid UTF-8", Kind::Text, "{\"SV\": \"\xff\xfe\", \"Tutorial\": \"Success\"}", 400});
  rows.push_back({"empty file", Kind::Text, "", 400});
  rows.push_back({"too large", Kind::Text, kGoodMain + std::string(backend::AtomicFile::kMaxBytes, ' '), 400});
  rows.push_back({"directory", Kind::Directory, "", 400});
  rows.push_back({"FIFO", Kind::Fifo, "", 400});
  rows.push_back({"link to /dev/zero", Kind::DeviceLink, "", 400});
  rows.push_back({"sparse 2 GB file", Kind::Sparse, "", 400});
  rows.push_back({"unreadable", Kind::Unreadable, kGoodMain, -1});
  return rows;
}

void Place(const fs::path& main, const Row& row) { test::PlaceDamage(main, row.kind, row.text, "/dev/zero"); }

// What of the original is left aside: the path, or empty when nothing was set aside.
fs::path Aside(const TempFolder& dir) {
  for (const auto& e : fs::directory_iterator(dir.path())) {
    const std::string n = e.path().filename().string();
    if (n.rfind("prefs.json.corrupt-", 0) == 0 || n.rfind("prefs.json.unreadable-", 0) == 0) return e.path();
  }
  return {};
}

void CheckAside(const TempFolder& dir, const Row& row) {
  const fs::path aside = Aside(dir);
  ASSERT_FALSE(aside.empty()) << row.name;
  EXPECT_EQ(dir.Count("prefs.json.corrupt-") + dir.Count("prefs.json.unreadable-"), 1) << row.name;
  const auto st = fs::symlink_status(aside);
  switch (row.kind) {
    case Kind::Text:
    case Kind::Unreadable: EXPECT_EQ(TempFolder::Read(aside), row.text) << row.name; break;
    case Kind::Directory: EXPECT_TRUE(fs::exists(aside / "inside")) << row.name; break;
    case Kind::Fifo: EXPECT_EQ(st.type(), fs::file_type::fifo) << row.name; break;
    case Kind::DeviceLink: EXPECT_EQ(st.type(), fs::file_type::symlink) << row.name; break;
    case Kind::Sparse: EXPECT_EQ(fs::file_size(aside), std::uintmax_t{2} << 30) << row.name; break;
  }
}

struct Launch {
  test::MemoryLog log;
  std::shared_ptr<test::FaultyFileSystem> fs = std::make_shared<test::FaultyFileSystem>();
  std::unique_ptr<FilePrefsStore> store;
  Launch(const TempFolder& dir, const Row& row) {
    if (row.kind == Kind::Unreadable) fs->MakeUnreadable("prefs.json");
    store = std::make_unique<FilePrefsStore>(std::make_shared<DataFolder>(dir.path(), log, fs), log,
                                             app::App::UsableStoredValue);
  }
};

int Coins(const FilePrefsStore& store) {
  if (!store.HasKey("SV")) return 400;  // GameCore's first-launch balance
  const auto r = sw::Save::Recover(store.GetString("SV"));
  return r.record ? r.record->money : 400;
}

TEST(CorruptSave, EveryDamagedFileIsKeptAsideAndTheBestGoodRecordUsed) {
  const std::vector<Row> rows = Rows();
  int launches = 0;
  for (const Row& row : rows) {
    {  // with a good backup: its record is used, and it is still there afterwards
      TempFolder dir;
      TempFolder::Write(dir / "prefs.json.bak", kGoodBackup);
      Place(dir / "prefs.json", row);
      {
        Launch game(dir, row);
        ++launches;
        EXPECT_EQ(game.store->GetString("SV"), Record(650)) << row.name;
        EXPECT_EQ(game.store->GetString("Tutorial"), "Success") << row.name;
        EXPECT_FALSE(game.log.errors.empty()) << row.name;
        CheckAside(dir, row);
        game.store->SetString("SV", Record(800));
        EXPECT_FALSE(game.store->Tally().lastFailed) << row.name;
        EXPECT_EQ(TempFolder::Read(dir / "prefs.json.bak"), kGoodBackup) << row.name;
      }
      Launch next(dir, Row{"", Kind::Text, "", 0});
      EXPECT_EQ(next.store->GetString("SV"), Record(800)) << row.name;
      EXPECT_TRUE(next.log.errors.empty()) << row.name;
    }
    {  // alone: what can be recovered is, and a file that cannot be read is never written over
      TempFolder dir;
      Place(dir / "prefs.json", row);
      Launch game(dir, row);
      ++launches;
      if (row.coinsWithoutBackup < 0) {
        EXPECT_TRUE(Aside(dir).empty()) << row.name;
        game.store->SetString("SV", Record(800));
        EXPECT_TRUE(game.store->Tally().lastFailed) << row.name;
        EXPECT_EQ(TempFolder::Read(dir / "prefs.json"), row.text) << row.name;
        EXPECT_FALSE(fs::exists(dir / "prefs.json.bak")) << row.name;
      } else {
        EXPECT_EQ(Coins(*game.store), row.coinsWithoutBackup) << row.name;
        CheckAside(dir, row);
      }
    }
  }
  std::cout << "[ corrupt  ] " << rows.size() << " damaged files, " << launches
            << " launches: no crash, no hang, every original kept\n";
}

// A record stored before a member existed is not damage: the file is used as it stands, not
// set aside for the backup's older record, and nothing is logged as an error.
TEST(CorruptSave, ARecordLackingAMemberIsNotDamage) {
  TempFolder dir;
  TempFolder::Write(dir / "prefs.json.bak", kGoodBackup);
  TempFolder::Write(dir / "prefs.json", PrefsWith(Replaced(Record(700), ",\"sound\":true", "")));
  Launch game(dir, Row{"", Kind::Text, "", 0});
  EXPECT_EQ(Coins(*game.store), 700);
  EXPECT_TRUE(Aside(dir).empty());
  EXPECT_TRUE(game.log.errors.empty());
}

}  // namespace

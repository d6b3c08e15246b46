// online.json follows the store rules: a damaged file is set aside and the backup's reports
// are still sent; entries unfit to send are left out; the secret is the owner's alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "backend/online/OnlineStore.h"
#include "platform/FaultyFileSystem.h"
#include "platform/TempFolder.h"
#include "support/MemoryLog.h"

namespace {

using backend::OnlineRecord;
using backend::OnlineStore;
using test::TempFolder;

const std::string kSecret(43, 'S');

std::string Outgoing(const std::string& key, const std::string& path, const std::string& body) {
  return R"({"key": ")" + key + R"(", "path": ")" + path + R"(", "body": )" + nlohmann::json(body).dump() + "}";
}

std::string File(const std::string& outbox) {
  return R"({"server": "http://127.0.0.1:1", "deviceSecret": ")" + kSecret + R"(", "outbox": [)" + outbox + "]}";
}

const std::string kGood = Outgoing("key-0123456789abcdef", "/v1/achievements/unlock", R"({"id": "a"})");

struct Start {
  const char* name;
  std::string main, backup;
  size_t outbox;    // reports the store starts with
  bool setAside;  // the main file is kept as online.json.corrupt-*
};

TEST(OnlineStore, ADamagedFileIsSetAsideAndTheBackupsReportsAreKept) {
  const Start starts[] = {
      {"good file", File(kGood), "", 1, false},
      {"not JSON, good backup", "{\"outbox\": [", File(kGood), 1, true},
      {"damaged secret, good backup", R"({"deviceSecret": "short"})", File(kGood), 1, true},
      {"outbox not a list, good backup", R"({"outbox": {}})", File(kGood), 1, true},
      {"only the backup", "", File(kGood), 1, false},
      {"not JSON, no backup", "\x01\x02", "", 0, true},
      {"unfit entries left out",
       File(kGood + "," + Outgoing("short", "/v1/scores", "{}") + "," +
            Outgoing("key-0123456789abcdeg", "/v1/me", "{}") + "," +
            Outgoing("key-0123456789abcdeh", "/v1/scores", "not json")),
       "", 1, false},
  };
  for (const Start& s : starts) {
    SCOPED_TRACE(s.name);
    TempFolder dir;
    if (!s.main.empty()) TempFolder::Write(dir / "online.json", s.main);
    if (!s.backup.empty()) TempFolder::Write(dir / "online.json.bak", s.backup);
    test::MemoryLog log;
    auto folder = std::make_shared<backend::DataFolder>(dir.path(), log);
    OnlineStore store(folder, log);
    EXPECT_EQ(store.Record().outbox.size(), s.outbox);
    EXPECT_EQ(dir.Count("online.json.corrupt-"), s.setAside ? 1 : 0);
    // The next store keeps the backup good and writes a whole file.
    ASSERT_TRUE(store.Save());
    OnlineStore again(folder, log);
    EXPECT_EQ(again.Record().outbox.size(), s.outbox);
  }
}

TEST(OnlineStore, TheFileIsTheOwnersAlone) {
  TempFolder dir;
  test::MemoryLog log;
  OnlineStore store(std::make_shared<backend::DataFolder>(dir.path(), log), log);
  store.Record().deviceSecret = kSecret;
  ASSERT_TRUE(store.Save());
  // A store that changes something, so the first file becomes the backup.
  store.Record().name = "ninja";
  ASSERT_TRUE(store.Save());
  for (const char* name : {"online.json", "online.json.bak"}) {
    struct stat st {};
    ASSERT_EQ(::stat((dir / name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
}

// A number out of range is never cut down to fit: the entry holding it is left out.
TEST(OnlineStore, NumbersOutOfRangeLeaveTheirEntryOut) {
  TempFolder dir;
  TempFolder::Write(dir / "online.json", R"({"tickets": [{"id": "t1", "seed": 4294967295}, {"id": "t2", "seed": 4294967296},
      {"id": "t3", "seed": 1e300}, {"id": "t4", "seed": -1}],
    "global": [{"rank": 1, "score": 5}, {"rank": 0, "score": 5}, {"rank": -3, "score": 5},
      {"rank": 18446744073709551615, "score": 5}, {"rank": 2, "score": 1e300}]})");
  test::MemoryLog log;
  OnlineStore store(std::make_shared<backend::DataFolder>(dir.path(), log), log);
  ASSERT_EQ(store.Record().tickets.size(), 1u);
  EXPECT_EQ(store.Record().tickets[0].seed, 4294967295u);
  ASSERT_EQ(store.Record().global.size(), 1u);
  EXPECT_EQ(store.Record().global[0].rank, 1);
}

// The outbox may hold reports the server has not seen: a file that cannot be read now is
// moved aside only when a good backup stands in for it, else nothing is stored over it.
TEST(OnlineStore, AFileThatCannotBeReadNowIsNeverStoredOver) {
  for (const bool backup : {false, true}) {
    SCOPED_TRACE(backup ? "good backup" : "no backup");
    TempFolder dir;
    const std::string newest = File(kGood + "," + Outgoing("key-0123456789abcdeg", "/v1/scores", "{}"));
    TempFolder::Write(dir / "online.json", newest);
    if (backup) TempFolder::Write(dir / "online.json.bak", File(kGood));
    test::MemoryLog log;
    auto fs = std::make_shared<test::FaultyFileSystem>();
    fs->MakeUnreadable("online.json");
    OnlineStore store(std::make_shared<backend::DataFolder>(dir.path(), log, fs), log);
    EXPECT_EQ(store.Record().outbox.size(), backup ? 1u : 0u);
    EXPECT_EQ(store.Writable(), backup);
    store.Record().name = "ninja";
    EXPECT_EQ(store.Save(), backup);
    EXPECT_EQ(dir.Count("online.json.unreadable-"), backup ? 1 : 0);
    if (!backup) {
      EXPECT_EQ(TempFolder::Read(dir / "online.json"), newest);
    }
  }
}

}  // namespace

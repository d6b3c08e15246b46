// online.json follows the store rules: a damaged file is set aside and the backup's reports
// are still sent; entries unfit to send are left out; the secret is the owner's alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "backend/online/OnlineStore.h"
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
  ASSERT_TRUE(store.Save());
  for (const char* name : {"online.json", "online.json.bak"}) {
    struct stat st {};
    ASSERT_EQ(::stat((dir / name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
}

}  // namespace

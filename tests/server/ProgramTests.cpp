// The shipped program: its command line, its log, its drain on SIGTERM and its admin commands.
#include "ServerProcess.h"
#include "TestClient.h"
#include "TestVerifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace servertest {

// Gives each test a folder of its own for the database and the logs, so that no test sees
// another's scores or output.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeTempDir("shardwick-prog-"); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // SetUp makes only `dir`, so the `db` folder has to come from the program itself.
  std::string Db() const { return "sqlite:" + dir + "/db/shardwick.db"; }
  // Runs one admin command to its end and returns its exit code. The database option goes last,
  // after the caller's arguments, and the output is appended to admin.log, which callers print
  // when a command fails.
  int Admin(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {ServerProcess::ShippedBinary(), "admin"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.insert(argv.end(), {"--db", Db()});
    return RunToEnd(argv, dir + "/admin.log");
  }
  std::string dir;
};

// Each of these has to be refused before the program starts to serve: RunToEnd has no time limit,
// so an accepted command line would hang the test.
TEST_F(ProgramTest, BadArgumentsExitWithCode2AndOneLine) {
  const std::vector<std::string> cases[] = {
      {"--listen"}, {"--listen", "nowhere"}, {"--listen", "127.0.0.1:99999"}, {"--db", "mysql://x"},
      {"--db", "postgresql://x"}, {"--db", "sqlite:x.db", "--redis", "redis://127.0.0.1:1"},
      {"--redis", "http://x"}, {"--workers", "0"}, {"--workers", "many"}, {"--frobnicate"}, {"admin"},
      {"admin", "explode", "--db", "sqlite:" + dir + "/x.db"}, {"admin", "ban"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {ServerProcess::ShippedBinary()};
    argv.insert(argv.end(), c.begin(), c.end());
    std::string log = dir + "/args.log";
    // Spawn appends to the log, so lines of the case before would be counted with this one's.
    std::filesystem::remove(log);
    EXPECT_EQ(RunToEnd(argv, log), 2) << c[0];
    std::string text = ReadFile(log);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    // rfind with position 0 can match only at the start, so this checks that the line begins with
    // the program's name.
    EXPECT_EQ(text.rfind("shardwick-server: ", 0), 0u) << text;
  }
}

TEST_F(ProgramTest, ItLogsJsonLinesAndDrainsOnSigterm) {
  ServerProcess server;
  ASSERT_TRUE(server.Start(ServerProcess::ShippedBinary(), {"--db", Db(), "--workers", "2"}, dir + "/server.log"))
      << ReadFile(dir + "/server.log");
  // Two connections are opened so that the drain meets one that has gone quiet as well as one just
  // used.
  TestClient idle(server.port), busy(server.port);
  EXPECT_EQ(idle.Get("/v1/daily").status, 200);  // a kept-alive connection, idle from now on
  Reply in = busy.Post("/v1/auth/device", {{"deviceSecret", std::string(43, 's')}});
  ASSERT_EQ(in.status, 200);
  // The shipped server has no stand-in verifier: a score is refused, and the ticket kept.
  nlohmann::json ticket = busy.Post("/v1/tickets", {{"count", 1}}, in.body["token"]).body["tickets"][0];
  Reply score = busy.Post("/v1/scores", {{"ticket", ticket["id"]}, {"replay", TestVerifier::Replay(ticket["seed"], 1)},
                                        {"score", 1}, {"idempotencyKey", "key-0000000000000001"}}, in.body["token"]);
  EXPECT_NE(score.status, 200);
  // StopWith gives -1 if the server has not ended in ten seconds, so 0 means it left by itself
  // despite the idle connection.
  EXPECT_EQ(server.StopWith(SIGTERM, 10000), 0);
  std::istringstream lines(ReadFile(dir + "/server.log"));
  std::string line, events;
  while (std::getline(lines, line)) {
    // With exceptions off, a line that is not JSON comes back as a discarded value, which is no
    // object, and the check below can then show the line.
    auto parsed = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(parsed.is_object()) << line;
    events += parsed.value("event", "") + " ";
    EXPECT_EQ(line.find(std::string(43, 's')), std::string::npos) << "the device secret was logged";
    EXPECT_EQ(line.find(in.body["token"].get<std::string>()), std::string::npos) << "a token was logged";
  }
  EXPECT_NE(events.find("listening"), std::string::npos) << events;
  EXPECT_NE(events.find("stopped"), std::string::npos) << events;
}

TEST_F(ProgramTest, AdminFailuresEndWithCode1AndOneLine) {
  const std::string log = dir + "/admin.log";
  auto expectRefused = [&](const std::vector<std::string>& args) {
    // Admin appends to this log, and the count below must see one command's output only.
    std::filesystem::remove(log);
    EXPECT_EQ(Admin(args), 1) << args[1] << ": " << ReadFile(log);
    std::string text = ReadFile(log);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(text.rfind("shardwick-server: ", 0), 0u) << text;
  };
  expectRefused({"backup", dir + "/backup.db"});  // no database yet
  // This succeeds without a database and leaves one behind. The backup below then fails for its
  // missing target folder and not for a missing database, as the first one did.
  ASSERT_EQ(Admin({"rebuild-ranks"}), 0) << ReadFile(log);
  expectRefused({"backup", dir + "/no/such/folder/backup.db"});
}

// Two players score 10 and 11 and a backup is taken with both on the board. One then loses the
// score and the other is banned, and restoring the backup must bring the first state back.
TEST_F(ProgramTest, AdminRemovesScoresBansAndBacksUp) {
  ServerProcess server;
  // The test host is needed here because the scores below carry made-up replays, which the shipped
  // program refuses.
  ASSERT_TRUE(server.Start(ServerProcess::TestHost(), {"--db", Db()}, dir + "/server.log"));
  TestClient client(server.port);
  std::vector<std::string> ids;
  for (int i = 0; i < 2; ++i) {
    Reply in = client.Post("/v1/auth/device", {{"deviceSecret", std::string(43, char('a' + i))}});
    std::string token = in.body["token"];
    ids.push_back(in.body["playerId"]);
    nlohmann::json t = client.Post("/v1/tickets", {{"count", 1}}, token).body["tickets"][0];
    ASSERT_EQ(client.Post("/v1/scores", {{"ticket", t["id"]}, {"replay", TestVerifier::Replay(t["seed"], 10 + i)},
                                         {"score", 10 + i}, {"idempotencyKey", "key-000000000000000" + std::to_string(i)}},
                          token).status, 200);
  }
  // An online backup while the server runs.
  EXPECT_EQ(Admin({"backup", dir + "/backup.db"}), 0) << ReadFile(dir + "/admin.log");
  EXPECT_EQ(server.StopWith(SIGTERM), 0);

  EXPECT_EQ(Admin({"remove-scores", ids[1]}), 0) << ReadFile(dir + "/admin.log");
  EXPECT_EQ(Admin({"ban", ids[0]}), 0);
  EXPECT_EQ(Admin({"ban", "no-such-player"}), 1);
  // Code 1 is a failed command and 2 a bad command line, so 1 shows that the text was read as an
  // id and not as an unknown option.
  EXPECT_EQ(Admin({"ban", "-no-such-player"}), 1) << "an id may begin with '-'";
  // `client` was made for the first port, so the server has to come back on the same one.
  ASSERT_TRUE(server.Restart());
  // Only the score of ids[1] was removed; the one left belongs to ids[0], as a ban alone takes
  // nothing off the board.
  EXPECT_EQ(client.Get("/v1/boards/global").body["total"], 1);
  EXPECT_EQ(client.Post("/v1/auth/device", {{"deviceSecret", std::string(43, 'a')}}).status, 403);
  EXPECT_EQ(server.StopWith(SIGTERM), 0);

  // The backup, restored in place of the database, has both scores.
  std::filesystem::copy_file(dir + "/backup.db", dir + "/db/shardwick.db", std::filesystem::copy_options::overwrite_existing);
  // The log files belong to the database just overwritten. Left in place, SQLite could replay
  // their pages into the restored file.
  std::filesystem::remove(dir + "/db/shardwick.db-wal");
  std::filesystem::remove(dir + "/db/shardwick.db-shm");
  ASSERT_TRUE(server.Restart());
  EXPECT_EQ(client.Get("/v1/boards/global").body["total"], 2);
}

}  // namespace servertest

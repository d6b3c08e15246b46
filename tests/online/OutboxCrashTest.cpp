// Kills and failures aimed at each file-system call of a game that signs in, reports a run's
// end and has it acknowledged, in turn: after each, the next launch sends what was left, and
// the server has every report whose store completed exactly once, and no report twice.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <map>
#include <set>

#include "online/FakeGamesApi.h"
#include "online/OnlineFixture.h"
#include "platform/FaultyFileSystem.h"
#include "services/GPGSIds.h"

namespace {

using test::FakeGamesApi;
using test::FaultyFileSystem;
using test::LoopbackServer;
using test::OnlineGame;
using test::TempFolder;
namespace ids = sw::GPGSIds;

// Report 0 is the run's score; the others are increments of their own achievement by k.
const char* const kIncremented[] = {ids::achievement_break_250_white_blocks, ids::achievement_break_50_gold_blocks};
constexpr int kReports = 3;

// The game under test, in a child process. Each report whose store went through is sent down
// the pipe. Never returns.
[[noreturn]] void Play(const TempFolder& dir, const std::string& url, int call, FaultyFileSystem::Fault fault, int pipeFd) {
  auto faulty = std::make_shared<FaultyFileSystem>();
  faulty->Arm(call, fault);
  {
    OnlineGame game(dir.path(), url, faulty);
    game.SignIn();
    // A failed store of the new device secret leaves the game offline, playing locally.
    game.PollUntil([&] { return game.signInEnded > 0 && (!game.Online() || game.Boards().ticketsKept > 0); }, 2);
    for (int k = 0; k < kReports; ++k) {
      if (k == 0) {
        const auto ticket = game.service->TakeTicket(false);
        if (!ticket) continue;  // a run with no ticket is not sent at all
        game.service->SetRunSource([id = ticket->id]() {
          return std::optional<backend::OnlineGamesService::RankedRun>({id, "replay"});
        });
        game.service->ReportScore(900, ids::leaderboard_best_ninjas_of_the_world, nullptr);
      } else {
        game.service->IncrementAchievement(kIncremented[k - 1], k, nullptr);
      }
      if (!game.service->Store().Tally().lastFailed) {
        const char byte = static_cast<char>(k);
        if (::write(pipeFd, &byte, 1) != 1) ::_exit(3);
      }
      game.PollUntil([&] { return !game.Online() || game.Boards().waiting == 0; }, 1);
    }
  }
  ::_exit(faulty->Fired() ? 1 : 0);
}

struct Outcome {
  bool fired = false;
  std::set<int> stored;
  std::map<int, int> accepted;  // report -> times the server took it
};

int ReportOf(const FakeGamesApi::Accepted& a) {
  if (a.path == "/v1/scores") return 0;
  for (int k = 1; k < kReports; ++k) {
    if (a.body.value("id", "") == kIncremented[k - 1]) return k;
  }
  return -1;
}

Outcome RunOne(int call, FaultyFileSystem::Fault fault) {
  FakeGamesApi api;
  LoopbackServer server(api.Handler());
  TempFolder dir;
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    Play(dir, server.Url(), call, fault, fds[1]);
  }
  ::close(fds[1]);
  Outcome o;
  char byte = 0;
  while (::read(fds[0], &byte, 1) == 1) o.stored.insert(byte);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  EXPECT_TRUE(code == 0 || code == 1 || code == FaultyFileSystem::kKilledStatus) << "call " << call << " code " << code;
  o.fired = code != 0;
  {
    // The next launch, undisturbed, sends whatever was left.
    OnlineGame next(dir.path(), server.Url());
    next.SignIn();
    next.PollUntil([&] { return next.Online() && next.Boards().waiting == 0; }, 5);
  }
  for (const auto& a : api.accepted()) o.accepted[ReportOf(a)] += 1;
  return o;
}

TEST(OutboxCrash, NoKillOrFailureLosesOrDoublesAReport) {
  int kills = 0, failures = 0;
  for (const auto fault : {FaultyFileSystem::Fault::Kill, FaultyFileSystem::Fault::Fail}) {
    for (int call = 1;; ++call) {
      const Outcome o = RunOne(call, fault);
      if (!o.fired) break;  // the game made fewer calls than that: every one has been hit
      (fault == FaultyFileSystem::Fault::Kill ? kills : failures) += 1;
      const char* what = fault == FaultyFileSystem::Fault::Kill ? "kill" : "failure";
      for (const auto& [report, times] : o.accepted) {
        EXPECT_EQ(times, 1) << what << " at call " << call << ": report " << report << " taken " << times << " times";
      }
      for (const int k : o.stored) {
        EXPECT_EQ(o.accepted.count(k), 1u) << what << " at call " << call << ": stored report " << k << " lost";
      }
    }
  }
  std::cout << "[ crash    ] " << kills << " kills, " << failures << " failures injected\n";
  EXPECT_GT(kills, 50);
  EXPECT_GT(failures, 50);
}

}  // namespace

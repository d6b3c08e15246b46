#include <gtest/gtest.h>

#include "backend/headless/NullAudioDevice.h"
#include "backend/local/LocalAdNetwork.h"
#include "backend/local/LocalGamesService.h"
#include "backend/local/LocalShareSheet.h"
#include "backend/local/LocalSystemInfo.h"
#include "platform/TempFolder.h"
#include "support/MemoryLog.h"

namespace {

using backend::LocalGamesService;

TEST(LocalGamesService, SignInCompletesOnAPollHalfASecondLater) {
  test::TempFolder dir;
  test::MemoryLog log;
  LocalGamesService games(dir.path(), log);
  // Sets the service's clock before the request: the half second counts from here, so sign-in
  // falls due at 1.0 + 0.5 = 1.5.
  games.Poll(1.0);
  int calls = 0;
  // A refusal adds 100, so a total of 1 can only be one successful call; the frame at 2.0 would
  // show a second one.
  games.Authenticate([&](bool ok) { calls += ok ? 1 : 100; });
  const struct {
    double now;
    int calls;
  } frames[] = {{1.0, 0}, {1.25, 0}, {1.49, 0}, {1.5, 1}, {2.0, 1}};
  for (const auto& f : frames) {
    games.Poll(f.now);
    EXPECT_EQ(calls, f.calls) << f.now;
  }
}

TEST(LocalGamesService, RecordsReportsInOrderAndKeepsTheBest) {
  test::TempFolder dir;
  test::MemoryLog log;
  {
    // The inner scope ends this service before the next one opens the same folder, so what that
    // one knows must come from disk.
    LocalGamesService games(dir.path(), log);
    int done = 0;
    // Only successes add to the count, so 5 below means that all five calls reported true.
    auto count = [&](bool ok) { done += ok; };
    games.ReportScore(30, "board", count);
    games.IncrementAchievement("stars", 2, count);
    games.ReportScore(12, "board", count);
    games.IncrementAchievement("stars", 3, count);
    games.ReportProgress("first", 100, count);
    EXPECT_EQ(done, 0);  // callbacks wait for the poll
    games.Poll(0.1);
    EXPECT_EQ(done, 5);
    ASSERT_EQ(games.Reports().size(), 5u);
    EXPECT_EQ(games.Reports()[0].call, "ReportScore");
    // The record holds the value as reported, 12, even though the best stays 30.
    EXPECT_EQ(games.Reports()[2].value, 12);
    EXPECT_EQ(games.Reports()[3].call, "IncrementAchievement");
    EXPECT_EQ(games.Reports()[4].id, "first");
    games.ShowLeaderboardUI();
    EXPECT_EQ(games.OverlayRequested(), LocalGamesService::Overlay::Leaderboard);
  }
  // Steps add up across calls, 2 + 3 = 5, while a lower score leaves the best alone. The list of
  // reports belongs to one instance and starts empty after a restart.
  LocalGamesService again(dir.path(), log);
  EXPECT_EQ(again.BestScore("board"), 30);
  EXPECT_EQ(again.Achievement("stars"), 5);
  EXPECT_EQ(again.Achievement("first"), 100);
  EXPECT_TRUE(again.Reports().empty());
  EXPECT_TRUE(log.errors.empty());
}

// The leaderboard screen lists every reported score, highest first, with its date, and the
// screens read what the file kept across a restart.
TEST(LocalGamesService, KeepsEveryScoreWithItsDateHighestFirst) {
  test::TempFolder dir;
  test::MemoryLog log;
  const char* days[] = {"2026-12-20", "2026-12-21", "2026-12-22"};
  int day = 0;
  {
    // Each report must ask for the date once: the three scores use up the three days, and a
    // further call would index past the array.
    LocalGamesService games(dir.path(), log, [&] { return std::string(days[day++]); });
    for (int64_t score : {815, 2310, 1235}) games.ReportScore(score, "board", nullptr);
  }
  LocalGamesService again(dir.path(), log);
  const auto scores = again.Scores("board");
  ASSERT_EQ(scores.size(), 3u);
  // Sorting must move each date with its score: 2310 was reported second, so it comes first but
  // keeps the second day.
  const std::pair<int64_t, const char*> expect[] = {{2310, "2026-12-21"}, {1235, "2026-12-22"}, {815, "2026-12-20"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(scores[i].score, expect[i].first) << i;
    EXPECT_EQ(scores[i].date, expect[i].second) << i;
  }
  EXPECT_EQ(again.BestScore("board"), 2310);
  EXPECT_EQ(again.OpenScreen(), eng::GamesService::Screen::None);
  again.ShowAchievementsUI();
  EXPECT_EQ(again.OpenScreen(), eng::GamesService::Screen::Achievements);
  again.CloseScreen();
  EXPECT_EQ(again.OpenScreen(), eng::GamesService::Screen::None);
  EXPECT_TRUE(log.errors.empty());
}

// Loading is asked for at 2.0, still pending at 2.5 and ready at 3.0. Shown then, the video has 2
// seconds left at 4.0, so it runs for 3 and ends by the poll at 6.0. Showing uses up the load, and
// the reward must arrive before the close.
TEST(LocalAdNetwork, LoadsThenPlaysThenRewardsThenCloses) {
  test::MemoryLog log;
  backend::LocalAdNetwork ads(log);
  std::string events;
  ads.SetOnRewarded([&] { events += "R"; });
  ads.SetOnClosed([&] { events += "C"; });
  ads.Initialize("app");
  ads.Poll(2.0);
  ads.LoadRewardedVideo("unit");
  ads.Poll(2.5);
  EXPECT_FALSE(ads.IsLoaded());
  ads.Poll(3.0);
  ASSERT_TRUE(ads.IsLoaded());
  ads.Show();
  EXPECT_TRUE(ads.IsShowing());
  EXPECT_FALSE(ads.IsLoaded());
  ads.Poll(4.0);
  EXPECT_DOUBLE_EQ(ads.RemainingSeconds(), 2.0);
  EXPECT_EQ(events, "");
  ads.Poll(6.0);
  EXPECT_FALSE(ads.IsShowing());
  EXPECT_EQ(events, "RC");
}

TEST(LocalShareSheet, WritesTheTextNextToTheImage) {
  test::TempFolder dir;
  test::MemoryLog log;
  std::string clipboard;
  // The clipboard gets the text alone, while the file puts the title on a line above it. The true
  // returned here is what the notice is expected to show as copied.
  backend::LocalShareSheet share(log, [&](const std::string& t) {
    clipboard = t;
    return true;
  });
  share.Share((dir / "shot.png").string(), "Shardwick", "I scored 12");
  EXPECT_EQ(test::TempFolder::Read(dir / "shared_text.txt"), "Shardwick\nI scored 12\n");
  EXPECT_EQ(clipboard, "I scored 12");
  EXPECT_EQ(share.Shares(), 1);
  const eng::ShareSheet::Shared* notice = share.OpenNotice();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->imagePath, (dir / "shot.png").string());
  EXPECT_EQ(notice->textPath, (dir / "shared_text.txt").string());
  EXPECT_TRUE(notice->copied);
  share.CloseNotice();
  EXPECT_EQ(share.OpenNotice(), nullptr);
}

// A system sheet that takes the share leaves no notice; one that refuses, or fails after
// taking it, leaves the card as the stand-in shows it.
TEST(LocalShareSheet, TheSystemSheetTakesTheShareOrTheCardShows) {
  test::TempFolder dir;
  test::MemoryLog log;
  backend::LocalShareSheet share(log);
  std::string offered;
  bool takes = true;
  // Captures the flag by reference, so changing it further down makes the same sheet refuse the
  // second share.
  share.SetSystemSheet([&](const eng::ShareSheet::Shared& s) {
    offered = s.imagePath + " " + s.text;
    return takes;
  });
  share.Share((dir / "shot.png").string(), "Shardwick", "I scored 12");
  EXPECT_EQ(offered, (dir / "shot.png").string() + " I scored 12");
  EXPECT_EQ(share.OpenNotice(), nullptr);
  EXPECT_TRUE(share.All().back().systemSheet);
  // A share the sheet took is still on record, which is how its card can be brought up once the
  // sheet fails later.
  share.OpenLastNotice();
  ASSERT_NE(share.OpenNotice(), nullptr) << "the sheet failed after all";
  share.CloseNotice();
  takes = false;
  share.Share((dir / "shot.png").string(), "Shardwick", "I scored 13");
  ASSERT_NE(share.OpenNotice(), nullptr);
  EXPECT_EQ(share.OpenNotice()->text, "I scored 13");
  EXPECT_FALSE(share.OpenNotice()->systemSheet);
}

// Headless there is no browser: the address is recorded, never run through a shell.
TEST(LocalSystemInfo, RecordsEveryAddressAskedToOpen) {
  test::TempFolder dir;
  test::MemoryLog log;
  backend::LocalSystemInfo system(dir.path(), "en", log);
  system.OpenURL("https://example.org/a");
  system.OpenURL("https://example.org/b?q=1&r=2");
  EXPECT_EQ(system.OpenedUrls(), (std::vector<std::string>{"https://example.org/a", "https://example.org/b?q=1&r=2"}));
}

TEST(LocalSystemInfo, LanguageOverrideAndCacheFolder) {
  test::TempFolder dir;
  test::MemoryLog log;
  backend::LocalSystemInfo system(dir.path(), "RU", log);
  EXPECT_EQ(system.Language(), "ru");
  EXPECT_TRUE(std::filesystem::is_directory(system.CacheFolder()));
  const struct {
    const char* in;
    // What stands before an underscore or hyphen is kept, so pt_BR.UTF-8 gives pt. The C and POSIX
    // locales name no language and give an empty result, as does 1x, which starts with a digit.
    const char* out;
  } cases[] = {{"pt_BR.UTF-8", "pt"}, {"en", "en"}, {"C", ""}, {"POSIX", ""}, {"", ""}, {"de-AT", "de"}, {"1x", ""}};
  for (const auto& c : cases) EXPECT_EQ(backend::LocalSystemInfo::Normalize(c.in), c.out) << c.in;
}

// With no sound output, a looping voice counts as playing, even when muted, and a one-shot counts
// as finished at once, despite its delay.
TEST(NullAudioDevice, LoopingVoicesKeepPlaying) {
  backend::NullAudioDevice audio;
  const eng::ClipId clip = audio.CreateClip(std::vector<float>(100, 0.5f));
  const eng::VoiceId music = audio.Play(clip, true, 0.8f, false, 0);
  const eng::VoiceId blip = audio.Play(clip, false, 1.0f, true, 441);
  EXPECT_TRUE(audio.IsPlaying(music));
  EXPECT_FALSE(audio.IsPlaying(blip));
  audio.SetMuted(music, true);
  EXPECT_TRUE(audio.IsMuted(music));
  EXPECT_TRUE(audio.IsPlaying(music));
  // An unknown clip yields -1 and is not recorded, so the list below still holds just two plays.
  EXPECT_EQ(audio.Play(99, false, 1, false, 0), -1);
  ASSERT_EQ(audio.Plays().size(), 2u);
  EXPECT_EQ(audio.Plays()[1].delaySamples, 441);
}

}  // namespace

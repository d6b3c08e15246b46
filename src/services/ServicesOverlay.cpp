/*
 * Follows whichever service screen is open (video, achievements, leaderboard or share notice) and
 * prepares the words and numbers to show for it. The services own the open state: Update polls it
 * through Refresh, and a change of kind runs Opened, which builds that screen's content once.
 * After that only the video countdown and the online part of the leaderboard are rebuilt while
 * their screen stays open. Close asks the owning service to close and then refreshes, so shown_
 * follows the services and is not set by hand.
 */
#include "services/ServicesOverlay.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "services/GPGSIds.h"
#include "ui/Strings.h"

namespace sw {

namespace {

// Our own titles and totals for the service's entries; the totals are those of the console.
struct AchievementEntry {
  const char* id;
  const char* titleKey;
  int total;  // steps of an incremental achievement; 0 for a one-step one
};

// Rows appear in this order. The total also picks how progress is read: against the total itself,
// or against kOneStepDone where it is 0.
constexpr AchievementEntry kAchievements[] = {
    {GPGSIds::achievement_score_2k_points, "achScore2k", 0},
    {GPGSIds::achievement_break_250_white_blocks, "achWhite250", 250},
    {GPGSIds::achievement_break_50_debuff_blocks, "achDebuff50", 50},
    {GPGSIds::achievement_break_50_gold_blocks, "achGold50", 50},
    {GPGSIds::achievement_break_50_immun_blocks, "achImmun50", 50},
    {GPGSIds::achievement_open_first_shuriken_chest, "achStarChest", 0},
    {GPGSIds::achievement_open_first_tail_chest, "achTailChest", 0},
    {GPGSIds::achievement_unlock_all_shurikens, "achAllStars", 0},
    {GPGSIds::achievement_unlock_all_tails, "achAllTails", 0},
};

constexpr double kOneStepDone = 100.0;

// Breaks at the space nearest the middle, so each half fits the notice at a readable size.
void SplitInTwo(const std::string& s, std::string* first, std::string* second) {
  const size_t middle = s.size() / 2;
  const size_t before = s.rfind(' ', middle);
  const size_t after = s.find(' ', middle);
  size_t cut = std::string::npos;
  if (before != std::string::npos) cut = before;
  // Strictly nearer, so a tie keeps the earlier space. For "aaa bb cc" the middle is 4 and the
  // spaces are at 3 and 6; 2 < 1 fails, the cut stays at 3 and the halves are "aaa" and "bb cc".
  if (after != std::string::npos && (cut == std::string::npos || after - middle < middle - cut)) cut = after;
  if (cut == std::string::npos) {
    *first = s;
    // Cleared because the caller passes members that may still hold the previous notice's second
    // half.
    second->clear();
    return;
  }
  *first = s.substr(0, cut);
  *second = s.substr(cut + 1);
}

// Rounds down and lifts negatives to 0: 49.9 reads "49", so a count does not look complete before
// it is.
std::string Number(double v) { return std::to_string(static_cast<long long>(std::floor(std::max(0.0, v)))); }

}  // namespace

// Kind::None has no name and gives null, so check the result before using it as a string.
const char* ServicesOverlay::Name(Kind kind) {
  switch (kind) {
    case Kind::Video:
      return "video";
    case Kind::Achievements:
      return "achievements";
    case Kind::Leaderboard:
      return "leaderboard";
    case Kind::Share:
      return "share";
    case Kind::None:
      break;
  }
  return nullptr;
}

// The order is the precedence when several are open at once: video, then the games screens, then
// the share notice.
ServicesOverlay::Kind ServicesOverlay::Current() const {
  const eng::Platform& p = scene().platform();
  if (p.ads != nullptr && p.ads->IsShowing()) return Kind::Video;
  if (p.games != nullptr) {
    const eng::GamesService::Screen s = p.games->OpenScreen();
    if (s == eng::GamesService::Screen::Achievements) return Kind::Achievements;
    if (s == eng::GamesService::Screen::Leaderboard) return Kind::Leaderboard;
  }
  if (p.share != nullptr && p.share->OpenNotice() != nullptr) return Kind::Share;
  return Kind::None;
}

void ServicesOverlay::Update(float) {
  // Comes first, so the checks below act on the kind that is open now.
  Refresh();
  if (shown_ == Kind::Video) TickCountdown();
  // Boards arrive while the screen is open; the words follow the connection.
  if (shown_ == Kind::Leaderboard && OnlineChanged()) BuildOnline();
  // The notice is a moment's confirmation; it goes by itself.
  if (shown_ == Kind::Share && scene().Time() - openedAt_ >= kShareNoticeSeconds) Close();
}

void ServicesOverlay::Close() {
  const eng::Platform& p = scene().platform();
  // Asks Current() again instead of trusting shown_, which may be one update old. The kinds it
  // returns also prove that p.games or p.share is not null in the matching case.
  switch (Current()) {
    case Kind::Achievements:
    case Kind::Leaderboard:
      p.games->CloseScreen();
      break;
    case Kind::Share:
      p.share->CloseNotice();
      break;
    case Kind::Video:  // plays to its end
    case Kind::None:
      break;
  }
  Refresh();
}

void ServicesOverlay::Refresh() {
  const Kind now = Current();
  if (now == shown_) return;
  shown_ = now;
  // Content is built before the screen is activated, so it does not come up with the previous
  // kind's rows.
  if (now != Kind::None) Opened(now);
  if (screen != nullptr) screen->SetActive(now != Kind::None);
  if (closeButton != nullptr) closeButton->SetActive(now != Kind::None && now != Kind::Video);
  // Dropped before ShowLinkButton reads it; a null online_ also makes LinkDevice do nothing away
  // from the leaderboard.
  if (now != Kind::Leaderboard) online_ = nullptr;
  ShowLinkButton();
}

void ServicesOverlay::Opened(Kind kind) {
  // Starts the clock that Update measures the share notice's lifetime against.
  openedAt_ = scene().Time();
  if (closeButton != nullptr) {
    const eng::Vec2 at = kind == Kind::Share ? noticeCloseAt : listCloseAt;
    closeButton->SetPosition({at.x, at.y, 0});
  }
  rows_.clear();
  if (kind == Kind::Achievements) BuildAchievements();
  if (kind == Kind::Leaderboard) BuildLeaderboard();
  if (kind == Kind::Share) BuildShare();
  if (kind == Kind::Video) {
    const eng::AdNetwork* ads = scene().platform().ads;
    // What remains at opening is taken as the full length, the base for VideoFraction.
    videoLength_ = ads != nullptr ? ads->RemainingSeconds() : 0;
    // No real count is -1, so the call below builds the caption even if the last video ended on
    // the same second.
    secondsLeft_ = -1;
    TickCountdown();
  }
}

void ServicesOverlay::BuildAchievements() {
  const eng::GamesService* games = scene().platform().games;
  for (const AchievementEntry& a : kAchievements) {
    const double value = games != nullptr ? games->AchievementProgress(a.id) : 0;
    Row row;
    // With no string table the key itself stands in as the title.
    row.title = text != nullptr ? std::string(text->Get(a.titleKey)) : a.titleKey;
    if (a.total > 0) {
      row.unlocked = value >= a.total;
      // Both the bar and the count stop at the total: 125 of 250 gives 0.5 and "125 / 250", while
      // 260 gives 1 and "250 / 250".
      row.progress = static_cast<float>(std::clamp(value / a.total, 0.0, 1.0));
      row.detail = Number(std::min(value, static_cast<double>(a.total))) + " / " + std::to_string(a.total);
    } else {
      row.unlocked = value >= kOneStepDone;
    }
    if (a.total == 0 && text != nullptr) row.detail = std::string(text->Get(row.unlocked ? "unlocked" : "locked"));
    rows_.push_back(std::move(row));
  }
}

void ServicesOverlay::BuildLeaderboard() {
  const eng::GamesService* games = scene().platform().games;
  if (games == nullptr) return;
  for (const eng::GamesService::ScoreEntry& e : games->Scores(GPGSIds::leaderboard_best_ninjas_of_the_world)) {
    Row row;
    row.title = std::to_string(e.score);
    row.detail = e.date;
    rows_.push_back(std::move(row));
  }
  // Must follow the loop, since the device line is joined from the row titles. Later rebuilds from
  // Update call BuildOnline alone and reuse these rows.
  BuildOnline();
}

bool ServicesOverlay::OnlineChanged() const {
  const eng::GamesService* games = scene().platform().games;
  const eng::OnlineBoards* now = games != nullptr ? games->Online() : nullptr;
  if (now == nullptr || now->status == eng::OnlineBoards::Status::Off) return online_ != nullptr;
  // Compares with the values copied at the last build, because online_ points at the service's own
  // object and would show its present state on both sides.
  return online_ == nullptr || now->status != seen_.status || now->waiting != seen_.waiting ||
         now->lastSync != seen_.lastSync || now->name != seen_.name || now->global.size() != seen_.global.size() ||
         now->daily.size() != seen_.daily.size() || now->lastRunUnranked != seen_.lastRunUnranked ||
         now->linkCode != seen_.linkCode;
}

void ServicesOverlay::LinkDevice() {
  eng::GamesService* games = scene().platform().games;
  if (games != nullptr && online_ != nullptr) games->RequestLinkCode();
}

// Only while signed in, and until the code has come: it is shown once, in its place.
void ServicesOverlay::ShowLinkButton() {
  if (linkButton == nullptr) return;
  const bool show = shown_ == Kind::Leaderboard && online_ != nullptr &&
                    online_->status == eng::OnlineBoards::Status::Online && online_->linkCode.empty();
  linkButton->SetActive(show);
}

// Offline · 2 to send · synced 07:20 UTC; Signed in as NAME · synced 07:21 UTC.
void ServicesOverlay::BuildOnline() {
  const eng::GamesService* games = scene().platform().games;
  const eng::OnlineBoards* now = games != nullptr ? games->Online() : nullptr;
  // Status Off counts as having no boards, so online_ is non-null only when there is something to
  // show.
  online_ = now != nullptr && now->status != eng::OnlineBoards::Status::Off ? now : nullptr;
  statusLine_.clear();
  deviceLine_.clear();
  ShowLinkButton();
  if (online_ == nullptr || text == nullptr) return;
  seen_.status = now->status;
  seen_.waiting = now->waiting;
  seen_.lastSync = now->lastSync;
  seen_.name = now->name;
  // Only the lengths are kept: resize copies no entries, so nothing but the size of these two
  // lists may be read from seen_.
  seen_.global.resize(now->global.size());
  seen_.daily.resize(now->daily.size());
  seen_.lastRunUnranked = now->lastRunUnranked;
  seen_.linkCode = now->linkCode;
  using S = eng::OnlineBoards::Status;
  if (now->status == S::Online) {
    statusLine_ = Strings::Fill(text->Get("lbSignedIn"), now->name);
  } else {
    // Off has returned above, so whatever is neither Online nor SigningIn reads as offline.
    statusLine_ = std::string(text->Get(now->status == S::SigningIn ? "lbSigningIn" : "lbOffline"));
  }
  if (now->waiting > 0) statusLine_ += " · " + Strings::Fill(text->Get("lbWaiting"), std::to_string(now->waiting));
  // In a stamp laid out as YYYY-MM-DDTHH:MM, the five characters from index 11 are HH:MM, and 16
  // is the shortest length that holds them.
  if (now->lastSync.size() >= 16) statusLine_ += " · " + Strings::Fill(text->Get("lbSynced"), now->lastSync.substr(11, 5));
  std::string best;
  // At most three scores in the service's order: rows 900, 750, 600 and 400 give "900 · 750 ·
  // 600". With no rows the device line stays empty.
  for (size_t i = 0; i < rows_.size() && i < 3; ++i) best += (i > 0 ? " · " : "") + rows_[i].title;
  if (!best.empty()) deviceLine_ = Strings::Fill(text->Get("lbDevice"), best);
}

std::string ServicesOverlay::PictureName() const {
  // Accepts both kinds of separator: "shots/run.png" gives "run.png", and a bare name comes back
  // whole.
  const std::size_t slash = picturePath_.find_last_of("/\\");
  return slash == std::string::npos ? picturePath_ : picturePath_.substr(slash + 1);
}

void ServicesOverlay::BuildShare() {
  const eng::ShareSheet* share = scene().platform().share;
  const eng::ShareSheet::Shared* shared = share != nullptr ? share->OpenNotice() : nullptr;
  if (shared == nullptr || text == nullptr) return;
  picturePath_ = shared->imagePath;
  // The file's ending alone decides between the wording for a picture and that for a run file.
  const bool picture = picturePath_.ends_with(".png");
  shareTitle_ = std::string(text->Get(picture ? "shareTitle" : "shareRunTitle"));
  fileCaption_ = std::string(text->Get(picture ? "sharePicture" : "shareRunFile"));
  // A run's text carries its link on a line of its own, far too long to show.
  SplitInTwo(shared->text.substr(0, shared->text.find('\n')), &sharedLines_[0], &sharedLines_[1]);
  // A copied text takes precedence over one saved to a file; with neither, the note is cleared so
  // an earlier one does not linger.
  if (shared->copied) {
    textNote_ = std::string(text->Get(picture ? "shareCopied" : "shareRunLink"));
  } else if (!shared->textPath.empty()) {
    textNote_ = std::string(text->Get("shareTextFile"));
  } else {
    textNote_.clear();
  }
}

// Builds the caption only when the whole second changes, so the video's frames allocate nothing.
void ServicesOverlay::TickCountdown() {
  const eng::AdNetwork* ads = scene().platform().ads;
  // Rounded up, so 0 appears only when no time is left.
  const int left = ads != nullptr ? static_cast<int>(std::ceil(ads->RemainingSeconds())) : 0;
  if (left == secondsLeft_) return;
  secondsLeft_ = left;
  countdown_ = std::to_string(left);
}

double ServicesOverlay::VideoFraction() const {
  const eng::AdNetwork* ads = scene().platform().ads;
  // Without a network or a known length the video counts as finished, which also avoids dividing
  // by zero. Otherwise 12 s left of 30 gives 0.6.
  if (ads == nullptr || videoLength_ <= 0) return 1;
  return std::clamp(1.0 - ads->RemainingSeconds() / videoLength_, 0.0, 1.0);
}

}  // namespace sw

/*
 * Draws whichever services screen the overlay last built, reading its state without changing it.
 * Draw picks the screen by Shown(), and the leaderboard picks again between the device's own list
 * and the shared boards. Each screen is laid out afresh per call in world units, with y pointing
 * up, from the camera's centre and the panel sizes. What is painted later covers what came before,
 * so backgrounds come first. Text heights pass through H, while the spacing between lines is fixed
 * and does not grow with the text.
 */
#include "services/ServicesOverlayView.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/Painter.h"
#include "services/ServicesOverlay.h"
#include "ui/Palette.h"
#include "ui/SettingsController.h"
#include "ui/Strings.h"

namespace sw {

namespace {

using eng::Color;
using eng::Painter;
using eng::Vec2;

constexpr Color kTitle = Palette::kTitle;
constexpr Color kLabel = Palette::kLabel;
constexpr Color kCaption = Palette::kCaption;
const Color kDone = Color::Rgba8(88, 200, 120);
const Color kLocked = Color::Rgba8(92, 88, 124);
const Color kBarBack = Color::Rgba8(52, 48, 86);
const Color kWhite = Color::Rgba8(255, 255, 255);
// Indexed by place less one, so users must check that the place is 1 to 3 first.
const Color kMedals[3] = {Color::Rgba8(255, 200, 64), Color::Rgba8(200, 204, 220), Color::Rgba8(214, 140, 84)};

// The achievements list is not cut to the panel. At the default height of 9.6 the tenth row is
// centred 8.65 below the top and still fits; an eleventh, at 9.45, would cross the lower edge.
constexpr float kRowHeight = 0.8f;
constexpr int kLeaderboardRows = 10;
constexpr float kOnlineRow = 0.4f;
// With both boards full, the headings and rows take 11 and 5 steps of 0.4: the world board runs
// from 1.55 to 5.95 below the panel's top and today's from 6.07 to 8.07. The lines under them have
// little room left, so check DrawOnlineLeaderboard before raising either limit.
constexpr size_t kWorldRows = 10;
constexpr size_t kDailyRows = 4;

// Painter::Text centres; lists read better aligned on a left (or right) edge.
void AlignedText(Painter& p, std::string_view s, Vec2 at, float height, Color c, float maxWidth, bool right = false) {
  if (s.empty()) return;
  const float upp = p.camera().UnitsPerPixel();
  const int px = static_cast<int>(std::lround(height / upp));
  eng::TextSize size;
  // This call also fills in size, which the alignment below depends on. A height under half a
  // pixel rounds to 0 and nothing is drawn.
  if (px < 1 || p.canvas().TextTexture(s, px, &size) == 0) return;
  float w = static_cast<float>(size.w) * upp;
  // Limited in the same way as the text itself, so that a long one is still placed by its edge. At
  // 0.01 units per pixel a text 150 pixels wide is 1.5 units: with its left edge at 1 it is
  // centred at 1.75. A maxWidth of 0 means no limit.
  if (maxWidth > 0) w = std::min(w, maxWidth);
  p.Text(s, {right ? at.x - w * 0.5f : at.x + w * 0.5f, at.y}, height, c, maxWidth);
}

// Two strokes that share the corner point below the centre; all sizes follow r, so the tick scales
// with its disc.
void Check(Painter& p, Vec2 c, float r) {
  const float w = r * 0.28f;
  p.Line(c + Vec2{-r * 0.5f, 0}, c + Vec2{-r * 0.12f, -r * 0.4f}, w, kWhite);
  p.Line(c + Vec2{-r * 0.12f, -r * 0.4f}, c + Vec2{r * 0.55f, r * 0.45f}, w, kWhite);
}

// The body's top edge, at 0.14 r, lies just above the ring's centre at 0.12 r, so only the ring's
// upper half shows, as the shackle.
void Padlock(Painter& p, Vec2 c, float r) {
  p.Ring(c + Vec2{0, r * 0.12f}, r * 0.26f, r * 0.4f, kCaption, 20);
  p.Rect(c + Vec2{0, -r * 0.22f}, {r * 1.0f, r * 0.72f}, kCaption);
}

// Unlocked: a green disc with a tick; locked: a grey one with a padlock.
void StateSymbol(Painter& p, Vec2 c, float r, bool unlocked) {
  p.Circle(c, r, unlocked ? kDone : kLocked, 28);
  if (unlocked) {
    Check(p, c, r);
  } else {
    Padlock(p, c, r);
  }
}

// The left point is the middle of the bar's left edge, while Rect takes a centre, hence the half
// widths. At width 2.3 and fraction 0.5 the fill is 1.15 wide and centred 0.575 from the left.
void Bar(Painter& p, Vec2 left, float width, float height, float fraction, Color fill) {
  p.Rect(left + Vec2{width * 0.5f, 0}, {width, height}, kBarBack);
  const float f = std::clamp(fraction, 0.0f, 1.0f);
  if (f > 0) p.Rect(left + Vec2{width * f * 0.5f, 0}, {width * f, height}, fill);
}

}  // namespace

void ServicesOverlayView::Draw(Painter& painter) {
  if (overlay == nullptr) return;
  switch (overlay->Shown()) {
    case ServicesOverlay::Kind::Video:
      DrawVideo(painter);
      break;
    case ServicesOverlay::Kind::Achievements:
      DrawAchievements(painter);
      break;
    case ServicesOverlay::Kind::Leaderboard:
      DrawLeaderboard(painter);
      break;
    case ServicesOverlay::Kind::Share:
      DrawShare(painter);
      break;
    case ServicesOverlay::Kind::None:
      break;
  }
}

// The small texts grow with the larger-text setting, by the rule the labels follow.
float ServicesOverlayView::H(const Painter& p, float height) {
  if (!SettingsController::LargerText()) return height;
  const eng::Camera& cam = p.camera();
  // The limit is a share of the screen's width in pixels, so the world height is converted for the
  // test only; the result stays in world units. The same height may therefore grow on one screen
  // and not on another.
  const float px = height / cam.UnitsPerPixel();
  const bool small = px < SettingsController::kLargerTextBelow * static_cast<float>(cam.screenWidth);
  return small ? height * SettingsController::kLargerTextFactor : height;
}

float ServicesOverlayView::PanelTop(Painter& p) const { return p.camera().center.y + listPanelSize.y * 0.5f; }

void ServicesOverlayView::DrawVideo(Painter& p) const {
  const eng::Camera& cam = p.camera();
  const Vec2 c = cam.center;
  const float hw = cam.HalfWidth();
  // Covers the whole camera view, so the game does not show behind the video.
  p.Rect(c, {hw * 2.0f, cam.halfHeight * 2.0f}, Color::Rgba8(8, 8, 18));
  const Vec2 film = c + Vec2{0, 1.0f};
  // On a narrow view the film gives up width but keeps its height: a half width of 2.3 gives 4.2
  // instead of 4.8, a margin of 0.2 on each side.
  const Vec2 filmSize{std::min(4.8f, hw * 2.0f - 0.4f), 2.7f};
  p.Rect(film, filmSize, Color::Rgba8(58, 40, 118));
  p.Rect(film + Vec2{0, -filmSize.y * 0.25f}, {filmSize.x, filmSize.y * 0.5f}, Color::Rgba8(40, 28, 88, 200));
  const Vec2 tri[3] = {film + Vec2{-0.35f, 0.45f}, film + Vec2{0.5f, 0}, film + Vec2{-0.35f, -0.45f}};
  p.Circle(film, 0.75f, Color::Rgba8(255, 255, 255, 60), 40);
  p.Polygon(tri, 3, kWhite);
  p.Text(text != nullptr ? text->Get("videoTitle") : "", film + Vec2{0, filmSize.y * 0.5f + 0.55f}, H(p, 0.4f), kTitle,
         hw * 2.0f - 0.4f);
  // The countdown, and how far the video has played.
  p.Text(overlay->Countdown(), c + Vec2{0, -1.35f}, H(p, 1.0f), kLabel);
  // Starts at the film's left edge and has its width, so a full bar ends exactly under the film's
  // right edge.
  Bar(p, film + Vec2{-filmSize.x * 0.5f, -filmSize.y * 0.5f - 0.12f}, filmSize.x, 0.1f,
      static_cast<float>(overlay->VideoFraction()), kTitle);
  p.Text(text != nullptr ? text->Get("videoWait") : "", c + Vec2{0, -2.35f}, H(p, 0.24f), kCaption, hw * 2.0f - 0.4f);
}

void ServicesOverlayView::DrawAchievements(Painter& p) const {
  const Vec2 c = p.camera().center;
  p.Rect(c, listPanelSize, kWhite, listPanel);
  const float top = PanelTop(p);
  const float left = c.x - listPanelSize.x * 0.5f;
  p.Text(text != nullptr ? text->Get("achievementsTitle") : "", {c.x, top - 0.55f}, H(p, 0.38f), kTitle, listPanelSize.x - 2.0f);
  const float textLeft = left + 0.9f;
  // The text starts 0.9 from the panel's left edge, so this leaves 0.25 free on the right.
  const float textWidth = listPanelSize.x - 1.15f;
  float y = top - 1.45f;
  for (const ServicesOverlay::Row& row : overlay->Rows()) {
    StateSymbol(p, {left + 0.48f, y}, 0.25f, row.unlocked);
    AlignedText(p, row.title, {textLeft, y + 0.13f}, H(p, 0.24f), row.unlocked ? kTitle : kLabel, textWidth);
    float detailLeft = textLeft;
    // Progress 0 still draws an empty bar; only a negative value means none, and then the detail
    // moves left into the bar's place.
    if (row.progress >= 0) {
      Bar(p, {textLeft, y - 0.17f}, 2.3f, 0.1f, row.progress, row.unlocked ? kDone : kTitle);
      detailLeft += 2.45f;
    }
    AlignedText(p, row.detail, {detailLeft, y - 0.17f}, H(p, 0.21f), row.unlocked ? kDone : kCaption, 0);
    y -= kRowHeight;
  }
}

void ServicesOverlayView::DrawLeaderboard(Painter& p) const {
  // With shared boards present, the device's best runs appear as the single DeviceLine rather than
  // as this list.
  if (overlay->Online() != nullptr) {
    DrawOnlineLeaderboard(p);
    return;
  }
  const Vec2 c = p.camera().center;
  p.Rect(c, listPanelSize, kWhite, listPanel);
  const float top = PanelTop(p);
  const float left = c.x - listPanelSize.x * 0.5f;
  const float right = c.x + listPanelSize.x * 0.5f;
  p.Text(text != nullptr ? text->Get("leaderboardTitle") : "", {c.x, top - 0.55f}, H(p, 0.38f), kTitle, listPanelSize.x - 2.0f);
  p.Text(text != nullptr ? text->Get("lbBestNinjas") : "", {c.x, top - 1.05f}, H(p, 0.22f), kCaption, listPanelSize.x - 0.6f);
  const std::vector<ServicesOverlay::Row>& rows = overlay->Rows();
  if (rows.empty()) {
    p.Text(text != nullptr ? text->Get("noScores") : "", {c.x, c.y}, H(p, 0.24f), kCaption, listPanelSize.x - 0.6f);
    return;
  }
  float y = top - 1.8f;
  // Ten rows at steps of 0.72 put the last one 8.28 below the top, inside the default panel.
  const int shown = std::min(static_cast<int>(rows.size()), kLeaderboardRows);
  for (int i = 0; i < shown; ++i) {
    const Vec2 badge{left + 0.55f, y};
    p.Circle(badge, 0.24f, i < 3 ? kMedals[i] : kLocked, 28);
    p.Text(std::to_string(i + 1), badge, H(p, 0.22f), i < 3 ? Color::Rgba8(40, 30, 20) : kLabel);
    AlignedText(p, rows[static_cast<size_t>(i)].title, {left + 1.05f, y}, H(p, 0.3f), i == 0 ? kTitle : kLabel, 0);
    AlignedText(p, rows[static_cast<size_t>(i)].detail, {right - 0.35f, y}, H(p, 0.21f), kCaption, 0, true);
    y -= 0.72f;
  }
}

// The heading takes one step and each row another; an empty board uses one step for its notice.
// From y = 3, three rows return 1.4 and an empty board returns 2.2, so the caller can stack the
// next board right below.
float ServicesOverlayView::DrawBoard(Painter& p, const char* headingKey, const std::vector<eng::BoardRow>& rows,
                                     size_t most, float y) const {
  const Vec2 c = p.camera().center;
  const float left = c.x - listPanelSize.x * 0.5f;
  const float right = c.x + listPanelSize.x * 0.5f;
  AlignedText(p, text != nullptr ? text->Get(headingKey) : "", {left + 0.35f, y}, H(p, 0.22f), kTitle, 0);
  y -= kOnlineRow;
  if (rows.empty()) {
    AlignedText(p, text != nullptr ? text->Get("lbEmpty") : "", {left + 0.5f, y}, H(p, 0.21f), kCaption, 0);
    return y - kOnlineRow;
  }
  // Rows past the limit are dropped even if one is the player's own, so the order of the list
  // decides who is seen.
  for (size_t i = 0; i < rows.size() && i < most; ++i) {
    const eng::BoardRow& r = rows[i];
    if (r.gapBefore) {
      // Three dots on the border with the row above mark the skipped ranks. They take no height of
      // their own, so y does not move.
      for (int d = -1; d <= 1; ++d) p.Circle({left + 0.55f + 0.12f * static_cast<float>(d), y + kOnlineRow * 0.5f}, 0.03f, kCaption, 8);
    }
    // Painted before the badge and the texts so that it lies under them.
    if (r.me) p.Rect({c.x, y}, {listPanelSize.x - 0.4f, kOnlineRow - 0.04f}, Color::Rgba8(255, 255, 255, 36));
    // Tested on the rank, not on i, because ranks may jump after a gap; the range also keeps the
    // kMedals index valid.
    const bool medal = r.rank >= 1 && r.rank <= 3;
    const Vec2 badge{left + 0.55f, y};
    if (medal) p.Circle(badge, 0.16f, kMedals[r.rank - 1], 24);
    p.Text(std::to_string(r.rank), badge, H(p, 0.21f), medal ? Color::Rgba8(40, 30, 20) : kLabel);
    // The name may reach 1.4 from the panel's right edge, which leaves 1.05 for the score before
    // its 0.35 margin.
    AlignedText(p, r.name, {left + 0.9f, y}, H(p, 0.22f), r.me ? kTitle : kLabel, listPanelSize.x - 2.3f);
    AlignedText(p, std::to_string(r.score), {right - 0.35f, y}, H(p, 0.22f), r.me ? kTitle : kCaption, 0, true);
    y -= kOnlineRow;
  }
  return y;
}

// The shared boards: the connection's state, the world's top with you and your neighbours,
// today's challenge, and this device's own best runs.
void ServicesOverlayView::DrawOnlineLeaderboard(Painter& p) const {
  // Online() must not be null here; DrawLeaderboard checks it before calling.
  const eng::OnlineBoards& online = *overlay->Online();
  const Vec2 c = p.camera().center;
  p.Rect(c, listPanelSize, kWhite, listPanel);
  const float top = PanelTop(p);
  const float width = listPanelSize.x - 0.6f;
  p.Text(text != nullptr ? text->Get("leaderboardTitle") : "", {c.x, top - 0.55f}, H(p, 0.38f), kTitle, listPanelSize.x - 2.0f);
  const bool on = online.status == eng::OnlineBoards::Status::Online;
  p.Text(overlay->StatusLine(), {c.x, top - 1.05f}, H(p, 0.21f), on ? kDone : kCaption, width);
  float y = DrawBoard(p, "lbWorld", online.global, kWorldRows, top - 1.55f);
  y = DrawBoard(p, "lbToday", online.daily, kDailyRows, y - 0.12f);
  const float bottom = c.y - listPanelSize.y * 0.5f;
  // Follows the boards up when they are short, but never sinks below 1.25 above the bottom, which
  // keeps it clear of the two lines at 0.85 and 0.42.
  p.Text(overlay->DeviceLine(), {c.x, std::max(y - 0.12f, bottom + 1.25f)}, H(p, 0.21f), kLabel, width);
  if (online.lastRunUnranked) {
    p.Text(text != nullptr ? text->Get("lbUnranked") : "", {c.x, bottom + 0.85f}, H(p, 0.21f), kCaption, width);
  }
  // The link button stands here until the code comes; then the code, once.
  if (!online.linkCode.empty() && text != nullptr) {
    p.Text(Strings::Fill(text->Get("lbLinkCode"), online.linkCode), {c.x, bottom + 0.42f}, H(p, 0.22f), kTitle, width);
  }
}

void ServicesOverlayView::DrawShare(Painter& p) const {
  const Vec2 c = p.camera().center;
  p.Rect(c, noticePanelSize, kWhite, noticePanel);
  const float top = c.y + noticePanelSize.y * 0.5f;
  const float width = noticePanelSize.x - 0.5f;
  // Left of the close button, which stands in the card's top right corner.
  p.Text(overlay->ShareTitle(), {c.x - 0.25f, top - 0.5f}, H(p, 0.3f), kTitle,
         noticePanelSize.x - 2.1f);
  // The picture by its file name alone: a folder path means nothing to a player on a phone.
  p.Text(overlay->FileCaption(), {c.x, top - 1.15f}, H(p, 0.24f), kCaption, width);
  p.Text(overlay->PictureName(), {c.x, top - 1.55f}, H(p, 0.24f), kLabel, width);
  // The five lower lines stand at fixed depths; the last, 3.05 down, leaves 0.55 of the default
  // card beneath it.
  p.Text(overlay->SharedLine(0), {c.x, top - 2.15f}, H(p, 0.24f), kTitle, width);
  p.Text(overlay->SharedLine(1), {c.x, top - 2.5f}, H(p, 0.24f), kTitle, width);
  p.Text(overlay->TextNote(), {c.x, top - 3.05f}, H(p, 0.24f), kDone, width);
}

}  // namespace sw

#pragma once
// The screens that the local services would show themselves, drawn by the game over
// everything so they look the same in the window and headless: the rewarded video while it
// plays, the games service's achievements and leaderboard, and the share notice. While one is
// open a blocker over the whole screen takes every touch, so nothing behind it can be pressed.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "platform/Math.h"
#include "platform/OnlineBoards.h"

namespace eng {
class GameObject;
}

namespace sw {

class Strings;

class ServicesOverlay : public eng::Component {
 public:
  enum class Kind { None, Video, Achievements, Leaderboard, Share };
  // One line of a list screen, built when the screen opens.
  struct Row {
    std::string title;
    std::string detail;   // "120 / 250", "Unlocked", a score's date
    float progress = -1;  // 0..1 for a progress bar; below 0 for none
    bool unlocked = false;
  };
  static constexpr float kShareNoticeSeconds = 4;

  eng::GameObject* screen = nullptr;       // blocker and drawing; active while something is open
  eng::GameObject* closeButton = nullptr;  // "closeOverlay"; absent from the video, which cannot be closed
  eng::GameObject* linkButton = nullptr;   // "linkDeviceButton": on the leaderboard while signed in
  const Strings* text = nullptr;
  eng::Vec2 listCloseAt;    // where the close button sits on the list screens
  eng::Vec2 noticeCloseAt;  // and on the share notice

  void Update(float dt) override;
  // Follows the services at once (a press between frames may have opened or closed a screen).
  void Refresh();
  // The close button: closes what is open, if it can be closed.
  void Close();
  // The link button: asks the service for a code that carries the player to another device.
  void LinkDevice();
  // What the services say is open now (not only what was drawn last).
  Kind Current() const;
  Kind Shown() const { return shown_; }
  static const char* Name(Kind kind);  // "video", "achievements", "leaderboard", "share"; null for None

  const std::vector<Row>& Rows() const { return rows_; }
  // The leaderboard screen of a service with a server: its boards (null when it has none, or
  // none is configured), the connection's state in words, the device's own best runs.
  const eng::OnlineBoards* Online() const { return online_; }
  const std::string& StatusLine() const { return statusLine_; }
  const std::string& DeviceLine() const { return deviceLine_; }
  // Video: whole seconds left, and the same as text.
  int SecondsLeft() const { return secondsLeft_; }
  const std::string& Countdown() const { return countdown_; }
  double VideoFraction() const;  // 0 at the start of the video, 1 at its end
  // Share notice: where the picture and the text went, and the text in two lines.
  const std::string& PicturePath() const { return picturePath_; }
  // A shared run says so: its title and the caption of the file it left.
  const std::string& ShareTitle() const { return shareTitle_; }
  const std::string& FileCaption() const { return fileCaption_; }
  // The picture's file name, without its folder.
  std::string PictureName() const;
  const std::string& TextNote() const { return textNote_; }
  const std::string& SharedLine(int i) const { return sharedLines_[i == 0 ? 0 : 1]; }

 private:
  void Opened(Kind kind);
  void BuildAchievements();
  void BuildLeaderboard();
  void BuildShare();
  void BuildOnline();
  bool OnlineChanged() const;
  void ShowLinkButton();
  void TickCountdown();

  Kind shown_ = Kind::None;
  double openedAt_ = 0;
  double videoLength_ = 0;
  int secondsLeft_ = -1;
  std::string countdown_;
  std::vector<Row> rows_;
  std::string picturePath_, textNote_, shareTitle_, fileCaption_;
  std::string sharedLines_[2];
  const eng::OnlineBoards* online_ = nullptr;
  eng::OnlineBoards seen_;  // what the screen was built from, less the rows' contents
  std::string statusLine_, deviceLine_;
};

}  // namespace sw

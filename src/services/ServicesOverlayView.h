#pragma once
// Draws the open services screen of ServicesOverlay: the video with its countdown, the
// achievements with a symbol and a colour for each state, the leaderboard and the share notice.
#include <cstddef>
#include <vector>

#include "engine/Renderer.h"
#include "platform/OnlineBoards.h"
#include "platform/Math.h"

namespace eng {
struct Sprite;
}

namespace sw {

class ServicesOverlay;
class Strings;

class ServicesOverlayView : public eng::Renderer {
 public:
  const ServicesOverlay* overlay = nullptr;
  const Strings* text = nullptr;
  const eng::Sprite* listPanel = nullptr;    // sized listPanelSize
  const eng::Sprite* noticePanel = nullptr;  // sized noticePanelSize
  eng::Vec2 listPanelSize{5.2f, 9.6f};
  eng::Vec2 noticePanelSize{5.2f, 3.6f};

  void Draw(eng::Painter& painter) override;

 private:
  void DrawVideo(eng::Painter& p) const;
  void DrawAchievements(eng::Painter& p) const;
  void DrawLeaderboard(eng::Painter& p) const;
  void DrawOnlineLeaderboard(eng::Painter& p) const;
  // One board's rows from y down; returns the y below them.
  float DrawBoard(eng::Painter& p, const char* headingKey, const std::vector<eng::BoardRow>& rows, size_t most,
                  float y) const;
  void DrawShare(eng::Painter& p) const;
  float PanelTop(eng::Painter& p) const;
  // A text's height as drawn: larger for small text when the player asked for larger text.
  static float H(const eng::Painter& p, float height);
};

}  // namespace sw

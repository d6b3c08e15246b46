#pragma once
// The scene-object names that --tap, the keys, the autoplayer and the page press by name, and
// that --state-out lists: scripts rely on them, so names are added here, never renamed.
#include <string>

namespace sw::tap {

// The start menu.
inline constexpr const char* kStartButton = "startButton";
inline constexpr const char* kSoundButton = "soundButton";
inline constexpr const char* kAchievementsButton = "achievementsButton";
inline constexpr const char* kLeaderboardButton = "leaderboardButton";
inline constexpr const char* kSocialButton = "socialButton";
inline constexpr const char* kShareButton = "shareButton";
inline constexpr const char* kChestButton = "chestButton";
inline constexpr const char* kVideoButton = "videoButton";
inline constexpr const char* kSettingsButton = "settingsButton";
// Under the start button once a run has ended: watch it again, share it as a link.
inline constexpr const char* kWatchButton = "watchButton";
inline constexpr const char* kShareRunButton = "shareRunButton";
// Shown while today's challenge can be played ranked (signed in to a games server).
inline constexpr const char* kDailyButton = "dailyButton";

// The throw buttons, and the two names that press them wherever they are on screen.
inline constexpr const char* kLeftThrowButton = "leftB";
inline constexpr const char* kRightThrowButton = "rightB";
inline constexpr const char* kLeftThrow = "left";
inline constexpr const char* kRightThrow = "right";

// The collection: its close button, the page tabs (trails left, stars right), the chests'
// open buttons, and the skin cells skin0..skin8 (stars) and tail0..tail8 (trails).
inline constexpr const char* kCloseCollection = "closeLootBoxMenu";
inline constexpr const char* kTrailsPage = "leftPage";
inline constexpr const char* kStarsPage = "rightPage";
inline constexpr const char* kOpenStarChest = "openSpriteCase";
inline constexpr const char* kOpenTailChest = "openTailCase";
inline constexpr const char* kStarCellPrefix = "skin";
inline constexpr const char* kTailCellPrefix = "tail";
inline std::string SkinCell(bool tails, int index) {
  return (tails ? kTailCellPrefix : kStarCellPrefix) + std::to_string(index);
}

// The settings screen: its three rows and its close button.
inline constexpr const char* kReducedMotionRow = "reducedMotionButton";
inline constexpr const char* kLargerTextRow = "largerTextButton";
inline constexpr const char* kVibrationRow = "vibrationButton";
inline constexpr const char* kCloseSettings = "closeSettings";

// The pause button in the run's top strip, and the pause card.
inline constexpr const char* kPauseButton = "pauseButton";
inline constexpr const char* kResumeButton = "resumeButton";
inline constexpr const char* kMenuButton = "menuButton";

// The services screens' close button.
inline constexpr const char* kCloseOverlay = "closeOverlay";
// On the leaderboard while signed in to a games server: a code for another device.
inline constexpr const char* kLinkDeviceButton = "linkDeviceButton";

}  // namespace sw::tap

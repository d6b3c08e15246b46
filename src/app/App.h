#pragma once
// One run of the game, whatever shell drives it: owns the platform objects and the scene,
// and runs a frame in the order the engine expects (input, service polls, tick, draw, end of
// frame). The shells only add their own input, clock and presentation.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppOptions.h"
#include "app/FrameCapture.h"
#include "app/InputActions.h"
#include "backend/local/DataFolder.h"
#include "backend/local/FilePrefsStore.h"
#include "backend/local/LocalAdNetwork.h"
#include "backend/local/LocalFileWriter.h"
#include "backend/local/LocalGamesService.h"
#include "backend/local/LocalShareSheet.h"
#include "backend/local/LocalSystemInfo.h"
#include "backend/local/Mt19937Random.h"
#include "backend/local/StderrLog.h"
#include "engine/Scene.h"
#include "engine/SceneRenderer.h"
#include "platform/AudioDevice.h"
#include "platform/Canvas.h"

namespace sw {
enum class Screen;
}

namespace app {

class App {
 public:
  App(const AppOptions& options, std::unique_ptr<eng::AudioDevice> audio);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The canvas must outlive the App; frames before this draw nothing.
  void AttachCanvas(eng::Canvas& canvas);
  // Builds the main scene and begins it.
  void Start();
  // input already delivered by the shell; draw: the shell presents this frame.
  void Frame(float dt, bool draw);
  // The first of the names that the scene knows is pressed; false when none.
  bool TapTarget(std::initializer_list<std::string_view> names);
  // Like TapTarget, but presses nothing when something else covers the button's centre.
  bool PressUncovered(std::initializer_list<std::string_view> names);
  // What a key or pad button asks of the game; false when it asks to quit.
  bool Perform(Action action);
  bool PressKey(SDL_Keycode key) { return Perform(KeyAction(key)); }
  // Ends the game at the player's request (window closed, Esc in the menu): stores the record
  // first, so the coins of a run cut short are kept.
  void Quit();
  // A key (or a scripted --key) asked to quit; the shells end their loop.
  bool QuitRequested() const { return quitRequested_; }
  // --seconds of game time have passed, or a key asked to quit.
  bool Finished() const;
  // Writes --state-out and reports the files left behind; false if one could not be written
  // or a store of progress failed.
  bool Finish();

  // Runs once per frame after input, before the tick: the autoplay bot hooks in here.
  std::function<void(eng::Scene&)> perFrameHook;
  // Esc or the gamepad's back button: true when something (an overlay) consumed it, else the
  // desktop quits.
  std::function<bool()> onEscape;

  eng::Scene& scene() { return *scene_; }
  const AppOptions& options() const { return options_; }
  eng::Log& log() { return log_; }
  backend::FilePrefsStore& prefs() { return *prefs_; }
  backend::LocalGamesService& games() { return *games_; }
  backend::LocalAdNetwork& ads() { return *ads_; }
  backend::LocalShareSheet& share() { return *share_; }
  const std::vector<std::string>& ScreenshotsWritten() const { return written_; }

  // What the preference store is told about the values it reads back.
  static bool UsableStoredValue(const std::string& key, const std::string& value);

  static constexpr double kTimeSlack = 1e-6;  // fixed steps do not sum to round times exactly

 private:
  bool PerformInCollection(Action action, bool tails);
  bool PerformBack(Action action, sw::Screen screen);
  void DeliverDueTaps();
  void DeliverDueKeys();
  void Tap(const AppOptions::Tap& tap);
  bool ShotDue() const;
  void SaveDueShots();
  bool WriteState();
  bool StoresWentThrough();
  eng::Canvas* DrawnFrame();
  // Puts the scene's view in the middle of the canvas.
  void CentreView();
  void FollowServices();

  AppOptions options_;
  backend::StderrLog log_;
  backend::LocalFileWriter files_;
  std::shared_ptr<backend::DataFolder> folder_;
  std::unique_ptr<backend::FilePrefsStore> prefs_;
  std::unique_ptr<backend::Mt19937Random> random_;
  std::unique_ptr<eng::AudioDevice> audio_;
  std::unique_ptr<backend::LocalGamesService> games_;
  std::unique_ptr<backend::LocalAdNetwork> ads_;
  std::unique_ptr<backend::LocalShareSheet> share_;
  std::unique_ptr<backend::LocalSystemInfo> system_;
  std::unique_ptr<FrameCapture> capture_;
  std::unique_ptr<eng::Scene> scene_;  // after the services: it goes first
  eng::Canvas* canvas_ = nullptr;
  bool started_ = false;
  std::unique_ptr<eng::SceneRenderer> renderer_;
  eng::Vec2 screenOrigin_;  // the view's corner on the --size screen
  bool drawn_ = false;  // the current step is on the canvas
  size_t nextTap_ = 0;
  size_t nextKey_ = 0;
  bool quitRequested_ = false;
  size_t nextShot_ = 0;
  std::vector<std::string> written_;
  bool outputFailed_ = false;
};

}  // namespace app

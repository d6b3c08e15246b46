#pragma once
// One session of the game, whatever shell drives it: the composition root that owns the
// platform objects and the scene, and the fixed simulation step. The shells hand it the time
// that passed and their input; it runs as many steps of 1/120 s as that time holds (input,
// service polls, tick), draws the latest step and ends the frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "ui/RunResultView.h"
#include "app/FrameCapture.h"
#include "app/InputActions.h"
#include "app/KeyRouter.h"
#include "app/ReplayDesk.h"
#include "app/ScriptedRun.h"
#include "backend/local/DataFolder.h"
#include "backend/local/FilePrefsStore.h"
#include "backend/local/HapticsLog.h"
#include "backend/local/LocalAdNetwork.h"
#include "backend/local/LocalFileWriter.h"
#include "backend/local/LocalGamesService.h"
#include "backend/local/LocalShareSheet.h"
#include "backend/local/LocalSystemInfo.h"
#include "backend/local/MemoryPrefsStore.h"
#include "backend/local/PortableRandom.h"
#include "backend/local/StderrLog.h"
#include "backend/online/OnlineGamesService.h"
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
  // The simulation's step, in every shell: the game never sees another delta.
  static constexpr int kStepsPerSecond = 120;
  static constexpr double kStepSeconds = 1.0 / kStepsPerSecond;
  // Steps one displayed frame may run (at 1x): past it a stall slows the game down rather
  // than running it ahead in a burst.
  static constexpr int kMaxStepsPerFrame = 8;

  // haptics: the device's own (a rumble, a vibration); none plays nothing, and every pulse is
  // logged either way.
  App(const AppOptions& options, std::unique_ptr<eng::AudioDevice> audio,
      std::unique_ptr<eng::Haptics> haptics = nullptr);
  // For a shell that starts in steps: the data folder and the first stores are read here, the
  // rest of the session is made by Open, which must come before anything else.
  struct InSteps {};
  App(const AppOptions& options, std::unique_ptr<eng::AudioDevice> audio, std::unique_ptr<eng::Haptics> haptics,
      InSteps);
  void Open();
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // False when a --replay file could not be read (logged): the run cannot start.
  bool Ok() const { return ok_; }
  // The canvas must outlive the App; frames before this draw nothing.
  void AttachCanvas(eng::Canvas& canvas);
  // Builds the main scene and begins it. The scene's pictures are drawn here too (Now), or by
  // the shell a few at a time itself (Scene::DrawSprites) before the first frame (ByShell), or
  // each when a frame first shows it (WhenShown: for a shell that draws a frame only for a
  // screenshot, where nobody waits on one).
  enum class Art { Now, ByShell, WhenShown };
  void Start(Art art = Art::Now);
  // The first half of Start, for a shell that starts in steps: the scene's objects are made
  // but not begun.
  void Build();
  // Build in parts, for a shell that starts in steps: at least one part, then more while
  // `more` says there is time; true while some remain.
  bool BuildSome(const std::function<bool()>& more);
  // Then begins the built scene in parts the same way; Start finishes what is left.
  bool BeginSome(const std::function<bool()>& more) { return scene_->BeginSome(more); }
  // Art::ByShell: draws waiting pictures and makes their textures while `more` says there is
  // time; true while some still wait.
  bool DrawArt(const std::function<bool()>& more);
  // Asks `canvas` for the texts of the labels shown now, as the first frame will ask the real
  // one (a window draws them while its renderer is made).
  void PrepareTexts(eng::Canvas& canvas);
  // A displayed frame: `seconds` of time passed since the last one; input already delivered
  // by the shell. draw: the shell presents this frame.
  void Advance(double seconds, bool draw);
  // One displayed frame of one step (tests, and the headless shell at 120 frames a second).
  void Frame(bool draw) { Advance(kStepSeconds, draw); }
  // The shell delivered a press this frame: a frame that has no step due runs one anyway, so
  // a press is on screen in the frame that took it.
  void NotePress() { pressPending_ = true; }
  // The first of the names that the scene knows is pressed; false when none.
  bool TapTarget(std::initializer_list<std::string_view> names) { return keys_->TapTarget(names); }
  // What a key or pad button asks of the game; false when it asks to quit.
  bool Perform(Action action);
  bool PressKey(SDL_Keycode key) { return Perform(KeyAction(key)); }
  // A replay plays in place of the player: presses of the player's own are not delivered.
  bool InputBlocked() const { return replaying_ || watch_ != nullptr; }
  // A press that a replay's playback kept from the game: it ends a Watch.
  void BlockedPress();
  // The menu's Watch: the scene is built anew for the run's playback, and once it is over (or
  // left with Esc, Back or a press) built anew again as the player left it.
  bool Watching() const { return watch_ != nullptr; }
  // Ends the game at the player's request (window closed, Esc in the menu): stores the record
  // first, so the coins of a run cut short are kept.
  void Quit();
  // A key (or a scripted --key) asked to quit; the shells end their loop.
  bool QuitRequested() const { return quitRequested_; }
  // --seconds of game time have passed, a key asked to quit, or (headless) a replay is over,
  // whichever comes first.
  bool Finished() const;
  // Writes --state-out and --record and reports the files left behind; false if one could not
  // be written or a store of progress failed.
  bool Finish();
  // What --state-out writes: the scene's state and what the stand-ins were asked.
  nlohmann::json DescribeState();

  // Asked first when Esc or Back reaches the menu, the run or the collection: true when it
  // took the key.
  std::function<bool()> onEscape;
  // Runs once per simulation step after input, before the tick: the autoplay bot hooks in here.
  std::function<void(eng::Scene&)> perFrameHook;

  eng::Scene& scene() { return *scene_; }
  const AppOptions& options() const { return options_; }
  eng::Log& log() { return log_; }
  backend::FilePrefsStore& prefs() { return *prefs_; }
  backend::FilePrefsStore& settings() { return *settings_; }
  // A finger has touched the screen: the game speaks of taps from now on.
  void SetTouchInput(bool touch) { system_->SetTouchInput(touch); }
  backend::LocalGamesService& games() { return *games_; }
  backend::OnlineGamesService& online() { return *online_; }
  backend::LocalAdNetwork& ads() { return *ads_; }
  backend::LocalShareSheet& share() { return *share_; }
  const backend::HapticsLog& haptics() const { return haptics_; }
  backend::SessionRandom& random() { return *random_; }
  ReplayDesk& replays() { return *desk_; }
  const ScriptedRun& script() const { return *script_; }
  const std::vector<std::string>& ScreenshotsWritten() const { return script_->ScreenshotsWritten(); }
  // Replay speed in the window (1, 2 or 4) and its pause.
  int ReplaySpeed() const { return replaySpeed_; }
  bool ReplayPaused() const { return replayPaused_; }

  // What the preference store is told about the values it reads back.
  static bool UsableStoredValue(const std::string& key, const std::string& value);

  static constexpr double kTimeSlack = 1e-6;  // fixed steps do not sum to round times exactly
  // At exit, reports in flight get this long (wall clock) before the state is written.
  static constexpr double kExitGrace = 2.0;
  // A watched run stays on screen this long after its end before the game comes back.
  static constexpr double kWatchHold = 1.5;

 private:
  struct WatchSession;
  void Step();
  ScriptedRun& Script() const;
  // Tears the scene down and builds it again on these platform objects.
  void Rebuild(const eng::Platform& platform);
  void BuildScene();
  // False once the scene is whole.
  bool BuildScenePart();
  void BeginWatch(const replay::Replay& run);
  void EndWatch();
  void LogWatchedEnd();
  void AfterFrame();
  std::optional<replay::Replay> ReadWatched(const std::string& what, std::string* error);
  // The session's time: the steps of every scene it has built.
  double Now() const;
  // A run to be ranked is laid out from a ticket's seed; its replay goes with its score.
  void PrepareRun();
  void RunRecorded(const replay::Replay& run);
  bool ReplayKey(Action action);
  void Tap(const AppOptions::Tap& tap);
  bool StoresWentThrough();
  eng::Canvas* DrawnFrame();
  // Puts the scene's view in the middle of the canvas.
  void CentreView();

  AppOptions options_;
  backend::StderrLog log_;
  backend::LocalFileWriter files_;
  std::shared_ptr<backend::DataFolder> folder_;
  std::unique_ptr<backend::FilePrefsStore> prefs_;
  std::unique_ptr<backend::FilePrefsStore> settings_;
  std::unique_ptr<backend::MemoryPrefsStore> replayPrefs_;  // a replay's starting state
  std::unique_ptr<backend::SessionRandom> random_;
  std::unique_ptr<eng::AudioDevice> audio_;
  backend::HapticsLog haptics_;
  std::unique_ptr<backend::LocalGamesService> games_;
  std::unique_ptr<backend::OnlineGamesService> online_;  // the scene's games service, over games_
  std::unique_ptr<backend::LocalAdNetwork> ads_;
  std::unique_ptr<backend::LocalShareSheet> share_;
  std::unique_ptr<backend::LocalSystemInfo> system_;
  std::unique_ptr<FrameCapture> capture_;
  std::unique_ptr<ScriptedRun> script_;
  std::unique_ptr<ReplayDesk> desk_;
  eng::Platform platform_;  // the player's
  std::unique_ptr<WatchSession> watch_;  // before the scene: the scene goes first
  std::unique_ptr<eng::Scene> scene_;  // after the services: it goes first
  std::unique_ptr<KeyRouter> keys_;
  std::optional<backend::OnlineGamesService::Ticket> ticket_;  // the run under way was laid out from it
  eng::Canvas* canvas_ = nullptr;
  bool built_ = false;
  int nextPart_ = 0;  // of the scene being built
  std::vector<eng::Renderer*> labelsToPrepare_;  // DrawArt's, until the first frame
  std::size_t nextLabel_ = 0;
  bool started_ = false;
  bool ok_ = true;
  bool replaying_ = false;
  int replaySpeed_ = 1;
  bool replayPaused_ = false;
  std::unique_ptr<eng::SceneRenderer> renderer_;
  eng::Vec2 screenOrigin_;  // the view's corner on the --size screen
  bool drawn_ = false;  // the current step is on the canvas
  double pending_ = 0;  // time not yet stepped (negative: a step was taken early for a press)
  bool pressPending_ = false;
  bool quitRequested_ = false;
  bool outputFailed_ = false;
  bool endWatch_ = false;
  // False while a scene built at start-up leaves its art to the shell, and for good when the
  // shell draws pictures only as they are shown.
  bool drawOnRebuild_ = true;
  double sceneStart_ = 0;  // the session's time when the scene was built
  // The menu's last run (its score and result card), shown again after a Watch.
  std::optional<std::pair<float, sw::RunResult>> shownLast_;
};

}  // namespace app

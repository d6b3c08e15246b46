#include "app/App.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>

#include "app/StateOut.h"
#include "backend/sdl/SdlClipboard.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "backend/online/FetchTransport.h"
#else
#include "backend/online/CurlTransport.h"
#endif
#include "core/GameCore.h"
#include "core/Save.h"
#include "engine/Text.h"
#include "replay/Base64Url.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayLink.h"
#include "replay/ReplayScene.h"
#include "scene/MainScene.h"
#include "services/GPGSIds.h"
#include "scene/TapTargets.h"
#include "ui/RunResultView.h"
#include "ui/SettingsController.h"
#include "ui/UIController.h"

namespace app {

namespace {

uint32_t PickSeed(const AppOptions& o) {
  if (o.seed) return *o.seed;
  std::random_device device;
  return device();
}

// --server URL is remembered for later launches and "off" forgets it; with neither, the stored
// setting, and a page served by the games server itself uses its own origin.
std::string ChooseServer(const AppOptions& o, backend::OnlineStore& store) {
  std::string& setting = store.Record().server;
  if (!o.server.empty()) {
    const std::string wanted = o.server == "off" ? "" : o.server;
    if (wanted != setting && store.Writable()) {
      setting = wanted;
      store.Save();
    }
    return wanted;
  }
  if (!setting.empty()) return setting;
#ifdef __EMSCRIPTEN__
  // Kept: a later start from the service worker's cache may carry no sign of the server.
  const std::string origin = backend::FetchTransport::PageOrigin();
  if (!origin.empty() && store.Writable()) {
    setting = origin;
    store.Save();
  }
  return origin;
#else
  return "";
#endif
}

#ifdef __EMSCRIPTEN__
// The page's own folder: its address without the query, the fragment and the file name.
EM_JS(int, shardwick_page_folder, (char* out, int size), {
  var page = (typeof location !== 'undefined') ? location.href.split('#')[0].split('?')[0].replace(/[^\/]*$/, '') : '';
  return stringToUTF8(page, out, size);
});
#endif

// Where the web page is, for the links of shared runs: the page's own folder in the browser,
// else the games server's address (it serves the page), else nothing: a link relative to it.
std::string PageAddress(const std::string& server) {
#ifdef __EMSCRIPTEN__
  (void)server;
  char out[1024] = {0};
  shardwick_page_folder(out, sizeof out);
  return out;
#else
  return server.empty() ? "" : server + "/";
#endif
}

// A Watch plays its run alone: nothing of the command line's script reaches it.
AppOptions WatchOptions(AppOptions o) {
  o.taps.clear();
  o.keys.clear();
  o.screenshots.clear();
  o.recordFile.clear();
  o.replayFile.clear();
  o.stateOut.clear();
  return o;
}

std::unique_ptr<backend::HttpTransport> MakeTransport(const std::string& server) {
  if (server.empty()) return nullptr;
#ifdef __EMSCRIPTEN__
  return std::make_unique<backend::FetchTransport>();
#else
  return std::make_unique<backend::CurlTransport>();
#endif
}

// The server knows the achievements by their names; the device's record keeps the ids.
std::map<std::string, std::string> ServerAchievementNames() {
  namespace ids = sw::GPGSIds;
  return {{ids::achievement_score_2k_points, "achievement_score_2k_points"},
          {ids::achievement_break_250_white_blocks, "achievement_break_250_white_blocks"},
          {ids::achievement_break_50_debuff_blocks, "achievement_break_50_debuff_blocks"},
          {ids::achievement_break_50_gold_blocks, "achievement_break_50_gold_blocks"},
          {ids::achievement_break_50_immun_blocks, "achievement_break_50_immun_blocks"},
          {ids::achievement_open_first_shuriken_chest, "achievement_open_first_shuriken_chest"},
          {ids::achievement_open_first_tail_chest, "achievement_open_first_tail_chest"},
          {ids::achievement_unlock_all_shurikens, "achievement_unlock_all_shurikens"},
          {ids::achievement_unlock_all_tails, "achievement_unlock_all_tails"}};
}

}  // namespace

struct App::WatchSession {
  WatchSession(const AppOptions& options, eng::Log& log)
      : script(WatchOptions(options), log, {[](const AppOptions::Tap&) {}, [](int) {}, [] { return false; }, {}}) {}
  backend::MemoryPrefsStore prefs;
  backend::SessionRandom random{0};
  ScriptedRun script;
  double endedAt = -1;  // the session's time when its run was over
};

App::App(const AppOptions& options, std::unique_ptr<eng::AudioDevice> audio, std::unique_ptr<eng::Haptics> haptics)
    : App(options, std::move(audio), std::move(haptics), InSteps{}) {
  Open();
}

App::App(const AppOptions& options, std::unique_ptr<eng::AudioDevice> audio, std::unique_ptr<eng::Haptics> haptics,
         InSteps)
    : options_(options), audio_(std::move(audio)), haptics_(std::move(haptics)) {
  const std::filesystem::path data = options_.dataDir;
  const uint32_t seed = PickSeed(options_);
  std::error_code ec;
  const std::filesystem::path shown = std::filesystem::absolute(data, ec);
  log_.Info("data folder " + (ec ? data : shown).string() + ", seed " + std::to_string(seed));
  folder_ = std::make_shared<backend::DataFolder>(data, log_, nullptr, options_.folderHeldBy);
  prefs_ = std::make_unique<backend::FilePrefsStore>(folder_, log_, UsableStoredValue);
  settings_ = std::make_unique<backend::FilePrefsStore>(folder_, log_, sw::SettingsController::UsableStoredValue,
                                                        sw::SettingsController::kFileName);
  random_ = std::make_unique<backend::SessionRandom>(seed);
  games_ = std::make_unique<backend::LocalGamesService>(folder_, log_);
}

void App::Open() {
  if (scene_) return;
  const std::filesystem::path data = options_.dataDir;
  auto onlineStore = std::make_unique<backend::OnlineStore>(folder_, log_);
  const std::string server = ChooseServer(options_, *onlineStore);
  online_ = std::make_unique<backend::OnlineGamesService>(*games_, std::move(onlineStore), MakeTransport(server), log_,
                                                           server);
  online_->SetServerIds(ServerAchievementNames());
  if (!options_.linkCode.empty()) online_->ClaimAtSignIn(options_.linkCode);
  ads_ = std::make_unique<backend::LocalAdNetwork>(log_);
  share_ = std::make_unique<backend::LocalShareSheet>(log_, backend::SdlClipboard::SetText, &files_);
  system_ = std::make_unique<backend::LocalSystemInfo>(data, options_.lang, log_);
  system_->SetTouchInput(options_.touch);
  capture_ = std::make_unique<FrameCapture>([this] { return DrawnFrame(); }, log_);
  ScriptedRun::Hooks hooks;
  hooks.tap = [this](const AppOptions::Tap& tap) { Tap(tap); };
  hooks.key = [this](int keycode) {
    if (!PressKey(keycode)) Quit();
  };
  hooks.quitRequested = [this] { return quitRequested_; };
  hooks.recorded = [this](const replay::Replay& run) { RunRecorded(run); };
  script_ = std::make_unique<ScriptedRun>(options_, log_, std::move(hooks));
  desk_ = std::make_unique<ReplayDesk>(folder_, log_, share_.get(), PageAddress(server));
  script_->onRecorded = [this](const replay::Replay& run, const replay::Ghost& ghost) {
    // Told while the game still holds the run's result and the best before it.
    const sw::GameCore* core = sw::GameCore::instance;
    desk_->Recorded(run, ghost, core != nullptr && core->score > core->bestScore);
  };
  eng::Platform& platform = platform_;
  platform.prefs = prefs_.get();
  platform.settings = settings_.get();
  platform.log = &log_;
  platform.random = &random_->play;
  platform.cosmetics = &random_->cosmetics;
  platform.collection = &random_->collection;
  platform.audio = audio_.get();
  platform.games = online_.get();
  platform.ads = ads_.get();
  platform.share = share_.get();
  platform.system = system_.get();
  platform.screen = capture_.get();
  platform.replays = desk_.get();
  platform.files = &files_;
  platform.haptics = &haptics_;
  if (!options_.replayFile.empty()) {
    // A replay plays on progress of its own: what it wins or sets is never the player's.
    ok_ = script_->LoadReplay(options_.replayFile);
    replaying_ = true;
    replayPrefs_ = std::make_unique<backend::MemoryPrefsStore>();
    if (ok_) {
      replay::ReplayScene::WriteStartState(script_->ReplayToPlay()->start, *replayPrefs_);
      random_->play.SetNextRunSeed(script_->ReplayToPlay()->seed);
    }
    platform.prefs = replayPrefs_.get();
    platform.games = nullptr;
    platform.replays = nullptr;
  } else {
    random_->play.beforeRun = [this] { PrepareRun(); };
  }
  scene_ = std::make_unique<eng::Scene>(platform, options_.width, options_.height);
  keys_ = std::make_unique<KeyRouter>(*scene_);
  keys_->onEscape = [this] { return onEscape && onEscape(); };
}

void App::PrepareRun() {
  ticket_.reset();
  const bool daily = online_->TakeDailyChoice();
  ticket_ = online_->TakeTicket(daily);
  if (!ticket_ && daily) ticket_ = online_->TakeTicket(false);
  if (ticket_) random_->play.SetNextRunSeed(ticket_->seed);
}

// Called while the game still holds the run's result, before it reports it.
void App::RunRecorded(const replay::Replay& run) {
  const std::optional<backend::OnlineGamesService::Ticket> ticket = std::exchange(ticket_, std::nullopt);
  const sw::GameCore* core = sw::GameCore::instance;
  if (replaying_ || run.end != replay::RunEnd::Lost || core == nullptr) return;
  std::optional<backend::OnlineGamesService::RankedRun> ranked;
  if (ticket && run.seed == ticket->seed) {
    ranked = backend::OnlineGamesService::RankedRun{
        ticket->id, replay::Base64Url::Encode(replay::ReplayCodec::Encode(run)), ticket->daily};
  }
  online_->RunEnded(sw::GameCore::RoundUp(core->Score()), std::move(ranked));
}

// A stored record that the game cannot read whole makes the file it is in a damaged one, so
// the store prefers the backup's record to it.
bool App::UsableStoredValue(const std::string& key, const std::string& value) {
  return key != "SV" || sw::Save::FromJson(value).has_value();
}

App::~App() {
  renderer_.reset();
  keys_.reset();
  scene_.reset();
  watch_.reset();
}

void App::AttachCanvas(eng::Canvas& canvas) {
  canvas_ = &canvas;
  renderer_ = std::make_unique<eng::SceneRenderer>(canvas, *scene_);
  // A window's canvas may come after the scene is built (while its driver starts up).
  if (started_) CentreView();
}

void App::CentreView() {
  eng::Camera& camera = scene_->MainCamera();
  camera.pixelOrigin = {static_cast<float>((canvas_->Width() - camera.screenWidth) / 2),
                        static_cast<float>((canvas_->Height() - camera.screenHeight) / 2)};
}

bool App::DrawArt(const std::function<bool()>& more) {
  if (scene_->DrawSprites(more, [this](const eng::Sprite& s) {
        if (renderer_) renderer_->painter().TextureFor(&s);
      })) {
    return true;
  }
  if (!renderer_) return false;
  // Then the labels the first frame shows, one per step of `more`.
  if (labelsToPrepare_.empty() && nextLabel_ == 0) scene_->CollectRenderers(labelsToPrepare_);
  for (; nextLabel_ < labelsToPrepare_.size(); ++nextLabel_) {
    if (!more()) return true;
    if (const auto* label = dynamic_cast<const eng::Text*>(labelsToPrepare_[nextLabel_])) label->Prepare(renderer_->painter());
  }
  labelsToPrepare_ = {};
  return false;
}

void App::PrepareTexts(eng::Canvas& canvas) {
  eng::Painter painter(canvas, scene_->MainCamera());
  std::vector<eng::Renderer*> shown;
  scene_->CollectRenderers(shown);
  for (const eng::Renderer* r : shown) {
    if (const auto* label = dynamic_cast<const eng::Text*>(r)) label->Prepare(painter);
  }
}

void App::Build() {
  while (BuildSome([] { return true; })) {
  }
}

bool App::BuildSome(const std::function<bool()>& more) {
  if (built_) return false;
  do {
    if (!BuildScenePart()) {
      built_ = true;
      return false;
    }
  } while (more());
  return true;
}

// The scene's objects, not yet begun: the page begins them a frame later.
void App::BuildScene() {
  while (BuildScenePart()) {
  }
}

bool App::BuildScenePart() {
  sw::SceneOptions sceneOptions;
  sceneOptions.dev = options_.dev;
  // The player's own game is the one scene that keeps runs.
  sceneOptions.playback = scene_->platform().replays == nullptr;
  sw::BuildMainScenePart(*scene_, sceneOptions, nextPart_++);
  if (nextPart_ < sw::kMainSceneParts) return true;
  nextPart_ = 0;
  // The view sits centred in whatever the canvas is: the whole screen headless, the view alone
  // in a window, where SDL letterboxes it.
  eng::Camera& camera = scene_->MainCamera();
  screenOrigin_ = camera.pixelOrigin;
  if (canvas_ != nullptr) CentreView();
  return false;
}

void App::Start(Art art) {
  Build();
  scene_->Begin();
  if (art == Art::Now) scene_->DrawSprites([] { return true; });
  started_ = true;
  drawOnRebuild_ = art != Art::WhenShown;
  if (ok_) script_->Begin(*scene_, random_->play);
  desk_->Follow(script_->recorder());
  if (options_.watch.empty() || !ok_) return;
  // A link that cannot be played is said so, and the game is played as if it had not come.
  std::string error;
  if (std::optional<replay::Replay> run = ReadWatched(options_.watch, &error)) {
    drawOnRebuild_ = art == Art::Now;
    BeginWatch(*run);
    drawOnRebuild_ = art != Art::WhenShown;
  } else {
    log_.Error("replay to watch: " + error);
  }
}

// A file holding the replay or its link, or else a shared link's text.
std::optional<replay::Replay> App::ReadWatched(const std::string& what, std::string* error) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(what, ec)) {
    ScriptedRun reader(WatchOptions(options_), log_, {});
    if (reader.LoadReplay(what)) return reader.ReplayToPlay();
    *error = what + " cannot be played";
    return std::nullopt;
  }
  const std::optional<std::vector<uint8_t>> bytes = replay::ReplayLink::Read(what);
  if (!bytes) {
    *error = "neither a replay file nor a replay's link";
    return std::nullopt;
  }
  return replay::ReplayCodec::Decode(*bytes, error);
}

void App::Rebuild(const eng::Platform& platform) {
  renderer_.reset();
  keys_.reset();
  sceneStart_ += scene_->Time();
  // Careful: the old scene's statics must be gone before the new one registers its own.
  scene_.reset();
  scene_ = std::make_unique<eng::Scene>(platform, options_.width, options_.height);
  keys_ = std::make_unique<KeyRouter>(*scene_);
  keys_->onEscape = [this] { return onEscape && onEscape(); };
  if (canvas_ != nullptr) renderer_ = std::make_unique<eng::SceneRenderer>(*canvas_, *scene_);
  BuildScene();
  scene_->Begin();
  labelsToPrepare_.clear();  // they were the old scene's
  nextLabel_ = 0;
  // A scene built during play draws its pictures at once; one built at start-up leaves them to
  // the shell that asked for that.
  if (drawOnRebuild_) scene_->DrawSprites([] { return true; });
  pending_ = 0;
  drawn_ = false;
}

void App::BeginWatch(const replay::Replay& run) {
  shownLast_.reset();
  const sw::UIController* ui = sw::UIController::instance;
  if (sw::GameCore::instance != nullptr && sw::GameCore::instance->lastScore && ui != nullptr &&
      ui->runResult != nullptr && ui->runResult->Shown()) {
    sw::RunResult result = ui->runResult->Last();
    result.celebrate = false;  // celebrated once
    shownLast_ = std::make_pair(*sw::GameCore::instance->lastScore, result);
  }
  desk_->Follow(nullptr);
  auto w = std::make_unique<WatchSession>(options_, log_);
  replay::ReplayScene::WriteStartState(run.start, w->prefs);
  w->random.play.SetNextRunSeed(run.seed);
  w->script.SetReplay(run);
  // The playback reaches nothing of the player's: its own progress and streams, no services.
  eng::Platform platform = platform_;
  platform.prefs = &w->prefs;
  platform.random = &w->random.play;
  platform.cosmetics = &w->random.cosmetics;
  platform.collection = &w->random.collection;
  platform.games = nullptr;
  platform.replays = nullptr;
  watch_ = std::move(w);
  Rebuild(platform);
  replaySpeed_ = 1;
  replayPaused_ = false;
  watch_->script.Begin(*scene_, watch_->random.play);
  log_.Info("replay: watching the last run");
}

void App::EndWatch() {
  endWatch_ = false;
  Rebuild(platform_);
  watch_.reset();
  script_->Begin(*scene_, random_->play);
  desk_->Follow(script_->recorder());
  if (shownLast_ && sw::GameCore::instance != nullptr) {
    sw::GameCore::instance->ShowEarlierRun(shownLast_->first, shownLast_->second);
  }
  log_.Info("replay: back to the game");
}

// Its score as the verifier prints it, so that a script can hold the two side by side.
void App::LogWatchedEnd() {
  const sw::GameCore* core = sw::GameCore::instance;
  if (core == nullptr) return;
  const float score = core->lastScore ? *core->lastScore : core->score;
  log_.Info("replay: the watched run ended with score " + nlohmann::json(score).dump());
}

void App::BlockedPress() {
  if (watch_) endWatch_ = true;
}

ScriptedRun& App::Script() const { return watch_ ? watch_->script : *script_; }

double App::Now() const { return sceneStart_ + scene_->Time(); }

// Between frames, where the scene may be torn down: nothing of it is on the stack.
void App::AfterFrame() {
  if (watch_) {
    if (watch_->script.ReplayDone() && watch_->endedAt < 0) {
      watch_->endedAt = Now();
      LogWatchedEnd();
    }
    if (watch_->endedAt >= 0 && Now() - watch_->endedAt + kTimeSlack >= kWatchHold) endWatch_ = true;
    if (endWatch_ && !quitRequested_) EndWatch();
    return;
  }
  if (desk_->TakeWatchRequest() && desk_->LastRun() && !quitRequested_ && !replaying_) BeginWatch(*desk_->LastRun());
}

void App::Tap(const AppOptions::Tap& tap) {
  sw::OpenOverlay(*scene_);
  if (tap.atPixel) {
    // Scripted pixels are the --size screen's, whatever the canvas is.
    scene_->Tap(eng::Vec2{tap.x, tap.y} - screenOrigin_ + scene_->MainCamera().pixelOrigin);
  } else if (!TapTarget({tap.target})) {
    log_.Error("tap at " + std::to_string(tap.time) + " s: no target '" + tap.target + "'");
  }
}

// While a replay plays, keys steer the playback: 1, 2 and 4 its speed, Space, Enter or P its
// pause; Esc still quits.
bool App::ReplayKey(Action action) {
  switch (action) {
    case Action::Choose1:
    case Action::Choose2:
    case Action::Choose4:
      replaySpeed_ = ChoiceNumber(action);
      return true;
    case Action::Start:
    case Action::Pause:
    case Action::StartOrPause:
      replayPaused_ = !replayPaused_;
      return true;
    case Action::Back:
      if (watch_) endWatch_ = true;
      return true;
    case Action::BackOrQuit:
      // Leaving a Watch goes back to the game; leaving a --replay ends it.
      if (watch_) {
        endWatch_ = true;
        return true;
      }
      Quit();
      return false;
    default:
      return true;
  }
}

bool App::Perform(Action action) {
  NotePress();
  if (InputBlocked()) return ReplayKey(action);
  if (keys_->Perform(action)) return true;
  Quit();
  return false;
}

// Coins picked up in a run are stored, though the run itself is lost (it is not a best).
void App::Quit() {
  if (!quitRequested_ && scene_->Begun() && !replaying_ && !watch_) sw::StoreProgress(*scene_);
  quitRequested_ = true;
}

eng::Canvas* App::DrawnFrame() {
  if (canvas_ == nullptr || !renderer_) return nullptr;
  if (!drawn_) {
    renderer_->Draw(*scene_, sw::kLetterboxColor);
    drawn_ = true;
  }
  return canvas_;
}

void App::Step() {
  const double now = Now();
  // The command line's script and the bot wait while a Watch plays.
  if (watch_) {
    watch_->script.BeforeStep(*scene_, now);
  } else {
    script_->BeforeStep(*scene_, now);
    if (perFrameHook) perFrameHook(*scene_);
  }
  online_->Poll(now);
  ads_->Poll(now);
  scene_->Tick(static_cast<float>(kStepSeconds));
  Script().AfterStep();
}

void App::Advance(double seconds, bool draw) {
  const int speed = InputBlocked() ? (replayPaused_ ? 0 : replaySpeed_) : 1;
  pending_ += seconds * speed;
  const int cap = kMaxStepsPerFrame * std::max(1, speed);
  int steps = 0;
  while (pending_ + kTimeSlack >= kStepSeconds && !Finished()) {
    if (steps == cap) {
      pending_ = 0;
      break;
    }
    // The previous step's frame ends before the next begins; the last one's after the draw.
    if (steps > 0) scene_->EndFrame();
    Step();
    pending_ -= kStepSeconds;
    ++steps;
  }
  // A press in a frame with no step due (a display faster than the step) is stepped at once
  // and paid back from the next frames: a press is on screen in the frame that took it.
  if (steps == 0 && pressPending_ && pending_ >= 0 && speed > 0 && !Finished()) {
    Step();
    pending_ -= kStepSeconds;
    steps = 1;
  }
  pressPending_ = false;
  if (steps > 0) drawn_ = false;
  if (renderer_ && (draw || script_->ShotDue(Now()))) {
    drawn_ = false;
    DrawnFrame();
  }
  script_->SaveDueShots(Now(), canvas_);
  if (steps > 0) scene_->EndFrame();
  AfterFrame();
}

bool App::Finished() const {
  if (quitRequested_ || !ok_) return true;
  if (replaying_ && options_.headless && script_->ReplayDone()) return true;
  return options_.seconds && Now() + kTimeSlack >= *options_.seconds;
}

bool App::Finish() {
  if (!script_->Finish(Now())) outputFailed_ = true;
  for (const std::string& file : script_->ScreenshotsWritten()) std::cout << "Screenshot: " << file << "\n";
  online_->Drain(kExitGrace);
  if (!options_.stateOut.empty()) {
    if (StateOut::Write(options_.stateOut, DescribeState(), log_)) {
      std::cout << "State: " << options_.stateOut << "\n";
    } else {
      outputFailed_ = true;
    }
  }
  if (!options_.recordFile.empty() && !outputFailed_) std::cout << "Replay: " << options_.recordFile << "\n";
  std::cout.flush();
  const bool stored = StoresWentThrough();
  return ok_ && !outputFailed_ && stored;
}

nlohmann::json App::DescribeState() {
  nlohmann::json state = StateOut::Describe(*scene_, {*games_, *online_, *share_, *system_, haptics_});
  // The scene described is then a watched replay's, not the player's game.
  state["watching"] = watch_ != nullptr;
  return state;
}

bool App::StoresWentThrough() {
  bool ok = true;
  for (const std::string& line : {prefs_->Tally().Summary(prefs_->Path().string()),
                                  settings_->Tally().Summary(settings_->Path().string()),
                                  games_->Tally().Summary(games_->Path().string()),
                                  online_->Store().Tally().Summary(online_->Store().Path().string())}) {
    if (line.empty()) continue;
    log_.Error(line);
    ok = false;
  }
  return ok;
}

}  // namespace app

#include "app/App.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "backend/sdl/SdlClipboard.h"
#include "core/Save.h"
#include "scene/MainScene.h"
#include "scene/TapTargets.h"

namespace app {

namespace {


uint32_t PickSeed(const AppOptions& o) {
  if (o.seed) return *o.seed;
  std::random_device device;
  return device();
}

void MakeParentFolder(const std::string& file) {
  const std::filesystem::path parent = std::filesystem::path(file).parent_path();
  std::error_code ec;
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
}

nlohmann::json SharesJson(const backend::LocalShareSheet& share) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& s : share.All()) list.push_back({{"file", s.imagePath}, {"subject", s.subject}, {"text", s.text}});
  return list;
}

nlohmann::json ReportsJson(const backend::LocalGamesService& games) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& r : games.Reports()) list.push_back({{"call", r.call}, {"id", r.id}, {"value", r.value}});
  return list;
}

}  // namespace

App::App(const AppOptions& options, std::unique_ptr<eng::AudioDevice> audio)
    : options_(options), audio_(std::move(audio)) {
  // Taps and screenshots are consumed in time order; equal times keep their command-line order.
  std::stable_sort(options_.taps.begin(), options_.taps.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(options_.keys.begin(), options_.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(options_.screenshots.begin(), options_.screenshots.end(),
                   [](auto& a, auto& b) { return a.time < b.time; });
  const std::filesystem::path data = options_.dataDir;
  const uint32_t seed = PickSeed(options_);
  std::error_code ec;
  const std::filesystem::path shown = std::filesystem::absolute(data, ec);
  log_.Info("data folder " + (ec ? data : shown).string() + ", seed " + std::to_string(seed));
  folder_ = std::make_shared<backend::DataFolder>(data, log_, nullptr, options_.folderHeldBy);
  prefs_ = std::make_unique<backend::FilePrefsStore>(folder_, log_, UsableStoredValue);
  random_ = std::make_unique<backend::Mt19937Random>(seed);
  games_ = std::make_unique<backend::LocalGamesService>(folder_, log_);
  ads_ = std::make_unique<backend::LocalAdNetwork>(log_);
  share_ = std::make_unique<backend::LocalShareSheet>(log_, backend::SdlClipboard::SetText, &files_);
  system_ = std::make_unique<backend::LocalSystemInfo>(data, options_.lang, log_);
  capture_ = std::make_unique<FrameCapture>([this] { return DrawnFrame(); }, log_);
  eng::Platform platform;
  platform.prefs = prefs_.get();
  platform.log = &log_;
  platform.random = random_.get();
  platform.audio = audio_.get();
  platform.games = games_.get();
  platform.ads = ads_.get();
  platform.share = share_.get();
  platform.system = system_.get();
  platform.screen = capture_.get();
  platform.files = &files_;
  scene_ = std::make_unique<eng::Scene>(platform, options_.width, options_.height);
}

// A stored record that the game cannot read whole makes the file it is in a damaged one, so
// the store prefers the backup's record to it.
bool App::UsableStoredValue(const std::string& key, const std::string& value) {
  return key != "SV" || sw::Save::FromJson(value).has_value();
}

App::~App() {
  renderer_.reset();
  scene_.reset();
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

void App::Start() {
  sw::SceneOptions sceneOptions;
  sceneOptions.dev = options_.dev;
  sw::BuildMainScene(*scene_, sceneOptions);
  // The view sits centred in whatever the canvas is: the whole screen headless, the view alone
  // in a window, where SDL letterboxes it.
  eng::Camera& camera = scene_->MainCamera();
  screenOrigin_ = camera.pixelOrigin;
  if (canvas_ != nullptr) CentreView();
  scene_->Begin();
  started_ = true;
}

bool App::TapTarget(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    eng::Vec2 pixel;
    if (sw::FindTapTarget(*scene_, name, &pixel)) {
      scene_->Tap(pixel);
      return true;
    }
  }
  return false;
}

// A key stands for its button alone: when something covers the button (the pause overlay over
// the throw buttons), a press at its centre would reach that instead, so nothing is pressed.
bool App::PressUncovered(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    eng::Vec2 pixel;
    if (!sw::FindTapTarget(*scene_, name, &pixel)) continue;
    if (sw::TapTargetOnTop(*scene_, name)) scene_->Tap(pixel);
    return true;
  }
  return false;
}

void App::Tap(const AppOptions::Tap& tap) {
  FollowServices();
  if (tap.atPixel) {
    // Scripted pixels are the --size screen's, whatever the canvas is.
    scene_->Tap(eng::Vec2{tap.x, tap.y} - screenOrigin_ + scene_->MainCamera().pixelOrigin);
  } else if (!TapTarget({tap.target})) {
    log_.Error("tap at " + std::to_string(tap.time) + " s: no target '" + tap.target + "'");
  }
}

void App::DeliverDueTaps() {
  const double now = scene_->Time();
  while (nextTap_ < options_.taps.size() && options_.taps[nextTap_].time <= now + kTimeSlack) {
    Tap(options_.taps[nextTap_++]);
  }
}

void App::DeliverDueKeys() {
  const double now = scene_->Time();
  while (!quitRequested_ && nextKey_ < options_.keys.size() && options_.keys[nextKey_].time <= now + kTimeSlack) {
    if (!PressKey(options_.keys[nextKey_++].keycode)) Quit();
  }
}

// While the collection is shown its own buttons take the keys, each as a press at the
// button's centre: a button that takes no touch then takes no key either.
bool App::PerformInCollection(Action action, bool tails) {
  if (const int n = ChoiceNumber(action); n > 0) {
    TapTarget({sw::tap::SkinCell(tails, n - 1)});
    return true;
  }
  switch (action) {
    case Action::Start:
    case Action::StartOrPause:
      TapTarget({tails ? sw::tap::kOpenTailChest : sw::tap::kOpenStarChest});
      return true;
    case Action::Left:
      TapTarget({sw::tap::kTrailsPage});
      return true;
    case Action::Right:
      TapTarget({sw::tap::kStarsPage});
      return true;
    default:
      return false;
  }
}

bool App::Perform(Action action) {
  FollowServices();
  const sw::Screen screen = sw::ShownScreen(*scene_);
  if (action == Action::Back || action == Action::BackOrQuit) return PerformBack(action, screen);
  const bool collection = screen == sw::Screen::StarsPage || screen == sw::Screen::TailsPage;
  if (collection && PerformInCollection(action, screen == sw::Screen::TailsPage)) return true;
  const bool inRun = screen == sw::Screen::Run || screen == sw::Screen::Paused;
  switch (action) {
    case Action::Start:
      PressUncovered({sw::tap::kStartButton});
      return true;
    case Action::Sound:
      PressUncovered({sw::tap::kSoundButton});
      return true;
    case Action::Left:
      PressUncovered({sw::tap::kLeftThrowButton, sw::tap::kLeftThrow});
      return true;
    case Action::Right:
      PressUncovered({sw::tap::kRightThrowButton, sw::tap::kRightThrow});
      return true;
    case Action::Pause:
      sw::TogglePause(*scene_);
      return true;
    case Action::StartOrPause:
      if (inRun) {
        sw::TogglePause(*scene_);
      } else {
        PressUncovered({sw::tap::kStartButton});
      }
      return true;
    case Action::Suspend:
      sw::PauseRun(*scene_);
      return true;
    default:
      return true;
  }
}

// Back closes what is on top: a services screen, then the collection; in a run Esc pauses or
// resumes (Back only resumes); in the menu Esc quits, but only once the menu is still, so a
// press during the opening or the closing is not taken for "leave".
bool App::PerformBack(Action action, sw::Screen screen) {
  if (screen == sw::Screen::Overlay) {
    TapTarget({sw::tap::kCloseOverlay});
    return true;
  }
  if (onEscape && onEscape()) return true;
  const bool quitKey = action == Action::BackOrQuit;
  switch (screen) {
    case sw::Screen::StarsPage:
    case sw::Screen::TailsPage:
      TapTarget({sw::tap::kCloseCollection});
      return true;
    case sw::Screen::Run:
    case sw::Screen::Paused:
      if (quitKey) {
        sw::TogglePause(*scene_);
      } else {
        sw::ResumeRun(*scene_);
      }
      return true;
    case sw::Screen::Menu:
      if (!quitKey) return true;
      Quit();
      return false;
    default:
      return true;
  }
}

// Coins picked up in a run are stored, though the run itself is lost (it is not a best).
void App::Quit() {
  if (!quitRequested_ && scene_->Begun()) sw::StoreProgress(*scene_);
  quitRequested_ = true;
}

// A scripted press may come in the same frame as the one that opened a services screen (or
// the frame after a share); the screen must already take it.
void App::FollowServices() { sw::OpenOverlay(*scene_); }

eng::Canvas* App::DrawnFrame() {
  if (canvas_ == nullptr || !renderer_) return nullptr;
  if (!drawn_) {
    renderer_->Draw(*scene_, sw::kLetterboxColor);
    drawn_ = true;
  }
  return canvas_;
}

bool App::ShotDue() const {
  return nextShot_ < options_.screenshots.size() && options_.screenshots[nextShot_].time <= scene_->Time() + kTimeSlack;
}

void App::SaveDueShots() {
  while (ShotDue()) {
    const AppOptions::Screenshot& shot = options_.screenshots[nextShot_++];
    MakeParentFolder(shot.file);
    if (canvas_ != nullptr && canvas_->SavePng(shot.file)) {
      written_.push_back(shot.file);
    } else {
      log_.Error("screenshot " + shot.file + " could not be saved");
      outputFailed_ = true;
    }
  }
}

void App::Frame(float dt, bool draw) {
  DeliverDueTaps();
  DeliverDueKeys();
  if (perFrameHook) perFrameHook(*scene_);
  const double now = scene_->Time();
  games_->Poll(now);
  ads_->Poll(now);
  scene_->Tick(dt);
  drawn_ = false;
  if (renderer_ && (draw || ShotDue())) DrawnFrame();
  SaveDueShots();
  scene_->EndFrame();
}

bool App::Finished() const { return quitRequested_ || (options_.seconds && scene_->Time() + kTimeSlack >= *options_.seconds); }

bool App::Finish() {
  for (size_t i = nextShot_; i < options_.screenshots.size(); ++i) {
    log_.Error("screenshot " + options_.screenshots[i].file + " at " + std::to_string(options_.screenshots[i].time) +
               " s not taken: the run ended at " + std::to_string(scene_->Time()) + " s");
    outputFailed_ = true;
  }
  for (const std::string& file : written_) std::cout << "Screenshot: " << file << "\n";
  if (!options_.stateOut.empty() && WriteState()) std::cout << "State: " << options_.stateOut << "\n";
  std::cout.flush();
  const bool stored = StoresWentThrough();
  return !outputFailed_ && stored;
}

bool App::WriteState() {
  nlohmann::json state = sw::DescribeState(*scene_);
  state["reports"] = ReportsJson(*games_);
  state["shares"] = SharesJson(*share_);
  state["openedUrls"] = system_->OpenedUrls();
  MakeParentFolder(options_.stateOut);
  std::string error;
  if (files_.Write(options_.stateOut, state.dump(2) + "\n", &error)) return true;
  log_.Error("state file " + options_.stateOut + " could not be written: " + error);
  outputFailed_ = true;
  return false;
}

bool App::StoresWentThrough() {
  bool ok = true;
  for (const std::string& line : {prefs_->Tally().Summary(prefs_->Path().string()),
                                  games_->Tally().Summary(games_->Path().string())}) {
    if (line.empty()) continue;
    log_.Error(line);
    ok = false;
  }
  return ok;
}

}  // namespace app

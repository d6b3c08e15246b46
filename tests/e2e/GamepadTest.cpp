// A pad end to end through the desktop shell's own event handling: SDL's virtual joystick with
// a controller mapping, on the dummy video driver, throws left and right, starts, pauses and
// goes back, as a player's pad would; and the window's focus and close events.
#include "app/ShellInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/App.h"
#include "backend/headless/NullAudioDevice.h"
#include "core/GameCore.h"
#include "engine/GameObject.h"
#include "platform/TempFolder.h"
#include "throwing/ThrowObject.h"
#include "throwing/ThrowObjectController.h"
#include "ui/PauseController.h"

namespace {

// Buttons numbered as SDL numbers the controller's buttons.
const char* kMapping =
    ",Shardwick Test Pad,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,"
    "leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,";

class Gamepad : public ::testing::Test {
 protected:
  test::TempFolder dir;
  std::unique_ptr<app::App> game;
  std::unique_ptr<app::ShellInput> input;
  SDL_Joystick* joystick = nullptr;
  int device = -1;

  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    char guid[64] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device), guid, sizeof guid);
    ASSERT_GE(SDL_GameControllerAddMapping((std::string(guid) + kMapping).c_str()), 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device));
    joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr);

    app::AppOptions options;
    options.headless = true;
    options.seed = 3;
    options.dataDir = (dir.path() / "data").string();
    game = std::make_unique<app::App>(options, std::make_unique<backend::NullAudioDevice>());
    game->Start();
    input = std::make_unique<app::ShellInput>();
    Pump();
    ASSERT_EQ(input->OpenPads(), 1) << "the shell opens the pad as it is plugged in";
  }
  void TearDown() override {
    input.reset();
    game.reset();
    if (joystick != nullptr) SDL_JoystickClose(joystick);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    SDL_Quit();
  }

  // Every pending event through the shell's handling; false if one asked to quit.
  bool Pump() {
    SDL_PumpEvents();
    SDL_Event e;
    bool keepGoing = true;
    while (SDL_PollEvent(&e) != 0) keepGoing = input->Handle(*game, e) && keepGoing;
    return keepGoing;
  }
  void Press(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(joystick, button, SDL_PRESSED);
    EXPECT_TRUE(Pump());
    SDL_JoystickSetVirtualButton(joystick, button, SDL_RELEASED);
    EXPECT_TRUE(Pump());
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 120); ++i) game->Frame(false);
  }
  // Frames until done() holds, for at most limitSeconds of game time; false when it never did.
  template <typename Done>
  bool RunUntil(Done done, double limitSeconds = 5.0) {
    for (int i = 0; !done(); ++i) {
      if (i >= static_cast<int>(limitSeconds * 120)) return false;
      game->Frame(false);
    }
    return true;
  }
  // Scale of each star in flight: -1 thrown left, +1 right.
  std::vector<int> Flying() const {
    std::vector<int> out;
    for (const sw::ThrowObject* star : sw::ThrowObjectController::instance->throwOBJ) {
      if (star->gameObject()->ActiveSelf()) out.push_back(star->Scale);
    }
    return out;
  }
  bool Running() const { return sw::GameCore::instance->isStartGame; }
  bool Paused() const { return sw::PauseController::instance->IsPaused(); }
};

constexpr double kCountdown = sw::PauseController::kCountdownFrom * sw::PauseController::kCountdownStepSeconds;

TEST_F(Gamepad, StartsThrowsBothWaysPausesAndGoesBack) {
  Press(SDL_CONTROLLER_BUTTON_START);  // in the menu Start starts
  ASSERT_TRUE(RunUntil([this] { return Running(); }));
  Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  EXPECT_EQ(Flying(), (std::vector<int>{-1, 1}));

  Press(SDL_CONTROLLER_BUTTON_START);  // during a run Start pauses
  EXPECT_TRUE(Paused());
  const float score = sw::GameCore::instance->score;
  Run(0.5);
  EXPECT_EQ(sw::GameCore::instance->score, score);
  Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);  // the overlay takes it: no throw while paused
  EXPECT_EQ(Flying().size(), 2u);

  Press(SDL_CONTROLLER_BUTTON_B);  // back: resumes, after the 3-2-1
  EXPECT_TRUE(sw::PauseController::instance->CountingDown());
  Run(kCountdown + 0.1);
  EXPECT_FALSE(Paused());
  EXPECT_GT(sw::GameCore::instance->score, score);
  Press(SDL_CONTROLLER_BUTTON_START);
  Press(SDL_CONTROLLER_BUTTON_START);  // Start again resumes
  Run(kCountdown + 0.1);
  EXPECT_FALSE(Paused());
  EXPECT_TRUE(Running());
  EXPECT_FALSE(game->QuitRequested()) << "no pad button quits";
}

// The window's own events through the same handling: losing focus pauses a run (and never
// resumes one), closing the window quits.
TEST_F(Gamepad, FocusLossPausesARunAndClosingQuits) {
  Press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(RunUntil([this] { return Running(); }));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_TRUE(input->Handle(*game, focus));
  EXPECT_TRUE(Paused());
  EXPECT_TRUE(input->Handle(*game, focus));
  EXPECT_TRUE(Paused());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(input->Handle(*game, quit));
  EXPECT_TRUE(game->QuitRequested());
}

}  // namespace

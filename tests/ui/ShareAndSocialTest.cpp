// The share and social buttons of the start menu, through the real scene.
#include <gtest/gtest.h>

#include <string>

#include "core/GameCore.h"
#include "platform/TempFolder.h"
#include "scene/MainScene.h"
#include "ui/MenuSceneFixture.h"
#include "ui/ShareRecord.h"
#include "ui/UIController.h"

namespace {

using sw::UIController;

class ShareAndSocial : public test::MenuScene {
 protected:
  test::TempFolder cache;
  ShareAndSocial() { system.cacheFolder = cache.path().string(); }
  std::string Picture() const { return test::TempFolder::Read(cache / "shared_img.png"); }
};

TEST_F(ShareAndSocial, TheTextCarriesTheBestScoreRoundedUpInPlainDigits) {
  const struct {
    float best;
    const char* digits;
  } cases[] = {{0.0f, "0"}, {1234.2f, "1235"}, {1235.0f, "1235"}, {1234567.0f, "1234567"}};
  for (const auto& c : cases) {
    Build();
    sw::GameCore::instance->bestScore = c.best;
    Tap("shareButton");
    Frame();
    EXPECT_EQ(share.text, std::string("My new record in #Shardwick is ") + c.digits + " Can you surpass my record ;) ?")
        << c.best;
    EXPECT_EQ(share.subject, "MyBestScore");
    EXPECT_EQ(share.imagePath, (cache / "shared_img.png").string());
    scene.reset();
  }
}

// The picture is read once the frame of the press is over, and each share replaces the last.
TEST_F(ShareAndSocial, ThePictureIsTheFrameOfThePressAndASecondShareReplacesIt) {
  Build();
  Frame();
  Tap("shareButton");
  EXPECT_EQ(screen.reads, 0);
  EXPECT_EQ(share.shares, 0);
  GameScene::scene->Tick(kStep);
  EXPECT_EQ(screen.reads, 0);  // drawn, but not yet at its end
  GameScene::scene->EndFrame();
  EXPECT_EQ(screen.reads, 1);
  EXPECT_EQ(share.shares, 1);
  EXPECT_EQ(Picture(), test::FakeScreenCapture::EncodedText(screen.picture));

  Frame();
  Tap("closeOverlay");  // the notice, shown from the next frame on
  screen.picture = {2, 1, {1, 2, 3, 4, 5, 6}};
  Tap("shareButton");
  Frame();
  EXPECT_EQ(share.shares, 2);
  EXPECT_EQ(Picture(), test::FakeScreenCapture::EncodedText(screen.picture));
  EXPECT_EQ(cache.Count("shared_img.png.tmp"), 0);
}

// Links planted at the picture's name and at the temporary name an older build used point
// outside the cache: neither is followed.
TEST_F(ShareAndSocial, PlantedLinksInTheCacheAreNotFollowed) {
  test::TempFolder elsewhere;
  const std::filesystem::path victim = elsewhere / "victim";
  test::TempFolder::Write(victim, "precious");
  std::filesystem::create_symlink(victim, cache / "shared_img.png");
  std::filesystem::create_symlink(victim, cache / "shared_img.png.tmp");
  Build();
  Tap("shareButton");
  Frame();
  EXPECT_EQ(share.shares, 1);
  EXPECT_EQ(test::TempFolder::Read(victim), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(cache / "shared_img.png"));
  EXPECT_EQ(Picture(), test::FakeScreenCapture::EncodedText(screen.picture));
}

// An earlier picture must not go out under a new text.
TEST_F(ShareAndSocial, WithoutAPictureNothingIsShared) {
  Build();
  screen.fail = true;
  Tap("shareButton");
  Frame();
  EXPECT_EQ(share.shares, 0);
  EXPECT_FALSE(log.errors.empty());
}

TEST_F(ShareAndSocial, TheSocialButtonOpensThePageOfTheLanguageReadAtSceneStart) {
  const struct {
    const char* lang;
    const char* url;
  } cases[] = {{"uk", UIController::kVkGroupUrl}, {"ru", UIController::kVkGroupUrl}, {"be", UIController::kVkGroupUrl},
               {"en", UIController::kFacebookUrl}, {"de", UIController::kFacebookUrl}};
  for (const auto& c : cases) {
    system.opened.clear();
    system.language = c.lang;
    Build();
    system.language = "en";  // a later change of the system's language is not seen
    Tap("socialButton");
    EXPECT_EQ(system.opened, std::vector<std::string>{c.url}) << c.lang;
    scene.reset();
  }
}

}  // namespace

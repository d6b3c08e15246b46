// Every label a player reads, in every language, on every screen (menu, first run with its hint,
// pause card, result moment, collection, settings, a watched run; the video, achievements,
// leaderboard and share screens, which their view paints): it fits its box (its maxWidth, or
// its button, or the view) at 540 x 1080 and at the smallest phone we serve (320 x 640),
// squeezed by at most a little; and on a 390 px wide phone (CSS pixels) it is at least 14 px
// tall as drawn, with larger text too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "backend/headless/OffscreenCanvas.h"
#include "core/GameCore.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/SceneRenderer.h"
#include "engine/Text.h"
#include "scene/MainScene.h"
#include "support/SceneFixture.h"
#include "support/TextLogCanvas.h"
#include "ui/SettingsController.h"
#include "ui/UIController.h"
#include "ui/Strings.h"

namespace {

constexpr float kMostSqueeze = 0.85f;  // a label may be narrowed to this much of its width
constexpr float kLeastCssPixels = 14.0f;

struct Drawn {
  std::string screen, name, text;
  float naturalWidth, box, pixels;  // world units, world units, drawn height in pixels
};

class Labels : public test::SceneFixture {
 protected:
  // Every label shown on every screen, as it would be drawn.
  std::vector<Drawn> Visit(const std::string& lang, int w, int h, bool largerText = false) {
    system.language = lang;
    settings.SetString(sw::SettingsController::kLargerTextKey, largerText ? "1" : "0");
    Build(w, h);
    backend::OffscreenCanvas target(w, h, log);
    EXPECT_TRUE(target.Ok());
    std::vector<Drawn> out;
    auto look = [&](const std::string& screen) { Collect(target, screen, out); };
    Step(0.1);
    look("menu");
    Tap("startButton");  // the first run: the hint shows
    EXPECT_TRUE(StepUntil([this] { return InRun(); }));
    look("run");
    sw::TogglePause(*scene);
    Step(0.1);
    look("pause");
    Tap("menuButton");
    EXPECT_TRUE(StepUntil([this] { return MenuAtRest(); }));
    look("result");
    Tap("chestButton");
    EXPECT_TRUE(StepUntil([this] { return CollectionAtRest(); }));
    look("collection");
    Tap("closeLootBoxMenu");
    EXPECT_TRUE(StepUntil([this] { return MenuAtRest(); }));
    Tap("settingsButton");
    Step(0.1);
    look("settings");
    // A watched run's badge, with the way out as keys and as touch say it.
    for (bool touch : {false, true}) {
      system.touch = touch;
      Build(w, h, sw::SceneOptions{.playback = true});
      Step(0.1);
      look(touch ? "watch, touch" : "watch");
    }
    system.touch = false;
    return out;
  }

  struct Painted {
    std::string screen;
    test::TextLogCanvas::Drawn text;
  };

  // Every text drawn while each services screen is open over the menu, as drawn.
  std::vector<Painted> PaintedOnServicesScreens(const std::string& lang, int w, int h, bool largerText) {
    prefs = backend::MemoryPrefsStore{};
    system.language = lang;
    settings.SetString(sw::SettingsController::kLargerTextKey, largerText ? "1" : "0");
    Build(w, h);
    backend::OffscreenCanvas target(w, h, log);
    EXPECT_TRUE(target.Ok());
    test::TextLogCanvas texts(target.canvas());
    eng::SceneRenderer renderer(texts, *scene);
    ads.loaded = true;
    Step(2.0);  // signed in: the video is offered
    std::vector<Painted> out;
    for (const char* button : {"achievementsButton", "leaderboardButton", "shareButton", "videoButton"}) {
      GameScene::Tap(button);
      Step(0.5);
      EXPECT_FALSE(sw::OpenOverlay(*scene).empty()) << button;
      texts.drawn.clear();
      renderer.Draw(*scene, sw::kLetterboxColor);
      EXPECT_FALSE(texts.drawn.empty()) << button;
      for (const test::TextLogCanvas::Drawn& d : texts.drawn) out.push_back({button, d});
      if (sw::OpenOverlay(*scene) == "video") ads.EndVideo();
      GameScene::Tap("closeOverlay");
      EXPECT_TRUE(StepUntil([this] { return sw::MenuAtRest(*scene); }, 10)) << button;
    }
    return out;
  }

  void Collect(backend::OffscreenCanvas& target, const std::string& screen, std::vector<Drawn>& out) {
    const eng::Camera& cam = scene->MainCamera();
    std::vector<eng::Renderer*> drawn;
    scene->CollectRenderers(drawn);
    for (const eng::Renderer* r : drawn) {
      const auto* label = dynamic_cast<const eng::Text*>(r);
      if (label == nullptr || label->text.empty() || label->color.a <= 0) continue;
      const eng::GameObject& go = *label->gameObject();
      const eng::Vec2 at = go.Position().xy();
      if (std::fabs(at.x - cam.center.x) > cam.HalfWidth() || std::fabs(at.y - cam.center.y) > cam.halfHeight) continue;
      const eng::Vec3 s = go.LossyScale();
      const int px = static_cast<int>(std::lround(static_cast<float>(label->fontSize) * std::fabs(s.y)));
      eng::TextSize size;
      target.canvas().TextTexture(label->text, px, &size);
      const float natural = static_cast<float>(size.w) * cam.UnitsPerPixel();
      float box = 2 * cam.HalfWidth() - 0.2f;
      if (const auto* button = go.GetComponent<eng::Image>()) box = std::min(box, button->size.x * std::fabs(s.x));
      if (label->maxWidth > 0) box = std::min(box, label->maxWidth * std::fabs(s.x));
      const float squeeze = std::min(1.0f, box / std::max(natural, 1e-6f));
      out.push_back({screen, go.Name(), label->text, natural, box, static_cast<float>(px) * (label->maxWidth > 0 ? squeeze : 1.0f)});
    }
  }
};

TEST_F(Labels, EveryLabelFitsItsBoxInEveryLanguage) {
  for (const sw::Strings& lang : sw::Strings::All()) {
    for (const auto& [w, h] : {std::pair{540, 1080}, std::pair{320, 640}}) {
      SCOPED_TRACE(std::string(lang.Code()) + " " + std::to_string(w));
      prefs = backend::MemoryPrefsStore{};
      for (const Drawn& d : Visit(std::string(lang.Code()), w, h)) {
        EXPECT_LE(d.naturalWidth * kMostSqueeze, d.box)
            << d.screen << ": " << d.name << " \"" << d.text << "\" is " << d.naturalWidth << " wide in " << d.box;
      }
    }
  }
}

TEST_F(Labels, EveryLabelIsAtLeast14CssPixelsOnA390PixelPhone) {
  for (const sw::Strings& lang : sw::Strings::All()) {
    for (bool larger : {false, true}) {
      SCOPED_TRACE(std::string(lang.Code()) + (larger ? " larger" : ""));
      prefs = backend::MemoryPrefsStore{};
      for (const Drawn& d : Visit(std::string(lang.Code()), 390, 780, larger)) {
        EXPECT_GE(d.pixels, kLeastCssPixels) << d.screen << ": " << d.name << " \"" << d.text << "\"";
      }
    }
  }
}

// The services screens paint their own texts: each is read as drawn, at its drawn size.
TEST_F(Labels, EveryServicesScreenTextIsAtLeast14CssPixelsOnA390PixelPhone) {
  for (const sw::Strings& lang : sw::Strings::All()) {
    for (bool larger : {false, true}) {
      SCOPED_TRACE(std::string(lang.Code()) + (larger ? " larger" : ""));
      for (const Painted& d : PaintedOnServicesScreens(std::string(lang.Code()), 390, 780, larger)) {
        EXPECT_GE(d.text.Pixels(), kLeastCssPixels) << d.screen << ": \"" << d.text.text << "\"";
      }
    }
  }
}

TEST_F(Labels, EveryServicesScreenTextFitsItsPlaceInEveryLanguage) {
  for (const sw::Strings& lang : sw::Strings::All()) {
    for (const auto& [w, h] : {std::pair{540, 1080}, std::pair{320, 640}}) {
      SCOPED_TRACE(std::string(lang.Code()) + " " + std::to_string(w));
      for (const Painted& d : PaintedOnServicesScreens(std::string(lang.Code()), w, h, false)) {
        EXPECT_GE(d.text.squeeze, kMostSqueeze) << d.screen << ": \"" << d.text.text << "\"";
      }
    }
  }
}

// Larger text makes the small labels bigger and leaves the big ones (the score) alone; the
// setting is stored beside the save, not in the progress record, and read again at start.
TEST_F(Labels, LargerTextGrowsTheSmallLabelsAndIsKept) {
  Build();
  Tap("settingsButton");
  Step(0.1);
  ASSERT_TRUE(sw::SettingsOpen(*scene));
  const int hint = Find("bestCaption")->GetComponent<eng::Text>()->fontSize;
  const int score = sw::UIController::instance->scoreStartText->fontSize;
  Tap("largerTextButton");
  EXPECT_GT(Find("bestCaption")->GetComponent<eng::Text>()->fontSize, hint);
  EXPECT_EQ(sw::UIController::instance->scoreStartText->fontSize, score);
  EXPECT_EQ(settings.GetString(sw::SettingsController::kLargerTextKey), "1");
  EXPECT_EQ(prefs.GetString("SV").find("largerText"), std::string::npos);
  Tap("closeSettings");
  EXPECT_FALSE(sw::SettingsOpen(*scene));
  Build();  // the next start
  EXPECT_TRUE(sw::SettingsController::instance->largerText);
  EXPECT_GT(Find("bestCaption")->GetComponent<eng::Text>()->fontSize, hint);
}

}  // namespace

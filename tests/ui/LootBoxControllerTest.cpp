#include "ui/LootBoxController.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Save.h"
#include "engine/Image.h"
#include "ui/MenuSceneFixture.h"
#include "ui/UIController.h"

namespace {

const eng::Color kLocked{0.3f, 0.3f, 0.3f, 1};
const eng::Color kWhite{1, 1, 1, 1};

class Collection : public test::MenuScene {
 protected:
  // The skin grids are not part of the scene yet: nine grey images per kind.
  void AddGrids() {
    sw::UIController& ui = *sw::UIController::instance;
    for (std::vector<eng::Image*>* grid : {&ui.spriteImages, &ui.tailImages}) {
      for (int i = 0; i < 9; ++i) {
        auto* image = scene->CreateObject("skin")->AddComponent<eng::Image>();
        image->color = kLocked;
        grid->push_back(image);
      }
    }
  }
};

TEST_F(Collection, FirstLaunchStoresSkinZeroOwnedAndWhitensItTwoFrameEndsAfterStart) {
  Build();
  const auto stored = sw::Save::FromJson(prefs.GetString("SV"));
  ASSERT_TRUE(stored.has_value());
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(stored->isActiveSprite[static_cast<std::size_t>(i)], i == 0) << i;
    EXPECT_EQ(stored->isActiveTail[static_cast<std::size_t>(i)], i == 0) << i;
  }
  AddGrids();
  const sw::UIController& ui = *sw::UIController::instance;
  Frame();
  EXPECT_EQ(ui.spriteImages[0]->color, kLocked);
  Frame();
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(ui.spriteImages[i]->color, i == 0 ? kWhite : kLocked) << i;
    EXPECT_EQ(ui.tailImages[i]->color, i == 0 ? kWhite : kLocked) << i;
  }
}

}  // namespace

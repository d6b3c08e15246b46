#pragma once
// The screen-space interface: the start menu, the in-run display (score, hearts, hint), the
// sound and social buttons and the loot-box menu's references.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "platform/Math.h"

namespace eng {
class Animator;
class Button;
class GameObject;
class Image;
class SpriteRenderer;
class Text;
struct Sprite;
}  // namespace eng

namespace sw {

class UIController : public eng::Component {
 public:
  static UIController* instance;

  // Start menu, in-run display and sound.
  eng::Button* startButton = nullptr;
  eng::GameObject* backgroundGO = nullptr;
  eng::Animator* backgroundAnimator = nullptr;
  eng::Text* scoreStartText = nullptr;
  eng::Text* coinsStartText = nullptr;
  eng::Text* moneyTextBG = nullptr;
  eng::Text* bestScoreText = nullptr;
  eng::Image* redHeart[3] = {nullptr, nullptr, nullptr};
  // The last run's score on the start menu, written through lastScoreFormat ("{}" stands for
  // the number), and the mark shown under it when that run set a new best.
  eng::Text* lastScoreText = nullptr;
  std::string lastScoreFormat = "{}";
  eng::GameObject* newBestMark = nullptr;
  // Draw order of the score while it is held over the closing mask at the end of a run.
  int heldScoreOrder = 0;
  eng::GameObject* tutorial = nullptr;
  eng::Image* musicButtonImage = nullptr;
  std::vector<eng::Image*> allButton;
  float xPosCam = 0;
  float sizeDisplayX = 0;

  // Socials.
  eng::Image* socialsSprite = nullptr;
  const eng::Sprite* vkontakteIcon = nullptr;
  const eng::Sprite* facebookIcon = nullptr;
  bool isRussian = false;

  // Loot-box menu.
  eng::GameObject* lootBoxesMenuGO = nullptr;
  eng::Vec3 lootBoxesStartPos;
  eng::GameObject* chest = nullptr;
  eng::Animator* chestAnimator = nullptr;
  eng::SpriteRenderer* spriteDropThrowObject = nullptr;
  eng::GameObject* chest2 = nullptr;
  eng::Animator* chest2Animator = nullptr;
  eng::SpriteRenderer* spriteDropTail = nullptr;
  eng::Text* moneyTextLootBoxMenu = nullptr;
  eng::Button* closeLootBoxMenu = nullptr;
  std::vector<eng::Image*> spriteImages;
  std::vector<eng::Image*> tailImages;
  eng::GameObject* throwBox = nullptr;
  eng::GameObject* tailBox = nullptr;
  eng::GameObject* alphaGO = nullptr;
  eng::Image* alphaImage = nullptr;
  eng::Button* leftPage = nullptr;
  eng::Image* leftPageImage = nullptr;
  eng::Button* rightPage = nullptr;
  eng::Image* rightPageImage = nullptr;

  void Awake() override;
  void Start() override;

  void OpenBackground();
  void CloseBackground();
  // The end of a run: the final score stays on screen over the closing mask and sinks a little
  // out of the returning menu's way; once the mask has closed it goes back under it, reset,
  // and a first-run hint that no throw took away goes too (it would show through the hole).
  void HoldFinalScore();
  void OnMaskClosed();
  void ShowLastScore(int64_t score, bool newBest);
  void OnRaycastAllButton();
  void ToggleSound();
  void ChangeMusicSprite(bool isPlay);
  void OpenAchievements();
  void OpenLeaderboard();
  void OpenVkGroup();
  void ShareGame();
  void OpenLootBoxesMenu();
  void CloseLootBoxesMenu();
  void ThrowPageMenu();
  void TailPageMenu();
  void OpenSpriteCase();
  void OpenTailCase();
  void ChangeSprite(int index);
  void ChangeTail(int index);
  void OpenForSave();

 private:
  void StartGame();
  void OffRaycastAllButton();
  bool holdingScore_ = false;
  eng::Vec3 scoreRestPos_;
  int scoreRunOrder_ = 0;
};

}  // namespace sw

#pragma once
// The screen-space interface: the start menu, the in-run display (score, hearts, hint), the
// sound and social buttons and the loot-box menu's references.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/SceneSingleton.h"
#include "engine/InplaceFunction.h"
#include "engine/TweenRunner.h"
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

class LootBoxController;
class RunResultView;
struct RunResult;

class UIController : public eng::SceneSingleton<UIController> {
 public:
  static constexpr int kChestPrice = 50;

  // Start menu, in-run display and sound.
  eng::Button* startButton = nullptr;
  eng::GameObject* backgroundGO = nullptr;
  eng::Animator* backgroundAnimator = nullptr;
  eng::Text* scoreStartText = nullptr;
  eng::Text* coinsStartText = nullptr;
  eng::Text* moneyTextBG = nullptr;
  eng::Text* bestScoreText = nullptr;
  eng::Image* redHeart[3] = {nullptr, nullptr, nullptr};
  // The result moment of the last run, on the start menu.
  RunResultView* runResult = nullptr;
  // Draw order of the score while it is held over the closing mask at the end of a run, and
  // how far it sinks then: to where the result shows the run's score.
  int heldScoreOrder = 0;
  float heldScoreSink = 1.0f;
  eng::GameObject* tutorial = nullptr;
  // The hint's line about the arrow keys: shown only where keys are the input.
  eng::GameObject* tutorialKeys = nullptr;
  // The hint's lines below the keys line; they move up into its place where it is hidden.
  eng::GameObject* tutorialBody = nullptr;
  float tutorialKeysLine = 0;
  eng::Image* musicButtonImage = nullptr;
  std::vector<eng::Image*> allButton;
  float xPosCam = 0;
  float sizeDisplayX = 0;

  // Socials.
  eng::Image* socialsSprite = nullptr;
  const eng::Sprite* vkontakteIcon = nullptr;
  const eng::Sprite* facebookIcon = nullptr;
  bool isRussian = false;
  // The two social pages (our configuration).
  static constexpr const char* kVkGroupUrl = "https://vk.com/shardwick_game";
  static constexpr const char* kFacebookUrl = "https://www.facebook.com/shardwick.game";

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
  // The collection's hint line, which a tap on a skin not owned turns for a moment into
  // skinLockedText.
  eng::Text* collectionHintText = nullptr;
  std::string collectionHintDefault;
  std::string skinLockedText;
  eng::Color collectionHintColour;

  void Awake() override;
  void Start() override;

  void LayOutRunField();
  void OpenBackground();
  void CloseBackground();
  // The end of a run: the final score stays on screen over the closing mask and sinks a little
  // out of the returning menu's way; once the mask has closed it goes back under it, reset,
  // and a first-run hint that no throw took away goes too (it would show through the hole).
  void HoldFinalScore();
  void OnMaskClosed();
  void ShowRunResult(const RunResult& result);
  void OnRaycastAllButton();
  // The start button takes presses and looks it, or is greyed and takes none.
  void SetStartReady(bool ready);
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

  // From the loot-box menu's slide-in until its slide-out has completed.
  bool LootBoxesMenuShown() const;
  // The page shown is the one whose chest is active.
  bool TailPageShown() const;

 private:
  enum class LootMenu { Parked, Opening, Shown, Closing };

  // One page of the loot-box menu and the page it replaces.
  struct PageKind {
    eng::GameObject* chest;
    eng::GameObject* otherChest;
    eng::SpriteRenderer* drop;
    eng::GameObject* box;
    eng::GameObject* otherBox;
    eng::Image* shownMark;
    eng::Image* hiddenMark;
    eng::Button* button;
    eng::Button* otherButton;
    float chestFrom;     // where the page's chest comes in from
    float otherChestTo;  // where the other chest leaves to
  };

  // What differs between the star chest and the tail chest.
  struct CaseKind {
    int (LootBoxController::*draw)();
    void (LootBoxController::*checkAll)();
    const char* firstChest;
    const std::vector<const eng::Sprite*>* sprites;
    eng::Animator* animator;
    eng::SpriteRenderer* drop;
    std::vector<eng::Image*>* images;
  };

  void StartGame();
  void SkinLocked();
  eng::Routine RestoreCollectionHint();
  void OffRaycastAllButton();
  eng::Routine TakeSSAndShare();
  void OpenCase(const CaseKind& kind);
  PageKind Page(bool tail) const;
  void ChangePage(bool tail);
  void SwapPage(bool tail);
  void SlideStartMenu(float offsetX);
  void MoveX(eng::GameObject* go, float x, float seconds, eng::Ease ease, eng::Callback done = {});
  void AlphaTo(eng::Image* image, float alpha, float seconds, eng::Callback done = {});

  LootMenu lootMenu_ = LootMenu::Parked;
  eng::RoutineHandle skinLockedRoutine_;
  bool holdingScore_ = false;
  eng::Vec3 scoreRestPos_;
  int scoreRunOrder_ = 0;
};

}  // namespace sw

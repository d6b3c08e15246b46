#pragma once
// The state of the game between and during runs: score, best score, coins, lives, shield and
// run flags, break counters, sound and chosen skins; starts and ends runs, ramps the
// difficulty every 12 s and stores progress.
#include <optional>
#include <string>

#include "core/PlayListener.h"
#include "core/Save.h"
#include "engine/SceneSingleton.h"

namespace eng {
class PrefsStore;
}

namespace sw {

struct RunResult;

class GameCore : public eng::SceneSingleton<GameCore> {
 public:

  Save sv;
  float bestScore = 0;
  float score = 0;
  int money = 400;
  int lives = 3;
  bool isImmun = false;
  bool isStartGame = false;
  static int showVideoADSCount;
  int breakWhiteBlock = 0;
  int breakImmunBlock = 0;
  int breakDebuffBlock = 0;
  int breakGoldBlock = 0;
  bool sound = true;
  int indexSprite = 0;
  int indexTail = 0;
  eng::RoutineHandle _startGame;
  // Told of every press that changes a run (the replay recorder); not owned.
  PlayListener* playListener = nullptr;
  // Tells playListener, when there is one.
  static void Notify(PlayAction action);
  // The score the last run ended with, for the menu; empty until a run has ended.
  std::optional<float> lastScore;
  // The menu shows again the result of a run that ended before the scene was built anew.
  void ShowEarlierRun(float last, const RunResult& result);

  void Awake() override;
  void Start() override;
  void Update(float dt) override;

  void StartGame();
  void LoseGame();
  void DecreaseLives();
  void AddScore(int value);
  void IncreaseMoney(int value);
  void DecreaseMoney(int value);
  void ShowMoney();
  void ShowBestScore();
  void RefreshCountBreakBlocks();
  void ResetGameValue();
  void SaveGameValue();
  void LoadGameValue();
  // Brings sv's members that GameCore holds up to date, so that any store of sv writes the
  // game's current record.
  void CopyIntoSv();

  float Score() const { return score; }
  // A score as the games service is told it: rounded up, clamped to 64 bits.
  static int64_t RoundUp(float v);
  Save& Sv() { return sv; }
  void SetSv(const Save& s) { sv = s; }
  bool Sound() const { return sound; }
  void SetSound(bool s) { sound = s; }
  int BreakWhiteBlock() const { return breakWhiteBlock; }
  void SetBreakWhiteBlock(int v) { breakWhiteBlock = v; }
  int BreakImmunBlock() const { return breakImmunBlock; }
  void SetBreakImmunBlock(int v) { breakImmunBlock = v; }
  int BreakDebuffBlock() const { return breakDebuffBlock; }
  void SetBreakDebuffBlock(int v) { breakDebuffBlock = v; }
  int BreakGoldBlock() const { return breakGoldBlock; }
  void SetBreakGoldBlock(int v) { breakGoldBlock = v; }

 private:
  eng::Routine GameLevel();
  void FadeHeart(int index);
  void ShowLastScore(bool newBest);
  template <typename Member>
  void TakeStored(const Member& member);
  void Report(const std::string& line);
};

}  // namespace sw

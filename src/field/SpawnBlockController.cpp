/*
 * Keeps the white and black block pools and fills the conveyor's columns from them, slot by slot
 * from the top down. Start builds the pools, connects the return handlers and does the first fill;
 * after that the conveyor asks for a refill whenever it recycles a segment, and that segment's old
 * blocks go back first. Consecutive black slots are merged into one stretched block, and a
 * coloured block may stand only after a black slot or at the top of a refilled column. The column
 * fillers share a cursor, a pending black count and a may-be-coloured flag, which BeginColumn
 * resets.
 */
#include "field/SpawnBlockController.h"

#include "core/GameCore.h"
#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "field/BlackBlock.h"
#include "field/BlocksController.h"
#include "field/ColorBlocks.h"
#include "field/MoveLineController.h"

namespace sw {

// Maps each pooled white object to its component, which saves a lookup per loan and also tells the
// pool's own objects from strangers.
std::unordered_map<eng::GameObject*, ColorBlocks*> SpawnBlockController::whiteBlockDic;

namespace {

constexpr float kColumnSpan = 10.0f;
constexpr int kMaxCountBlock = 13;

bool RunInProgress() { return GameCore::instance != nullptr && GameCore::instance->isStartGame; }

bool ValidLine(int id) { return id == 0 || id == 1; }

// Without a colour holder in the scene the blocks are at least visible.
eng::Color ColourOf(eng::Color BlocksController::*field) {
  return BlocksController::instance != nullptr ? BlocksController::instance->*field : eng::Color{};
}

ColorBlocks* ColourComponentOf(eng::GameObject* go) {
  auto it = SpawnBlockController::whiteBlockDic.find(go);
  return it != SpawnBlockController::whiteBlockDic.end() ? it->second : nullptr;
}

// The segment below begins with a coloured block: the seam slot above it must be black.
bool StartsWithColoured(const eng::GameObject* column) {
  if (column == nullptr || column->ChildCount() == 0) return false;
  // Blocks are placed from the top down, so child 0 is the highest one as long as children keep
  // the order in which they were attached.
  return column->Child(0)->GetComponent<ColorBlocks>() != nullptr;
}

bool IsPooledIn(const eng::GameObject* obj, const eng::GameObject* container) {
  // Both tests are needed: a lent block is active and hangs under a column, while a pooled one is
  // inactive under its container.
  return obj->Parent() == container && !obj->ActiveSelf();
}

}  // namespace

void SpawnBlockController::Awake() {
  // The pool's map is a static of the design's, and belongs to this scene only.
  if (Register()) scene().AddTeardown([] { whiteBlockDic.clear(); });
  countNotSpawnBlock = 2;
  constCountNotSpawnBlock = 2;
}

void SpawnBlockController::Start() {
  sizeBlock = kColumnSpan / static_cast<float>(countBlock);
  whiteBlockDic.clear();
  whiteBLockQueue.Clear();
  blackBlockQueue.Clear();

  eng::Scene& s = scene();
  eng::GameObject* pools = s.Find("[POOLS]");
  if (pools == nullptr) pools = s.CreateObject("[POOLS]");
  poolGOWhite = s.CreateObject("Pool: white block");
  poolGOWhite->SetParent(pools, true);
  poolGOBlack = s.CreateObject("Pool: black block");
  poolGOBlack->SetParent(pools, true);

  // The pools must be filled before the first fill at the end of Start, which borrows from them at
  // once.
  InstantiateBloks();
  whiteReturns_ = ColorBlocks::OnCollideWhiteBlock.Connect([this](eng::GameObject* o) { ReturnWhiteToPool(o); });
  blackReturns_ = BlackBlock::OnCollideBlackBlock.Connect([this](eng::GameObject* o) { ReturnBlackToPool(o); });
  StartSpawnBlocksWithCheckCollisionNew();
}

void SpawnBlockController::InstantiateBloks() {
  whiteBLockQueue.Reserve(static_cast<std::size_t>(countSpawnWhiteBLock > 0 ? countSpawnWhiteBLock : 0));
  blackBlockQueue.Reserve(static_cast<std::size_t>(countSpawnBlackBLock > 0 ? countSpawnBlackBLock : 0));
  whiteBlockDic.reserve(static_cast<std::size_t>(countSpawnWhiteBLock > 0 ? countSpawnWhiteBLock : 0));
  ReserveForTopSlots();
  for (int i = 0; i < countSpawnWhiteBLock; ++i) {
    eng::GameObject* copy = scene().Instantiate(whiteBLock, poolGOWhite);
    if (copy == nullptr) continue;
    auto* blocks = copy->GetComponent<ColorBlocks>();
    copy->SetActive(false);
    // The component may be null if the template lacks one; such an object is lent without a colour
    // and ReturnWhiteToPool does not accept it back.
    whiteBlockDic[copy] = blocks;
    whiteBLockQueue.Enqueue(copy);
  }
  for (int i = 0; i < countSpawnBlackBLock; ++i) {
    eng::GameObject* copy = scene().Instantiate(blackBlock, poolGOBlack);
    if (copy == nullptr) continue;
    copy->SetActive(false);
    blackBlockQueue.Enqueue(copy);
  }
}

// The field's high water comes only at 13 slots, minutes into a run: size for it at load so
// nothing grows during play. A white block can run its piece flight and its break at once;
// the rest of the scene's routines get as many again.
void SpawnBlockController::ReserveForTopSlots() {
  // With the default 50 white and 50 black blocks this asks for 3 * 50 + 50 = 200 frames.
  eng::Routine::ReserveFrames(3 * std::max(countSpawnWhiteBLock, 0) + std::max(countSpawnBlackBLock, 0));
  const MoveLineController* conveyor = MoveLineController::instance;
  if (conveyor == nullptr) return;
  for (auto& segment : conveyor->moveLineTransform) {
    for (eng::GameObject* column : segment) {
      if (column != nullptr) column->ReserveChildren(2 * kMaxCountBlock);
    }
  }
}

// ---- Taking and placing -------------------------------------------------------------------

eng::GameObject* SpawnBlockController::GetBlackBlock() {
  // An empty pool yields null, which RankingBlock ignores: the slot stays empty while the cursor
  // still moves on.
  if (blackBlockQueue.Empty()) {
    if (eng::Log* log = scene().platform().log) log->Error("Нехватка black блоков в пуле");
    return nullptr;
  }
  eng::GameObject* go = blackBlockQueue.Dequeue();
  go->SetActive(true);
  return go;
}

eng::GameObject* SpawnBlockController::TakeWhite() {
  if (whiteBLockQueue.Empty()) {
    if (eng::Log* log = scene().platform().log) log->Error("Нехватка white блоков в пуле");
    return nullptr;
  }
  // White, gold, shield and debuff blocks are all the same pooled objects; only the colour and
  // type set by the caller differ.
  eng::GameObject* go = whiteBLockQueue.Dequeue();
  go->SetActive(true);
  return go;
}

eng::GameObject* SpawnBlockController::GetWhiteBlock() {
  eng::GameObject* go = TakeWhite();
  if (go == nullptr) return nullptr;
  if (ColorBlocks* blocks = ColourComponentOf(go)) {
    blocks->SetColor(ColourOf(&BlocksController::whiteBlockColor));
    // Must be set on each loan, because the block may come back from the pool still marked as
    // gold, shield or debuff.
    blocks->type = TypeBlock::WhiteBlock;
    blocks->sizeBlock = sizeBlock;
    blocks->SpikesBreak();
  }
  return go;
}

eng::GameObject* SpawnBlockController::GetWColorBlock(TypeBlock typeBlock) {
  eng::GameObject* go = TakeWhite();
  if (go == nullptr) return nullptr;
  ColorBlocks* blocks = ColourComponentOf(go);
  if (blocks == nullptr) return go;
  blocks->SpikesBreak();
  switch (typeBlock) {
    case TypeBlock::ImmunBlock:
      blocks->SetColor(ColourOf(&BlocksController::immunBlockColor));
      blocks->type = TypeBlock::ImmunBlock;
      break;
    case TypeBlock::DebuffBlock:
      blocks->SetColor(ColourOf(&BlocksController::debuffBlockColor));
      blocks->type = TypeBlock::DebuffBlock;
      break;
    case TypeBlock::GoldBlock:
      blocks->SetColor(ColourOf(&BlocksController::goldBlockColor));
      blocks->type = TypeBlock::GoldBlock;
      break;
    case TypeBlock::WhiteBlock:  // not a coloured kind: the block keeps its last look
      if (eng::Log* log = scene().platform().log) log->Error("Error type of block");
      break;
  }
  // No default above, so that the compiler names this switch when a kind is added.
  blocks->sizeBlock = sizeBlock;
  return go;
}

void SpawnBlockController::RankingBlock(eng::GameObject* go, eng::GameObject* parent, eng::Vec3 position) {
  RankingBlock(go, parent, position, 1.0f);
}

void SpawnBlockController::RankingBlock(eng::GameObject* go, eng::GameObject* parent, eng::Vec3 position,
                                        float size) {
  if (go == nullptr || parent == nullptr) return;
  // Size counts slots, so a black run of 3 at 1.25 units per slot becomes 3.75 tall. The x scale
  // is kept.
  go->SetLocalScale({go->LocalScale().x, sizeBlock * size, 0});
  go->SetParent(parent, true);
  // Set last, so that attaching to the new parent cannot disturb the final position.
  go->SetPosition(position);
}

// ---- Taking back --------------------------------------------------------------------------

void SpawnBlockController::ReturnBlocksToPool(int id) {
  const MoveLineController* conveyor = MoveLineController::instance;
  if (conveyor == nullptr || !ValidLine(id)) return;
  for (eng::GameObject* column : conveyor->moveLineTransform[id]) {
    if (column == nullptr) continue;
    // The count is fixed up front while child 0 is asked for each time: a block taken back moves
    // to its pool's container, which brings the next one to the front.
    const int n = column->ChildCount();
    for (int i = 0; i < n; ++i) {
      eng::GameObject* first = column->Child(0);
      if (auto* black = first->GetComponent<BlackBlock>()) {
        black->RPool();
      } else if (auto* coloured = first->GetComponent<ColorBlocks>()) {
        coloured->RPool();
        // Switched on again here so that a block whose collider was off is not lent out later
        // without one.
        if (coloured->BoxCollider() != nullptr) coloured->BoxCollider()->SetEnabled(true);
      }
      // Nobody took it (no pool listening, or not a block): asking again would change nothing.
      if (column->ChildCount() > 0 && column->Child(0) == first) break;
    }
  }
}

void SpawnBlockController::ReturnWhiteToPool(eng::GameObject* obj) {
  if (obj == nullptr || poolGOWhite == nullptr) return;
  ColorBlocks* blocks = ColourComponentOf(obj);
  // Not one of ours, or back already: queueing it twice would lend it twice.
  if (blocks == nullptr || IsPooledIn(obj, poolGOWhite)) return;
  obj->SetPosition(poolGOWhite->Position());
  // The block has already moved to the pool, so its pieces are gathered there and hidden, ready
  // for the next loan.
  for (eng::GameObject* piece : {blocks->pieceBlock1(), blocks->pieceBlock2()}) {
    if (piece == nullptr) continue;
    piece->SetPosition(obj->Position());
    piece->SetActive(false);
  }
  obj->SetParent(poolGOWhite, true);
  obj->SetActive(false);
  // Queued only once it is inactive and under the container, the state that IsPooledIn recognises
  // when a second return arrives.
  whiteBLockQueue.Enqueue(obj);
}

void SpawnBlockController::ReturnBlackToPool(eng::GameObject* obj) {
  if (obj == nullptr || poolGOBlack == nullptr) return;
  if (obj->GetComponent<BlackBlock>() == nullptr || IsPooledIn(obj, poolGOBlack)) return;
  obj->SetPosition(poolGOBlack->Position());
  obj->SetParent(poolGOBlack, true);
  obj->SetActive(false);
  blackBlockQueue.Enqueue(obj);
}

// ---- Spawning rules -----------------------------------------------------------------------

int SpawnBlockController::Draw(int minInclusive, int maxExclusive) const {
  eng::Random* random = scene().platform().random;
  // Without a random source each draw is its minimum; r1 is then 0, and with the default threshold
  // of 70 the columns come out entirely black.
  return random != nullptr ? random->Range(minInclusive, maxExclusive) : minInclusive;
}

void SpawnBlockController::IncreaseCountBlock() {
  if (countBlock >= kMaxCountBlock) return;
  ++countBlock;
  // Going from 7 to 8 slots shrinks a slot from about 1.43 to 1.25 units. Blocks already standing
  // keep their height; the new one applies from the next placing.
  sizeBlock = kColumnSpan / static_cast<float>(countBlock);
}

void SpawnBlockController::ResetSpawnRules() {
  isOneBlockColorSpawn = false;
  isOneBlockGoldSpawn = false;
  isLastSpawnImmun = false;
  isLastSpawnDebuff = false;
  countNotSpawnBlock = constCountNotSpawnBlock;
  isSpawnColor = false;
  sizeValueBlackBLock = 0;
}

void SpawnBlockController::ResetCountBlock() {
  countBlock = 7;
  // Equals 10 / 7, the column span over the 7 slots set above.
  sizeBlock = 1.4285715f;
}

void SpawnBlockController::BeginColumn(eng::GameObject* column, bool spawnColor) {
  const eng::Vec3 p = column->Position();
  // The cursor starts at the column's top edge, 5 units above its centre.
  spawnPosition = {p.x, p.y + kColumnSpan / 2, 0};
  isSpawnColor = spawnColor;
  sizeValueBlackBLock = 0;
}

// Places the pending black run from the cursor down; leaves the cursor at the centre of the
// slot after the run.
void SpawnBlockController::FlushBlackRun(eng::GameObject* column) {
  const int n = sizeValueBlackBLock;
  if (n < 1) return;
  const float run = static_cast<float>(n) * sizeBlock;
  // The cursor comes in at the run's top edge. With 1.25-unit slots, a run of 2 starting at 5 is
  // centred on 3.75, and the cursor then goes to 1.875, the centre of the third slot.
  spawnPosition.y -= run / 2;
  RankingBlock(GetBlackBlock(), column, spawnPosition, static_cast<float>(n));
  spawnPosition.y -= sizeBlock / 2 + run / 2;
}

void SpawnBlockController::StartSpawnBlocksWithCheckCollisionNew() {
  const MoveLineController* conveyor = MoveLineController::instance;
  if (conveyor == nullptr) return;
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) FirstFillColumn(conveyor->moveLineTransform[i][j]);
  }
}

void SpawnBlockController::FirstFillColumn(eng::GameObject* column) {
  if (column == nullptr) return;
  // Starting with the flag off makes the top slot black in each column, so no coloured block can
  // meet another across the seam and this fill needs no check of the segment below.
  BeginColumn(column, false);
  for (int k = 0; k < countBlock; ++k) {
    const int r = Draw(0, 101);
    // Draws run from 0 to 100, so at the default threshold 30 of the 101 values give a white
    // block. The flag is on only after a black slot, hence the flush below has at least one slot
    // to place and leaves the cursor at the white block's centre.
    if (static_cast<float>(r) > changeSpawnWhite && isSpawnColor) {
      FlushBlackRun(column);
      RankingBlock(GetWhiteBlock(), column, spawnPosition);
      isSpawnColor = false;
      sizeValueBlackBLock = 0;
      // Moves from the white block's centre to its bottom edge, where the next run begins.
      spawnPosition.y -= sizeBlock / 2;
    } else {
      ++sizeValueBlackBLock;
      // A run is otherwise placed only when a white block ends it, so one reaching the bottom must
      // be flushed here.
      if (k == countBlock - 1) FlushBlackRun(column);
      isSpawnColor = true;
    }
  }
}

void SpawnBlockController::SpawnBlocksWithCheckCollisionNew(int id, int idCheck) {
  const MoveLineController* conveyor = MoveLineController::instance;
  if (conveyor == nullptr || !ValidLine(id) || !ValidLine(idCheck)) return;
  // Must come before the refill, so that the segment's old blocks are back in the pools and can be
  // lent again.
  ReturnBlocksToPool(id);
  // Counts refills only during a run and while no shield or debuff is due. From 2, the first
  // refill leaves 1 and the second 0, so the third is the first that can place one.
  if (!isOneBlockColorSpawn && RunInProgress()) --countNotSpawnBlock;
  for (int j = 0; j < 2; ++j) {
    RefillColumn(conveyor->moveLineTransform[id][j], conveyor->moveLineTransform[idCheck][j]);
  }
  // <= rather than ==: a count set to 0 from outside must not stop the rare blocks for good.
  if (countNotSpawnBlock <= 0) {
    // Set after both columns are filled, so it takes effect from the next refill.
    isOneBlockColorSpawn = true;
    countNotSpawnBlock = constCountNotSpawnBlock;
  }
}

void SpawnBlockController::RefillColumn(eng::GameObject* column, eng::GameObject* below) {
  if (column == nullptr) return;
  // Unlike in the first fill, the top slot may be coloured, which is why the bottom slot has to
  // look at the column below.
  BeginColumn(column, true);
  // Renewed for each column, which allows at most one gold block in each.
  isOneBlockGoldSpawn = true;
  for (int k = 0; k < countBlock; ++k) {
    // All three are drawn for each slot, used or not; skipping one would change which values the
    // later slots receive.
    const int r1 = Draw(0, 101);
    const int r2 = Draw(0, 101);
    const int r3 = Draw(0, 101);
    const bool last = k == countBlock - 1;
    if (last && StartsWithColoured(below)) {
      ++sizeValueBlackBLock;
      FlushBlackRun(column);
      return;
    }
    if (static_cast<float>(r1) > changeSpawnWhite && isSpawnColor) {
      PlaceColouredSlot(column, r2, r3);
    } else {
      ++sizeValueBlackBLock;
      if (last) FlushBlackRun(column);
      isSpawnColor = true;
    }
  }
}

void SpawnBlockController::PlaceColouredSlot(eng::GameObject* column, int r2, int r3) {
  const int n = sizeValueBlackBLock;
  // The run can be empty here, when the top slot itself is coloured. The cursor therefore stops at
  // the run's bottom edge, and the half slot down to the coloured block's centre is taken
  // separately below.
  if (n >= 1) {
    const float run = static_cast<float>(n) * sizeBlock;
    spawnPosition.y -= run / 2;
    RankingBlock(GetBlackBlock(), column, spawnPosition, static_cast<float>(n));
    spawnPosition.y -= run / 2;
  }
  spawnPosition.y -= sizeBlock / 2;
  RankingBlock(TakeColoured(r2, r3), column, spawnPosition);
  isSpawnColor = false;
  sizeValueBlackBLock = 0;
  spawnPosition.y -= sizeBlock / 2;
}

eng::GameObject* SpawnBlockController::TakeColoured(int r2, int r3) {
  const bool run = RunInProgress();
  // Gold is tested first and needs 91 to 100. With r2 = 95 and r3 = 90 the slot turns gold, and a
  // shield or debuff that is due stays due for a later slot.
  if (r2 >= 91 && isOneBlockGoldSpawn && run) {
    isOneBlockGoldSpawn = false;
    return GetWColorBlock(TypeBlock::GoldBlock);
  }
  if (r3 >= 81 && run && isOneBlockColorSpawn) return TakeImmunOrDebuff();
  return GetWhiteBlock();
}

// Leans towards the kind not placed last, so shields and debuffs tend to alternate.
eng::GameObject* SpawnBlockController::TakeImmunOrDebuff() {
  int v;
  if (isLastSpawnDebuff) {
    // Draws 40 to 100, of which 50 of the 61 values reach 51 and give a shield after a debuff.
    v = Draw(40, 101);
  } else if (isLastSpawnImmun) {
    // Draws 0 to 60, of which only 10 of the 61 values give another shield.
    v = Draw(0, 61);
  } else {
    v = Draw(0, 101);
  }
  // Both are cleared before one is set, so at most one kind counts as the last.
  isLastSpawnImmun = false;
  isLastSpawnDebuff = false;
  eng::GameObject* go;
  if (v >= 51) {
    go = GetWColorBlock(TypeBlock::ImmunBlock);
    isLastSpawnImmun = true;
  } else {
    go = GetWColorBlock(TypeBlock::DebuffBlock);
    isLastSpawnDebuff = true;
  }
  // Uses up the permission, even if the pool was empty; the countdown resumes with the next
  // refill.
  isOneBlockColorSpawn = false;
  return go;
}

}  // namespace sw

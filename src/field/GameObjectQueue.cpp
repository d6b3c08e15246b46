/*
 * Keeps the live entries in the count_ slots from head_ onward, wrapping modulo the vector's size;
 * growing unrolls them so that the front is at index 0 again.
 */
#include "field/GameObjectQueue.h"

namespace sw {

void GameObjectQueue::Reserve(std::size_t capacity) {
  if (capacity <= ring_.size()) return;
  std::vector<eng::GameObject*> bigger(capacity, nullptr);
  // At still reads the old ring, so head_ must not be reset before the swap.
  for (std::size_t i = 0; i < count_; ++i) bigger[i] = At(i);
  ring_.swap(bigger);
  head_ = 0;
}

void GameObjectQueue::Grow() { Reserve(ring_.empty() ? 8 : ring_.size() * 2); }

void GameObjectQueue::Enqueue(eng::GameObject* go) {
  // Growing first also keeps the modulo below from dividing by a zero size.
  if (count_ == ring_.size()) Grow();
  ring_[(head_ + count_) % ring_.size()] = go;
  ++count_;
}

eng::GameObject* GameObjectQueue::Dequeue() {
  if (count_ == 0) return nullptr;
  eng::GameObject* go = ring_[head_];
  ring_[head_] = nullptr;
  head_ = (head_ + 1) % ring_.size();
  --count_;
  return go;
}

eng::GameObject* GameObjectQueue::At(std::size_t i) const {
  if (i >= count_) return nullptr;
  return ring_[(head_ + i) % ring_.size()];
}

void GameObjectQueue::Clear() {
  for (std::size_t i = 0; i < count_; ++i) ring_[(head_ + i) % ring_.size()] = nullptr;
  head_ = 0;
  count_ = 0;
}

}  // namespace sw

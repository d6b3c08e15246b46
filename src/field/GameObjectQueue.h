#pragma once
// First-in first-out queue of pooled scene objects on a ring buffer. Once reserved it never
// touches the heap: std::deque frees and allocates blocks as a pool cycles through it.
#include <cstddef>
#include <vector>

namespace eng {
class GameObject;
}

namespace sw {

class GameObjectQueue {
 public:
  void Reserve(std::size_t capacity);
  // Grows (and allocates) only when more than the reserved capacity is queued.
  void Enqueue(eng::GameObject* go);
  // Null when empty.
  eng::GameObject* Dequeue();
  // i-th object from the front, null past the end.
  eng::GameObject* At(std::size_t i) const;
  std::size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  void Clear();

 private:
  void Grow();

  std::vector<eng::GameObject*> ring_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace sw

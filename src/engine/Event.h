#pragma once
// A list of callbacks invoked in subscription order: the game's static return lists and
// click listeners. Careful: subscribing from inside a handler may move the handler being
// run; the game subscribes only while the scene starts.
#include <vector>

#include "engine/InplaceFunction.h"

namespace eng {

template <typename... Args>
class Event {
 public:
  using Handler = InplaceFunction<void(Args...)>;
  void Subscribe(Handler h) { handlers_.push_back(std::move(h)); }
  void Invoke(Args... args) const {
    const std::size_t n = handlers_.size();
    for (std::size_t i = 0; i < n && i < handlers_.size(); ++i) handlers_[i](args...);
  }
  void Clear() { handlers_.clear(); }
  std::size_t Count() const { return handlers_.size(); }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace eng

#pragma once
// A list of callbacks invoked in subscription order: the game's static return lists and
// click listeners. Careful: subscribing or disconnecting from inside a handler may move the
// handler being run or skip the next one; the game subscribes only while the scene starts and
// disconnects only when the scene goes.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/InplaceFunction.h"

namespace eng {

// A subscription that ends when it is destroyed (or moved over), so a subscriber that goes
// away can never be called again, whatever outlives it. The list must outlive it.
class Connection {
 public:
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& o) noexcept : list_(std::exchange(o.list_, nullptr)), id_(o.id_), drop_(o.drop_) {}
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      list_ = std::exchange(o.list_, nullptr);
      id_ = o.id_;
      drop_ = o.drop_;
    }
    return *this;
  }
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (list_ != nullptr) drop_(list_, id_);
    list_ = nullptr;
  }
  bool Connected() const { return list_ != nullptr; }

 private:
  template <typename... Args>
  friend class Event;
  using Drop = void (*)(void* list, uint32_t id);
  Connection(void* list, uint32_t id, Drop drop) : list_(list), id_(id), drop_(drop) {}

  void* list_ = nullptr;
  uint32_t id_ = 0;
  Drop drop_ = nullptr;
};

template <typename... Args>
class Event {
 public:
  using Handler = InplaceFunction<void(Args...)>;

  // For listeners that live as long as the list (a button's own click handlers).
  void Subscribe(Handler h) { handlers_.push_back({nextId_++, std::move(h)}); }
  // For a subscriber that may go first: the handler is dropped with the connection.
  [[nodiscard]] Connection Connect(Handler h) {
    const uint32_t id = nextId_++;
    handlers_.push_back({id, std::move(h)});
    return Connection(this, id, [](void* list, uint32_t i) { static_cast<Event*>(list)->Drop(i); });
  }

  void Invoke(Args... args) const {
    const std::size_t n = handlers_.size();
    for (std::size_t i = 0; i < n && i < handlers_.size(); ++i) {
      if (handlers_[i].handler) handlers_[i].handler(args...);
    }
  }
  // Connections already handed out become no-ops: their ids are never reused.
  void Clear() { handlers_.clear(); }
  std::size_t Count() const { return handlers_.size(); }

 private:
  struct Entry {
    uint32_t id;
    Handler handler;
  };
  void Drop(uint32_t id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      if (it->id == id) {
        handlers_.erase(it);
        return;
      }
    }
  }

  std::vector<Entry> handlers_;
  uint32_t nextId_ = 1;
};

}  // namespace eng

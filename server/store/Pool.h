#pragma once
// Connections lent one at a time; a connection that failed is dropped instead of returned, so
// the next borrower opens a fresh one (that is how a store recovers after its server restarts).
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace server {

template <typename Connection>
class Pool {
 public:
  explicit Pool(std::function<std::unique_ptr<Connection>()> open) : open(std::move(open)) {}

  class Lease {
   public:
    Lease(Pool& pool, std::unique_ptr<Connection> connection) : pool(pool), connection(std::move(connection)) {}
    Lease(Lease&&) = default;
    ~Lease() {
      if (connection && !broken) pool.Return(std::move(connection));
    }
    Connection& operator*() { return *connection; }
    Connection* operator->() { return connection.get(); }
    void Broken() { broken = true; }

   private:
    Pool& pool;
    std::unique_ptr<Connection> connection;
    bool broken = false;
  };

  Lease Take() {
    {
      std::lock_guard lock(mutex);
      if (!idle.empty()) {
        auto connection = std::move(idle.back());
        idle.pop_back();
        return Lease(*this, std::move(connection));
      }
    }
    return Lease(*this, open());
  }

  // Drops every idle connection (after the server behind them went away).
  void Clear() {
    std::lock_guard lock(mutex);
    idle.clear();
  }

 private:
  void Return(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(mutex);
    idle.push_back(std::move(connection));
  }

  std::function<std::unique_ptr<Connection>()> open;
  std::mutex mutex;
  std::vector<std::unique_ptr<Connection>> idle;
};

}  // namespace server

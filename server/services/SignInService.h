#pragma once
// Sign-in by device secret, sessions, the player's own name and account, linking devices.
#include "services/Clock.h"
#include "store/Store.h"

#include <nlohmann/json.hpp>

namespace server {

class SignInService {
 public:
  static constexpr std::int64_t sessionMs = 30LL * 24 * 3600 * 1000;
  static constexpr std::int64_t linkCodeMs = 10LL * 60 * 1000;

  SignInService(Store& store, Clock clock) : store(store), clock(std::move(clock)) {}

  nlohmann::json SignIn(const std::string& deviceSecret);
  // The player behind a bearer token; throws unauthorized or forbidden.
  Player Authenticate(std::string_view authorization);
  nlohmann::json Rename(const Player& player, const std::string& name);
  void Delete(const Player& player);
  nlohmann::json MakeLinkCode(const Player& player);
  nlohmann::json ClaimLinkCode(const std::string& deviceSecret, const std::string& code);

  static bool ValidSecret(std::string_view secret);
  // What the store keeps of a session token.
  static std::string TokenHash(std::string_view token);

 private:
  nlohmann::json OpenSession(const Player& player);

  Store& store;
  Clock clock;
};

}  // namespace server

/*
 * Turns device secrets, session tokens and link codes into players, and serves changes to a
 * player's own account. The three kinds of secret are hashed before they go to the store, and the
 * same hash is computed again to look one up. Signing in and claiming a code both end in
 * OpenSession, whose token Authenticate later accepts. Refusals are thrown as ApiError.
 */
#include "services/SignInService.h"

#include "common/Crypto.h"
#include "common/Time.h"
#include "services/ApiError.h"
#include "services/Names.h"

namespace server {

static bool UrlSafe(std::string_view text) {
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

bool SignInService::ValidSecret(std::string_view secret) {
  return secret.size() >= 43 && secret.size() <= 128 && UrlSafe(secret);
}

// Domain-separated so a hash of one kind of secret can never stand for another kind.
static std::string DeviceHash(std::string_view secret) { return Sha256Hex("device:" + std::string(secret)); }
std::string SignInService::TokenHash(std::string_view token) { return Sha256Hex("token:" + std::string(token)); }
static std::string CodeHash(std::string_view code) { return Sha256Hex("link:" + std::string(code)); }

nlohmann::json SignInService::OpenSession(const Player& player) {
  // Both ways to a session pass here, so a banned player gets no new token by either.
  if (player.banned) throw ApiError(403, "forbidden", "this player is banned");
  std::string token = RandomToken(32);
  std::int64_t expiresAt = clock() + sessionMs;
  // The store gets only the hash; the plain token exists in this reply alone and cannot be read
  // back later.
  store.AddSession(TokenHash(token), player.id, expiresAt);
  return {{"playerId", player.id}, {"name", player.name}, {"token", token}, {"expiresAt", IsoTime(expiresAt)}};
}

nlohmann::json SignInService::SignIn(const std::string& deviceSecret) {
  if (!ValidSecret(deviceSecret)) throw ApiError(400, "bad_request", "deviceSecret must be 43 to 128 characters of [A-Za-z0-9_-]");
  // An id and a name are made on each call, before it is known whether the device has a player;
  // the session goes to whichever player the store returns.
  Player fresh{RandomToken(16), Names::Generate(), false};
  return OpenSession(store.SignInDevice(DeviceHash(deviceSecret), fresh, clock()));
}

Player SignInService::Authenticate(std::string_view authorization) {
  constexpr std::string_view prefix = "Bearer ";
  // The match is case-sensitive, and substr on a shorter header just yields less text, so an empty
  // one is refused here too.
  if (authorization.substr(0, prefix.size()) != prefix) throw ApiError(401, "unauthorized", "a bearer token is needed");
  std::string_view token = authorization.substr(prefix.size());
  if (token.empty() || token.size() > 128 || !UrlSafe(token)) throw ApiError(401, "unauthorized", "the token is not valid");
  auto player = store.SessionPlayer(TokenHash(token), clock());
  if (!player) throw ApiError(401, "unauthorized", "the token is not valid or has expired");
  if (player->banned) throw ApiError(403, "forbidden", "this player is banned");
  return *player;
}

nlohmann::json SignInService::Rename(const Player& player, const std::string& name) {
  auto clean = Names::Clean(name);
  if (!clean) throw ApiError(400, "bad_request", "a name is 1 to 20 characters with no control, format or bidi characters");
  store.RenamePlayer(player.id, *clean);
  return {{"playerId", player.id}, {"name", *clean}};
}

void SignInService::Delete(const Player& player) { store.DeletePlayer(player.id); }

nlohmann::json SignInService::MakeLinkCode(const Player& player) {
  // 40 bits from an alphabet without look-alikes; claims are rate limited per address.
  static constexpr char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::uint64_t r = RandomU64();
  std::string code;
  // Each character takes the lowest five bits, then shifts them out: r = 33 gives B, B, then A for
  // the rest, so BBAA-AAAA.
  for (int i = 0; i < 8; ++i, r >>= 5) {
    if (i == 4) code.push_back('-');
    code.push_back(alphabet[r & 31]);
  }
  std::int64_t expiresAt = clock() + linkCodeMs;
  store.AddLinkCode(CodeHash(code), player.id, expiresAt);
  return {{"code", code}, {"expiresAt", IsoTime(expiresAt)}};
}

nlohmann::json SignInService::ClaimLinkCode(const std::string& deviceSecret, const std::string& code) {
  if (!ValidSecret(deviceSecret)) throw ApiError(400, "bad_request", "deviceSecret must be 43 to 128 characters of [A-Za-z0-9_-]");
  std::string upper;
  for (char c : code) upper.push_back(c >= 'a' && c <= 'z' ? char(c - 32) : c);
  // Eight characters and the dash make nine; the dash is part of what was hashed, so it must be
  // typed.
  if (upper.size() != 9) throw ApiError(404, "not_found", "no such code, or it has expired");
  auto player = store.ClaimLinkCode(CodeHash(upper), DeviceHash(deviceSecret), clock());
  if (!player) throw ApiError(404, "not_found", "no such code, or it has expired");
  return OpenSession(*player);
}

}  // namespace server

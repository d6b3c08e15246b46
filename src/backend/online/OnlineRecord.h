#pragma once
// What the online service keeps in the data folder: the server setting, this device's
// identity, tickets for ranked runs, the reports waiting for the server and the boards last
// seen (shown while offline).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/OnlineBoards.h"

namespace backend {

struct OnlineRecord {
  struct Ticket {
    std::string id;
    uint32_t seed = 0;
    bool daily = false;
    std::string day;
    std::string expiresAt;  // UTC, ISO 8601
  };
  // One report as it will be sent: the path and the whole body, its idempotency key inside.
  struct Outgoing {
    std::string key;
    std::string path;
    std::string body;
  };

  std::string server;  // the stored setting; "" for none
  std::string deviceSecret;
  std::string playerId;
  std::string name;
  std::vector<Ticket> tickets;
  std::vector<Outgoing> outbox;
  std::vector<eng::BoardRow> global;
  std::vector<eng::BoardRow> daily;
  std::string day;
  std::string lastSync;

  std::string ToJson() const;
  // Parses a stored record, treating it as hostile: entries that are not fit to send are left
  // out (counted in *dropped); nullopt when the text is not a record at all.
  static std::optional<OnlineRecord> FromJson(const std::string& text, int* dropped = nullptr);

  static bool ValidKey(const std::string& key);     // 16..64 of [A-Za-z0-9_-]
  static bool ValidSecret(const std::string& s);    // 43..128 of [A-Za-z0-9_-]
  static bool ValidServer(const std::string& url);  // http(s)://, printable, short, no user, query or fragment
  static bool SendablePath(const std::string& path);
};

}  // namespace backend

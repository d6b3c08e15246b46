#pragma once
// A kept-alive HTTP client for the tests, and raw sockets for hostile ones.
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

namespace servertest {

struct Reply {
  int status = 0;  // 0: no answer (connection refused or dropped)
  nlohmann::json body;
  std::string text;
  std::map<std::string, std::string> headers;
};

class TestClient {
 public:
  explicit TestClient(int port);
  ~TestClient();
  Reply Get(const std::string& target, const std::string& token = "");
  Reply Post(const std::string& target, const nlohmann::json& body, const std::string& token = "");
  Reply Send(const std::string& method, const std::string& target, const std::string& body, const std::string& token,
             const std::map<std::string, std::string>& extra = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

// Sends raw bytes, then reads until the server closes or `waitMs` passes; what came back.
std::string RawExchange(int port, const std::string& bytes, int waitMs);

}  // namespace servertest

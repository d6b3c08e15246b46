#pragma once
// A request and an answer as the routes see them, apart from the HTTP library.
#include <string>
#include <utility>
#include <vector>

namespace server {

struct HttpRequest {
  std::string method;
  std::string path;
  std::string query;
  std::string authorization;
  std::string forwardedFor;
  std::string body;
  std::string peer;  // the connection's own address
};

struct HttpResponse {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
};

}  // namespace server

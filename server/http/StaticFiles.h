#pragma once
// Serves the browser build from --web DIR: only regular files inside DIR, never a path that
// climbs out of it.
#include "http/HttpTypes.h"

#include <filesystem>
#include <optional>

namespace server {

class StaticFiles {
 public:
  explicit StaticFiles(std::filesystem::path root);
  std::optional<HttpResponse> Serve(const std::string& path) const;

 private:
  std::filesystem::path root;
};

}  // namespace server

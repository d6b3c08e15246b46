#include "http/StaticFiles.h"

#include <fstream>
#include <sstream>

namespace server {

StaticFiles::StaticFiles(std::filesystem::path dir) : root(std::filesystem::weakly_canonical(dir)) {}

static std::string TypeOf(const std::filesystem::path& file) {
  static const std::pair<const char*, const char*> types[] = {
      {".html", "text/html; charset=utf-8"}, {".js", "text/javascript"}, {".wasm", "application/wasm"},
      {".css", "text/css"}, {".png", "image/png"}, {".json", "application/json"},
      {".webmanifest", "application/manifest+json"}, {".svg", "image/svg+xml"}, {".ico", "image/x-icon"}};
  for (auto& [ext, type] : types)
    if (file.extension() == ext) return type;
  return "application/octet-stream";
}

std::optional<HttpResponse> StaticFiles::Serve(const std::string& path) const {
  if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos || path.find('\\') != std::string::npos)
    return std::nullopt;
  std::filesystem::path relative = path == "/" ? "index.html" : path.substr(1);
  for (auto& part : relative)
    if (part == ".." || part == ".") return std::nullopt;
  std::error_code error;
  auto file = std::filesystem::weakly_canonical(root / relative, error);
  if (error) return std::nullopt;
  auto [end, unused] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  if (end != root.end() || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream data;
  data << in.rdbuf();
  // The page reads this marker from its own navigation timing: a page from a plain static host
  // has none, and plays locally instead of calling a games server that is not there.
  return HttpResponse{200, data.str(), TypeOf(file), {{"Cache-Control", "no-cache"}, {"Server-Timing", "shardwick-games"}}};
}

}  // namespace server

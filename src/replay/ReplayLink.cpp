#include "replay/ReplayLink.h"

#include "replay/Base64Url.h"

namespace replay {

namespace {

bool Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && Space(s.front())) s.remove_prefix(1);
  while (!s.empty() && Space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string ReplayLink::Make(std::span<const uint8_t> bytes, std::string_view page) {
  std::string link(page);
  if (!link.empty() && link.back() != '/') link += '/';
  link += "index.html#";
  link += kKey;
  link += Base64Url::Encode(bytes);
  return link;
}

std::optional<std::vector<uint8_t>> ReplayLink::Read(std::string_view text) {
  text = Trimmed(text);
  // The key is looked for only in the fragment: a query may hold anything.
  const std::size_t hash = text.find('#');
  if (hash != std::string_view::npos) text.remove_prefix(hash + 1);
  if (text.starts_with(kKey)) text.remove_prefix(kKey.size());
  else if (hash != std::string_view::npos) return std::nullopt;
  // Other fragment parameters may follow it.
  text = text.substr(0, text.find('&'));
  if (text.empty()) return std::nullopt;
  return Base64Url::Decode(text);
}

}  // namespace replay

#pragma once
// The HTTP request parser with the server's limits, shared by the connections and the fuzz
// test: bodies above 64 KiB, headers above 8 KiB and anything malformed are refused.
#include "http/HttpTypes.h"

#include <boost/beast/http.hpp>

#include <optional>
#include <string_view>
#include <variant>

namespace server {

class RequestParser {
 public:
  static constexpr std::size_t bodyLimit = 64 * 1024;
  static constexpr std::size_t headerLimit = 8 * 1024;
  using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;

  static void Configure(Parser& parser);
  static HttpRequest ToRequest(const Parser::value_type& message, const std::string& peer);
  // The answer to a request that could not be read, or nothing when the client simply left.
  static std::optional<HttpResponse> RefusalFor(const boost::system::error_code& error);
  // Parses one whole request from bytes: a request, or the refusal the server would send.
  static std::variant<HttpRequest, HttpResponse> ParseBytes(std::string_view bytes);
};

}  // namespace server

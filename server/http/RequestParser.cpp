/*
 * Applies the size limits to a Beast parser, copies a parsed message into the plain HttpRequest,
 * and maps read errors to answers. ParseBytes runs the same steps on bytes in memory, without a
 * socket, so it shares its limits and refusals with a live connection.
 */
#include "http/RequestParser.h"

#include "http/Router.h"

namespace server {

namespace http = boost::beast::http;

void RequestParser::Configure(Parser& parser) {
  parser.header_limit(headerLimit);
  parser.body_limit(bodyLimit);
}

HttpRequest RequestParser::ToRequest(const Parser::value_type& message, const std::string& peer) {
  HttpRequest request;
  request.method = std::string(message.method_string());
  auto raw = message.target();
  std::string_view target(raw.data(), raw.size());
  // /a?b=1 gives path /a and query b=1. Without a question mark find returns npos, and substr
  // takes the whole target as the path.
  auto question = target.find('?');
  request.path = std::string(target.substr(0, question));
  if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));
  request.authorization = std::string(message[http::field::authorization]);
  request.forwardedFor = std::string(message["X-Forwarded-For"]);
  request.body = message.body();
  request.peer = peer;
  return request;
}

std::optional<HttpResponse> RequestParser::RefusalFor(const boost::system::error_code& error) {
  // The peer has gone, or the read was cut off by a deadline or a close; no answer is sent.
  if (error == http::error::end_of_stream || error == boost::asio::error::eof ||
      error == boost::asio::error::connection_reset || error == boost::beast::error::timeout ||
      error == boost::asio::error::operation_aborted)
    return std::nullopt;
  if (error == http::error::body_limit) return ErrorResponse(413, "body_too_large", "the body is larger than 64 KiB");
  if (error == http::error::header_limit) return ErrorResponse(431, "bad_request", "the headers are too large");
  return ErrorResponse(400, "bad_request", "the request could not be read");
}

std::variant<HttpRequest, HttpResponse> RequestParser::ParseBytes(std::string_view bytes) {
  Parser parser;
  Configure(parser);
  boost::system::error_code error;
  std::size_t used = 0;
  while (!parser.is_done()) {
    std::size_t n = parser.put(boost::asio::buffer(bytes.data() + used, bytes.size() - used), error);
    used += n;
    // need_more isn't a failure; the next turn offers the rest, and a turn that uses nothing ends
    // the loop.
    if (error == http::error::need_more) error = {};
    if (error) break;
    if (n == 0) {  // no progress on what is left: that is all the client sent
      parser.put_eof(error);
      break;
    }
  }
  if (error || !parser.is_done()) {
    auto refusal = RefusalFor(error ? error : http::error::partial_message);
    // RefusalFor may return nothing, but the caller needs a result here, so the plain 400 takes
    // its place.
    return refusal ? *refusal : ErrorResponse(400, "bad_request", "the request could not be read");
  }
  return ToRequest(parser.get(), "127.0.0.1");
}

}  // namespace server

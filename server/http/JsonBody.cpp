/*
 * Turns a request body into a JSON object and reads typed fields from it, throwing ApiError 400 on
 * a mismatch. Parse runs first: it scans the nesting depth, then parses; String, Integer and
 * Boolean then look up single members of its result.
 */
#include "http/JsonBody.h"

#include "services/ApiError.h"

namespace server {

bool JsonBody::WithinDepth(std::string_view body, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : body) {
    // Brackets inside a string are text, not nesting; escaped keeps a quote after a backslash from
    // ending the string early.
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > limit) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

nlohmann::json JsonBody::Parse(std::string_view body) {
  if (!WithinDepth(body, maxDepth)) throw ApiError(400, "bad_request", "the body is nested too deeply");
  // The false turns parse exceptions off; a failure comes back as a discarded value.
  auto parsed = nlohmann::json::parse(body, nullptr, false);
  if (parsed.is_discarded()) throw ApiError(400, "bad_request", "the body is not valid JSON");
  if (!parsed.is_object()) throw ApiError(400, "bad_request", "the body must be a JSON object");
  return parsed;
}

std::string JsonBody::String(const nlohmann::json& body, const char* name) {
  auto found = body.find(name);
  if (found == body.end() || !found->is_string()) throw ApiError(400, "bad_request", std::string(name) + " must be a string");
  return found->get<std::string>();
}

std::int64_t JsonBody::Integer(const nlohmann::json& body, const char* name) {
  auto found = body.find(name);
  if (found == body.end() || !(found->is_number_integer() || found->is_number_unsigned()))
    throw ApiError(400, "bad_request", std::string(name) + " must be a whole number");
  // The library holds values up to 2^64 - 1 as unsigned; above INT64_MAX the conversion below
  // would change the number.
  if (found->is_number_unsigned() && found->get<std::uint64_t>() > std::uint64_t(INT64_MAX))
    throw ApiError(400, "bad_request", std::string(name) + " is out of range");
  return found->get<std::int64_t>();
}

bool JsonBody::Boolean(const nlohmann::json& body, const char* name, bool fallback) {
  auto found = body.find(name);
  // A null counts as absent here, unlike in String and Integer.
  if (found == body.end() || found->is_null()) return fallback;
  if (!found->is_boolean()) throw ApiError(400, "bad_request", std::string(name) + " must be true or false");
  return found->get<bool>();
}

}  // namespace server

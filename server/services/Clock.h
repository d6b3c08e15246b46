#pragma once
#include <cstdint>
#include <functional>

namespace server {

// Milliseconds since the epoch; tests move it by hand.
using Clock = std::function<std::int64_t()>;

}  // namespace server

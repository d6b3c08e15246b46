#pragma once
// Request counts and latency histograms by route and status, in the Prometheus text format.
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace server {

class Metrics {
 public:
  void Observe(const std::string& route, int status, double seconds);
  void Count(const std::string& name, const std::string& label, std::int64_t by = 1);
  // `extra` is appended as it stands (counters owned by the services).
  std::string Text(const std::string& extra) const;

 private:
  static constexpr std::array<double, 12> bounds = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                    0.05,   0.1,   0.25,   0.5,   1,    2.5};
  struct Histogram {
    std::array<std::int64_t, bounds.size()> buckets{};
    std::int64_t count = 0;
    double sum = 0;
  };
  mutable std::mutex mutex;
  std::map<std::pair<std::string, int>, std::int64_t> requests;
  std::map<std::string, Histogram> latency;
  std::map<std::pair<std::string, std::string>, std::int64_t> counters;
};

}  // namespace server

#pragma once
// A constant-arrival load generator: every connection sends on a fixed schedule and each
// latency is measured from the request's intended start, not from when it was finally sent,
// so a server that stalls cannot hide its tail (as wrk2 does).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace serverbench {

struct LoadPlan {
  int port = 8787;
  int connections = 100;
  double rate = 1000;    // requests per second over all connections
  double seconds = 10;   // measured
  double warmup = 2;     // sent but not measured
  int threads = 4;
  // Makes the raw request for the n-th request of a connection.
  std::function<std::string(int connection, std::int64_t n)> request;
};

struct LoadResult {
  std::int64_t sent = 0, ok = 0, errors = 0, dropped = 0;
  double seconds = 0;
  std::vector<double> latencyMs;  // sorted, measured requests only
  double Percentile(double p) const;
  std::string Summary(const std::string& name) const;
};

LoadResult RunLoad(const LoadPlan& plan);

}  // namespace serverbench

/*
 * Collects request counts, latency histograms and named counters in maps under one mutex, and
 * prints them on demand. The maps are sorted, so Text gives a stable order and keeps the lines of
 * one metric together.
 */
#include "http/Metrics.h"

#include <sstream>

namespace server {

void Metrics::Observe(const std::string& route, int status, double seconds) {
  std::lock_guard lock(mutex);
  ++requests[{route, status}];
  Histogram& h = latency[route];
  // Buckets are cumulative, as Prometheus expects: 0.003 s raises the nine from 0.005 up. 3 s
  // raises none and shows only in count, printed as +Inf.
  for (std::size_t i = 0; i < bounds.size(); ++i)
    if (seconds <= bounds[i]) ++h.buckets[i];
  ++h.count;
  h.sum += seconds;
}

void Metrics::Count(const std::string& name, const std::string& label, std::int64_t by) {
  std::lock_guard lock(mutex);
  counters[{name, label}] += by;
}

std::string Metrics::Text(const std::string& extra) const {
  std::lock_guard lock(mutex);
  std::ostringstream out;
  out << "# TYPE shardwick_requests_total counter\n";
  for (auto& [key, n] : requests)
    out << "shardwick_requests_total{route=\"" << key.first << "\",status=\"" << key.second << "\"} " << n << "\n";
  out << "# TYPE shardwick_request_seconds histogram\n";
  for (auto& [route, h] : latency) {
    for (std::size_t i = 0; i < bounds.size(); ++i)
      out << "shardwick_request_seconds_bucket{route=\"" << route << "\",le=\"" << bounds[i] << "\"} " << h.buckets[i] << "\n";
    out << "shardwick_request_seconds_bucket{route=\"" << route << "\",le=\"+Inf\"} " << h.count << "\n";
    out << "shardwick_request_seconds_sum{route=\"" << route << "\"} " << h.sum << "\n";
    out << "shardwick_request_seconds_count{route=\"" << route << "\"} " << h.count << "\n";
  }
  std::string last;
  for (auto& [key, n] : counters) {
    // Keys sort by name first, so a change of name marks a new metric and its TYPE line comes out
    // once.
    if (key.first != last) out << "# TYPE " << key.first << " counter\n";
    last = key.first;
    out << key.first << "{reason=\"" << key.second << "\"} " << n << "\n";
  }
  out << extra;
  return out.str();
}

}  // namespace server

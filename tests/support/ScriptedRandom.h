#pragma once
// Random source for tests: hands out queued values in order, then falls back to a seeded
// generator (or to fixed values) once the script is used up.
#include <deque>
#include <random>

#include "platform/Random.h"

namespace test {

class ScriptedRandom : public eng::Random {
 public:
  explicit ScriptedRandom(unsigned seed = 1) : gen_(seed) {}
  void PushInt(int v) { ints_.push_back(v); }
  void PushInts(std::initializer_list<int> vs) { ints_.insert(ints_.end(), vs); }
  void PushFloat(float v) { floats_.push_back(v); }
  int Range(int lo, int hi) override {
    if (!ints_.empty()) {
      int v = ints_.front();
      ints_.pop_front();
      return v;
    }
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(gen_);
  }
  float Range(float lo, float hi) override {
    if (!floats_.empty()) {
      float v = floats_.front();
      floats_.pop_front();
      return v;
    }
    return std::uniform_real_distribution<float>(lo, hi)(gen_);
  }
  std::size_t PendingInts() const { return ints_.size(); }

 private:
  std::deque<int> ints_;
  std::deque<float> floats_;
  std::mt19937 gen_;
};

}  // namespace test

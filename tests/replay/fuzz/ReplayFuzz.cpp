// libFuzzer entry for the replay reader: tools/fuzz-replay.sh builds it with clang, ASan and
// UBSan and runs it over tests/replay/corpus; what it finds is kept there and replayed by
// ReplayCorpusTest in every build.
#include <cstdio>
#include <cstdlib>

#include "../HostileReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  test::FeedHostileReplay(std::span<const uint8_t>(data, size), &why);
  if (!why.empty()) {
    std::fprintf(stderr, "replay fuzz: %s\n", why.c_str());
    std::abort();
  }
  return 0;
}

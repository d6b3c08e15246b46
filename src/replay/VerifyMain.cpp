// shardwick-verify [--hashes] FILE...: checks replays with nothing but the game's simulation (no SDL, no
// window, no sound), one JSON line per file; exit 0 only when every one verified. What a server
// or a script runs where the game itself is not installed.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "replay/ReplayCodec.h"
#include "replay/Verifier.h"

int main(int argc, char** argv) {
  // --hashes: each line also lists the playback's per-second hashes, to set builds side by side.
  const bool withHashes = argc > 1 && std::string(argv[1]) == "--hashes";
  const int first = withHashes ? 2 : 1;
  if (argc <= first) {
    std::cerr << "usage: shardwick-verify [--hashes] FILE...\n";
    return 2;
  }
  int code = 0;
  for (int i = first; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    replay::VerifyResult result;
    if (!in) {
      result.error = std::string("cannot read ") + argv[i];
    } else {
      std::vector<uint8_t> bytes(replay::ReplayCodec::kMaxBytes + 1);
      in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      bytes.resize(static_cast<std::size_t>(in.gcount()));
      result = replay::Verify(bytes);
    }
    std::cout << replay::ToJson(result, withHashes) << "\n";
    if (!result.ok) code = 1;
  }
  return code;
}

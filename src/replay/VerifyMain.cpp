// shardwick-verify FILE...: checks replays with nothing but the game's simulation (no SDL, no
// window, no sound), one JSON line per file; exit 0 only when every one verified. What a server
// or a script runs where the game itself is not installed.
#include <fstream>
#include <iostream>
#include <vector>

#include "replay/ReplayCodec.h"
#include "replay/Verifier.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: shardwick-verify FILE...\n";
    return 2;
  }
  int code = 0;
  for (int i = 1; i < argc; ++i) {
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
    std::cout << replay::ToJson(result) << "\n";
    if (!result.ok) code = 1;
  }
  return code;
}

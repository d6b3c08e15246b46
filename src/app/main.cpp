#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/DesktopShell.h"
#include "app/HeadlessShell.h"
#include "replay/ReplayCodec.h"
#include "replay/Verifier.h"
#include "scene/AutoPlayer.h"
#ifdef __EMSCRIPTEN__
#include "app/WebShell.h"
#endif

namespace {

// The bot presses the same buttons a player does, once per frame before the tick.
std::function<void(app::App&)> SetupFor(const app::AppOptions& options) {
  if (!options.autoplay) return nullptr;
  return [](app::App& a) {
    auto bot = std::make_shared<sw::AutoPlayer>();
    a.perFrameHook = [bot](eng::Scene& scene) { bot->Step(scene); };
  };
}

// --verify: the result on standard output as one JSON line; 0 only when every hash matched.
int VerifyFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << "shardwick: cannot read " << file << "\n";
    return 1;
  }
  std::vector<uint8_t> bytes(replay::ReplayCodec::kMaxBytes + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  const replay::VerifyResult result = replay::Verify(bytes);
  std::cout << replay::ToJson(result) << "\n";
  if (!result.ok) std::cerr << "shardwick: " << file << ": " << result.error << "\n";
  return result.ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const app::CommandLine::Result parsed = app::CommandLine::Parse(argc, argv);
  if (parsed.helpShown) {
    std::cout << parsed.help;
    return 0;
  }
  if (!parsed.error.empty()) {
    std::cerr << "shardwick: " << parsed.error << "\n";
    return 2;
  }
  if (!parsed.notice.empty()) std::cerr << "shardwick: " << parsed.notice << "\n";
  if (!parsed.options.verifyFile.empty()) return VerifyFile(parsed.options.verifyFile);
#ifdef __EMSCRIPTEN__
  // The page's address gives the arguments (?--autoplay&--seed=3); the browser runs the loop.
  app::WebShell::Run(parsed.options, SetupFor(parsed.options));
  return 0;
#endif
  if (parsed.options.headless) return app::HeadlessShell(parsed.options, SetupFor(parsed.options)).Run();
  return app::DesktopShell(parsed.options, SetupFor(parsed.options)).Run();
}

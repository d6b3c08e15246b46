#include <iostream>
#include <memory>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/DesktopShell.h"
#include "app/HeadlessShell.h"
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
#ifdef __EMSCRIPTEN__
  // The page's address gives the arguments (?--autoplay&--seed=3); the browser runs the loop.
  app::WebShell::Run(parsed.options, SetupFor(parsed.options));
  return 0;
#endif
  if (parsed.options.headless) return app::HeadlessShell(parsed.options, SetupFor(parsed.options)).Run();
  return app::DesktopShell(parsed.options, SetupFor(parsed.options)).Run();
}

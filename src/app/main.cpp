#include <iostream>

#include "app/CommandLine.h"
#include "app/DesktopShell.h"
#include "app/HeadlessShell.h"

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
  if (parsed.options.headless) return app::HeadlessShell(parsed.options).Run();
  return app::DesktopShell(parsed.options).Run();
}

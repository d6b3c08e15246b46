#pragma once
// Runs the server for a parsed command line until SIGTERM or SIGINT has drained it; and the
// admin commands.
#include "Options.h"
#include "http/Router.h"
#include "services/ScoreVerifier.h"

namespace server {

int Serve(const Options& options, ScoreVerifier& verifier, const Limits& limits);
// How many replays the server plays at once: its workers, at most one per core.
int VerifySlots(const Options& options);
int RunAdmin(const Options& options);

}  // namespace server

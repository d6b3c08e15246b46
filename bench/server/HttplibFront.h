#pragma once
// The server's routes behind cpp-httplib, for measuring it against the Beast front.
#include "Options.h"
#include "services/ScoreVerifier.h"

namespace serverbench {

int ServeHttplib(const server::Options& options, server::ScoreVerifier& verifier, int threads);

}  // namespace serverbench

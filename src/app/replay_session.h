// mosak --replay.
#pragma once
#include "app/options.h"

namespace app {

// Runs the session `options.replay` without a window and returns the exit
// status: 0, 1 when the replay differs from the recording or --expect, 2
// when the session file cannot be read.
int replay_session(const Options& options);

}  // namespace app

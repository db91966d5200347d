#pragma once

// Ctrl-C (SIGINT) and SIGTERM ask a run to stop at the next frame boundary, so that the
// host can flush and close its trace and remove its temporary folder before it exits.
namespace Interrupt {

// Installs the handlers (once; pg_host's main). A second signal of the same kind ends the
// process at once, as it would have without them.
void install();
// The signal that asked to stop (SIGINT or SIGTERM); 0 when none has.
int pending();
// "SIGINT", "SIGTERM", or "signal" for any other.
const char* name(int signal);

}  // namespace Interrupt

// Folders removed when SIGINT or SIGTERM ends the program, as they would be at a normal exit.
//
// The handler removes each registered folder with async-signal-safe calls only (openat, getdents64,
// unlinkat), then lets the signal end the program with its usual status. Main thread registers.
#pragma once

namespace app::cli {

// Registers `path` (an absolute folder) for removal on SIGINT and SIGTERM; installs the handlers once.
// Returns a slot for Forget, or -1 when every slot is taken.
int RemoveOnSignal(const char* path);
// Forgets the folder of `slot` (it is being removed the ordinary way).
void ForgetOnSignal(int slot);

}  // namespace app::cli

// Lets the system stop the program the way its close box does: on SIGTERM, or SIGINT from the
// terminal it was started in, every window is asked to close, so that the program still ends
// through its own exit steps.
#pragma once

namespace platform {

// Call once the application object exists.
void CloseWindowsOnTermination();

}  // namespace platform

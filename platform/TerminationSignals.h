// Lets the system stop the program: on SIGTERM, or SIGINT from the terminal it was started in,
// every modal loop of the program ends, the main dialog's and any message box's alike, and none
// starts again. A message box open then, or asked for later, answers as if it had been closed
// (Cancel where it has one), so that whatever asked unwinds on its safe path and the program
// ends through its own stop, which frees what it holds. Nothing more is asked of the user: the
// one who asks the program to stop may be the system going down.
#pragma once

namespace platform {

// Call once the application object exists.
void EndOnTermination();

}  // namespace platform

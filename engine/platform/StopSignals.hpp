#pragma once
// The signals that ask a program to end (the terminal closed, Ctrl-C, a shutdown). Caught, each
// only marks that a stop was asked; the runtime then ends the run as the window's close button
// does, with the game's exit save.

namespace eng {

/// From now on SIGTERM, SIGINT and SIGHUP ask for a stop instead of ending the process at once.
void catchStopSignals();
/// The signal that asked for a stop, 0 while none did.
[[nodiscard]] int stopSignal();
/// The default handling back and no stop asked (a test's clean state).
void releaseStopSignals();

}  // namespace eng

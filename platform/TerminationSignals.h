#pragma once
// SIGINT, SIGTERM and SIGHUP, turned from interruptions into messages: the handler
// only writes the signal's number into a pipe, and the program's own thread reads it
// when it is ready to act on it.
namespace platform {

// Catches the three signals from now on; returns the pipe's read end, non-blocking,
// to be watched for reading. Throws std::runtime_error naming a failed call.
int CatchTerminationSignals();
// The next caught signal's number, or 0 when none is waiting.
int TakeTerminationSignal(int fd);

} // namespace platform

#pragma once
// Start-up of a port program: binds the port from LPT_PORT, or says why it cannot.

// Prints which port is in use on standard error. When the port cannot be used it
// shows the reason in an error box (and on standard error) and returns false: the
// program must then exit with a non-zero status.
bool OpenPortOrExplain();

#pragma once
// Start-up of a port program: binds the port from LPT_PORT, or says why it cannot.

// Prints which port is in use on standard error. When the port cannot be used it
// shows the reason in an error box (and on standard error) and returns false: the
// program must then exit with a non-zero status.
bool OpenPortOrExplain();

class QWidget;

// Checks the port's file every 250 ms while `window` lives and says in its caption
// when the file was removed or replaced under the program. With `rejoinAtOnce`
// (the monitors) a new file is joined as soon as it is there; otherwise the program
// joins it when that keeps its promises (at its next Start) with lpt::RejoinPortFile.
// A shared port that lptwire wired and no longer does is said there too (and on
// standard error), within a second of lptwire's end. Any port but the default
// simulated one is named in the caption at once ("— sim:anna"); another program
// writing a register this one writes is named there within a second, while it does.
void WatchPortFile(QWidget* window, bool rejoinAtOnce);

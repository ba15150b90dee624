#pragma once
// What lptweb prints at start for the person at the rig: the address, and the same
// as a QR code of Unicode half blocks for a phone's camera.
#include <string>
#include <vector>

namespace web {

// The QR code of `text`, light modules as blocks (a dark terminal's code), with a
// quiet zone; empty when it cannot be made.
std::string QrText(const std::string& text);

} // namespace web

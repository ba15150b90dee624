#pragma once
// A browser's message to the bench: one short line of words, checked whole before
// anything acts on it. A message that is not exactly one of these closes the
// browser's connection.
//   join NAME            join the queue (NAME: 1 to 32 characters, no control ones)
//   leave                leave the queue, or end one's own turn
//   write data|control V write a register (V: 0 to 255, decimal or 0x hexadecimal)
//   press LINE 0|1       a push-button on a status line (LINE 12 to 16) down or up
//   switch LINE 0|1      a switch on a status line on or off
//   teacher CODE         the teacher's code
//   takeover | endturn | record | ping
//   length SECONDS       a turn's length (30 to 7200)
//   lock 0|1
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace web {

enum class Verb { Join, Leave, WriteData, WriteControl, Press, Switch, Teacher, TakeOver, EndTurn, Length, Lock, Record, Ping };

struct Message {
    Verb verb = Verb::Ping;
    std::string text; // the name or the code
    int line = 0;     // a status line, as lpt::Line counts them
    int value = 0;    // a byte, 0 or 1, or seconds
};

constexpr size_t MaxMessageBytes = 256;
constexpr size_t MaxNameCharacters = 32;
constexpr int FirstStatusLine = 12; // lpt::Line::nError
constexpr int LastStatusLine = 16;  // lpt::Line::Busy
constexpr int MinTurnSeconds = 30;
constexpr int MaxTurnSeconds = 7200;

// The message, or nothing (and in `why`, in English for the log, the reason).
std::optional<Message> ParseMessage(std::string_view text, std::string& why);

// Whether NAME is valid UTF-8 of 1 to MaxNameCharacters characters, none of them a
// control character, not starting or ending with a space.
bool ValidName(std::string_view name);

} // namespace web

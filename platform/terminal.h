// The text terminal that the console screens run in: whether a descriptor is a terminal, its size
// in characters, the keyboard in raw mode (keys one by one, no echo, reads that never wait) and
// writes that go out whole.
//
// Raw mode is process-wide, as the terminal's settings are: one terminal at a time, its settings
// kept here so that a fatal signal's handler can put them back before the program dies.
#pragma once

#include <cstddef>
#include <string_view>

namespace kelm::platform {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

bool IsTerminal(int fd);

// Columns and rows of the terminal on fd; false when fd is no terminal or tells no size.
bool GetTerminalSize(int fd, int& columns, int& rows);

// Puts the terminal on fd in raw mode: every key can be read at once, nothing is echoed, and a
// read never waits; Ctrl+C still raises its signal. False when fd is no terminal, raw mode is
// already on, or the terminal refuses.
bool EnterRawMode(int fd);
// Puts back the settings EnterRawMode found; nothing when raw mode is off. Safe to call from a
// signal handler.
void LeaveRawMode();
bool RawModeActive();

// Whether a byte can be read from fd now without waiting.
bool InputAvailable(int fd);
// Reads at most size bytes of what fd has; the count, 0 at its end or on an error.
size_t ReadInput(int fd, char* buffer, size_t size);

// Writes the whole text to fd, retrying short writes; false at the first error. Safe to call
// from a signal handler.
bool WriteAll(int fd, std::string_view text);

} // namespace kelm::platform

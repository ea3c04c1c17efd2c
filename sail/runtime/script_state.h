// The mission script's state in a saved game ("sail.txt"): every script variable by name, the
// writable built-in variables, the checksums of the code, the enabled state of the timed
// triggers and event handlers, the live threads with their stacks, and the tags. Lines end in
// CR LF; reals use ".". An address is "a<kind> <number>", followed for a frame variable's address
// by the frame base it was taken in; an address without one (as older files write every address)
// is resolved in the frame that uses it. A string is its quote mark and its bytes, except that one
// holding a line break is "e" and its bytes with "\\", "\n" and "\r" for a backslash, a line feed
// and a carriage return. A thread waiting for a macro or in a dialogue pause keeps the macro's id
// or the ticks left on the line after its wait kind (a file without that line restores the wait
// with id 0 or no ticks left). A thread of the handler of event n names it as trigger -2 - n. The
// thread that holds exclusive control has the line "EXCLUSIVE" after "THREAD" (and "BREAKED").
//
// Variables are matched by name (letter case ignored), so a script that changed since the game
// was saved still gets the values of the variables it kept; the threads come back only when the
// instructions of the code are the ones they were saved with.
//
// Nothing read is trusted: every count is bounded by what the file holds and by the table it
// fills (stacks of kSailStackSize entries, lists of kMaxListCount elements, nesting of
// kMaxListDepth), a code position must lie inside the code, and a damaged file ends the load
// with ESailStateError naming the line, never with a half-built thread.
#pragma once

#include "core/diag/exception.h"

#include <string>

namespace kelm {

class ESailStateError : public Exception {
public:
    using Exception::Exception;
};

// A string on one line of a text file: backslashes, line feeds and carriage returns as "\\\\",
// "\\n" and "\\r". Unescaping gives false for a backslash followed by anything else.
std::string escape_line_breaks(const std::string& chars);
bool unescape_line_breaks(const std::string& escaped, std::string& chars);

// The text of a state file for the current script.
std::string SAIL_state_text();
// Writes it to the file (replaced whole, so a failed write keeps the old one).
void SAIL_save_state(const std::string& file);

// What loading found.
struct TSailStateLoad {
    // The instruction checksum matched and the threads were restored.
    bool threads_restored = true;
    // The text to show the player, empty when there is none.
    std::string notice;
};

// Applies a state file's text to the script that has just been loaded or compiled.
TSailStateLoad SAIL_load_state_text(const std::string& text);
// Reads the file through the game's files and applies it.
TSailStateLoad SAIL_load_state(const std::string& file);

// The text shown when the saved threads cannot run on the current code.
extern const char* const kSailScriptChangedText;

} // namespace kelm

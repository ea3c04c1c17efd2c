// The line reader `TKRAM3_TextReader`: reads a stream line by line and hands every non-empty
// line, from its first visible character, to a handler of the subclass (ground animations,
// custom animations and material definitions read themselves this way).
#pragma once

#include "core/text/stream.h"

#include <string>

namespace kelm {

class TKRAM3_TextReader {
public:
    TKRAM3_TextReader() = default;
    virtual ~TKRAM3_TextReader() = default;

    // Called once per line that has any character.
    virtual void Process(const std::string& line, void* user) = 0;
    // Reads from the stream's position to its end.
    virtual void LoadFromStream(TStream& stream, void* user);

    // Command = the text before the first blank, Params = the text after it without leading
    // blanks; true. Without a blank: Command empty, Params the whole line left-trimmed, false.
    static bool SplitLine(const std::string& line, std::string& Command, std::string& Params);
};

} // namespace kelm

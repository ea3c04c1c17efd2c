// Line reader over a stream.
#include "core/text/kram3_text_reader.h"

#include <vector>

namespace kelm {

namespace {
// Cuts codes 0 to 32, so tabs and control characters go as well as spaces; the unsigned cast keeps
// bytes above 127 from counting as negative and being cut.
std::string left_trim(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32)
        ++i;
    return text.substr(i);
}
} // namespace

void TKRAM3_TextReader::LoadFromStream(TStream& stream, void* user) {
    const std::string buffer = ReadToEnd(stream);
    // The text ends at the first 0, as a terminated buffer would.
    size_t end = 0;
    while (end < buffer.size() && buffer[end] != 0)
        ++end;
    size_t i = 0;
    while (i < end) {
        size_t start = i;
        while (i < end && buffer[i] != '\n' && buffer[i] != '\r')
            ++i;
        size_t visible = start;
        while (visible < i && static_cast<unsigned char>(buffer[visible]) <= 32)
            ++visible;
        // A line of blanks only keeps them all.
        if (visible == i) visible = start;
        if (i > visible) Process(std::string(buffer.data() + visible, i - visible), user);
        // Takes a whole run of line breaks at once, so CR LF counts as one break and empty lines
        // never reach Process. For "  ab\r\n\r\ncd" the handler gets "ab", then "cd".
        while (i < end && (buffer[i] == '\n' || buffer[i] == '\r'))
            ++i;
    }
}

bool TKRAM3_TextReader::SplitLine(const std::string& line, std::string& Command,
                                  std::string& Params) {
    // Only a space separates, not a tab: "size  10" gives "size" and "10".
    size_t blank = line.find(' ');
    if (blank == std::string::npos) {
        Command.clear();
        Params = left_trim(line);
        return false;
    }
    Command = line.substr(0, blank);
    Params = left_trim(line.substr(blank + 1));
    return true;
}

} // namespace kelm

// The sprite editor's attachment-point text files: line 0 the frame count F, line 1 the number
// of points per frame P, then F x P lines, frame after frame, each "x, y, z" (comma-separated
// integers, spaces around them ignored, a missing or invalid value 0; x and y relative to the
// canvas centre).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm::content {

// The lines of a text, split at line breaks ("\n", "\r\n" or "\r"); a break at the very end
// makes no further line.
std::vector<std::string> SplitTextLines(const std::string& text);

// The next comma-separated integer of `line` from `pos` (which moves past the comma); a field
// that is empty, no number or outside the 16-bit range reads as 0.
int16_t ReadNextIntFromStr(const std::string& line, size_t& pos);

struct TPointImport {
    std::string Error; // the message for the user; empty when the file was taken
    // Per frame its points, 6 bytes each (i16 x, y, z, little-endian).
    std::vector<std::vector<uint8_t>> Frames;
};

// Checks the lines against a document of `frameCount` frames and reads the points.
TPointImport ReadExtraData(const std::vector<std::string>& lines, int32_t frameCount);

} // namespace kelm::content

// Turning a PNG sheet into a sprite set, as the build does for the demo pictures: the sheet is a
// grid of equal cells, one frame per cell from left to right and top to bottom; an optional
// mask sheet of the same size marks (by any non-zero alpha) the pixels that take the player's
// side colour. The frames become a document that the export writes (smd_export.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm::content {

class TSMD;

struct TSpriteSource {
    std::string Picture;
    std::string SideMask; // empty: no side colours
    // Empty, or a text file of the frames' attachment points: line k holds frame k's 3-D points
    // as integers x y z, x y z ... (a blank line: none).
    std::string Points;
    int32_t CellWidth = 0;
    int32_t CellHeight = 0;
    bool IsUnit = false;
    bool HasHair = false;
    bool IsMammoth = false;
};

// The attachment points of a points file's text: per line (a frame) the bytes of its points,
// each value a little-endian 16-bit number. EPicException, naming `file`, for a word that is no
// 16-bit number, a count not in threes, over 64 points or more lines than `frames`.
std::vector<std::vector<uint8_t>> ParsePoints(const std::string& text, int32_t frames,
                                              const std::string& file);

// EPicException when a picture cannot be read or does not divide into whole cells.
std::unique_ptr<TSMD> DocumentFromSheet(const TSpriteSource& source);
// Writes the sprite set (and for ".gmx" / ".gmz" its ".p16").
void BuildSpriteSet(const TSpriteSource& source, const std::string& outFile);

// Reads a shipped sprite set back as the game will: the container, every picture's pixels and,
// for the palette types, the ".p16" beside it. Returns the problems found, each naming the file.
std::vector<std::string> CheckSpriteSet(const std::string& file);

} // namespace kelm::content

// Octree colour quantiser: colours are sorted into a tree of up to `colorBits` levels by the
// bits of their channels, and while there are more leaves than the wanted number of colours the
// deepest, most recently made branch is folded into one colour. The palette is the leaves'
// average colours in tree order, so the same colours always give the same palette.
#pragma once

#include "tools/content/colour_types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelm::content {

class TColorQuantizer {
public:
    TColorQuantizer(int32_t maxColors, int32_t colorBits);

    // pixels: count pixels of 3 bytes (blue, green, red), e.g. a 24-bit bitmap's row.
    void ProcessImage(const uint8_t* pixels, size_t count);
    // At most maxColors colours (alpha 0).
    std::vector<TRGBQuad> GetColorTable() const;
    int32_t ColorCount() const { return leafCount_; }

private:
    struct Node {
        bool Leaf = false;
        uint32_t PixelCount = 0;
        uint64_t Red = 0, Green = 0, Blue = 0;
        int32_t Child[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        int32_t Next = -1; // next reducible node of the same level
    };
    int32_t NewNode(int32_t level);
    void AddColor(uint8_t red, uint8_t green, uint8_t blue);
    void ReduceTree();
    void Collect(int32_t node, std::vector<TRGBQuad>& out) const;

    std::vector<Node> nodes_;
    std::vector<int32_t> reducible_;
    int32_t maxColors_;
    int32_t colorBits_;
    int32_t leafCount_ = 0;
};

} // namespace kelm::content

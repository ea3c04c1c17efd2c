// Octree colour quantising.
#include "tools/content/color_quantizer.h"

#include <algorithm>

namespace kelm::content {

// Builds a colour tree in which each pixel walks down from the root by its channel bits and is
// summed in a leaf, and branches are folded into leaves while there are too many. Nodes live in
// one vector and refer to each other by index, with the root at 0. Branches of a level are also
// chained through `Next` from `reducible_`, where folding finds them. The tree persists between
// ProcessImage calls, so a picture can be fed row by row before GetColorTable reads the averages.
TColorQuantizer::TColorQuantizer(int32_t maxColors, int32_t colorBits)
    : reducible_(size_t(std::clamp(colorBits, 1, 8)) + 1, -1), maxColors_(std::max(maxColors, 1)),
      colorBits_(std::clamp(colorBits, 1, 8)) {
    NewNode(0);
}

int32_t TColorQuantizer::NewNode(int32_t level) {
    Node n;
    n.Leaf = level == colorBits_;
    int32_t index = int32_t(nodes_.size());
    if (n.Leaf) {
        ++leafCount_;
    } else {
        // Linking at the head of the chain is what makes ReduceTree meet the newest branch first.
        n.Next = reducible_[size_t(level)];
        reducible_[size_t(level)] = index;
    }
    nodes_.push_back(n);
    return index;
}

void TColorQuantizer::AddColor(uint8_t red, uint8_t green, uint8_t blue) {
    int32_t node = 0;
    for (int32_t level = 0;; ++level) {
        // Testing for a leaf first keeps the shift below within 7..0, as nodes at level
        // `colorBits_` (at most 8) are leaves.
        if (nodes_[size_t(node)].Leaf) {
            Node& n = nodes_[size_t(node)];
            ++n.PixelCount;
            n.Red += red;
            n.Green += green;
            n.Blue += blue;
            return;
        }
        int shift = 7 - level;
        // Red 200, green 100, blue 50 have top bits 1, 0, 0, so child 4; their next bits 1, 1, 0
        // give child 6.
        int index =
            (((red >> shift) & 1) << 2) | (((green >> shift) & 1) << 1) | ((blue >> shift) & 1);
        int32_t child = nodes_[size_t(node)].Child[index];
        if (child < 0) {
            child = NewNode(level + 1);
            // NewNode may reallocate `nodes_`, so the parent is looked up again by index.
            nodes_[size_t(node)].Child[index] = child;
        }
        node = child;
    }
}

void TColorQuantizer::ReduceTree() {
    // No branches exist below the level found, so the children folded here are all leaves.
    int32_t level = colorBits_ - 1;
    while (level > 0 && reducible_[size_t(level)] < 0)
        --level;
    int32_t node = reducible_[size_t(level)];
    if (node < 0) return;
    Node& n = nodes_[size_t(node)];
    reducible_[size_t(level)] = n.Next;
    int32_t children = 0;
    for (int32_t& c : n.Child) {
        if (c < 0) continue;
        const Node& child = nodes_[size_t(c)];
        n.Red += child.Red;
        n.Green += child.Green;
        n.Blue += child.Blue;
        n.PixelCount += child.PixelCount;
        ++children;
        c = -1;
    }
    n.Leaf = true;
    // Three children fold into one leaf, lowering the count by 2.
    leafCount_ -= children - 1;
}

void TColorQuantizer::ProcessImage(const uint8_t* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        AddColor(pixels[i * 3 + 2], pixels[i * 3 + 1], pixels[i * 3]);
        while (leafCount_ > maxColors_) {
            int32_t before = leafCount_;
            ReduceTree();
            if (leafCount_ == before) break;
        }
    }
}

void TColorQuantizer::Collect(int32_t node, std::vector<TRGBQuad>& out) const {
    const Node& n = nodes_[size_t(node)];
    if (n.Leaf) {
        if (n.PixelCount == 0) return;
        out.push_back(TRGBQuad{uint8_t(n.Blue / n.PixelCount), uint8_t(n.Green / n.PixelCount),
                               uint8_t(n.Red / n.PixelCount), 0});
        return;
    }
    for (int32_t c : n.Child)
        if (c >= 0) Collect(c, out);
}

std::vector<TRGBQuad> TColorQuantizer::GetColorTable() const {
    std::vector<TRGBQuad> out;
    Collect(0, out);
    if (out.size() > size_t(maxColors_)) out.resize(size_t(maxColors_));
    return out;
}

} // namespace kelm::content

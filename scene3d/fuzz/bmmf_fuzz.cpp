// The model reader over outside bytes, and the collision shapes built from what it accepts.
#include "core/text/stream.h"
#include "scene3d/binary_model.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    kelm::TBinaryModelFile file;
    try {
        kelm::ReadBinaryModel(stream, file);
    } catch (const kelm::Exception&) {
    }
    kelm::TMemoryStream again(std::vector<uint8_t>(data, data + size));
    kelm::TKRAM3_BinaryModel model;
    model.LoadFromStream(again);
    if (model.VertCount() < 4096) {
        model.MakeConvexHullCollision();
        model.MakeTreeCollision();
    }
    return 0;
}

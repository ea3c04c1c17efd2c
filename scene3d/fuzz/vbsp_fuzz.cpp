// The level reader over outside bytes: the lumps, the entity text and the geometry and light
// maps built from them, as a level load does before anything goes to OpenGL.
#include "core/text/stream.h"
#include "scene3d/vbsp.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    kelm::TVBSPFile file;
    try {
        if (!kelm::ReadVBSPFile(stream, file)) return 0;
        const auto entities = kelm::ProcessEntities(file.Entities);
        kelm::ModelOrigins(entities, file.Models.size());
        std::vector<kelm::TVertexData> vertices;
        std::vector<kelm::TFaceData> faces;
        kelm::BuildGeometry(file, vertices, faces);
        for (const auto& face : file.Faces)
            for (int32_t slot = 0; slot < 4; ++slot) {
                int32_t w = 0;
                int32_t h = 0;
                kelm::DecodeLightmap(file, face, slot, w, h);
            }
        for (const auto& d : file.TexDatas)
            kelm::TexDataName(file, d);
    } catch (const kelm::Exception&) {
    }
    return 0;
}

// The toolkit's static meshes: "BMMF" model files (a 21-byte header of tag, version and three
// counts; 32-byte vertices of position, texture coordinate and normal; 32-bit indices, three a
// triangle; 272-byte material groups naming a material and a texture; in version 3 a 48-byte
// record of centre, size and bounding box). The manager shares a model per file name with a use
// count. Models come from strangers: counts are checked against the bytes the file holds and
// every index and group against the arrays before anything is allocated or drawn.
#pragma once

#include "core/diag/exception.h"
#include "platform/physics/physics.h"
#include "render/garbage.h"
#include "scene3d/lua_matrix.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TStream;
class TOGL_VBO;
class TOGL_EBA;
class TGLSL_Program;

class EBinaryModelError : public Exception {
    using Exception::Exception;
};

constexpr int32_t BMMF_HEADER_SIZE = 21;
constexpr int32_t BMMF_VERTEX_SIZE = 32;
constexpr int32_t BMMF_MATERIAL_SIZE = 272;
constexpr int32_t BMMF_EXTRA_SIZE = 48;

struct TKRAM3_BM_Vert {
    TVector3f V{};
    std::array<float, 2> T{};
    TVector3f N{};
};

struct TKRAM3_BM_Material {
    int32_t Start = 0;
    int32_t Count = 0;
    uint32_t TextureID = 0;
    std::string Name;
    std::string TextureName;
};

struct TKRAM3_BM_Header_Extra {
    TVector3f Center{};
    TVector3f Size{};
    TVector3f BBMin{};
    TVector3f BBMax{};
};

// A model file's contents.
struct TBinaryModelFile {
    uint16_t Ver = 0;
    std::vector<TKRAM3_BM_Vert> Verts;
    std::vector<uint32_t> Indexs;
    std::vector<TKRAM3_BM_Material> Materials;
    TKRAM3_BM_Header_Extra Extra;
};

// False for a file of another tag or an unread version (0, 1 and 3 are read); EBinaryModelError
// for counts the file cannot hold, indices beyond the vertices and groups beyond the indices.
bool ReadBinaryModel(TStream& stream, TBinaryModelFile& file);
std::vector<uint8_t> WriteBinaryModel(const TBinaryModelFile& file);

enum class TModelCollision : int32_t { None = 0, Tree = 1, ConvexHull = 2 };

class TKRAM3_BinaryModel : public TGarbageItem {
public:
    TKRAM3_BinaryModel();
    ~TKRAM3_BinaryModel() override;
    TKRAM3_BinaryModel(const TKRAM3_BinaryModel&) = delete;
    TKRAM3_BinaryModel& operator=(const TKRAM3_BinaryModel&) = delete;

    // A rejected or damaged file leaves the model empty (the reason in LastError).
    void LoadFromStream(TStream& stream);
    void PrepareForRendering(bool freeData);
    // With a program: used and given the renderer's matrices; without, the current one draws.
    void Draw(TGLSL_Program* program);
    platform::PhysicsShapeRef MakeTreeCollision();
    platform::PhysicsShapeRef MakeConvexHullCollision();

    const TKRAM3_BM_Header_Extra& Extra() const { return FExtra; }
    const std::vector<TKRAM3_BM_Material>& Materials() const { return FMaterials; }
    const std::vector<int32_t>& MatIDs() const { return FMatIDs; }
    int32_t VertCount() const { return FVertCount; }
    int32_t IndexCount() const { return FIndexCount; }
    const std::string& LastError() const { return FLastError; }
    bool HasBuffers() const { return FVBO != nullptr; }

    std::string FFolder;
    platform::PhysicsShapeRef FCollision;
    // The world the collision was made for; a world that goes drops it (see the physics).
    const void* FCollisionWorld = nullptr;

private:
    std::vector<TKRAM3_BM_Vert> FVerts;
    std::vector<uint32_t> FIndexs;
    std::vector<TKRAM3_BM_Material> FMaterials;
    std::vector<int32_t> FMatIDs;
    std::vector<int32_t> FTextures;
    int32_t FVertCount = 0;
    int32_t FIndexCount = 0;
    int32_t FMatCount = 0;
    TKRAM3_BM_Header_Extra FExtra;
    std::unique_ptr<TOGL_VBO> FVBO;
    std::unique_ptr<TOGL_EBA> FEBA;
    std::string FLastError;
};

struct TKRAM3_BinaryModel_Manager_Item {
    std::string Name;
    TKRAM3_BinaryModel* Model = nullptr;
    int32_t Count = 0;
};

class TKRAM3_BinaryModel_Manager {
public:
    ~TKRAM3_BinaryModel_Manager();
    void Clear();
    // The shared model of the name (exact case), or one loaded now; null when the file is
    // missing. A collision is made only with a world (the owner object of the physics).
    TKRAM3_BinaryModel* LoadModel(const std::string& name, int32_t collisionType,
                                  const void* world);
    void FreeModel(TKRAM3_BinaryModel* model);
    // A model freed elsewhere (the GUI's close) leaves its item.
    void Forget(TKRAM3_BinaryModel* model);
    void Trim();
    const std::vector<TKRAM3_BinaryModel_Manager_Item>& Items() const { return FItems; }

private:
    std::vector<TKRAM3_BinaryModel_Manager_Item> FItems;
};

extern std::unique_ptr<TKRAM3_BinaryModel_Manager> BinaryModel_Manager;

void LUARegister_BinaryModel();

} // namespace kelm

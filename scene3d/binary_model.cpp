// The toolkit's static meshes; see binary_model.h.
#include "scene3d/binary_model.h"

#include "core/diag/debug_log.h"
#include "core/text/file_hooks.h"
#include "core/text/stream.h"
#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "platform/path.h"
#include "render/kgui_textures.h"
#include "render/ogl.h"
#include "scene3d/gl_helpers.h"
#include "scene3d/materials.h"
#include "scene3d/newton_lua.h"
#include "scene3d/ogl_lua.h"
#include "scene3d/records.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <lua5.2/lua.h>

namespace kelm {

// Loads, draws and shares static meshes and offers them to Lua. BINARYMODEL_CREATE asks the
// manager, which hands out a model it already holds or opens the file, decodes it, builds a
// collision shape if a world is given and moves the mesh into GL buffers. The vertex and index
// arrays are then freed, so whatever needs them must run before that step. Models are held by raw
// pointer with a use count; a model's destructor tells the manager to forget it, so the item list
// and the Lua handles do not keep a dead pointer.
std::unique_ptr<TKRAM3_BinaryModel_Manager> BinaryModel_Manager;

namespace {

// Position, one texture coordinate and normal: the attributes of the eight floats that
// PrepareForRendering packs for each vertex. Change the two together.
constexpr TVAATypes BMMF_VAAT = VAAT(vaatV) | VAAT(vaatT1) | VAAT(vaatN);

void ReadVec(TRecordReader& r, TVector3f& v) {
    for (float& f : v)
        f = r.F32();
}

void WriteVec(TRecordWriter& w, const TVector3f& v) {
    for (float f : v)
        w.F32(f);
}

// The caller must have checked the size against the stream first, because the whole block is
// allocated before reading. Size 0 gives an empty block without touching the stream.
std::vector<uint8_t> ReadBlock(TStream& stream, int64_t size) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0) stream.ReadBuffer(bytes.data(), static_cast<int32_t>(size));
    return bytes;
}

} // namespace

// A false return means the file is not one this reader takes, while an exception means it is one
// but damaged. After an exception the output may be partly filled, so callers should discard it.
bool ReadBinaryModel(TStream& stream, TBinaryModelFile& file) {
    file = TBinaryModelFile();
    uint8_t head[BMMF_HEADER_SIZE];
    if (stream.Read(head, BMMF_HEADER_SIZE) != BMMF_HEADER_SIZE) return false;
    TRecordReader h(head, sizeof head);
    h.Skip(1);
    // The tag is stored as a length byte and four characters after one skipped byte, so head[1] is
    // that length and has to be 4 as well.
    if (ReadShortString(h, 4) != "BMMF" || head[1] != 4) return false;
    const uint16_t ver = h.U16();
    if (ver == 2 || ver > 3) return false;
    h.Skip(1);
    const int32_t vertCount = h.I32();
    const int32_t indexCount = h.I32();
    const int32_t matCount = h.I32();
    if (vertCount < 0 || indexCount < 0 || matCount < 0)
        throw EBinaryModelError("Model file damaged: negative counts");
    // Computed in 64 bits, since a 32-bit product could wrap to a small number and pass the test.
    // Three vertices, three indices and one group in version 3 need 96 + 12 + 272 + 48 = 428
    // bytes.
    const int64_t need = int64_t(vertCount) * BMMF_VERTEX_SIZE + int64_t(indexCount) * 4 +
                         int64_t(matCount) * BMMF_MATERIAL_SIZE + (ver == 3 ? BMMF_EXTRA_SIZE : 0);
    // Counts what is left after the header. Extra bytes at the end are accepted and stay unread.
    const int64_t have = stream.Size() - stream.Position();
    if (need > have)
        throw EBinaryModelError("Model file damaged: its counts ask for " + std::to_string(need) +
                                " bytes, it holds " + std::to_string(have));
    file.Ver = ver;
    const std::vector<uint8_t> verts = ReadBlock(stream, int64_t(vertCount) * BMMF_VERTEX_SIZE);
    TRecordReader rv(verts.data(), verts.size());
    file.Verts.resize(size_t(vertCount));
    for (TKRAM3_BM_Vert& v : file.Verts) {
        ReadVec(rv, v.V);
        v.T[0] = rv.F32();
        v.T[1] = rv.F32();
        ReadVec(rv, v.N);
    }
    const std::vector<uint8_t> indexs = ReadBlock(stream, int64_t(indexCount) * 4);
    TRecordReader ri(indexs.data(), indexs.size());
    file.Indexs.resize(size_t(indexCount));
    for (uint32_t& i : file.Indexs) {
        i = ri.U32();
        // MakeTreeCollision and the GL draw use the indices without a test of their own and rely
        // on this one. With no vertices, any index is refused.
        if (i >= uint32_t(vertCount))
            throw EBinaryModelError("Model file damaged: an index names vertex " +
                                    std::to_string(i) + " of " + std::to_string(vertCount));
    }
    const std::vector<uint8_t> mats = ReadBlock(stream, int64_t(matCount) * BMMF_MATERIAL_SIZE);
    TRecordReader rm(mats.data(), mats.size());
    file.Materials.resize(size_t(matCount));
    for (TKRAM3_BM_Material& m : file.Materials) {
        m.Start = rm.I32();
        m.Count = rm.I32();
        m.TextureID = rm.U32();
        m.Name = ReadShortString(rm, 128);
        m.TextureName = ReadShortString(rm, 128);
        rm.Skip(2);
        // The sum is taken in 64 bits so that two large positive values cannot wrap below the
        // limit. A group may end exactly at the last index: start 3 and count 3 fit in 6 indices.
        if (m.Start < 0 || m.Count < 0 || int64_t(m.Start) + m.Count > indexCount)
            throw EBinaryModelError("Model file damaged: group '" + m.Name +
                                    "' lies beyond the indices");
    }
    // Other versions keep the zeroed Extra set at the top, so their bounding box reads as all
    // zeros.
    if (ver == 3) {
        uint8_t extra[BMMF_EXTRA_SIZE];
        stream.ReadBuffer(extra, BMMF_EXTRA_SIZE);
        TRecordReader re(extra, sizeof extra);
        ReadVec(re, file.Extra.Center);
        ReadVec(re, file.Extra.Size);
        ReadVec(re, file.Extra.BBMin);
        ReadVec(re, file.Extra.BBMax);
    }
    return true;
}

// Mirrors ReadBinaryModel field by field, skipped bytes included, so a layout change belongs in
// both. The counts come from the arrays, and Extra is written for version 3 alone. Indices and
// groups are not checked here; the reader would refuse bad ones.
std::vector<uint8_t> WriteBinaryModel(const TBinaryModelFile& file) {
    TRecordWriter w;
    w.U8(0);
    w.ShortString("BMMF", 4);
    w.U16(file.Ver);
    w.U8(0);
    w.I32(static_cast<int32_t>(file.Verts.size()));
    w.I32(static_cast<int32_t>(file.Indexs.size()));
    w.I32(static_cast<int32_t>(file.Materials.size()));
    for (const TKRAM3_BM_Vert& v : file.Verts) {
        WriteVec(w, v.V);
        w.F32(v.T[0]);
        w.F32(v.T[1]);
        WriteVec(w, v.N);
    }
    for (uint32_t i : file.Indexs)
        w.U32(i);
    for (const TKRAM3_BM_Material& m : file.Materials) {
        w.I32(m.Start);
        w.I32(m.Count);
        w.U32(m.TextureID);
        w.ShortString(m.Name, 128);
        w.ShortString(m.TextureName, 128);
        w.Zeros(2);
    }
    if (file.Ver == 3) {
        WriteVec(w, file.Extra.Center);
        WriteVec(w, file.Extra.Size);
        WriteVec(w, file.Extra.BBMin);
        WriteVec(w, file.Extra.BBMax);
    }
    return w.Data;
}

TKRAM3_BinaryModel::TKRAM3_BinaryModel() {
    // The box starts inside out, minimum above maximum, and stays so until a file is accepted.
    // LoadFromStream then replaces it.
    FExtra.BBMin = {99999, 99999, 99999};
    FExtra.BBMax = {-99999, -99999, -99999};
    Garbage.Add(this);
}

TKRAM3_BinaryModel::~TKRAM3_BinaryModel() {
    for (int32_t index : FTextures)
        if (index >= 0) TextureManager.FreeTexture_Index(index);
    // The stored ids are one above the material system's, with 0 for none: id 5 frees material 4.
    for (int32_t id : FMatIDs)
        if (id > 0) MaterialSystem.FreeMaterial(id - 1);
    if (BinaryModel_Manager) BinaryModel_Manager->Forget(this);
    Garbage.Delete(this);
}

void TKRAM3_BinaryModel::LoadFromStream(TStream& stream) {
    // Decodes into a local so that a file failing halfway leaves the model's own arrays untouched.
    // Only the exception path sets FLastError; a wrong tag or version returns without a message.
    TBinaryModelFile file;
    try {
        if (!ReadBinaryModel(stream, file)) return;
    } catch (const Exception& e) {
        FLastError = e.Message();
        DebugLog(LOG_ENGINE, "BMMF: " + FLastError);
        return;
    }
    FVerts = std::move(file.Verts);
    FIndexs = std::move(file.Indexs);
    FMaterials = std::move(file.Materials);
    // The counts are kept apart because PrepareForRendering can free the arrays, while the buffers
    // and the accessors still need them.
    FVertCount = static_cast<int32_t>(FVerts.size());
    FIndexCount = static_cast<int32_t>(FIndexs.size());
    FMatCount = static_cast<int32_t>(FMaterials.size());
    FMatIDs.assign(FMaterials.size(), 0);
    FExtra = file.Extra;
}

// Needs the arrays, so a call after they were freed returns at once and leaves the buffers as they
// are. Without a current GL context no buffers or textures are made and Draw does nothing, but the
// materials are still loaded.
void TKRAM3_BinaryModel::PrepareForRendering(bool freeData) {
    if (FVerts.empty() || FIndexs.empty()) return;
    if (OGLContextCurrent()) {
        // Copies each vertex into eight consecutive floats, so the buffer does not depend on how
        // the struct is laid out. Three vertices give 24 floats, or 96 bytes, which matches
        // FVertCount * 32.
        std::vector<float> packed;
        packed.reserve(FVerts.size() * 8);
        for (const TKRAM3_BM_Vert& v : FVerts)
            packed.insert(packed.end(),
                          {v.V[0], v.V[1], v.V[2], v.T[0], v.T[1], v.N[0], v.N[1], v.N[2]});
        FVBO = std::make_unique<TOGL_VBO>(BMMF_VAAT, FVertCount * BMMF_VERTEX_SIZE, packed.data(),
                                          GL_STATIC_DRAW);
        FEBA = std::make_unique<TOGL_EBA>(FIndexCount * 4, FIndexs.data(), GL_STATIC_DRAW);
        LeaveDrawState();
    }
    FTextures.assign(FMaterials.size(), -1);
    for (size_t m = 0; m < FMaterials.size(); ++m) {
        TKRAM3_BM_Material& group = FMaterials[m];
        TKGUI_Texture texture;
        // The file's extension is replaced: a group naming "hull.tga" loads "textures\hull.png".
        texture.Filename =
            BackslashPath(platform::ChangeFileExtension("textures\\" + group.TextureName, ".png"));
        texture.Linear = true;
        if (OGLContextCurrent()) TextureManager.LoadTexture(texture, true);
        // Keeps the index of a texture that really loaded, as the destructor has to free it. The
        // default texture used in its place is recorded as -1 and so is not freed by this model.
        // The id read from the file is overwritten either way.
        FTextures[m] = texture.ID ? texture.Index : -1;
        group.TextureID = texture.ID ? static_cast<uint32_t>(texture.ID) : DefaultTexture();
        // A material beside the model wins over the shared one: for folder "models\" and group
        // "hull", "models\materials\hull.mat" is tried before "materials\hull.mat". With an empty
        // folder only the shared one is tried.
        int32_t mat = -1;
        if (!FFolder.empty())
            mat = MaterialSystem.LoadMaterial(
                BackslashPath(FFolder + "materials\\" + group.Name + ".mat"), false);
        if (mat < 0)
            mat = MaterialSystem.LoadMaterial(BackslashPath("materials\\" + group.Name + ".mat"),
                                              true);
        // Stored one higher so that 0 can mean none: material 0 becomes 1, and a failed load, -1,
        // becomes 0.
        FMatIDs[m] = mat + 1;
    }
    if (freeData) {
        FVerts.clear();
        FVerts.shrink_to_fit();
        FIndexs.clear();
        FIndexs.shrink_to_fit();
    }
}

// Needs the buffers and texture ids set by PrepareForRendering. A null program leaves the program
// in use as it is. The groups are drawn in file order, each with its texture; the material ids
// play no part here.
void TKRAM3_BinaryModel::Draw(TGLSL_Program* program) {
    if (!FVBO || !FEBA) return;
    FVBO->Bind();
    FEBA->Bind();
    if (program) {
        program->Use();
        program->SetMatrixs();
    }
    glActiveTexture(GL_TEXTURE0);
    for (const TKRAM3_BM_Material& group : FMaterials) {
        glBindTexture(GL_TEXTURE_2D, group.TextureID);
        // With an index buffer bound, the last argument is a byte offset into it, not an address.
        // A group starting at index 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, group.Count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(uintptr_t(group.Start) * 4));
    }
    LeaveDrawState();
}

// Writes out three corners, nine floats, for each triangle, and must run while the arrays are
// still held.
platform::PhysicsShapeRef TKRAM3_BinaryModel::MakeTreeCollision() {
    std::vector<float> triangles;
    triangles.reserve(FIndexs.size() * 3);
    // The bound drops an incomplete last triangle: 7 indices give two triangles.
    for (size_t t = 0; t + 2 < FIndexs.size(); t += 3)
        for (size_t k = 0; k < 3; ++k) {
            const TVector3f& p = FVerts[FIndexs[t + k]].V;
            triangles.insert(triangles.end(), p.begin(), p.end());
        }
    FCollision = platform::MakeTreeShape(triangles);
    return FCollision;
}

// Takes all vertices, whether or not a triangle uses them. Without vertices, as after the arrays
// were freed, the shape is null and replaces any earlier one.
platform::PhysicsShapeRef TKRAM3_BinaryModel::MakeConvexHullCollision() {
    std::vector<float> points;
    points.reserve(FVerts.size() * 3);
    for (const TKRAM3_BM_Vert& v : FVerts)
        points.insert(points.end(), v.V.begin(), v.V.end());
    FCollision = points.empty() ? nullptr : platform::MakeConvexHullShape(points, 0);
    return FCollision;
}

TKRAM3_BinaryModel_Manager::~TKRAM3_BinaryModel_Manager() {
    Clear();
}

void TKRAM3_BinaryModel_Manager::Clear() {
    // The list is swapped out first because each delete can call Forget, which edits and trims
    // FItems; looping over FItems itself would then break. Models are deleted whatever their use
    // count.
    std::vector<TKRAM3_BinaryModel_Manager_Item> items;
    items.swap(FItems);
    for (auto& item : items)
        if (item.Count > 0) delete item.Model;
}

// Each successful call adds one use, to be matched by one FreeModel. When the model is already
// held, the collision type and world of the new call are ignored: the first load decided them.
TKRAM3_BinaryModel* TKRAM3_BinaryModel_Manager::LoadModel(const std::string& name,
                                                          int32_t collisionType,
                                                          const void* world) {
    for (auto& item : FItems)
        if (item.Count > 0 && item.Model && item.Name == name) {
            ++item.Count;
            return item.Model;
        }
    std::unique_ptr<TStream> stream = CustomFileLoader ? CustomFileLoader(name, false) : nullptr;
    if (!stream) return nullptr;
    auto* model = new TKRAM3_BinaryModel();
    // A rejected file still gives a model, empty but not null, which is listed and counted like
    // the others. Null comes back only when no stream could be opened.
    model->LoadFromStream(*stream);
    // The shapes are built from the vertex arrays, so this has to stay ahead of
    // PrepareForRendering(true), which frees them.
    if (world) {
        if (collisionType == int32_t(TModelCollision::Tree)) model->MakeTreeCollision();
        if (collisionType == int32_t(TModelCollision::ConvexHull)) model->MakeConvexHullCollision();
        if (model->FCollision) model->FCollisionWorld = world;
    }
    // Keeps the trailing backslash, as PrepareForRendering appends "materials\" directly:
    // "models\hull.bm" gives "models\". It must be set before that call.
    const size_t slash = name.find_last_of('\\');
    model->FFolder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    model->PrepareForRendering(true);
    TKRAM3_BinaryModel_Manager_Item entry{name.substr(0, 255), model, 1};
    // Fills a released slot in the middle of the list before growing it.
    auto free = std::find_if(FItems.begin(), FItems.end(),
                             [](const auto& item) { return item.Count <= 0 || !item.Model; });
    if (free != FItems.end())
        *free = entry;
    else
        FItems.push_back(entry);
    return model;
}

// Gives back one use; at 2 the count drops to 1 and the model stays. A pointer the manager does
// not hold is ignored, so nothing is deleted twice through here.
void TKRAM3_BinaryModel_Manager::FreeModel(TKRAM3_BinaryModel* model) {
    for (auto& item : FItems) {
        if (item.Count <= 0 || item.Model != model) continue;
        if (--item.Count <= 0) {
            // The slot is emptied before the delete, so the Forget called by the destructor no
            // longer finds the model.
            item = TKRAM3_BinaryModel_Manager_Item();
            ForgetLuaHandle(model);
            delete model;
            Trim();
        }
        // Must leave the loop here: the deletion and Trim can have shortened FItems, which makes
        // the loop's iterators invalid.
        return;
    }
}

// Drops the entry without deleting the model, since the destructor itself calls this. The use
// count is not considered.
void TKRAM3_BinaryModel_Manager::Forget(TKRAM3_BinaryModel* model) {
    for (auto& item : FItems)
        if (item.Model == model) item = TKRAM3_BinaryModel_Manager_Item();
    ForgetLuaHandle(model);
    Trim();
}

// Removes free slots from the end only, so used, free, free shrinks to one item, while a free slot
// before a used one waits for LoadModel.
void TKRAM3_BinaryModel_Manager::Trim() {
    while (!FItems.empty() && (FItems.back().Count <= 0 || !FItems.back().Model))
        FItems.pop_back();
}

namespace {

TKRAM3_BinaryModel* ModelArg(lua_State* L, int index) {
    return lua_stringtoClass<TKRAM3_BinaryModel>(L, index);
}

// Creates the manager on first use. The world is an optional third argument, without which no
// collision is made. Failure returns the string "0", matching the handles, which are strings too.
int L_BINARYMODEL_CREATE(lua_State* L) {
    if (!BinaryModel_Manager) BinaryModel_Manager = std::make_unique<TKRAM3_BinaryModel_Manager>();
    TNewtonWorld* world = lua_gettop(L) >= 3 ? lua_stringtoClass<TNewtonWorld>(L, 3) : nullptr;
    TKRAM3_BinaryModel* model =
        BinaryModel_Manager->LoadModel(BackslashPath(LuaText(L, 1)), LuaInt(L, 2), world);
    if (!model) {
        lua_pushstring(L, "0");
        return 1;
    }
    lua_pushClassAsString(L, model);
    return 1;
}

int L_BINARYMODEL_FREE(lua_State* L) {
    if (TKRAM3_BinaryModel* model = ModelArg(L, 1); model && BinaryModel_Manager)
        BinaryModel_Manager->FreeModel(model);
    return 0;
}

int L_BINARYMODEL_DRAW(lua_State* L) {
    if (TKRAM3_BinaryModel* model = ModelArg(L, 1)) model->Draw(GetGLSLFromPointer(L, 2));
    return 0;
}

// Pushes the box minimum, box maximum, size and centre, in an order different from the file's. A
// bad handle returns no values at all.
int L_BINARYMODEL_INFO(lua_State* L) {
    TKRAM3_BinaryModel* model = ModelArg(L, 1);
    if (!model || !BinaryModel_Manager) return 0;
    const TKRAM3_BM_Header_Extra& e = model->Extra();
    lua_pushVector3f(L, e.BBMin);
    lua_pushVector3f(L, e.BBMax);
    lua_pushVector3f(L, e.Size);
    lua_pushVector3f(L, e.Center);
    return 4;
}

} // namespace

void LUARegister_BinaryModel() {
    SetLuaApiFunction("BINARYMODEL_CREATE", L_BINARYMODEL_CREATE);
    SetLuaApiFunction("BINARYMODEL_FREE", L_BINARYMODEL_FREE);
    SetLuaApiFunction("BINARYMODEL_DRAW", L_BINARYMODEL_DRAW);
    SetLuaApiFunction("BINARYMODEL_INFO", L_BINARYMODEL_INFO);
}

} // namespace kelm

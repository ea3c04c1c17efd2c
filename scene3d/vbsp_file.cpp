// The compiled-level file; see vbsp_file.h.
#include "scene3d/vbsp_file.h"

#include "core/text/stream.h"
#include "scene3d/records.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kelm {

namespace {

// Turns a level stream into a TVBSPFile and a TVBSPFile back into bytes. Reading goes header
// first, then each lump listed here is loaded whole and split into fixed-size records, and the
// cross references are checked last, once the tables they point into are filled. A lump must be
// listed here and also have a case in ReadVBSPFile to reach the result. The writer lays its fields
// out in the same order as the readers, so a change to one side needs the same change on the
// other.
constexpr int32_t kLumpsRead[] = {
    VBSP_LUMP_ENTITYS, VBSP_LUMP_TEXDATA,        VBSP_LUMP_VERTEXS,       VBSP_LUMP_TEXINFO,
    VBSP_LUMP_FACES,   VBSP_LUMP_LIGHTMAPS,      VBSP_LUMP_EDGES,         VBSP_LUMP_SURFEDGES,
    VBSP_LUMP_MODELS,  VBSP_LUMP_TEXDATASTRINGD, VBSP_LUMP_TEXDATASTRINGT};

// Does not return, so the checks below need no else branch and may rely on their condition
// afterwards.
[[noreturn]] void Fail(const std::string& what) {
    throw EVBSPError("Level file damaged: " + what);
}

// The lump's bytes; its place in the file checked first.
std::vector<uint8_t> LoadLump(TStream& stream, const TVBSPHeader& header, int32_t number,
                              int64_t fileSize) {
    const TVBSP_Lump& lump = header.Lumps[size_t(number)];
    // The sum is made in 64 bits because offset and length can each be near the 32-bit limit and
    // would overflow together. The check also comes before the buffer is allocated, so a wild
    // length cannot ask for more memory than the file has bytes.
    if (lump.Offset < 0 || lump.Length < 0 || int64_t(lump.Offset) + lump.Length > fileSize)
        Fail("lump " + std::to_string(number) + " lies outside the file");
    std::vector<uint8_t> bytes(size_t(lump.Length));
    // An unused lump, offset 0 and length 0, ends here without a seek or a read.
    if (lump.Length == 0) return bytes;
    stream.SetPosition(lump.Offset);
    stream.ReadBuffer(bytes.data(), lump.Length);
    return bytes;
}

// Splits a lump into records of size bytes. The count is rounded down, so 100 bytes of 32-byte
// records give 3 records and the last 4 bytes are ignored. The read function must consume exactly
// size bytes, or every record after the first starts at the wrong place.
template <class T, class F>
std::vector<T> Records(const std::vector<uint8_t>& bytes, size_t size, F read) {
    std::vector<T> out(bytes.size() / size);
    TRecordReader r(bytes.data(), bytes.size());
    for (T& item : out)
        read(r, item);
    return out;
}

void ReadVector(TRecordReader& r, TVBSPVertex& v) {
    for (float& f : v)
        f = r.F32();
}

// Consumes the 56 bytes of VBSP_FACE_SIZE in file order; the order of the fields matters more than
// their names.
void ReadFace(TRecordReader& r, TVBSPFace& f) {
    f.PlanceNum = r.U16();
    f.Side = r.U8();
    f.OnNode = r.U8();
    f.FirstEdge = r.I32();
    f.NumEdges = r.I16();
    f.TexInfo = r.I16();
    f.DispInfo = r.I16();
    f.SurfaceFogVolumeID = r.I16();
    for (uint8_t& s : f.Styles)
        s = r.U8();
    f.LightOffset = r.I32();
    f.Area = r.F32();
    for (int32_t& v : f.LightmapTextureMinsInLuxels)
        v = r.I32();
    for (int32_t& v : f.LightmapTextureSizeInLuxels)
        v = r.I32();
    f.OrigFace = r.I32();
    f.FirstPrimId = r.U16();
    // Two bytes that the record does not keep, stepped over so that SmoothingGroup is read from
    // byte 52.
    r.Skip(2);
    f.SmoothingGroup = r.U32();
}

// Two rows of four floats twice make 64 bytes, and the two integers bring it to the 72 of
// VBSP_TEXINFO_SIZE.
void ReadTexInfo(TRecordReader& r, TVBSPTexInfo& t) {
    for (auto& row : t.TextureVects)
        for (float& v : row)
            v = r.F32();
    for (auto& row : t.LightmapVects)
        for (float& v : row)
            v = r.F32();
    t.Flags = r.I32();
    t.Texdata = r.I32();
}

void ReadTexData(TRecordReader& r, TVBSPTexData& t) {
    ReadVector(r, t.Reflectivity);
    t.NameStringTabelID = r.I32();
    t.Width = r.I32();
    t.Height = r.I32();
    t.ViewWidth = r.I32();
    t.ViewHeight = r.I32();
}

void ReadModel(TRecordReader& r, TVBSPModel& m) {
    ReadVector(r, m.Min);
    ReadVector(r, m.Max);
    ReadVector(r, m.Origin);
    m.Node = r.I32();
    m.FirstFace = r.I32();
    m.NumFaces = r.I32();
}

// Every index one record gives into another names an existing record.
void CheckReferences(const TVBSPFile& f) {
    const auto faces = int64_t(f.Faces.size());
    for (size_t i = 0; i < f.Models.size(); ++i) {
        const TVBSPModel& m = f.Models[i];
        // Comes first because the counting loop below indexes Faces with these ranges; it also
        // keeps FirstFace + NumFaces there within 32 bits.
        if (m.FirstFace < 0 || m.NumFaces < 0 || int64_t(m.FirstFace) + m.NumFaces > faces)
            Fail("model " + std::to_string(i) + " names faces beyond the " + std::to_string(faces) +
                 " of the level");
    }
    // Every face and every edge-list entry belongs to one model and one face in a compiled
    // level; ranges that repeat them would multiply the vertex buffer and the draw calls.
    int64_t modelFaces = 0;
    int64_t corners = 0;
    for (const TVBSPModel& m : f.Models) {
        modelFaces += m.NumFaces;
        // Tested before the faces of this model are walked, so all the walks together visit no
        // more faces than the level holds, even if many models name the same range.
        if (modelFaces > faces) Fail("the models name more faces than the level holds");
        // Negative edge counts are refused only further down, so here they count as 0; otherwise
        // one of them would lower the sum and hide too many corners elsewhere.
        for (int32_t k = m.FirstFace; k < m.FirstFace + m.NumFaces; ++k)
            corners += std::max<int16_t>(f.Faces[size_t(k)].NumEdges, 0);
    }
    if (corners > int64_t(f.SurfEdges.size()))
        Fail("the faces name more corners than the edge list holds");
    // The vertex buffer (28 bytes a corner) is sized in 32 bits.
    if (corners > INT32_MAX / 28) Fail("the level has more corners than one vertex buffer holds");
    const auto surfEdges = int64_t(f.SurfEdges.size());
    for (size_t i = 0; i < f.Faces.size(); ++i) {
        const TVBSPFace& face = f.Faces[i];
        if (face.FirstEdge < 0 || face.NumEdges < 0 ||
            int64_t(face.FirstEdge) + face.NumEdges > surfEdges)
            Fail("face " + std::to_string(i) + " names edges beyond the edge list");
        // A negative TexInfo passes and means that the face has no projection; whoever follows the
        // index must test for that first.
        if (face.TexInfo >= 0 && size_t(face.TexInfo) >= f.TexInfos.size())
            Fail("face " + std::to_string(i) + " names a missing texture projection");
        for (int k = 0; k < 2; ++k)
            if (face.LightmapTextureSizeInLuxels[size_t(k)] < -4096 ||
                face.LightmapTextureSizeInLuxels[size_t(k)] > 4096)
                Fail("face " + std::to_string(i) + " has a light map of impossible size");
    }
    const auto edges = int64_t(f.Edges.size());
    for (int32_t s : f.SurfEdges) {
        // The sign gives the direction in which the edge is walked, so -5 and 5 both name edge 5.
        // Widening before the negation matters because the lowest 32-bit value has no positive
        // counterpart.
        const int64_t e = s < 0 ? -int64_t(s) : int64_t(s);
        if (e >= edges) Fail("an edge list entry names a missing edge");
    }
    for (const TVBSPEdge& e : f.Edges)
        if (e.First >= f.Vertexs.size() || e.Second >= f.Vertexs.size())
            Fail("an edge names a missing vertex");
    for (size_t i = 0; i < f.TexInfos.size(); ++i) {
        const int32_t d = f.TexInfos[i].Texdata;
        // As with a face's TexInfo, a negative index is let through as naming no texture.
        if (d >= 0 && size_t(d) >= f.TexDatas.size())
            Fail("texture projection " + std::to_string(i) + " names a missing texture");
    }
    for (const TVBSPTexData& d : f.TexDatas) {
        // Only the index into the string table is checked here. The offset found in the table is
        // not, and GetString answers one outside the data with an empty name.
        if (d.NameStringTabelID < 0 || size_t(d.NameStringTabelID) >= f.TexStringTable.size())
            Fail("a texture names a missing name");
        if (d.Width <= 0 || d.Height <= 0) Fail("a texture has no size");
    }
}

} // namespace

// Clears the result first, so a false return leaves an empty level rather than the previous one. A
// damaged lump or reference raises EVBSPError instead, and file may then be partly filled, so the
// caller must not use it.
bool ReadVBSPFile(TStream& stream, TVBSPFile& file) {
    file = TVBSPFile();
    const int64_t size = stream.Size();
    if (size < VBSP_HEADER_SIZE) return false;
    std::vector<uint8_t> head(VBSP_HEADER_SIZE);
    stream.SetPosition(0);
    stream.ReadBuffer(head.data(), VBSP_HEADER_SIZE);
    if (std::memcmp(head.data(), "VBSP", 4) != 0) return false;
    TRecordReader r(head.data(), head.size());
    TVBSPHeader& h = file.Header;
    r.Bytes(h.ID.data(), 4);
    h.Version = r.I32();
    // Each entry takes 16 bytes: 64 of them with the tag, the version and the revision make 4 + 4
    // + 1024 + 4 = 1036, which is VBSP_HEADER_SIZE.
    for (TVBSP_Lump& lump : h.Lumps) {
        lump.Offset = r.I32();
        lump.Length = r.I32();
        lump.Version = r.I32();
        r.Bytes(lump.ID.data(), 4);
    }
    h.Revision = r.I32();
    for (int32_t number : kLumpsRead) {
        const std::vector<uint8_t> bytes = LoadLump(stream, h, number, size);
        switch (number) {
        case VBSP_LUMP_ENTITYS:
            file.Entities.assign(bytes.begin(), bytes.end());
            break;
        case VBSP_LUMP_TEXDATA:
            file.TexDatas = Records<TVBSPTexData>(bytes, VBSP_TEXDATA_SIZE, ReadTexData);
            break;
        case VBSP_LUMP_VERTEXS:
            file.Vertexs = Records<TVBSPVertex>(bytes, 12, ReadVector);
            break;
        case VBSP_LUMP_TEXINFO:
            file.TexInfos = Records<TVBSPTexInfo>(bytes, VBSP_TEXINFO_SIZE, ReadTexInfo);
            break;
        case VBSP_LUMP_FACES:
            file.Faces = Records<TVBSPFace>(bytes, VBSP_FACE_SIZE, ReadFace);
            break;
        case VBSP_LUMP_LIGHTMAPS:
            file.Lighting = bytes;
            break;
        case VBSP_LUMP_EDGES:
            file.Edges = Records<TVBSPEdge>(bytes, 4, [](TRecordReader& rr, TVBSPEdge& e) {
                e.First = rr.U16();
                e.Second = rr.U16();
            });
            break;
        case VBSP_LUMP_SURFEDGES:
            file.SurfEdges =
                Records<int32_t>(bytes, 4, [](TRecordReader& rr, int32_t& v) { v = rr.I32(); });
            break;
        case VBSP_LUMP_MODELS:
            file.Models = Records<TVBSPModel>(bytes, VBSP_MODEL_SIZE, ReadModel);
            break;
        case VBSP_LUMP_TEXDATASTRINGD:
            file.TexStringData.assign(bytes.begin(), bytes.end());
            break;
        case VBSP_LUMP_TEXDATASTRINGT:
            file.TexStringTable =
                Records<int32_t>(bytes, 4, [](TRecordReader& rr, int32_t& v) { v = rr.I32(); });
            break;
        default:
            break;
        }
    }
    // Has to wait for the whole loop, since a record may point into a lump that is loaded later,
    // as faces do into the edge list.
    CheckReferences(file);
    return true;
}

std::string GetString(const std::vector<char>& data, int32_t start) {
    if (start < 0 || size_t(start) >= data.size()) return {};
    std::string s;
    // Stops at the end of the data as well as at a zero byte, so a last name without its
    // terminator is still returned. With the data "a", zero, "bc", zero, start 2 gives "bc" and
    // start 3 gives "c".
    for (size_t i = size_t(start); i < data.size() && data[i] != '\0'; ++i)
        s += data[i];
    return s;
}

// Goes through two steps: the entry's index picks an offset from the string table, and the offset
// picks the name from the string data. The index is tested again because the function also accepts
// records that did not pass through ReadVBSPFile.
std::string TexDataName(const TVBSPFile& file, const TVBSPTexData& texData) {
    if (texData.NameStringTabelID < 0 ||
        size_t(texData.NameStringTabelID) >= file.TexStringTable.size())
        return {};
    return GetString(file.TexStringData, file.TexStringTable[size_t(texData.NameStringTabelID)]);
}

// Builds all lump contents first, because the header in front of them needs their lengths. Nothing
// is checked on the way; bad references show only when the result is read again.
std::vector<uint8_t> WriteVBSPFile(const TVBSPFile& file) {
    std::vector<std::vector<uint8_t>> lumps(MAX_VBSP_LUMPS);
    lumps[VBSP_LUMP_ENTITYS].assign(file.Entities.begin(), file.Entities.end());
    TRecordWriter w;
    for (const TVBSPTexData& d : file.TexDatas) {
        for (float v : d.Reflectivity)
            w.F32(v);
        w.I32(d.NameStringTabelID);
        w.I32(d.Width);
        w.I32(d.Height);
        w.I32(d.ViewWidth);
        w.I32(d.ViewHeight);
    }
    lumps[VBSP_LUMP_TEXDATA] = std::move(w.Data);
    // The writer is reset after its data is moved out, so each lump starts empty; this repeats
    // after every lump built with it.
    w = {};
    for (const TVBSPVertex& v : file.Vertexs)
        for (float f : v)
            w.F32(f);
    lumps[VBSP_LUMP_VERTEXS] = std::move(w.Data);
    w = {};
    for (const TVBSPTexInfo& t : file.TexInfos) {
        for (const auto& row : t.TextureVects)
            for (float v : row)
                w.F32(v);
        for (const auto& row : t.LightmapVects)
            for (float v : row)
                w.F32(v);
        w.I32(t.Flags);
        w.I32(t.Texdata);
    }
    lumps[VBSP_LUMP_TEXINFO] = std::move(w.Data);
    w = {};
    for (const TVBSPFace& f : file.Faces) {
        w.U16(f.PlanceNum);
        w.U8(f.Side);
        w.U8(f.OnNode);
        w.I32(f.FirstEdge);
        w.I16(f.NumEdges);
        w.I16(f.TexInfo);
        w.I16(f.DispInfo);
        w.I16(f.SurfaceFogVolumeID);
        for (uint8_t s : f.Styles)
            w.U8(s);
        w.I32(f.LightOffset);
        w.F32(f.Area);
        for (int32_t v : f.LightmapTextureMinsInLuxels)
            w.I32(v);
        for (int32_t v : f.LightmapTextureSizeInLuxels)
            w.I32(v);
        w.I32(f.OrigFace);
        w.U16(f.FirstPrimId);
        // Fills the two bytes that ReadFace skips. They are written as zeros, so whatever a loaded
        // level had there is not carried over.
        w.Zeros(2);
        w.U32(f.SmoothingGroup);
    }
    lumps[VBSP_LUMP_FACES] = std::move(w.Data);
    lumps[VBSP_LUMP_LIGHTMAPS] = file.Lighting;
    w = {};
    for (const TVBSPEdge& e : file.Edges) {
        w.U16(e.First);
        w.U16(e.Second);
    }
    lumps[VBSP_LUMP_EDGES] = std::move(w.Data);
    w = {};
    for (int32_t s : file.SurfEdges)
        w.I32(s);
    lumps[VBSP_LUMP_SURFEDGES] = std::move(w.Data);
    w = {};
    for (const TVBSPModel& m : file.Models) {
        for (const TVBSPVertex* v : {&m.Min, &m.Max, &m.Origin})
            for (float f : *v)
                w.F32(f);
        w.I32(m.Node);
        w.I32(m.FirstFace);
        w.I32(m.NumFaces);
    }
    lumps[VBSP_LUMP_MODELS] = std::move(w.Data);
    // Copied with its zero bytes, since the table's offsets count from the start of this data and
    // rely on them to end each name.
    lumps[VBSP_LUMP_TEXDATASTRINGD].assign(file.TexStringData.begin(), file.TexStringData.end());
    w = {};
    for (int32_t s : file.TexStringTable)
        w.I32(s);
    lumps[VBSP_LUMP_TEXDATASTRINGT] = std::move(w.Data);

    TRecordWriter out;
    out.Bytes("VBSP", 4);
    out.I32(file.Header.Version);
    // Lump data starts right after the header and follows in lump order without padding. If lump 0
    // has 100 bytes, lump 1 none and lump 2 has 32, their offsets are 1036, 0 and 1136, and the
    // next filled lump starts at 1168.
    int32_t offset = VBSP_HEADER_SIZE;
    for (int32_t k = 0; k < MAX_VBSP_LUMPS; ++k) {
        const auto length = static_cast<int32_t>(lumps[size_t(k)].size());
        out.I32(length ? offset : 0);
        out.I32(length);
        out.I32(0);
        out.Zeros(4);
        offset += length;
    }
    out.I32(file.Header.Revision);
    // Must run in the same order as the header loop, or the offsets written there point at the
    // wrong data. Empty lumps add nothing.
    for (const auto& lump : lumps)
        out.Bytes(lump.data(), lump.size());
    return out.Data;
}

} // namespace kelm

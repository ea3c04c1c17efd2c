// The compiled level drawn for the scripts; see vbsp.h.
#include "scene3d/vbsp.h"

#include "core/diag/debug_log.h"
#include "core/text/file_hooks.h"
#include "core/text/stream.h"
#include "lua/game_lua.h"
#include "render/image_decoders.h"
#include "render/ogl.h"
#include "render/renderer.h"
#include "render/shader.h"
#include "scene3d/gl_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <epoxy/gl.h>

namespace kelm {

namespace {

// The vertex layout handed to the buffer: position, base texture coordinate and light map
// coordinate. It has to agree with the V, T1 and T2 that BuildGeometry fills, since LoadFromStream
// uploads the TVertexData array as raw bytes.
constexpr TVAATypes VBSP_VAAT = VAAT(vaatV) | VAAT(vaatT1) | VAAT(vaatT2);

// Cuts blanks and control characters from both ends. The casts to unsigned char keep bytes from
// 0x80 up from counting as negative and being cut as well.
std::string Trim(const std::string& s) {
    size_t a = 0;
    size_t b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ')
        ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ')
        --b;
    return s.substr(a, b - a);
}

// Uploads rows of tightly packed pixels, leaving the unpack alignment as the renderer keeps it
// for its own textures.
void TexImage(GLint internal, int32_t w, int32_t h, GLenum format, GLenum type, const void* data) {
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Rows come without padding. With an alignment of 4, a 24-bit row of 2 pixels (6 bytes) would
    // be read as 8, which skews the picture and reads past the data.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, type, data);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

float Clamp(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Gives 0 for anything but one complete, finite decimal number, so "1.5abc", "0x10" and "nan" all
// become 0. The test for x is needed because strtof accepts hexadecimal itself.
float ParseFloat(const std::string& s) {
    if (s.empty()) return 0;
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    // A number with anything after it is a bad number, as is one written in hexadecimal.
    const bool whole = end == s.c_str() + s.size() && s.find_first_of("xX") == std::string::npos;
    return !whole || !std::isfinite(v) ? 0 : v;
}

// Makes a texture from three floats a sample and leaves it bound; the caller owns the id. Edges
// are clamped so that filtering does not blend in samples from the opposite side of the face.
uint32_t CreateLightmapTexture(const std::vector<float>& rgb, int32_t w, int32_t h) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // No mipmaps are made for light maps, so the filter must not ask for them; otherwise the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    TexImage(GL_RGB, w, h, GL_RGB, GL_FLOAT, rgb.data());
    return id;
}

} // namespace

// Splits off the first word of a line. Blanks inside quotes belong to the word and the quotes
// themselves are dropped: "origin" "1 2.5 -3" gives origin, with the still quoted numbers in rest.
// Exactly one blank is consumed, so a second blank makes the next word empty. Tabs do not
// separate.
std::string GetCommand(const std::string& line, std::string& rest) {
    std::string token;
    bool quoted = false;
    size_t i = 0;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c == ' ' && !quoted) break;
        token += c;
    }
    rest = i < line.size() ? line.substr(i + 1) : std::string();
    return token;
}

// Reads up to three numbers, leaving those that are missing at 0. Each single blank ends a part,
// so "1  2 3" splits into "1", "" and "2" and gives 1, 0, 2.
TVector3f GetOrigin(const std::string& text) {
    TVector3f v{};
    size_t start = 0;
    for (size_t k = 0; k < 3; ++k) {
        if (start > text.size()) break;
        const size_t blank = text.find(' ', start);
        const std::string part =
            text.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
        v[k] = ParseFloat(part);
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    return v;
}

// Walks the entity text line by line. Braces count only when alone on their line, and an entity is
// added when the brace closing depth 1 is met. Keys compare in lower case; those other than origin
// and model are dropped.
std::vector<TEntity> ProcessEntities(const std::string& text) {
    std::vector<TEntity> out;
    TEntity current;
    int depth = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(text.substr(pos, end - pos));
        // Steps over a single line-end character. A "\r\n" pair therefore yields an extra empty
        // line, which is skipped, and text without a final line end still has its last line read.
        pos = end + 1;
        if (line.empty()) continue;
        if (line == "{") {
            current = TEntity();
            ++depth;
            continue;
        }
        if (line == "}") {
            if (depth == 1) out.push_back(current);
            --depth;
            continue;
        }
        std::string rest;
        std::string key = GetCommand(line, rest);
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::string ignored;
        if (key == "origin") current.Origin = GetOrigin(GetCommand(rest, ignored));
        if (key == "model") current.Model = GetCommand(rest, ignored).substr(0, 255);
    }
    return out;
}

// Maps entities to models by their "*n" name, giving one origin per model; models no entity names
// stay at 0, 0, 0. If two entities name the same model, the later one wins.
std::vector<TVector3f> ModelOrigins(const std::vector<TEntity>& entities, size_t modelCount) {
    std::vector<TVector3f> origins(modelCount, TVector3f{});
    for (const TEntity& e : entities) {
        if (e.Model.empty() || e.Model[0] != '*') continue;
        const std::string digits = e.Model.substr(1);
        char* end = nullptr;
        const long n = std::strtol(digits.c_str(), &end, 10);
        // Text after the star that is not wholly a number fails the entire load, whereas a proper
        // number outside the model range, such as *99 of 3, is merely ignored below.
        if (digits.empty() || *end != '\0')
            throw EVBSPError("Level file damaged: '" + digits + "' is not a valid integer value");
        if (n >= 0 && size_t(n) < modelCount) origins[size_t(n)] = e.Origin;
    }
    return origins;
}

// Turns the faces of each model into runs of consecutive vertices and notes each run's start and
// length for Draw. Indices are used unchecked, so the file must already have passed ReadVBSPFile.
// Faces that no model names get no vertices.
void BuildGeometry(const TVBSPFile& file, std::vector<TVertexData>& vertices,
                   std::vector<TFaceData>& faces) {
    size_t total = 0;
    for (const TVBSPModel& m : file.Models)
        for (int32_t f = m.FirstFace; f < m.FirstFace + m.NumFaces; ++f)
            total += size_t(file.Faces[size_t(f)].NumEdges);
    vertices.clear();
    vertices.reserve(total);
    faces.resize(file.Faces.size());
    for (const TVBSPModel& m : file.Models) {
        for (int32_t fi = m.FirstFace; fi < m.FirstFace + m.NumFaces; ++fi) {
            const TVBSPFace& face = file.Faces[size_t(fi)];
            TFaceData& fd = faces[size_t(fi)];
            fd.Start = static_cast<int32_t>(vertices.size());
            const TVBSPTexInfo* t =
                face.TexInfo >= 0 ? &file.TexInfos[size_t(face.TexInfo)] : nullptr;
            const TVBSPTexData* d =
                t && t->Texdata >= 0 ? &file.TexDatas[size_t(t->Texdata)] : nullptr;
            for (int32_t e = face.FirstEdge; e < face.FirstEdge + face.NumEdges; ++e) {
                const int32_t s = file.SurfEdges[size_t(e)];
                // A negative surfedge walks its edge backwards and takes the second vertex: -3
                // means edge 3 from its far end. Widening to 64 bits first keeps the negation from
                // overflowing.
                const TVBSPEdge& edge = file.Edges[size_t(s < 0 ? -int64_t(s) : s)];
                const TVBSPVertex& p = file.Vertexs[s < 0 ? edge.Second : edge.First];
                TVertexData v;
                if (t && d) {
                    const auto dot = [&p](const std::array<float, 4>& r) {
                        return r[0] * p[0] + r[1] * p[1] + r[2] * p[2];
                    };
                    const auto w = static_cast<float>(d->Width);
                    const auto h = static_cast<float>(d->Height);
                    // Projects the corner onto the texture axes and divides by the texture size:
                    // an axis of 16 and x = 8 on a width of 64 give 2, two repeats. The second
                    // coordinate is flipped. The corner is taken before the model's origin is
                    // added, so moving a model does not shift its texture.
                    v.T1[0] = dot(t->TextureVects[0]) / w + t->TextureVects[0][3] / w;
                    v.T1[1] = 1 - (dot(t->TextureVects[1]) / h + t->TextureVects[1][3] / h);
                    for (size_t k = 0; k < 2; ++k)
                        v.T2[k] = (dot(t->LightmapVects[k]) + t->LightmapVects[k][3] -
                                   static_cast<float>(face.LightmapTextureMinsInLuxels[k])) /
                                  static_cast<float>(face.LightmapTextureSizeInLuxels[k] + 1);
                }
                for (size_t k = 0; k < 3; ++k)
                    v.V[k] = p[k] + m.Origin[k];
                vertices.push_back(v);
            }
            fd.Count = static_cast<int32_t>(vertices.size()) - fd.Start;
        }
    }
}

// Decodes one style of a face into floats from 0 to 1, three a sample. An unused slot, or data
// reaching beyond the light lump, gives an empty result with w and h at 0.
std::vector<float> DecodeLightmap(const TVBSPFile& file, const TVBSPFace& face, int32_t slot,
                                  int32_t& w, int32_t& h) {
    w = h = 0;
    if (face.LightOffset < 0 || face.Styles[size_t(slot)] == 255) return {};
    w = std::abs(face.LightmapTextureSizeInLuxels[0]) + 1;
    h = std::abs(face.LightmapTextureSizeInLuxels[1]) + 1;
    const int64_t samples = int64_t(w) * h;
    // The styles of a face follow one another at 4 bytes a sample: with 2 x 1 samples, slot 1
    // starts 8 bytes after the face's offset.
    const int64_t start = int64_t(face.LightOffset) + samples * slot * 4;
    if (start + samples * 4 > int64_t(file.Lighting.size())) {
        w = h = 0;
        return {};
    }
    std::vector<float> rgb(size_t(samples) * 3);
    const uint8_t* p = file.Lighting.data() + start;
    for (int64_t i = 0; i < samples; ++i, p += 4) {
        // The fourth byte is a signed exponent shared by the three channels. 0xFF is -1, so a
        // channel of 255 becomes 127.5 / 255 = 0.5; at exponent 1 a channel of 128 becomes 256 /
        // 255 and is clamped to 1.
        const float scale = std::ldexp(1.0f, static_cast<int8_t>(p[3])) / 255.0f;
        for (size_t c = 0; c < 3; ++c)
            rgb[size_t(i) * 3 + c] = Clamp(static_cast<float>(p[c]) * scale);
    }
    return rgb;
}

TKRAM3_VBSP::TKRAM3_VBSP() {
    Garbage.Add(this);
}

TKRAM3_VBSP::~TKRAM3_VBSP() {
    ClearWorld();
    ForgetLuaHandle(this);
    Garbage.Delete(this);
}

// Releases everything a completed load made and returns to the empty state. Without a current
// OpenGL context the texture ids are dropped, not deleted, as there is nothing to call into.
void TKRAM3_VBSP::ClearWorld() {
    if (!FLoaded) return;
    FLoaded = false;
    if (OGLContextCurrent()) {
        for (const TLightmap& l : FLightmaps)
            for (uint32_t t : l.Styles)
                if (t) glDeleteTextures(1, &t);
        for (uint32_t t : FTextures)
            if (t) glDeleteTextures(1, &t);
    }
    if (FPShader) KGUIShaderManager.FreeShader(FPShader);
    FPShader = nullptr;
    FVBO.reset();
    FFile = TVBSPFile();
    FTextures.clear();
    FTexturesTT.clear();
    FModelOrigins.clear();
    FEntities.clear();
    FFaceData.clear();
    FLightmaps.clear();
}

// Without a loader, or when it finds no file, nothing happens and a level loaded earlier stays.
void TKRAM3_VBSP::LoadFromFile(const std::string& fileName) {
    std::unique_ptr<TStream> stream =
        CustomFileLoader ? CustomFileLoader(fileName, false) : nullptr;
    if (stream) LoadFromStream(*stream);
}

// Replaces the current level in two stages: first reading and geometry, which need no OpenGL, then
// textures, light maps, buffer and shader. FLoaded is set last, so Draw does nothing until all
// steps have run.
void TKRAM3_VBSP::LoadFromStream(TStream& stream) {
    ClearWorld();
    FLastError.clear();
    std::vector<TVertexData> vertices;
    try {
        // A file that is no level returns quietly with an empty LastError; a damaged one throws
        // and leaves its message there.
        if (!ReadVBSPFile(stream, FFile)) return;
        FEntities = ProcessEntities(FFile.Entities);
        FModelOrigins = ModelOrigins(FEntities, FFile.Models.size());
        BuildGeometry(FFile, vertices, FFaceData);
    } catch (const Exception& e) {
        FLastError = e.Message();
        DebugLog(LOG_ENGINE, "VBSP: " + FLastError);
        FFile = TVBSPFile();
        FEntities.clear();
        FModelOrigins.clear();
        FFaceData.clear();
        return;
    }
    if (!Renderer || !OGLContextCurrent()) return;
    LoadTextures();
    FLightSamples = 0;
    // Slots must run from 0 upwards within a face, because slot 0 resets the face's light map
    // entry and later slots add to it.
    for (size_t f = 0; f < FFile.Faces.size(); ++f)
        for (int32_t slot = 0; slot < 4; ++slot)
            CreateLightmap(f, slot);
    FVBO = std::make_unique<TOGL_VBO>(VBSP_VAAT,
                                      static_cast<int32_t>(vertices.size() * sizeof(TVertexData)),
                                      vertices.data(), GL_STATIC_DRAW);
    FPShader = KGUIShaderManager.CreateShader("shaders\\vbsp.vglsl", "shaders\\vbsp.fglsl");
    if (FPShader && FPShader->Shader)
        FPShader->Locations[0] = static_cast<uint32_t>(FPShader->Shader->GetLocation("LIGHTALPHA"));
    // Only what drawing needs stays.
    FFile.Vertexs.clear();
    FFile.Edges.clear();
    FFile.SurfEdges.clear();
    FFile.Lighting.clear();
    glBindTexture(GL_TEXTURE_2D, 0);
    LeaveDrawState();
    FLoaded = true;
}

int32_t TKRAM3_VBSP::FindLightmap(int32_t offset) const {
    for (size_t i = 0; i < FLightmaps.size(); ++i)
        if (FLightmaps[i].Offset == offset) return static_cast<int32_t>(i);
    return -1;
}

// Style 0 opens a new entry; other styles join the entry already holding this offset, or open one
// if there is none. The index returned is what faces keep in Lightmap.
int32_t TKRAM3_VBSP::AddLightmap(int32_t offset, int32_t style, uint32_t texture) {
    int32_t index = style == 0 ? -1 : FindLightmap(offset);
    if (index < 0) {
        FLightmaps.push_back(TLightmap{offset, {}});
        index = static_cast<int32_t>(FLightmaps.size()) - 1;
    }
    FLightmaps[size_t(index)].Styles[size_t(style)] = texture;
    return index;
}

void TKRAM3_VBSP::CreateLightmap(size_t faceIndex, int32_t slot) {
    const TVBSPFace& face = FFile.Faces[faceIndex];
    TFaceData& fd = FFaceData[faceIndex];
    if (slot == 0) fd.Lightmap = -1;
    if (face.LightOffset < 0 || face.Styles[size_t(slot)] == 255) return;
    if (fd.Lightmap == -1) fd.Lightmap = FindLightmap(face.LightOffset);
    // Another face with the same offset has already uploaded this style, so it is shared and not
    // counted again towards the sample limit.
    if (fd.Lightmap >= 0 && FLightmaps[size_t(fd.Lightmap)].Styles[size_t(slot)] != 0) return;
    // Light maps of different offsets lie apart in a compiled level, so all of them together
    // hold no more samples than the light lump; offsets that overlap would multiply it.
    const int64_t samples = (int64_t(std::abs(face.LightmapTextureSizeInLuxels[0])) + 1) *
                            (int64_t(std::abs(face.LightmapTextureSizeInLuxels[1])) + 1);
    // With a lump of 12 bytes, three samples, a first map of 2 fits, but a second at another
    // offset would make 4 and is left out; that face then has no light map.
    if (FLightSamples + samples > int64_t(FFile.Lighting.size() / 4)) return;
    int32_t w = 0;
    int32_t h = 0;
    const std::vector<float> rgb = DecodeLightmap(FFile, face, slot, w, h);
    if (rgb.empty()) return;
    FLightSamples += samples;
    fd.Lightmap = AddLightmap(face.LightOffset, slot, CreateLightmapTexture(rgb, w, h));
}

// Keeps one slot for each entry of the name table, so a NameStringTabelID indexes FTextures
// directly. A picture that is missing or cannot be decoded leaves 0 there, which Draw replaces
// with white, and the load goes on.
void TKRAM3_VBSP::LoadTextures() {
    FTextures.assign(FFile.TexStringTable.size(), 0);
    FTexturesTT.assign(FFile.TexStringTable.size(), 0);
    for (size_t x = 0; x < FFile.TexStringTable.size(); ++x) {
        std::string name =
            "materials\\" + BackslashPath(GetString(FFile.TexStringData, FFile.TexStringTable[x]));
        std::unique_ptr<TStream> image = LoadImageStream(name, false);
        if (!image) continue;
        int32_t w = 0;
        int32_t h = 0;
        int32_t bits = 0;
        std::vector<uint8_t> pixels;
        try {
            pixels = LoadImageData(name, *image, w, h, bits, FTexturesTT[x]);
        } catch (const Exception& e) {
            DebugLog(LOG_ENGINE, "VBSP: " + name + ": " + e.Message());
            continue;
        }
        // The decoders give bytes a pixel: blue-green-red-alpha, blue-green-red, or 16-bit pixels
        // of the engine's colour format (targa pictures).
        if (bits < 2 || bits > 4 || pixels.empty()) continue;
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        if (bits == 4)
            TexImage(GL_RGBA, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        else if (bits == 3)
            TexImage(GL_RGB, w, h, GL_BGR, GL_UNSIGNED_BYTE, pixels.data());
        else
            TexImage(GL_RGB, w, h, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, pixels.data());
        // The minifying filter set above uses mipmaps; without them the texture would be
        // incomplete and not sampled properly.
        glGenerateMipmap(GL_TEXTURE_2D);
        FTextures[x] = id;
    }
}

// Draws model by model and face by face, with the base texture on unit 0 and the four light styles
// on units 1 to 4.
void TKRAM3_VBSP::Draw() {
    if (!FLoaded || !FVBO || !FPShader || !FPShader->Shader || !Renderer) return;
    TGLSL_Program& program = *FPShader->Shader;
    FVBO->Bind();
    program.Use();
    program.SetMatrixs();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, DefaultTexture());
    glEnable(GL_CULL_FACE);
    Frustum.ExtractFrustum();
    const auto alphaLocation = static_cast<int32_t>(FPShader->Locations[0]);
    for (size_t m = 0; m < FFile.Models.size(); ++m) {
        const TVBSPModel& model = FFile.Models[m];
        // Model 0, the world itself, is drawn without a frustum test.
        if (m != 0 && !Frustum.CubeInFrustum(model.Min, model.Max)) continue;
        Renderer->MMPush();
        const TVector3f& o = FModelOrigins[m];
        Renderer->MMTranslate(o[0], o[1], o[2]);
        // The matrices are sent again because the translation just made changed the model matrix
        // after the first call.
        program.SetMatrixs();
        for (int32_t fi = model.FirstFace; fi < model.FirstFace + model.NumFaces; ++fi) {
            const TVBSPFace& face = FFile.Faces[size_t(fi)];
            const TFaceData& fd = FFaceData[size_t(fi)];
            std::array<uint32_t, 4> maps{};
            if (fd.Lightmap >= 0) maps = FLightmaps[size_t(fd.Lightmap)].Styles;
            std::array<int32_t, 4> alpha{};
            for (size_t l = 0; l < 4; ++l) {
                // Style 255 marks an unused slot; its weight of 0 goes to the LIGHTALPHA uniform,
                // and a black texture stands in wherever no map exists.
                alpha[l] = face.Styles[l] == 255 ? 0 : 255;
                glActiveTexture(GL_TEXTURE1 + GLenum(l));
                glBindTexture(GL_TEXTURE_2D, BlackIfZero(maps[l]));
            }
            program.SetUniform4I(alphaLocation, alpha[0], alpha[1], alpha[2], alpha[3]);
            // The loop leaves unit 4 active; without this switch the base texture would replace
            // the last light map.
            glActiveTexture(GL_TEXTURE0);
            uint32_t base = DefaultTexture();
            if (face.TexInfo >= 0) {
                const TVBSPTexInfo& t = FFile.TexInfos[size_t(face.TexInfo)];
                if (t.Texdata >= 0) {
                    const auto name = size_t(FFile.TexDatas[size_t(t.Texdata)].NameStringTabelID);
                    base = WhiteIfZero(name < FTextures.size() ? FTextures[name] : 0);
                }
            }
            glBindTexture(GL_TEXTURE_2D, base);
            // Each face is one polygon whose corners lie in a row in the buffer, as BuildGeometry
            // wrote them. Faces without corners are skipped.
            if (fd.Count > 0) glDrawArrays(GL_POLYGON, fd.Start, fd.Count);
        }
        Renderer->MMPull();
    }
    glDisable(GL_CULL_FACE);
    // Units 1 to 4 are emptied and unit 0 made active again, so that later drawing does not pick
    // up this level's light maps.
    for (GLenum unit = 1; unit <= 4; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    LeaveDrawState();
}

} // namespace kelm

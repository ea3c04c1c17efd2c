// The toolkit's materials; see materials.h.
#include "scene3d/materials.h"

#include "core/text/file_hooks.h"
#include "platform/path.h"
#include "render/kgui_textures.h"
#include "render/shader.h"
#include "scene3d/gl_helpers.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace kelm {

// Keeps loaded materials in an array of counted slots, whose indexes are the handles callers hold.
// LoadMaterial reuses a live slot with the same file name or appends one and reads the file into
// it; Process handles each line and re-enters LoadMaterial for a copy. Textures and shaders are
// taken and returned through FResources, so their use counts must balance. Freed slots stay in
// place until Clear, which keeps other indexes valid. ApplyMaterial remembers the shader that
// UpdateMatrixs later works on.
std::string DEFAULT_MATERIAL_FN = "textures\\default.png";
const char* const DEFAULT_MATERIAL_FILE = "materials\\default.mat";
TKRAM3_MaterialSystem MaterialSystem;

namespace {

// A copy nests a load; a chain of copies deeper than this is refused.
constexpr int32_t kMaxCopyDepth = 16;

// The decimal number the whole text makes, or none.
bool ParseInt(const std::string& text, int64_t& value) {
    // "12x" fails because parsing stops at the x, while " 12" and "-3" pass. A number too large
    // for 64 bits is clamped to the limit, which the callers' range checks then turn away.
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0';
}

std::string RightTrim(std::string s) {
    // The cast matters: where char is signed, bytes from 0x80 up would be negative and be trimmed
    // as blanks.
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.pop_back();
    return s;
}

} // namespace

uint32_t TMaterialResources::LoadTexture(const std::string& name, int32_t& index) {
    TKGUI_Texture texture;
    texture.Filename = name;
    texture.Linear = true;
    TextureManager.LoadTexture(texture, true);
    // An id of 0 is a failed load, and index -1 then tells the material it has no texture to give
    // back.
    index = texture.ID ? texture.Index : -1;
    return static_cast<uint32_t>(texture.ID);
}

void TMaterialResources::IncTexture(int32_t index) {
    TextureManager.IncUsage(index);
}

void TMaterialResources::FreeTexture(int32_t index) {
    TextureManager.FreeTexture_Index(index);
}

TKGUI_Shader* TMaterialResources::CreateShader(const std::string& vs, const std::string& fs) {
    return KGUIShaderManager.CreateShader(vs, fs);
}

void TMaterialResources::IncShader(TKGUI_Shader* shader) {
    if (shader) ++shader->UseCount;
}

void TMaterialResources::FreeShader(TKGUI_Shader* shader) {
    if (shader) KGUIShaderManager.FreeShader(shader);
}

int32_t TMaterialResources::GetLocation(TKGUI_Shader* shader, const std::string& name) {
    // A shader object may lack its program; either gap gives -1, which is also OpenGL's answer for
    // an unknown uniform.
    return shader && shader->Shader ? shader->Shader->GetLocation(name) : -1;
}

uint32_t TMaterialResources::DefaultTexture() {
    // The kelm:: prefix is needed, as the bare name would find this method and call itself without
    // end.
    return kelm::DefaultTexture();
}

uint32_t TMaterialResources::WhiteTexture() {
    return kelm::WhiteTexture();
}

uint32_t TMaterialResources::BlackTexture() {
    return kelm::BlackTexture();
}

// Cuts the first part off rest: from "my tint" 1 0, with the quotes, it returns my tint and leaves
// 1 0. Quotes are dropped, and an unclosed one runs to the end. Just one separator is consumed, so
// two blanks in a row yield an empty part.
std::string ExtractNextPart(std::string& rest) {
    std::string part;
    bool quoted = false;
    size_t i = 0;
    for (; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if ((c == ' ' || c == '\t') && !quoted) break;
        part += c;
    }
    rest = i < rest.size() ? RightTrim(rest.substr(i + 1)) : std::string();
    return part;
}

// The code decides how Process stores values: 1 as float bits, 2 as 0 or 1, and 0 as signed
// integers.
uint8_t GetUniformType(char letter) {
    if (letter == 'f') return 1;
    if (letter == 'b') return 2;
    return 0;
}

TKRAM3_MaterialSystem::TKRAM3_MaterialSystem()
    : FResources(std::make_unique<TMaterialResources>()) {}

// Null restores the real resources. Swap before loading, because materials already loaded would
// return their textures and shaders to the new object.
void TKRAM3_MaterialSystem::SetResources(std::unique_ptr<TMaterialResources> resources) {
    FResources = resources ? std::move(resources) : std::make_unique<TMaterialResources>();
}

int32_t TKRAM3_MaterialSystem::FindMat(const std::string& fileName) const {
    for (size_t i = 0; i < FMats.size(); ++i)
        if (FMats[i].Count > 0 && FMats[i].FN == fileName) return static_cast<int32_t>(i);
    return -1;
}

int32_t TKRAM3_MaterialSystem::LoadMaterial(const std::string& fileName, bool loadDefaultOnFail) {
    if (const int32_t found = FindMat(fileName); found >= 0) {
        ++FMats[size_t(found)].Count;
        return found;
    }
    // With 16 loads already nested no file is opened, so the load fails just as for a missing
    // file.
    std::unique_ptr<TStream> stream =
        CustomFileLoader && FDepth < kMaxCopyDepth ? CustomFileLoader(fileName, false) : nullptr;
    if (stream) {
        const auto index = static_cast<int32_t>(FMats.size());
        // Name and count are set before reading, so a copy line naming this same file finds the
        // slot instead of opening the file again.
        FMats.emplace_back();
        FMats.back().FN = fileName.substr(0, 128);
        FMats.back().Count = 1;
        FMats.back().TIDs.fill(-1);
        ++FDepth;
        LoadFromStream(*stream, reinterpret_cast<void*>(static_cast<uintptr_t>(index)));
        --FDepth;
        // The reference is taken after the read, since nested loads append to FMats and may move
        // it.
        TKRAM3_Material& m = FMats[size_t(index)];
        m.TimeID = m.Shader ? FResources->GetLocation(m.Shader, "time") : -1;
        return index;
    }
    // The name test ends the recursion when the default file itself cannot be opened.
    if (loadDefaultOnFail && fileName != DEFAULT_MATERIAL_FILE)
        return LoadMaterial(DEFAULT_MATERIAL_FILE, true);
    return -1;
}

void TKRAM3_MaterialSystem::ReleaseMaterial(TKRAM3_Material& m) {
    // An index of -1 marks a built-in texture, which the material does not own and must not free.
    for (int32_t u = 0; u < KRAM3_MAT_TEX_LIMIT; ++u)
        if (m.Used[size_t(u)] && m.TIDs[size_t(u)] >= 0) FResources->FreeTexture(m.TIDs[size_t(u)]);
    if (m.Shader) FResources->FreeShader(m.Shader);
    m = TKRAM3_Material();
}

void TKRAM3_MaterialSystem::FreeMaterial(int32_t index) {
    // A count of 0 marks a slot already released, so freeing it again does nothing.
    if (index < 0 || size_t(index) >= FMats.size() || FMats[size_t(index)].Count == 0) return;
    TKRAM3_Material& m = FMats[size_t(index)];
    if (--m.Count == 0) ReleaseMaterial(m);
}

void TKRAM3_MaterialSystem::Clear() {
    for (TKRAM3_Material& m : FMats)
        if (m.Count > 0) ReleaseMaterial(m);
    FMats.clear();
    // The remembered shader may just have been released, and UpdateMatrixs would otherwise still
    // use it.
    FLastShader = nullptr;
    FLastMat = -1;
}

void TKRAM3_MaterialSystem::Process(const std::string& line, void* user) {
    // The material by index: a nested load may move the array.
    const auto index = static_cast<size_t>(reinterpret_cast<uintptr_t>(user));
    std::string command;
    std::string params;
    if (!SplitLine(line, command, params)) return;
    // Commands match in any case, but params keep theirs, so DISABLE must be in capitals. Taking
    // unsigned char avoids passing tolower a negative value, which is undefined.
    std::transform(command.begin(), command.end(), command.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (command == "copy") {
        const int32_t source = LoadMaterial(params, true);
        if (source < 0 || size_t(source) == index) return;
        // Both references are taken after the nested load, which may have moved the array.
        TKRAM3_Material& m = FMats[index];
        const TKRAM3_Material& s = FMats[size_t(source)];
        m.OIDs = s.OIDs;
        m.TIDs = s.TIDs;
        m.Used = s.Used;
        m.Shader = s.Shader;
        m.TimeID = s.TimeID;
        // Uniforms are not inherited, and those set before the copy line are dropped.
        m.Uniforms.reset();
        // Two materials now share these handles, so this one adds its own uses; otherwise freeing
        // one would take them from the other.
        FResources->IncShader(m.Shader);
        for (int32_t u = 0; u < KRAM3_MAT_TEX_LIMIT; ++u)
            if (m.Used[size_t(u)] && m.TIDs[size_t(u)] >= 0)
                FResources->IncTexture(m.TIDs[size_t(u)]);
        return;
    }
    TKRAM3_Material& m = FMats[index];
    if (command == "shader") {
        if (m.Shader) FResources->FreeShader(m.Shader);
        m.Shader = nullptr;
        const std::string base = "shaders\\" + params;
        m.Shader = FResources->CreateShader(platform::ChangeFileExtension(base, ".vglsl"),
                                            platform::ChangeFileExtension(base, ".fglsl"));
        return;
    }
    if (command.rfind("texture", 0) == 0) {
        int64_t unit = 0;
        // "texture3" gives unit 3; a bare "texture" leaves an empty number and is ignored.
        if (!ParseInt(command.substr(7), unit) || unit < 0 || unit >= KRAM3_MAT_TEX_LIMIT) return;
        const auto u = size_t(unit);
        // A unit taken again gives its earlier texture back.
        if (m.Used[u] && m.TIDs[u] >= 0) FResources->FreeTexture(m.TIDs[u]);
        m.Used[u] = true;
        m.TIDs[u] = -1;
        if (params == "DISABLE") {
            m.Used[u] = false;
        } else if (params == "DEFAULT") {
            m.OIDs[u] = FResources->DefaultTexture();
        } else if (params == "WHITE") {
            m.OIDs[u] = FResources->WhiteTexture();
        } else if (params == "BLACK") {
            m.OIDs[u] = FResources->BlackTexture();
        } else {
            int32_t tid = -1;
            uint32_t id = FResources->LoadTexture(params, tid);
            // A texture that fails to load is replaced by the default file, and failing that by
            // the renderer's default with index -1.
            if (!id) id = FResources->LoadTexture(DEFAULT_MATERIAL_FN, tid);
            FMats[index].OIDs[u] = id ? id : FResources->DefaultTexture();
            FMats[index].TIDs[u] = id ? tid : -1;
        }
        return;
    }
    if (command.rfind("uniform", 0) == 0 && command.size() > 7) {
        int64_t count = 0;
        // In "uniform4f" the text between the word and the last letter is the count, 4. "uniformf"
        // has none and is ignored.
        if (!ParseInt(command.substr(7, command.size() - 8), count) || count < 0) return;
        // Count is stored in a uint8_t, where 256 would wrap to 0.
        if (count > 255) return;
        // Locations come from the shader, so the shader or copy line must stand before the uniform
        // lines.
        if (!m.Shader) return;
        std::string rest = params;
        const std::string name = ExtractNextPart(rest);
        const int32_t location = FResources->GetLocation(m.Shader, name);
        if (location < 0) return;
        TKRAM3_Material_Uniform uniform;
        uniform.ID = location;
        uniform.TYP = GetUniformType(command.back());
        uniform.Count = static_cast<uint8_t>(count);
        // Missing values read as empty text and become 0, so Data gets exactly count entries:
        // three floats given just 1 become 1, 0, 0.
        for (int64_t k = 0; k < count; ++k) {
            const std::string value = ExtractNextPart(rest);
            if (uniform.TYP == 1) {
                // Only the whole text as a decimal number counts; anything else is 0.
                char* end = nullptr;
                float f = std::strtof(value.c_str(), &end);
                if (value.empty() || end != value.c_str() + value.size() ||
                    value.find_first_of("xX") != std::string::npos)
                    f = 0;
                // Floats and integers share one array of 32-bit words, so a float keeps its bit
                // pattern: 1.0 is stored as 0x3F800000.
                uniform.Data.push_back(std::bit_cast<uint32_t>(f));
            } else {
                int64_t v = 0;
                if (!ParseInt(value, v) || v < INT32_MIN || v > INT32_MAX) v = 0;
                if (uniform.TYP == 2) v = v != 0 ? 1 : 0;
                uniform.Data.push_back(static_cast<uint32_t>(v));
            }
        }
        if (!m.Uniforms) m.Uniforms = std::make_unique<TKRAM3_Material_Uniforms>();
        m.Uniforms->Uniforms.push_back(std::move(uniform));
    }
}

void TKRAM3_MaterialSystem::UpdateMatrixs() {
    if (FReady && FLastShader && FLastShader->Shader) FLastShader->Shader->SetMatrixs();
}

void TKRAM3_MaterialSystem::ApplyMaterial(int32_t index) {
    // A refused index leaves the previously applied material in force.
    if (!FReady || index < 0 || size_t(index) >= FMats.size()) return;
    FLastMat = index;
    FLastShader = FMats[size_t(index)].Shader;
}

} // namespace kelm

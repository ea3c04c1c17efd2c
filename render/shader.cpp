// GLSL shaders, programs and the shared-program manager; see shader.h.
#include "render/shader.h"

#include "core/startup/helpers.h"
#include "core/text/ascii_text.h"
#include "core/text/file_hooks.h"
#include "core/text/stream.h"
#include "core/text/string_list.h"
#include "platform/dialog.h"
#include "platform/path.h"
#include "render/frame_digest.h"
#include "render/ogl.h"

#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>
#include <string_view>

namespace kelm {

// Turns GLSL text into linked OpenGL programs and shares them between callers by file name. Source
// text first has its include lines expanded recursively, then is scanned for known vertex input
// names and compiled; linking gathers the errors of both stages, fixes the input slots and looks
// up the matrix uniforms. The order of the vertex kinds ties it together: buffer layout, input
// slots and shader file names all walk the same bits from low to high. Without a current context
// the objects still exist but carry an error and upload nothing. The manager at the end counts the
// users of a program and destroys it with the last one.
const uint8_t VAASize[vaatLast] = {3, 2, 2, 2, 2, 3, 4, 3, 3};
// Indexed by kind like VAASize and kAttributeNames; the three tables must keep the same order,
// since a kind's index is also its bit in TVAATypes.
const char* const VAAName[vaatLast] = {"v", "t1", "t2", "t3", "t4", "c-3", "c-4", "n", "ta"};

TKGUI_ShaderManager KGUIShaderManager;

namespace {

constexpr char kCR = '\r';
// Include depth far beyond any real shader; a chain this deep is a cycle the name check missed
// (the same file reached under two spellings).
constexpr int kMaxIncludeDepth = 32;
// Files included many times over can multiply a text; no real shader comes near this.
constexpr size_t kMaxShaderText = 4u << 20;
// Includes expanded for one shader, counted over the whole tree: files that each include the
// next twice would otherwise take a time that doubles with every file, even when the text stays
// small (the last one missing).
constexpr int kMaxIncludes = 1024;

// The file name of an include line (leading blanks already removed), or false.
bool IncludeName(const std::string& trimmed, std::string& name) {
    // Number of bytes the marker before "include" takes: 1 for the single byte 0xA3, 2 when 0xC2
    // precedes it. The casts matter because a signed char would never equal 0xA3.
    size_t keyword;
    if (trimmed.size() >= 1 && static_cast<uint8_t>(trimmed[0]) == 0xA3)
        keyword = 1;
    else if (trimmed.size() >= 2 && static_cast<uint8_t>(trimmed[0]) == 0xC2 &&
             static_cast<uint8_t>(trimmed[1]) == 0xA3)
        keyword = 2;
    else
        return false;
    if (AsciiLower(trimmed.substr(keyword, 7)) != "include") return false;
    // One separator character after the keyword.
    const size_t start = keyword + 7 + 1;
    // With a one-byte marker the word fills positions 1 to 7, position 8 is skipped whatever it
    // holds, and the name starts at 9. A line that ends before that yields an empty name but still
    // counts as an include.
    name = start < trimmed.size() ? trimmed.substr(start) : std::string();
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.pop_back();
    return true;
}

// Makes spellings that differ in ASCII case or slash direction compare equal: "Lib/A.txt" and
// "lib\a.TXT" both become "lib\a.txt". The key is for comparing; the file is opened under the name
// as written.
std::string FileKey(const std::string& name) {
    std::string key = AsciiLower(name);
    std::replace(key.begin(), key.end(), '/', '\\');
    return key;
}

// Copies text line by line into out, replacing include lines by the expanded file. Nested names
// are resolved against dir, the folder of the outermost shader, not that of the including file.
// out is set only on success; an error at any depth ends the whole expansion.
bool Expand(const std::string& text, const std::string& dir, std::vector<std::string>& chain,
            int& includes, std::string& out, std::string& error) {
    TStringList lines;
    lines.SetText(text);
    std::string result;
    for (int32_t i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        size_t first = line.find_first_not_of(" \t");
        std::string trimmed = first == std::string::npos ? std::string() : line.substr(first);
        std::string name;
        if (!IncludeName(trimmed, name)) {
            result += line;
            // Lines are rejoined with CR LF, the last one included, so an included text always
            // ends its line before the next one starts.
            result += "\r\n";
            continue;
        }
        const std::string key = FileKey(name);
        // The chain holds just the includes currently open, so one file may be included twice side
        // by side but not within itself. The outermost shader is not on it: one that includes
        // itself is caught one level further down.
        if (std::find(chain.begin(), chain.end(), key) != chain.end() ||
            chain.size() >= kMaxIncludeDepth) {
            error = "Include cycle: " + name;
            return false;
        }
        if (++includes > kMaxIncludes) {
            error = "Too many includes: " + name;
            return false;
        }
        chain.push_back(key);
        std::string included;
        if (!Expand(LoadTxTFile(dir + "\\" + name), dir, chain, includes, included, error))
            return false;
        // Closes this include so that a later sibling line may name the same file again.
        chain.pop_back();
        // The included text takes the place of the line after its leading blanks.
        result += line.substr(0, first);
        // The included text brings its own line ends, so none is added here.
        result += included;
        // Checked after each include at every level, so a text that multiplies is stopped while it
        // grows and not just at the end.
        if (result.size() > kMaxShaderText) {
            error = "Shader text too long: " + name;
            return false;
        }
    }
    out = result;
    return true;
}

// The names of the kinds' vertex inputs, in kind order (bit order of TVAATypes).
const char* const kAttributeNames[vaatLast] = {"vaatV",   "vaatT1",  "vaatT2", "vaatT3", "vaatT4",
                                               "vaatC_3", "vaatC_4", "vaatN",  "vattTA"};

// The kinds whose input names occur in a shader text as words outside comments.
TVAATypes KindsNamedIn(const std::string& code) {
    // Compares whole words, so a name such as "vaatT10" does not count as vaatT1. Underscores
    // belong to words because "vaatC_3" contains one.
    TVAATypes kinds = 0;
    const auto wordChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    };
    size_t i = 0;
    while (i < code.size()) {
        if (code.compare(i, 2, "//") == 0) {
            // Resumes at the line feed itself, which the word test then steps over. A comment that
            // reaches the end of the text ends the scan.
            i = code.find('\n', i);
            if (i == std::string::npos) break;
            continue;
        }
        if (code.compare(i, 2, "/*") == 0) {
            i = code.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
            continue;
        }
        if (!wordChar(code[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < code.size() && wordChar(code[end]))
            ++end;
        const std::string_view word(code.data() + i, end - i);
        for (int k = 0; k < vaatLast; ++k)
            if (word == kAttributeNames[k]) kinds |= VAAT(static_cast<TVAAType>(k));
        i = end;
    }
    return kinds;
}

// The part before the last slash of either kind, without the slash: "gui\quad.vglsl" gives "gui".
std::string FolderOf(const std::string& fileName) {
    size_t cut = fileName.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : fileName.substr(0, cut);
}

// The part after the last slash; Link puts it in front of a stage's error so the message tells
// which file failed.
std::string NameOf(const std::string& fileName) {
    size_t cut = fileName.find_last_of("\\/");
    return cut == std::string::npos ? fileName : fileName.substr(cut + 1);
}

// Without a context (a program running without any display) GL calls would end the process:
// shaders and programs then stay without GL objects, unusable as after a failed link.
bool GLReady() {
    return OGLContextCurrent();
}

constexpr const char* kNoContext = "No OpenGL context";

// Whether a uniform can go to the driver; location -1 is one OpenGL ignores anyway.
bool Uploadable(int32_t location) {
    return location >= 0 && GLReady();
}

} // namespace

// Floats per vertex, not bytes: position, first texture coordinate and normal (v, t1, n) give 3 +
// 2 + 3 = 8. All nine kinds together make 24, well inside a uint8_t.
uint8_t GetVAATSize(TVAATypes types) {
    uint8_t size = 0;
    for (int k = 0; k < vaatLast; ++k)
        if (types & (1u << k)) size = static_cast<uint8_t>(size + VAASize[k]);
    return size;
}

// Describes tightly packed interleaved floats in the buffer bound to GL_ARRAY_BUFFER, which must
// be bound beforehand. For v, t1 and n the stride is 32 bytes, and slots 0, 1 and 2 start at bytes
// 0, 12 and 20.
void SetVertexAttribArrays(TVAATypes types) {
    const GLsizei stride = GetVAATSize(types) * 4;
    GLuint index = 0;
    uintptr_t offset = 0;
    for (int k = 0; k < vaatLast; ++k) {
        if (!(types & (1u << k))) continue;
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, VAASize[k], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * 4));
        // Slots are numbered by the kinds present, without gaps for absent ones;
        // BindAttributesInKindOrder gives the shader's inputs the same numbering.
        ++index;
        offset += VAASize[k];
    }
}

// Joins the short names in bit order, so v, t1 and n give "v_t1_n", the base name under which
// LoadFromFile looks for that layout's shader pair. No kinds give an empty name.
std::string VAATToShaderName(TVAATypes types) {
    std::string name;
    for (int k = 0; k < vaatLast; ++k) {
        if (!(types & (1u << k))) continue;
        if (!name.empty()) name += "_";
        name += VAAName[k];
    }
    return name;
}

// The length OpenGL reports includes the terminating zero, so the buffer is cut back to the text
// before it is returned.
std::string GetShaderLog(int32_t objectId) {
    GLint length = 0;
    glGetShaderiv(objectId, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return {};
    std::string log(static_cast<size_t>(length), '\0');
    glGetShaderInfoLog(objectId, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

std::string GetProgramLog(int32_t objectId) {
    GLint length = 0;
    glGetProgramiv(objectId, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return {};
    std::string log(static_cast<size_t>(length), '\0');
    glGetProgramInfoLog(objectId, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

// With compiled set, objectId must be a shader and the compile result is read; otherwise it must
// be a program and the link result is read.
bool GetShaderStatus(int32_t objectId, bool compiled) {
    GLint status = GL_FALSE;
    if (compiled)
        glGetShaderiv(objectId, GL_COMPILE_STATUS, &status);
    else
        glGetProgramiv(objectId, GL_LINK_STATUS, &status);
    return status == GL_TRUE;
}

// Reads through the CustomFileLoader hook. With no hook, or when it returns no stream, the result
// is empty text, so Expand reports no error for an include that cannot be found.
std::string LoadTxTFile(const std::string& fileName) {
    std::unique_ptr<TStream> stream =
        CustomFileLoader ? CustomFileLoader(fileName, false) : nullptr;
    return stream ? ReadToEnd(*stream) : std::string();
}

// Starts each shader with an empty chain and a zero include count, so the limits apply per shader.
// On failure lines keeps its unexpanded text.
bool ParseShader(TStringList& lines, const std::string& dir, std::string& error) {
    std::vector<std::string> chain;
    int includes = 0;
    std::string out;
    if (!Expand(lines.Text(), dir, chain, includes, out, error)) return false;
    lines.SetText(out);
    return true;
}

// --- TGLSL_Shader ---

TGLSL_Shader::TGLSL_Shader(uint8_t shaderType) : FShaderType(shaderType) {
    // Indexed by the shader type, so the order must follow the SHADERTYPE_ constants; the test
    // below keeps larger values from reading past the table.
    static const GLenum kinds[] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER, GL_GEOMETRY_SHADER};
    if (shaderType <= SHADERTYPE_GEOMETRY && GLReady())
        FObjectID = static_cast<int32_t>(glCreateShader(kinds[shaderType]));
}

TGLSL_Shader::~TGLSL_Shader() {
    if (FObjectID > 0 && GLReady()) glDeleteShader(FObjectID);
}

// Opens the shader itself straight from disk, while its includes go through the file hook in
// LoadTxTFile.
void TGLSL_Shader::LoadFromFile(const std::string& fileName) {
    TFileStream stream(platform::ResolvePath(fileName), TFileMode::fmOpenRead);
    LoadFromStream(fileName, stream);
}

void TGLSL_Shader::LoadFromStream(const std::string& fileName, TStream& stream) {
    // Set before parsing, so the name is there for Link's message and for the manager's search
    // even if the text is rejected.
    FFilename = fileName;
    TStringList lines;
    lines.SetText(ReadToEnd(stream));
    std::string error;
    if (!ParseShader(lines, FolderOf(fileName), error)) {
        // Nothing is compiled in this case; the message waits in FError until the program's Link
        // shows it.
        FError = error;
        return;
    }
    SetShader(lines.Text());
}

// The size has to be stored before CompileShader, which passes it to OpenGL as the source length.
// The text arriving from LoadFromStream is already expanded, so inputs declared in included files
// are found too.
void TGLSL_Shader::SetShader(const std::string& code) {
    ShaderFileSize = static_cast<int32_t>(code.size());
    FDeclaredKinds = KindsNamedIn(code);
    CompileShader(code);
}

void TGLSL_Shader::CompileShader(const std::string& code) {
    if (!GLReady()) {
        FError = kNoContext;
        return;
    }
    const GLchar* text = code.c_str();
    const GLint length = ShaderFileSize;
    glShaderSource(FObjectID, 1, &text, &length);
    glCompileShader(FObjectID);
    FError = GetShaderStatus(FObjectID, true) ? std::string() : GetShaderLog(FObjectID);
    // A failed compile with an empty log still has to read as a failure.
    if (FError.empty() && !GetShaderStatus(FObjectID, true)) FError = "?";
}

// --- TGLSL_Program ---

TGLSL_Program::TGLSL_Program(std::unique_ptr<TGLSL_Shader> vs, std::unique_ptr<TGLSL_Shader> fs)
    : FVS(vs ? std::move(vs) : std::make_unique<TGLSL_Shader>(SHADERTYPE_VERTEX)),
      FFS(fs ? std::move(fs) : std::make_unique<TGLSL_Shader>(SHADERTYPE_FRAGMENT)) {
    // -1 marks a sampler the program does not have; SetTexUniforms skips those.
    FTexLocations.fill(-1);
    if (!GLReady()) return;
    FProgID = static_cast<int32_t>(glCreateProgram());
    // The shader objects are attached once and kept, so loading new text only recompiles them and
    // links again.
    glAttachShader(FProgID, FVS->ObjectID());
    glAttachShader(FProgID, FFS->ObjectID());
}

TGLSL_Program::~TGLSL_Program() {
    // OpenGL keeps a deleted shader alive while it is attached to a program, so the shaders may go
    // first; deleting the program then releases them.
    FVS.reset();
    FFS.reset();
    FGS.reset();
    if (FProgID >= 0 && GLReady()) glDeleteProgram(FProgID);
}

void TGLSL_Program::ShowError() {
    platform::MessageBox(FError, "Shader Error", platform::MB_OK);
}

void TGLSL_Program::LoadFromFile(const std::string& fileName) {
    const std::string name = RemoveExt(fileName);
    LoadFromFile(name + ".vglsl", name + ".fglsl");
}

// Both files must exist before either is read, so a missing one leaves the loaded shaders and the
// linked program untouched.
void TGLSL_Program::LoadFromFile(const std::string& vsFileName, const std::string& fsFileName) {
    if (platform::FileExists(vsFileName) && platform::FileExists(fsFileName)) {
        FVS->LoadFromFile(vsFileName);
        FFS->LoadFromFile(fsFileName);
        Link();
        return;
    }
    FError = std::string("Shader(s) do not exist. ") + kCR + vsFileName + kCR + fsFileName;
    ShowError();
}

// directory is put directly in front of the name and so must bring its own trailing slash.
void TGLSL_Program::LoadFromFile(const std::string& directory, TVAATypes types) {
    const std::string name = directory + VAATToShaderName(types);
    LoadFromFile(name + ".vglsl", name + ".fglsl");
}

// The streams are read here but stay the caller's. If either is null, neither is read.
void TGLSL_Program::LoadFromStream(const std::string& vsFileName, const std::string& fsFileName,
                                   TStream* vsStream, TStream* fsStream) {
    if (vsStream && fsStream) {
        FVS->LoadFromStream(vsFileName, *vsStream);
        FFS->LoadFromStream(fsFileName, *fsStream);
        Link();
        return;
    }
    FError = std::string("Shader stream(s) do not exist. ") + kCR + vsFileName + kCR + fsFileName;
    ShowError();
}

void TGLSL_Program::SetShader(const std::string& vs, const std::string& fs) {
    FVS->SetShader(vs);
    FFS->SetShader(fs);
    Link();
}

void TGLSL_Program::Link() {
    if (!GLReady() || FProgID < 0) {
        // Nothing to show a box on; the program stays unusable.
        FError = kNoContext;
        return;
    }
    // Linking comes before the error check even when a stage failed to compile; the messages of
    // both stages are then shown in one box, and the program log is asked for only when neither
    // has an error.
    glLinkProgram(FProgID);
    FError.clear();
    if (!FVS->Error().empty())
        FError += "VS (" + NameOf(FVS->FileName()) + "):" + kCR + FVS->Error() + kCR;
    if (!FFS->Error().empty())
        FError += "FS (" + NameOf(FFS->FileName()) + "):" + kCR + FFS->Error() + kCR;
    if (FError.empty() && !GetShaderStatus(FProgID, false))
        FError = "Program: " + GetProgramLog(FProgID);
    if (!FError.empty()) {
        ShowError();
        return;
    }
    // May link a second time, which can renumber uniforms and resets their values, so the lookups
    // and uploads below must come after it.
    BindAttributesInKindOrder();
    Use();
    FuniModelMatrix = GetLocation("ModelMatrix");
    FuniViewMatrix = GetLocation("ViewMatrix");
    FuniProjMatrix = GetLocation("ProjMatrix");
    const TMatrix4f identity = IdentityMatrix();
    // Gives the matrices a defined value before the first caller sets them. Uniform uploads go to
    // the program in use, hence the Use above.
    SetMatrixs(identity, identity, identity);
    // Leaves no program in use, whatever was bound before; callers must call Use before drawing.
    glUseProgram(0);
}

// Numbers the vertex inputs 0, 1, 2 and so on in kind order, to match SetVertexAttribArrays. If a
// shader declares vaatV, vaatT1 and vaatN but never reads vaatT1, the driver may put vaatN in slot
// 1; here it gets slot 2, since vaatT1 keeps slot 1.
void TGLSL_Program::BindAttributesInKindOrder() {
    const auto id = static_cast<GLuint>(FProgID);
    const TVAATypes declared = FVS->DeclaredKinds();
    GLint next = 0;
    bool moved = false;
    for (int k = 0; k < vaatLast; ++k) {
        const char* name = kAttributeNames[k];
        const GLint location = glGetAttribLocation(id, name);
        // A declared input the shader does not read still takes its place in the vertex layout:
        // the inputs after it must not move up into its slot.
        if (location < 0 && !(declared & VAAT(static_cast<TVAAType>(k)))) continue;
        if (location >= 0 && location != next) moved = true;
        glBindAttribLocation(id, static_cast<GLuint>(next++), name);
    }
    // New bindings take effect only at the next link, which is skipped when the driver's own
    // choice already matched.
    if (moved) glLinkProgram(id);
}

void TGLSL_Program::Use() {
    if (!GLReady()) return;
    glUseProgram(FProgID);
    SetTexUniforms();
}

void TGLSL_Program::SetTexUniforms() {
    if (!GLReady()) return;
    // A negative count means the names have not been looked up yet; the search for tex0 to tex31
    // is then done once and its locations reused by later calls.
    if (FTexCount < 0) {
        FTexCount = 0;
        for (int i = 0; i < 32; ++i) {
            FTexLocations[i] = GetLocation("tex" + std::to_string(i));
            if (FTexLocations[i] >= 0) ++FTexCount;
        }
    }
    // Ties sampler texN to texture unit N, so a texture meant for tex2 has to be bound on unit 2.
    for (int i = 0; i < 32; ++i)
        if (FTexLocations[i] >= 0) glUniform1i(FTexLocations[i], i);
}

void TGLSL_Program::SetMatrixs(const TMatrix4f& modelMatrix, const TMatrix4f& viewMatrix,
                               const TMatrix4f& projMatrix) {
    SetModelMatrix(modelMatrix);
    if (FuniViewMatrix >= 0) SetUniformMatrix4F(FuniViewMatrix, viewMatrix);
    if (FuniProjMatrix >= 0) SetUniformMatrix4F(FuniProjMatrix, projMatrix);
}

// Takes the matrices as they stand in the renderer now; later changes there need another call.
// Renderer must be set and this program in use.
void TGLSL_Program::SetMatrixs() {
    SetMatrixs(Renderer->ModelMatrix(), Renderer->ViewMatrix(), Renderer->ProjMatrix());
}

void TGLSL_Program::SetModelMatrix(const TMatrix4f& modelMatrix) {
    if (FuniModelMatrix >= 0) SetUniformMatrix4F(FuniModelMatrix, modelMatrix);
}

// Returns -1 for an unknown name or a program without a GL object; the setters below upload
// nothing for it, so callers need not test for it.
int32_t TGLSL_Program::GetLocation(const std::string& name) const {
    return FProgID < 0 ? -1 : glGetUniformLocation(FProgID, name.c_str());
}

// As in the setters that follow, the value goes to FrameDigest before the upload test, so it is
// recorded even when no context is current or the location is -1. The upload itself reaches the
// program in use, which must be this one.
void TGLSL_Program::SetUniformF(int32_t location, float value) {
    FrameDigest.Uniform(location, &value, sizeof(value));
    if (Uploadable(location)) glUniform1f(location, value);
}
void TGLSL_Program::SetUniformFV(int32_t location, int32_t count, const float* values) {
    if (values && count > 0)
        FrameDigest.Uniform(location, values, sizeof(float) * static_cast<size_t>(count));
    if (Uploadable(location)) glUniform1fv(location, count, values);
}
void TGLSL_Program::SetUniform2F(int32_t location, float x, float y) {
    const float v[] = {x, y};
    FrameDigest.Uniform(location, v, sizeof(v));
    if (Uploadable(location)) glUniform2f(location, x, y);
}
void TGLSL_Program::SetUniform3F(int32_t location, float x, float y, float z) {
    const float v[] = {x, y, z};
    FrameDigest.Uniform(location, v, sizeof(v));
    if (Uploadable(location)) glUniform3f(location, x, y, z);
}
void TGLSL_Program::SetUniform4F(int32_t location, float x, float y, float z, float w) {
    const float v[] = {x, y, z, w};
    FrameDigest.Uniform(location, v, sizeof(v));
    if (Uploadable(location)) glUniform4f(location, x, y, z, w);
}
void TGLSL_Program::SetUniformI(int32_t location, int32_t value) {
    FrameDigest.Uniform(location, &value, sizeof(value));
    if (Uploadable(location)) glUniform1i(location, value);
}
void TGLSL_Program::SetUniformIV(int32_t location, int32_t count, const int32_t* values) {
    if (values && count > 0)
        FrameDigest.Uniform(location, values, sizeof(int32_t) * static_cast<size_t>(count));
    if (Uploadable(location)) glUniform1iv(location, count, values);
}
void TGLSL_Program::SetUniform2I(int32_t location, int32_t x, int32_t y) {
    const int32_t v[] = {x, y};
    FrameDigest.Uniform(location, v, sizeof(v));
    if (Uploadable(location)) glUniform2i(location, x, y);
}
void TGLSL_Program::SetUniform3I(int32_t location, int32_t x, int32_t y, int32_t z) {
    const int32_t v[] = {x, y, z};
    FrameDigest.Uniform(location, v, sizeof(v));
    if (Uploadable(location)) glUniform3i(location, x, y, z);
}
void TGLSL_Program::SetUniform4I(int32_t location, int32_t x, int32_t y, int32_t z, int32_t w) {
    const int32_t v[] = {x, y, z, w};
    FrameDigest.Uniform(location, v, sizeof(v));
    if (Uploadable(location)) glUniform4i(location, x, y, z, w);
}
// GL_FALSE means the sixteen floats go to the shader in their memory order, without transposing.
void TGLSL_Program::SetUniformMatrix4F(int32_t location, const TMatrix4f& matrix) {
    FrameDigest.Uniform(location, &matrix.m[0][0], sizeof(matrix.m));
    if (Uploadable(location)) glUniformMatrix4fv(location, 1, GL_FALSE, &matrix.m[0][0]);
}

// --- TKGUI_ShaderManager ---

TKGUI_ShaderManager::~TKGUI_ShaderManager() {
    // At program end the context may be gone: the programs die with it.
    Clear();
}

// Names are compared exactly, case and slashes included, so two spellings of one file lead to two
// programs.
TKGUI_Shader* TKGUI_ShaderManager::FindShader(const std::string& vsFileName,
                                              const std::string& fsFileName) {
    for (auto& record : FList)
        if (record->Shader && record->Shader->VS()->FileName() == vsFileName &&
            record->Shader->FS()->FileName() == fsFileName)
            return record.get();
    return nullptr;
}

// Returns the program already loaded under both names with its count raised, ignoring the streams,
// or builds a new one. A stream not passed in is opened through the file hook; if one is still
// lacking the result is null, with no message box.
TKGUI_Shader* TKGUI_ShaderManager::CreateShader(const std::string& vsFileName,
                                                const std::string& fsFileName, TStream* vsStream,
                                                TStream* fsStream) {
    if (TKGUI_Shader* found = FindShader(vsFileName, fsFileName)) {
        ++found->UseCount;
        return found;
    }
    // Own the streams opened here until the loading below is done; streams passed by the caller
    // are not freed.
    std::unique_ptr<TStream> ownVs, ownFs;
    if (!vsStream && CustomFileLoader) {
        ownVs = CustomFileLoader(vsFileName, false);
        vsStream = ownVs.get();
    }
    if (!fsStream && CustomFileLoader) {
        ownFs = CustomFileLoader(fsFileName, false);
        fsStream = ownFs.get();
    }
    if (!vsStream || !fsStream) return nullptr;
    auto record = std::make_unique<TKGUI_Shader>();
    record->UseCount = 1;
    record->Shader = std::make_unique<TGLSL_Program>();
    record->Shader->LoadFromStream(vsFileName, fsFileName, vsStream, fsStream);
    // Stored even if compiling or linking failed, so later requests for the same names share the
    // failed program and do not show its error again.
    FList.push_back(std::move(record));
    // The record is held by pointer, so its address stays valid while the list grows, until its
    // last FreeShader or Clear.
    return FList.back().get();
}

// Each successful CreateShader needs one call here. After two of them the first call lowers the
// count to 1 and keeps the program, and the second destroys it. The count is read before the list
// is searched, so shader must still be alive.
void TKGUI_ShaderManager::FreeShader(TKGUI_Shader* shader) {
    if (!shader) return;
    if (shader->UseCount > 0) --shader->UseCount;
    if (shader->UseCount > 0) return;
    auto it = std::find_if(FList.begin(), FList.end(),
                           [shader](const auto& r) { return r.get() == shader; });
    if (it != FList.end()) FList.erase(it);
}

// Destroys the programs from the newest to the oldest whatever their use counts, so pointers
// handed out by CreateShader are invalid afterwards.
void TKGUI_ShaderManager::Clear() {
    while (!FList.empty())
        FList.pop_back();
}

} // namespace kelm

// The scripts' 3D toolkit functions; see ogl_lua.h.
#include "scene3d/ogl_lua.h"

#include "core/diag/serr.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "render/framebuffer.h"
#include "render/kgui_textures.h"
#include "render/ogl.h"
#include "render/shader.h"
#include "scene3d/gl_helpers.h"
#include "scene3d/lua_matrix.h"
#include "scene3d/materials.h"
#include "scene3d/newton_lua.h"
#include "scene3d/vbsp.h"

#include <epoxy/gl.h>
#include <lua5.2/lua.h>
#include <memory>
#include <set>

namespace kelm {

namespace {

// Exposes OpenGL drawing to Lua scripts: frame buffers, textures, GLSL programs, matrices and
// levels. LUARegister_KRAM3_3D binds the script names to wrappers that read arguments by position,
// resolve string handles and act only while a renderer exists, so without one calls do nothing or
// return a fallback. Frame buffers, textures and programs handed to scripts are recorded in three
// sets. The free functions take them out one by one, and ResetScene3D drops what is left when the
// GUI closes.
constexpr int32_t kDefaultClearMask = 16640; // colour and depth buffer bits

// A script's texture: its own copy of the manager's record.
struct TScriptTexture {
    // Names the manager's texture to release on free, and supplies the OpenGL name and size that
    // scripts ask for.
    TKGUI_Texture Record;
};

// What the toolkit handed to scripts that the GUI's close does not free itself.
std::set<TOGL_Basic_FrameBuffer*>& ScriptFrameBuffers() {
    // This set and the two below are created on first use and never deleted, so they stay usable
    // during static destruction.
    static auto* set = new std::set<TOGL_Basic_FrameBuffer*>();
    return *set;
}
std::set<TScriptTexture*>& ScriptTextures() {
    static auto* set = new std::set<TScriptTexture*>();
    return *set;
}
std::set<TKGUI_Shader*>& ScriptPrograms() {
    static auto* set = new std::set<TKGUI_Shader*>();
    return *set;
}

// Gate for every direct OpenGL call here: null until the renderer is created, because calling
// OpenGL without a context is not allowed.
TOGL* GL() {
    return OGL && OGL->IsCreated() ? OGL.get() : nullptr;
}

// Goes through uint32_t so the script's integer keeps its bits. It also carries the bit mask for
// OGL_CLEAR, not just single constants.
GLenum Enum(lua_State* L, int index) {
    return static_cast<GLenum>(static_cast<uint32_t>(LuaInt(L, index)));
}

// Handles are made from one of two concrete classes, so both are tried; the result is the base
// class they share.
TOGL_Basic_FrameBuffer* GetFBOFromPointer(lua_State* L, int index) {
    if (auto* fb = lua_stringtoClass<TOGL_FrameBuffer>(L, index)) return fb;
    return lua_stringtoClass<TOGL_Depth_FrameBuffer>(L, index);
}

// Null for a handle that is not a live script texture; the callers then use the white texture or
// zero sizes.
TScriptTexture* TextureArg(lua_State* L, int index) {
    return lua_stringtoClass<TScriptTexture>(L, index);
}

// Gives only usable programs: the entry must hold a shader with a valid program and no error text.
// A script can therefore hold a handle to a program that failed to build, and binding it or
// setting uniforms does nothing.
TKGUI_Shader* ProgramEntry(lua_State* L, int index) {
    auto* entry = lua_stringtoClass<TKGUI_Shader>(L, index);
    return entry && entry->Shader && entry->Shader->ProgID() >= 0 && entry->Shader->Error().empty()
               ? entry
               : nullptr;
}

// Scripts see "0" as no object, and it resolves to null when passed back in.
int PushNone(lua_State* L) {
    lua_pushstring(L, "0");
    return 1;
}

// A template so that the handle is pushed with the concrete class, which is what GetFBOFromPointer
// asks for. A buffer that failed to build is deleted before anything records it.
template <class FB> int PushFrameBuffer(lua_State* L, FB* fb) {
    if (fb->HasFailed()) {
        delete fb;
        return PushNone(L);
    }
    ScriptFrameBuffers().insert(fb);
    lua_pushClassAsString(L, fb);
    return 1;
}

// Every call makes a new block, so two loads of one file give two handles, each to be freed on its
// own.
int PushTexture(lua_State* L, const TKGUI_Texture& record) {
    auto* block = new TScriptTexture{record};
    ScriptTextures().insert(block);
    lua_pushClassAsString(L, block);
    return 1;
}

int L_KGUI_DRAWELEMENT(lua_State* L) {
    // A number with no element behind it draws nothing.
    if (TKGUI_Element* e = KGUI_Registry.GetElement(LuaInt(L, 1))) e->Draw(true);
    return 0;
}

int L_OGL_FBO_CREATE(lua_State* L) {
    if (!GL()) return PushNone(L);
    // Arguments are width, height, two switches and a small number cut to 8 bits.
    return PushFrameBuffer(L,
                           new TOGL_FrameBuffer(LuaInt(L, 1), LuaInt(L, 2), LuaBool(L, 3),
                                                LuaBool(L, 4), static_cast<uint8_t>(LuaInt(L, 5))));
}

int L_OGL_FBO_CREATE_DEPTH(lua_State* L) {
    if (!GL()) return PushNone(L);
    return PushFrameBuffer(L, new TOGL_Depth_FrameBuffer(LuaInt(L, 1), LuaInt(L, 2), LuaBool(L, 3),
                                                         static_cast<uint8_t>(LuaInt(L, 4))));
}

int L_OGL_FBO_FREE(lua_State* L) {
    if (TOGL_Basic_FrameBuffer* fb = GetFBOFromPointer(L, 1)) {
        // The set entry and the handle go before the object, so neither is left naming freed
        // memory.
        ScriptFrameBuffers().erase(fb);
        ForgetLuaHandle(fb);
        delete fb;
    }
    return 0;
}

int L_OGL_FBO_GET_TEXTUREID(lua_State* L) {
    TOGL_Basic_FrameBuffer* fb = GetFBOFromPointer(L, 1);
    // A plain OpenGL name rather than a handle, so it suits OGL_TEXTURE_BINDID, not
    // OGL_TEXTURE_BIND. A dead handle gives 0.
    lua_pushnumber(L, fb ? fb->TexID() : 0);
    return 1;
}

int L_OGL_FBO_BEGIN(lua_State* L) {
    if (TOGL_Basic_FrameBuffer* fb = GetFBOFromPointer(L, 1)) fb->BeginFBO();
    return 0;
}

int L_OGL_FBO_END(lua_State* L) {
    if (TOGL_Basic_FrameBuffer* fb = GetFBOFromPointer(L, 1)) fb->EndFBO();
    return 0;
}

int L_OGL_FBO_CLEARCOLOUR(lua_State* L) {
    if (TOGL_Basic_FrameBuffer* fb = GetFBOFromPointer(L, 1))
        fb->SetClearColour(static_cast<float>(LuaInt(L, 2)) / 255.0f,
                           static_cast<float>(LuaInt(L, 3)) / 255.0f,
                           static_cast<float>(LuaInt(L, 4)) / 255.0f, 1.0f);
    return 0;
}

int L_OGL_FBO_COPY(lua_State* L) {
    TOGL_Basic_FrameBuffer* source = GetFBOFromPointer(L, 1);
    TOGL_Basic_FrameBuffer* target = GetFBOFromPointer(L, 2);
    // Both buffers must resolve; one dead handle cancels the copy.
    if (source && target) source->CopyToFBO(target);
    return 0;
}

int L_OGL_FBO_COPY_TO_TEXTURE(lua_State* L) {
    if (TOGL_Basic_FrameBuffer* fb = GetFBOFromPointer(L, 1))
        fb->CopyToTexture2D(static_cast<uint32_t>(LuaInt(L, 2)));
    return 0;
}

// Fills the memory chunk given as argument 2, or makes a new one when there is none, and returns
// its handle either way.
int L_OGL_FBO_COPY_TO_MEMORY(lua_State* L) {
    TOGL_Basic_FrameBuffer* fb = GetFBOFromPointer(L, 1);
    if (!fb) return PushNone(L);
    auto* chunk = lua_stringtoClass<TKRAM3_MemoryChunk>(L, 2);
    // A transparent buffer reads four bytes a pixel, and rows are padded to four bytes.
    const auto* colour = dynamic_cast<TOGL_FrameBuffer*>(fb);
    const int64_t pixel = colour && colour->HasTransparency() ? 4 : 3;
    // Adding 3 before the division rounds up to a multiple of four: 5 pixels of 3 bytes are 15,
    // stored as 16. Sizing by pixels alone would let the read run past the end of the chunk.
    const int64_t row = (int64_t(fb->Width()) * pixel + 3) / 4 * 4;
    const int64_t size =
        std::max<int64_t>(row * fb->Height(), int64_t(fb->Width()) * fb->Height() * 3);
    // Sizes are worked out in 64 bits so that this test sees the true value. A 30000 by 30000
    // buffer at 3 bytes needs 2,700,000,000, above the limit of 2,147,483,647, and gives "0".
    if (size > INT32_MAX) return PushNone(L);
    if (chunk)
        chunk->SetSize(static_cast<int32_t>(size));
    else
        chunk = new TKRAM3_MemoryChunk(static_cast<int32_t>(size));
    // Without a renderer the chunk is still sized and returned, but no pixels are written to it.
    if (GL()) fb->CopyToBuffer(chunk->Memory());
    lua_pushClassAsString(L, chunk);
    return 1;
}

int L_OGL_TEXTURE_LOAD(lua_State* L) {
    TKGUI_Texture record;
    // The name and filter choice must be in the record before the load, which reads them from it
    // and writes its results back.
    record.Filename = BackslashPath(LuaText(L, 1));
    record.Linear = LuaBool(L, 2);
    if (GL()) TextureManager.LoadTexture(record, false);
    // A handle is returned even when nothing was loaded, so getting one does not prove the file
    // was found.
    return PushTexture(L, record);
}

int L_OGL_TEXTURE_NEW(lua_State* L) {
    TKGUI_Texture record;
    if (GL())
        TextureManager.AddEmptyTexture(record, LuaInt(L, 1), LuaInt(L, 2),
                                       static_cast<uint32_t>(LuaInt(L, 3)), LuaBool(L, 4));
    return PushTexture(L, record);
}

int L_OGL_TEXTURE_FREE(lua_State* L) {
    if (TScriptTexture* t = TextureArg(L, 1)) {
        // The manager works on a copy of the record; the script's own block is deleted below once
        // its set entry and handle are gone.
        TKGUI_Texture copy = t->Record;
        TextureManager.FreeTexture(copy);
        ScriptTextures().erase(t);
        ForgetLuaHandle(t);
        delete t;
    }
    return 0;
}

int L_OGL_TEXTURE_BIND(lua_State* L) {
    const TScriptTexture* t = TextureArg(L, 1);
    // A dead handle binds white instead of leaving the previous texture bound, so textured drawing
    // shows the plain colour.
    if (GL()) glBindTexture(GL_TEXTURE_2D, t ? static_cast<GLuint>(t->Record.ID) : WhiteTexture());
    return 0;
}

int L_OGL_TEXTURE_BINDID(lua_State* L) {
    // Takes any OpenGL name unchecked by the handle system; 0 unbinds, as OpenGL defines it.
    if (GL()) glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(LuaInt(L, 1)));
    return 0;
}

int L_OGL_TEXTURE_GET_ID(lua_State* L) {
    const TScriptTexture* t = TextureArg(L, 1);
    lua_pushnumber(L, t ? static_cast<uint32_t>(t->Record.ID) : WhiteTexture());
    return 1;
}

int L_OGL_TEXTURE_GET_WH(lua_State* L) {
    const TScriptTexture* t = TextureArg(L, 1);
    // Two results, width then height, both 0 for a dead handle.
    lua_pushinteger(L, t ? t->Record.Width : 0);
    lua_pushinteger(L, t ? t->Record.Height : 0);
    return 2;
}

int L_OGL_GLSL_CREATE(lua_State* L) {
    // Argument 1 is the vertex shader file and argument 2 the fragment shader file.
    TKGUI_Shader* entry = GL() ? KGUIShaderManager.CreateShader(BackslashPath(LuaText(L, 1)),
                                                                BackslashPath(LuaText(L, 2)))
                               : nullptr;
    if (!entry) return PushNone(L);
    // A set, so an entry handed out more than once is listed once; its use count tells how many
    // frees it needs.
    ScriptPrograms().insert(entry);
    lua_pushClassAsString(L, entry);
    return 1;
}

int L_OGL_GLSL_FREE(lua_State* L) {
    if (auto* entry = lua_stringtoClass<TKGUI_Shader>(L, 1)) {
        // Read before FreeShader, which may destroy the entry. With a count of 2 the handle
        // survives this call for the other user, and with 1 it is dropped. Afterwards entry serves
        // only as a key.
        const bool last = entry->UseCount <= 1;
        KGUIShaderManager.FreeShader(entry);
        if (last) {
            ScriptPrograms().erase(entry);
            ForgetLuaHandle(entry);
        }
    }
    return 0;
}

int L_OGL_GLSL_BIND(lua_State* L) {
    if (TKGUI_Shader* e = ProgramEntry(L, 1)) e->Shader->Use();
    return 0;
}

int L_OGL_GLSL_SETMATRIXS(lua_State* L) {
    // Acts on the current program in OpenGL terms, so scripts call OGL_GLSL_BIND first; unlike the
    // uniform functions, this one does not bind.
    if (TKGUI_Shader* e = ProgramEntry(L, 1)) e->Shader->SetMatrixs();
    return 0;
}

int L_OGL_GLSL_GETLOCATION(lua_State* L) {
    TKGUI_Shader* e = ProgramEntry(L, 1);
    // No program has no location: -1, which OpenGL ignores.
    lua_pushinteger(L, e ? e->Shader->GetLocation(LuaText(L, 2)) : -1);
    return 1;
}

// One body for the eight scalar and vector setters, with N and Float picking the call at compile
// time. Argument 2 is the location and values start at 3, so SETUNIFORM3F reads 3, 4 and 5.
template <int N, bool Float> int SetUniform(lua_State* L) {
    TKGUI_Shader* e = ProgramEntry(L, 1);
    if (!e) return 0;
    TGLSL_Program& p = *e->Shader;
    // glUniform calls write to the program in use, so without this the value could land in another
    // one. The program stays bound afterwards.
    p.Use();
    const int32_t loc = LuaInt(L, 2);
    if constexpr (Float) {
        if constexpr (N == 1) p.SetUniformF(loc, LuaFloatArg(L, 3));
        if constexpr (N == 2) p.SetUniform2F(loc, LuaFloatArg(L, 3), LuaFloatArg(L, 4));
        if constexpr (N == 3)
            p.SetUniform3F(loc, LuaFloatArg(L, 3), LuaFloatArg(L, 4), LuaFloatArg(L, 5));
        if constexpr (N == 4)
            p.SetUniform4F(loc, LuaFloatArg(L, 3), LuaFloatArg(L, 4), LuaFloatArg(L, 5),
                           LuaFloatArg(L, 6));
    } else {
        if constexpr (N == 1) p.SetUniformI(loc, LuaInt(L, 3));
        if constexpr (N == 2) p.SetUniform2I(loc, LuaInt(L, 3), LuaInt(L, 4));
        if constexpr (N == 3) p.SetUniform3I(loc, LuaInt(L, 3), LuaInt(L, 4), LuaInt(L, 5));
        if constexpr (N == 4)
            p.SetUniform4I(loc, LuaInt(L, 3), LuaInt(L, 4), LuaInt(L, 5), LuaInt(L, 6));
    }
    return 0;
}

int L_OGL_GLSL_SETUNIFORMMATRIX4F(lua_State* L) {
    if (TKGUI_Shader* e = ProgramEntry(L, 1)) {
        e->Shader->Use();
        // Argument 2 is the location and 3 the matrix, sent after binding for the same reason as
        // in SetUniform.
        e->Shader->SetUniformMatrix4F(LuaInt(L, 2), LuaMatrixArg(L, 3));
    }
    return 0;
}

int L_OGL_BEGIN(lua_State* L) {
    // The argument count is tested rather than the value, so an explicit 0 is kept as an empty
    // mask. The default 16640 is 16384 for colour plus 256 for depth.
    const auto mask = static_cast<uint32_t>(lua_gettop(L) >= 1 ? LuaInt(L, 1) : kDefaultClearMask);
    if (TOGL* gl = GL()) gl->BeginFrame(mask, false);
    return 0;
}

// Does nothing; it exists so that a script's call to OGL_END finds a function.
int L_OGL_END(lua_State*) {
    return 0;
}

int L_OGL_BEGIN2D(lua_State* L) {
    if (TOGL* gl = GL()) gl->Begin2D(LuaInt(L, 1), LuaInt(L, 2));
    return 0;
}

int L_OGL_END2D(lua_State*) {
    if (TOGL* gl = GL()) gl->End2D();
    return 0;
}

int L_OGL_WIREFRAME(lua_State* L) {
    // Applies to everything drawn until changed, so a script that turns it on has to turn it off
    // again.
    if (GL()) glPolygonMode(GL_FRONT_AND_BACK, LuaBool(L, 1) ? GL_LINE : GL_FILL);
    return 0;
}

int L_OGL_CLEAR(lua_State* L) {
    if (GL()) glClear(Enum(L, 1));
    return 0;
}

int L_OGL_BLENDFUNC(lua_State* L) {
    if (GL()) glBlendFunc(Enum(L, 1), Enum(L, 2));
    return 0;
}

int L_OGL_CULLFACE(lua_State* L) {
    if (GL()) glCullFace(Enum(L, 1));
    return 0;
}

int L_OGL_DEPTHFUNC(lua_State* L) {
    if (GL()) glDepthFunc(Enum(L, 1));
    return 0;
}

// For TOGL members without arguments; the member is a template argument, so each registration gets
// its own plain function that Lua can call.
template <void (TOGL::*Op)()> int RendererOp(lua_State*) {
    if (TOGL* gl = GL()) (gl->*Op)();
    return 0;
}

int L_OGL_QUAD_BEGIN2D(lua_State* L) {
    if (TOGL* gl = GL()) gl->QuadBegin2D(LuaInt(L, 1), LuaInt(L, 2));
    return 0;
}

int L_OGL_QUAD_RENDER(lua_State* L) {
    if (TOGL* gl = GL())
        gl->QuadRender(static_cast<float>(LuaInt(L, 1)), static_cast<float>(LuaInt(L, 2)),
                       static_cast<float>(LuaInt(L, 3)), static_cast<float>(LuaInt(L, 4)),
                       LuaFloatArg(L, 5), LuaFloatArg(L, 6), LuaFloatArg(L, 7), LuaFloatArg(L, 8),
                       LuaBool(L, 9), LuaBool(L, 10));
    return 0;
}

int L_OGL_ACTIVE_TEXTURE(lua_State* L) {
    // Expects the OpenGL constant, not a bare unit number: unit 0 is 33984 and unit 2 is 33986.
    if (GL()) glActiveTexture(Enum(L, 1));
    return 0;
}

int L_OGL_DRAW_ARRAYS(lua_State* L) {
    // Draws from whatever buffer and program are bound, so the script must bind them first; the
    // arguments are mode, first vertex and count.
    if (GL()) glDrawArrays(Enum(L, 1), LuaInt(L, 2), LuaInt(L, 3));
    return 0;
}

int L_OGL_PERSPECTIVE(lua_State* L) {
    if (TOGL* gl = GL())
        gl->Perspective(lua_tonumber(L, 1), lua_tonumber(L, 2), lua_tonumber(L, 3),
                        lua_tonumber(L, 4), false, true);
    return 0;
}

int L_OGL_ORTHO(lua_State* L) {
    if (TOGL* gl = GL())
        gl->Ortho(LuaFloatArg(L, 1), LuaFloatArg(L, 2), LuaFloatArg(L, 3), LuaFloatArg(L, 4),
                  LuaFloatArg(L, 5), LuaFloatArg(L, 6));
    return 0;
}

// This and the three templates around it take members of the base class TOGL_Renderer. A template
// argument is not converted from a base member pointer to a derived one, so RendererOp cannot
// accept them.
template <void (TOGL_Renderer::*Op)(float, float, float)> int RendererXYZ(lua_State* L) {
    if (TOGL* gl = GL()) (gl->*Op)(LuaFloatArg(L, 1), LuaFloatArg(L, 2), LuaFloatArg(L, 3));
    return 0;
}

// Four floats in order, passed straight to the renderer's rotate functions for the model and view
// matrices.
template <void (TOGL_Renderer::*Op)(float, float, float, float)> int RendererRotate(lua_State* L) {
    if (TOGL* gl = GL())
        (gl->*Op)(LuaFloatArg(L, 1), LuaFloatArg(L, 2), LuaFloatArg(L, 3), LuaFloatArg(L, 4));
    return 0;
}

template <void (TOGL_Renderer::*Op)(const TMatrix4f&)> int RendererMatrix(lua_State* L) {
    if (TOGL* gl = GL()) (gl->*Op)(LuaMatrixArg(L, 1));
    return 0;
}

template <void (TOGL_Renderer::*Op)()> int RendererStack(lua_State*) {
    if (TOGL* gl = GL()) (gl->*Op)();
    return 0;
}

int L_OGL_MM_PUSH(lua_State* L) {
    TOGL* gl = GL();
    if (!gl) return 0;
    // Refused pushes are still counted, so that the script's pulls stay paired with them; the
    // first of a run is reported.
    if (gl->MatrixStack().Full() && gl->MatrixStack().Refused() == 0)
        SError("OGL_MM_PUSH",
               "the matrix stack is full (" + std::to_string(TO3_Stack::kMaxDepth) + " entries)",
               L);
    gl->MMPush();
    return 0;
}

// Loading needs no renderer here, and the outcome is not checked: the script gets a handle whether
// or not the file could be read.
int L_OGL_VBSP_CREATE(lua_State* L) {
    auto* level = new TKRAM3_VBSP();
    level->LoadFromFile(BackslashPath(LuaText(L, 1)));
    lua_pushClassAsString(L, level);
    return 1;
}

int L_OGL_VBSP_FREE(lua_State* L) {
    // A dead handle gives null, which delete ignores.
    delete lua_stringtoClass<TKRAM3_VBSP>(L, 1);
    return 0;
}

int L_OGL_VBSP_RENDER(lua_State* L) {
    // Both the level and the renderer must exist, as a level can be loaded before there is a
    // context.
    if (auto* level = lua_stringtoClass<TKRAM3_VBSP>(L, 1); level && GL()) level->Draw();
    return 0;
}

int L_OGL_GLENABLE(lua_State* L) {
    if (GL()) glEnable(Enum(L, 1));
    return 0;
}

int L_OGL_GLDISABLE(lua_State* L) {
    if (GL()) glDisable(Enum(L, 1));
    return 0;
}

int L_OGL_ALPHAFUNC(lua_State* L) {
    // Alpha testing belongs to OpenGL's compatibility profile; core profiles do not have this
    // call.
    if (GL()) glAlphaFunc(Enum(L, 1), LuaFloatArg(L, 2));
    return 0;
}

} // namespace

// Lets other script functions, such as the physics debug view, take a program handle. The entry
// keeps ownership, so the pointer must not be kept past the call.
TGLSL_Program* GetGLSLFromPointer(lua_State* L, int index) {
    TKGUI_Shader* e = ProgramEntry(L, index);
    return e ? e->Shader.get() : nullptr;
}

void ResetScene3D() {
    // Each loop forgets the handles before its set is cleared, since the set is the only list of
    // them. A script holding an old handle then finds nothing behind it.
    for (TOGL_Basic_FrameBuffer* fb : ScriptFrameBuffers())
        ForgetLuaHandle(fb);
    ScriptFrameBuffers().clear();
    for (TScriptTexture* t : ScriptTextures()) {
        // Textures also go back to their manager, and the block is deleted; the set then holds
        // dead pointers, which is harmless because clear does not follow them.
        TextureManager.FreeTexture(t->Record);
        ForgetLuaHandle(t);
        delete t;
    }
    ScriptTextures().clear();
    for (TKGUI_Shader* p : ScriptPrograms())
        ForgetLuaHandle(p);
    ScriptPrograms().clear();
    ForgetScriptCollisions();
    // Materials hold textures and programs of their own, so they are released here while both
    // managers still work.
    MaterialSystem.Clear();
}

void LUARegister_KRAM3_3D() {
    SetLuaApiFunction("KGUI_DRAWELEMENT", L_KGUI_DRAWELEMENT);
    SetLuaApiFunction("OGL_FBO_CREATE", L_OGL_FBO_CREATE);
    SetLuaApiFunction("OGL_FBO_CREATE_DEPTH", L_OGL_FBO_CREATE_DEPTH);
    SetLuaApiFunction("OGL_FBO_FREE", L_OGL_FBO_FREE);
    SetLuaApiFunction("OGL_FBO_GET_TEXTUREID", L_OGL_FBO_GET_TEXTUREID);
    SetLuaApiFunction("OGL_FBO_BEGIN", L_OGL_FBO_BEGIN);
    SetLuaApiFunction("OGL_FBO_END", L_OGL_FBO_END);
    SetLuaApiFunction("OGL_FBO_CLEARCOLOUR", L_OGL_FBO_CLEARCOLOUR);
    SetLuaApiFunction("OGL_FBO_COPY", L_OGL_FBO_COPY);
    SetLuaApiFunction("OGL_FBO_COPY_TO_TEXTURE", L_OGL_FBO_COPY_TO_TEXTURE);
    SetLuaApiFunction("OGL_FBO_COPY_TO_MEMORY", L_OGL_FBO_COPY_TO_MEMORY);
    SetLuaApiFunction("OGL_TEXTURE_LOAD", L_OGL_TEXTURE_LOAD);
    SetLuaApiFunction("OGL_TEXTURE_NEW", L_OGL_TEXTURE_NEW);
    SetLuaApiFunction("OGL_TEXTURE_FREE", L_OGL_TEXTURE_FREE);
    SetLuaApiFunction("OGL_TEXTURE_BIND", L_OGL_TEXTURE_BIND);
    SetLuaApiFunction("OGL_TEXTURE_BINDID", L_OGL_TEXTURE_BINDID);
    SetLuaApiFunction("OGL_TEXTURE_GET_ID", L_OGL_TEXTURE_GET_ID);
    SetLuaApiFunction("OGL_TEXTURE_GET_WH", L_OGL_TEXTURE_GET_WH);
    SetLuaApiFunction("OGL_GLSL_CREATE", L_OGL_GLSL_CREATE);
    SetLuaApiFunction("OGL_GLSL_FREE", L_OGL_GLSL_FREE);
    SetLuaApiFunction("OGL_GLSL_BIND", L_OGL_GLSL_BIND);
    SetLuaApiFunction("OGL_GLSL_SETMATRIXS", L_OGL_GLSL_SETMATRIXS);
    SetLuaApiFunction("OGL_GLSL_GETLOCATION", L_OGL_GLSL_GETLOCATION);
    SetLuaApiFunction("OGL_GLSL_SETUNIFORM1F", SetUniform<1, true>);
    SetLuaApiFunction("OGL_GLSL_SETUNIFORM2F", SetUniform<2, true>);
    SetLuaApiFunction("OGL_GLSL_SETUNIFORM3F", SetUniform<3, true>);
    SetLuaApiFunction("OGL_GLSL_SETUNIFORM4F", SetUniform<4, true>);
    SetLuaApiFunction("OGL_GLSL_SETUNIFORM1I", SetUniform<1, false>);
    SetLuaApiFunction("OGL_GLSL_SETUNIFORM2I", SetUniform<2, false>);
    SetLuaApiFunction("OGL_GLSL_SETUNIFORM3I", SetUniform<3, false>);
    SetLuaApiFunction("OGL_GLSL_SETUNIFORM4I", SetUniform<4, false>);
    SetLuaApiFunction("OGL_GLSL_SETUNIFORMMATRIX4F", L_OGL_GLSL_SETUNIFORMMATRIX4F);
    SetLuaApiFunction("OGL_BEGIN", L_OGL_BEGIN);
    SetLuaApiFunction("OGL_END", L_OGL_END);
    SetLuaApiFunction("OGL_BEGIN2D", L_OGL_BEGIN2D);
    SetLuaApiFunction("OGL_END2D", L_OGL_END2D);
    SetLuaApiFunction("OGL_WIREFRAME", L_OGL_WIREFRAME);
    SetLuaApiFunction("OGL_CLEAR", L_OGL_CLEAR);
    SetLuaApiFunction("OGL_BLENDFUNC", L_OGL_BLENDFUNC);
    SetLuaApiFunction("OGL_CULLFACE", L_OGL_CULLFACE);
    SetLuaApiFunction("OGL_DEPTHFUNC", L_OGL_DEPTHFUNC);
    SetLuaApiFunction("OGL_QUAD_BEGIN2D", L_OGL_QUAD_BEGIN2D);
    // The QUAD functions and OGL_DEBUG are TOGL's own members, while the matrix functions below
    // come from TOGL_Renderer and use the other templates.
    SetLuaApiFunction("OGL_QUAD_END2D", RendererOp<&TOGL::QuadEnd2D>);
    SetLuaApiFunction("OGL_QUAD_BIND", RendererOp<&TOGL::QuadBind>);
    SetLuaApiFunction("OGL_QUAD_BIND_VBO", RendererOp<&TOGL::QuadBindVBO>);
    SetLuaApiFunction("OGL_QUAD_BIND_SHADER", RendererOp<&TOGL::QuadBindShader>);
    SetLuaApiFunction("OGL_QUAD_SETMATRIXS", RendererOp<&TOGL::QuadSetMatrixs>);
    SetLuaApiFunction("OGL_QUAD_RENDER", L_OGL_QUAD_RENDER);
    SetLuaApiFunction("OGL_DEBUG", RendererOp<&TOGL::DrawDebug>);
    SetLuaApiFunction("OGL_ACTIVE_TEXTURE", L_OGL_ACTIVE_TEXTURE);
    SetLuaApiFunction("OGL_DRAW_ARRAYS", L_OGL_DRAW_ARRAYS);
    SetLuaApiFunction("OGL_PERSPECTIVE", L_OGL_PERSPECTIVE);
    SetLuaApiFunction("OGL_ORTHO", L_OGL_ORTHO);
    SetLuaApiFunction("OGL_MM_IDENTITY", RendererStack<&TOGL_Renderer::MMIdentity>);
    SetLuaApiFunction("OGL_MM_TRANSLATE", RendererXYZ<&TOGL_Renderer::MMTranslate>);
    SetLuaApiFunction("OGL_MM_ROTATE", RendererRotate<&TOGL_Renderer::MMRotate>);
    SetLuaApiFunction("OGL_MM_SET", RendererMatrix<&TOGL_Renderer::MMSet>);
    SetLuaApiFunction("OGL_MM_SCALE", RendererXYZ<&TOGL_Renderer::MMScale>);
    SetLuaApiFunction("OGL_MM_MULTIPLY", RendererMatrix<&TOGL_Renderer::MMMultiply>);
    // Has its own wrapper to report a full stack, whereas OGL_MM_PULL goes straight to the
    // renderer.
    SetLuaApiFunction("OGL_MM_PUSH", L_OGL_MM_PUSH);
    SetLuaApiFunction("OGL_MM_PULL", RendererStack<&TOGL_Renderer::MMPull>);
    SetLuaApiFunction("OGL_VM_IDENTITY", RendererStack<&TOGL_Renderer::VMIdentity>);
    SetLuaApiFunction("OGL_VM_TRANSLATE", RendererXYZ<&TOGL_Renderer::VMTranslate>);
    SetLuaApiFunction("OGL_VM_ROTATE", RendererRotate<&TOGL_Renderer::VMRotate>);
    SetLuaApiFunction("OGL_VM_MULTIPLY", RendererMatrix<&TOGL_Renderer::VMMultiply>);
    SetLuaApiFunction("OGL_VBSP_CREATE", L_OGL_VBSP_CREATE);
    SetLuaApiFunction("OGL_VBSP_FREE", L_OGL_VBSP_FREE);
    SetLuaApiFunction("OGL_VBSP_RENDER", L_OGL_VBSP_RENDER);
    SetLuaApiFunction("OGL_GLENABLE", L_OGL_GLENABLE);
    SetLuaApiFunction("OGL_GLDISABLE", L_OGL_GLDISABLE);
    SetLuaApiFunction("OGL_ALPHAFUNC", L_OGL_ALPHAFUNC);
}

} // namespace kelm

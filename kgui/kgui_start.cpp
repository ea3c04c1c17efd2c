// Starting, closing and restarting the GUI; see kgui_start.h.
#include "kgui/kgui_start.h"

#include "core/archive/pak_listing.h"
#include "core/archive/pak_stacks.h"
#include "core/diag/debug_log.h"
#include "core/diag/exe_map.h"
#include "core/diag/serr.h"
#include "core/text/file_hooks.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_draw.h"
#include "kgui/kgui_label.h"
#include "kgui/kgui_lua.h"
#include "kgui/kgui_registry.h"
#include "lua/lua_instance.h"
#include "lua/lua_strings.h"
#include "platform/clock.h"
#include "platform/utf.h"
#include "render/font_manager.h"
#include "render/garbage.h"
#include "render/kgui_textures.h"
#include "render/ogl.h"
#include "render/shader.h"

#include <chrono>
#include <epoxy/gl.h>
#include <random>

namespace kelm {

// Called by KGUIClose, and so also by every KGUIStart, after the elements are freed and the font
// manager is emptied.
std::function<void()> CustomKGUIReset;
std::function<void()> CustomKGUIInitEnd;
namespace {

// Until the game's Lua layer installs its own opening, the GUI opens the interface's main
// instance itself, registers its API there and runs its chunks in it.
void OpenMainInstance() {
    // The instance object is made only when there is none, so later starts reuse it and just run
    // Open on it again.
    if (!LUAScript) LUAScript = std::make_unique<TLuaInstance>();
    LUAScript->FErrorCallback = KGUI_Err;
    LUAScript->Open();
    KGUI_RegisterLuaApi(LUAScript->Lua());
    // KGUIStart sends its chunks through KGUI_RunLua right after this function returns, so the
    // runner has to be in place by then.
    KGUI_LuaRun = RunInInterfaceLua;
}

} // namespace

std::function<void()> KGUI_LuaOpen = OpenMainInstance;
std::function<void()> MakeLUADebug;
std::function<void()> KGUI_IncludeStartScript;
std::function<void(const std::u16string& message)> KGUI_LuaErrorDialog;

namespace {

// Set by KGUI_Restart and cleared only in KGUIClose, so checking without closing keeps reporting
// the same request.
bool restartFlag = false;
// Rebuilt by LoadFonts and left alone by KGUIClose, which is why FontListToLua can still read it
// at the end of a start.
std::vector<std::string> fontNames;

// A frame of black with, when asked, the fonts' progress bar (done of total).
void BlackFrame(bool bar, double done) {
    // Without a created window and a current context nothing is drawn, so LoadFonts can still run
    // and only the progress bar is lost.
    if (!OGL || !OGL->IsCreated() || !OGLContextCurrent()) return;
    const int32_t w = OGL->GetWidth(), h = OGL->GetHeight();
    OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, false);
    OGL->QuadBegin2D(0, 0);
    DrawColouredQuadRGBA(0, 0, static_cast<float>(w), static_cast<float>(h), 0, 0, 0, 1);
    if (bar) {
        const float y = static_cast<float>(h) / 2 - 10;
        DrawColouredQuadRGBA(10, y, static_cast<float>(w - 20), 20, 0.2f, 0.2f, 0.2f, 1);
        // The fill grows over the same track, 10 pixels in from each side: at width 1024 and done
        // 0.25 it is 0.25 * 1004 = 251 pixels wide.
        if (done > 0)
            DrawColouredQuadRGBA(10, y, static_cast<float>(done * (w - 20)), 20, 0.5f, 0.5f, 0.5f,
                                 1);
    }
    OGL->QuadEnd2D();
    OGL->EndFrame();
}

// The last dot must come after the last slash, so a dot in a folder name does not count:
// "fonts\a.b\c" has its dot at 7 and its slash at 9 and gives false.
bool HasExtension(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of("\\/");
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

} // namespace

std::vector<std::string> ArchiveFontFiles() {
    // The fonts ship in the archives (a mod's replace the game's), not in a disk folder.
    std::unique_ptr<TFileList> list;
    GamePakMakeDirList("fonts\\", "*", "", nullptr, nullptr, list);
    std::vector<std::string> out;
    // The list may still be null after the call, which gives an empty result.
    if (list)
        for (const TFileInfo& f : list->Items)
            out.push_back("fonts\\" + f.Name);
    return out;
}

std::function<std::vector<std::string>()> KGUI_FontFiles = ArchiveFontFiles;

const std::vector<std::string>& FontNames() {
    return fontNames;
}

void LoadFonts() {
    FontManager.Clear();
    fontNames.clear();
    BlackFrame(false, 0);
    const std::vector<std::string> files =
        KGUI_FontFiles ? KGUI_FontFiles() : std::vector<std::string>();
    BlackFrame(true, 0);
    size_t done = 0;
    for (const std::string& file : files) {
        // Counted before the extension test, so skipped files still move the bar on: with four
        // files and the second skipped, it is drawn at 0.25, 0.75 and 1.
        ++done;
        if (!HasExtension(file)) continue;
        // A file whose font cannot be had is left out of the names, so scripts are not offered it.
        if (FontManager.GetFont(file, 1.0)) fontNames.push_back("\\" + file);
        BlackFrame(true, static_cast<double>(done) / static_cast<double>(files.size()));
    }
    BlackFrame(true, 1);
}

void KGUI_Err(const std::string& message) {
    DebugLog(LOG_GRERROR, message);
    if (KGUI_LuaErrorDialog) KGUI_LuaErrorDialog(platform::Utf8ToUtf16(message));
}

std::string KGUI_DefaultFontChunk(bool japMode) {
    return japMode ? "default_font=\"Arial Unicode MS 19,0.DFF\"; japanese=true;"
                   : "default_font=\"Trebuchet MS_70_Fixed_16_2.DFF;0.52;0.3;0.5;1\"; "
                     "japanese=false;";
}

void FontListToLua() {
    KGUI_RunLua("FontList = {};");
    // A provisional count that includes names with '#'; the last chunk of this function replaces
    // it with the number really listed.
    KGUI_RunLua("FontListCount = " + std::to_string(fontNames.size()) + ";");
    int32_t k = 0;
    for (const std::string& path : fontNames) {
        // Skipped before k is raised, so the Lua indices run from 1 without holes: of three fonts
        // with one '#' name, entries 1 and 2 are set and the count ends as 2.
        if (path.find('#') != std::string::npos) continue;
        const size_t slash = path.find_last_of("\\/");
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        // File names come from the archives: quoted so that no name can end the literal.
        KGUI_RunLua("FontList[" + std::to_string(++k) + "] = " + SafeString_UTF8(name) + ";");
    }
    KGUI_RunLua("FontListCount = " + std::to_string(k) + ";");
}

void KGUIStart(int32_t width, int32_t height, bool japMode) {
    // The KGUIClose below empties the font manager again, so what this pass leaves for the rest of
    // the start is fontNames.
    LoadFonts();
    BlackFrame(false, 0);
    // The old tree and its ids must be gone before KGUI_MakeDesktop builds the new desktop. This
    // also clears a pending restart request.
    KGUIClose();
    TextureManager.Clear();
    KGUIShaderManager.Clear();
    // The scripts build their screens on a desktop of the default size; setting the window's
    // size afterwards moves and stretches what they anchored to its right and bottom edges.
    KGUI_MakeDesktop(KGUI_DESKTOP_DEF_WIDTH, KGUI_DESKTOP_DEF_HEIGHT);
    // Must come before the first KGUI_RunLua below, since the chunks define globals in the freshly
    // opened state.
    if (KGUI_LuaOpen) KGUI_LuaOpen();
    SError_Callback = KGUI_SErr_CB;
    std::random_device rd;
    // The clock is mixed in so that the seed still varies where random_device yields a fixed
    // sequence. The remainder taken below keeps it within 0 to 2147483646, which fits a signed
    // 32-bit integer.
    const uint32_t seed =
        rd() ^ static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    platform::Sleep(1);
    KGUI_RunLua("math.randomseed(" + std::to_string(seed % 2147483647u) + ");");
    platform::Sleep(1);
    KGUI_RunLua("ScrWidth=" + std::to_string(width));
    KGUI_RunLua("ScrHeight=" + std::to_string(height));
    KGUI_RunLua(KGUI_DefaultFontChunk(japMode));
    if (MakeLUADebug) MakeLUADebug();
    // An empty Init is defined before the start script runs, so FROMKGUI_INITEND has something to
    // call if the script defines none. The wrapper looks Init up when it is called, so a script's
    // own Init replaces this one.
    KGUI_RunLua("function Init() end;");
    KGUI_RunLua("function FROMKGUI_INITEND() Init(); end;");
    if (KGUI_IncludeStartScript) KGUI_IncludeStartScript();
    if (KGUIDesktop) {
        KGUIDesktop->SetWidth(width);
        KGUIDesktop->SetHeight(height);
    }
    // Init runs with the desktop already at its final size, but before FontListToLua has filled
    // FontList for this start.
    KGUI_RunLua("FROMKGUI_INITEND();");
    FontListToLua();
    if (CustomKGUIInitEnd) CustomKGUIInitEnd();
}

void KGUIClose() {
    // Cleared first, so a restart requested while the close is running, for example from
    // CustomKGUIReset, stays pending.
    restartFlag = false;
    Garbage.Clear();
    KGUI_FreeTree();
    FontManager.Clear();
    if (CustomKGUIReset) CustomKGUIReset();
    // Comes last, after the tree is freed and the reset hook has run, so that ids deleted by
    // either are covered.
    KGUI_Registry.DropDeletedIDs();
}

void KGUI_Restart() {
    restartFlag = true;
}

bool KGUI_Restart_Check(bool doClose) {
    // Read before closing, because KGUIClose clears the flag and the caller would otherwise be
    // told that no restart was asked for.
    const bool asked = restartFlag;
    if (asked && doClose) KGUIClose();
    return asked;
}

void KGUI_ShowTestBuildLabel(const TTestBuildLabel& stamp) {
    if (!KGUIDesktop) return;
    TKGUI_Label* label = KGUI_Create_Label(KGUIDesktop.get());
    label->FAutoHeight = false;
    label->SetXYWH(stamp.X, stamp.Y, stamp.Width, stamp.Height);
    // SetAnchor takes left, right, top, bottom, unlike the field order of TKGUI_Anchor, so the one
    // false here is the top.
    label->FAnchor = SetAnchor(true, true, false, true);
    label->SetFontName(stamp.Font);
    label->FShadowText = true;
    label->FTA = TKGUI_AlignH::ahRight;
    label->FTAV = TKGUI_AlignV::avBottom;
    label->SetText(platform::Utf8ToUtf16(stamp.Text));
}

} // namespace kelm

// The registration of the game's Lua API; see lua_register.h.
#include "lua/lua_register.h"

#include "core/diag/serr.h"
#include "core/startup/globals.h"
#include "lua/game_lua.h"
#include "lua/lua_common.h"

#include <lua5.2/lua.h>
#include <map>

namespace kelm {

namespace {

// Fills a Lua state with the game's native functions, constants and default callbacks.
// SetLuaApiFunction stores a function under its name in one process-wide map; QVLUA_Register and
// RegisterLuaApiGroup walk fixed name lists and hand each name to Register, which looks it up in
// that map. A name without a function gets a closure that reports the name when a script calls it.
// The lookup happens at registration, so a function has to be installed before that; one installed
// later reaches a state only when its name is registered again. GameLuaApiNames gives the same
// names without touching a state.
std::map<std::string, TLuaApiFunction>& Bindings() {
    // Created on first use and never deleted: an owner may install its functions during static
    // initialisation, in whatever order that runs, and a lookup still works while other statics
    // are being destroyed.
    static std::map<std::string, TLuaApiFunction>* bindings =
        new std::map<std::string, TLuaApiFunction>();
    return *bindings;
}

// A function whose owner is not in this program: reported, no effect, no results.
int UnboundFunction(lua_State* L) {
    // Upvalue 1 is the name that Register pushed, so one C function can stand in for many names
    // and still report the right one. With no owner for QV_PAUSE, a script's call reports
    // "QV_PAUSE".
    SError(lua_tostring(L, lua_upvalueindex(1)), "not available", L);
    return 0;
}

// The game's own functions, in registration order.
const char* const kOwnFunctions[] = {
    "exit",
    "KGUI_ENABLE_CLICKTEST",
    "QV_ASCII_EXPORT",
    "QV_GAMEWINDOW_SET",
    "QV_SAVEGAME_GET",
    "QV_SAVEGAME_PREVIEW_GET",
    "QV_SAVEGAME_PREVIEW_INIT_LOAD",
    "QV_SAVEGAME_SAVE",
    "QV_SAVEGAME_PREFIX",
    "QV_SAVEGAME_LOAD",
    "QV_SAVEGAME_DELETE",
    "QV_SAVENEXIT_CHECK",
    "QV_profile_init",
    "QV_profile_switch",
    "QV_profile_new",
    "QV_profile_rename",
    "QV_profile_delete",
    "QV_profile_exists",
    "QV_PROFILE_SETDATA",
    "QV_MODS_GETINI",
    "QV_mods_init",
    "QV_mods_switch",
    "QV_mods_initex",
    "QV_mods_switchex",
    "QV_get",
    "QV_set",
    "QV_settings_save",
    "QV_loadgameoptions",
    "QV_settings_setvolume",
    "QV_settings_getvolume",
    "QV_loadcredits",
    "QV_loadcampaign",
    "QV_campclick",
    "QV_camprun",
    "QV_campdiff",
    "QV_CAMPDELETE",
    "QV_CAMP_READ",
    "QV_menumusic",
    "QV_hidemouse",
    "QV_skirmishlist",
    "QV_skirmishcount",
    "QV_MAPCOUNT",
    "QV_runmap_single",
    "QV_mapparams_clear",
    "QV_steam_assign_avatar",
    "gettext",
    "getvalue",
    "localization",
    "QV_IRC_BOXES",
    "QV_IRC_SENDTEXT",
    "QV_IRC_CREATE",
    "QV_IRC_DESTROY",
    "QV_ROOM_SETUP",
    "QV_ROOM_CREATE",
    "QV_ROOM_LEAVE",
    "QV_ROOM_JOIN",
    "QV_ROOM_JOIN_IP",
    "QV_ROOM_LAUNCH_GAME",
    "QV_MULTI_SENDALLCHATMSG",
    "QV_MULTI_INGAME_SENDCHATMSG",
    "QV_MULTI_INGAME_SETCHAT_RECIPIENTS",
    "QV_TOOLBARBUTTON",
    "QV_PAUSE",
    "QV_XICHT_SET",
    "QV_FILM_SET",
    "QV_MINIMAP_SET",
    "QV_HINTBAR_SET",
    "QV_INGAMELOG_SET",
    "QV_LOGCHECK",
    "QV_LOG_DBLCLICK",
    "QV_MINIMAP_CLICK",
    "QV_CUSTOM_COMMAND",
    "QV_CUSTOM_COMMAND_KGUI",
    "QV_TEXT_COMMAND_KGUI",
    "QV_COMMBUTTON_SETUP",
    "QV_UNITLIST_SETUP",
    "QV_FACESORTRESULT",
    "QV_FACESORT",
    "QV_REWARDUNITLIST_SETUP",
    "QV_REWARDSKILL_SELECT",
    "QV_REWARDSKILLS",
    "QV_TEAMSELECTUNITLIST_SETUP",
    "QV_TEAMSELECT_HIREFIRE",
    "QV_TEAMSELECT_CLOSE",
    "QV_TEAMSELECT_CANCEL",
    "QV_TEAMSELECT_CHANGECLASS",
    "QV_GAMEDIALOG_EXIT",
    "QV_DEBUG_RES",
    "QV_DEBUG_SAIL",
    "QV_SETHINTELEMENT",
    "QV_HINTCLICK",
    "QV_SETINGAMELOADSAVEEDTEXT",
    "QV_SETPAUSELABEL",
    "QV_RESOURCEBAR_CLICK",
    "QV_COMMCOMBOS_SETUP",
    "QV_COMMCOMBOS_UPDATE",
    "QV_COMMCOMBOS_INDEXCHANGE",
    "QV_GETICONTYPEINDEX",
    "QV_SET_QV_IGNORE_KEYBOARD",
    "QV_MULTIROOM_HOST_SET_PASSWORD",
    "QV_MULTIROOM_HOST_SET_MAPPARAM",
    "QV_SKIRMISH_SET_MAPPARAM",
    "QV_MULTIROOM_HOST_SET_MAP",
    "QV_MULTIROOM_HOST_SET_SERVERLOCKED",
    "QV_MULTIROOM_HOST_SET_CLANBASEUSED",
    "QV_MULTIROOM_HOST_KICKPLAYER",
    "QV_MULTIROOM_HOST_ADDCOMPUTER",
    "QV_MULTIROOM_HOST_SET_RESTRICTIONS",
    "QV_MULTIROOM_SET_MYNAME",
    "QV_MULTIROOM_SET_MYNATION",
    "QV_MULTIROOM_SET_MYSIDE",
    "QV_MULTIROOM_SET_MYTEAMANDPOS",
    "QV_MULTIROOM_SET_MYLOCKED",
    "QV_MULTIROOM_SET_MYREADY",
    "QV_MULTIROOM_SET_MYCOLOUR",
    "QV_MULTIROOM_SET_MYAVATAR",
    "QV_MULTIROOM_SET_MYISSPEC",
    "QV_MULTIROOM_SET_COMPNAME",
    "QV_MULTIROOM_SET_COMPNATION",
    "QV_MULTIROOM_SET_COMPSIDE",
    "QV_MULTIROOM_SET_COMPCOLOUR",
    "QV_MULTIROOM_GET_CURRENT_MAP_INFO",
    "QV_MULTIROOM_GET_MAP_INFO",
    "QV_MULTIROOM_CLANBASE_LOGIN",
    "QV_CLANBASE_LOGIN",
    "QV_CLANBASE_GETSTATS",
    "QV_GET_MULTIDESC",
    "QV_BIO_GETNAME",
    "QV_UI_SET_LOBBY_SERVERLISTBOX",
    "QV_LOBBY_SERVERLISTBOX_CLICK",
    "QV_MULTILOBBY_IDLE",
    "QV_MULTI_ENABLE",
    "QV_MULTI_GET_PLAYERINFO",
    "QV_MULTI_GET_ATTITUDES",
    "QV_MULTI_GET_STATS",
    "QV_MULTI_DIPLOMACY_REQUEST_STATE",
    "QV_MULTI_DIPLOMACY_ACCEPT_STATE",
    "QV_MULTI_DIPLOMACY_SET_ALLIEDVICTORY_STATE",
    "QV_SEQ_RUN",
    "QV_SEQ_FINISH",
    "QV_SEL_UNDOREDO",
    "QV_FORM_CLOSE",
    "QV_FORM_CLOSE_TOP",
    "QV_ERROR",
    "QV_XICHT_PORTRAIT",
    "QV_XICHT_PORTRAIT_FREETEXTURE",
    "QV_XICHT_PORTRAIT_GETPARTS",
    "QV_ENABLE_REPLAY",
    "QV_SET_REPLAY_FN",
    "QV_LOCAL_LANG",
    "QV_HAS_ACHIEVEMENT",
    "QV_FILELIST",
    "QV_CLEAR_LASTFACEMOUSEOVER",
    "QV_GETFONT",
    "QV_SETFONT_SHADER_RANGE",
    "QV_INFO_SWAPUNIT",
    "QV_INFO_SELUNITINSIDE",
    "QV_INFO_SKILLHINTCLICK",
    "QV_INFO_SKILLHINTCLICK2",
    "QV_BINARY_ADD",
    "QV_BINARY_GETBIT",
    "QV_SET_VSYNC_VIDEOMODE",
    "QV_MULTI_WAITFOR_EVENT",
    "QV_FINDHEX",
    "QV_HEXTOSCREEN",
    "QV_GETMVRXY",
    "QV_SETMVRXY",
    "QV_MAPTOMINIMAPXY",
    "QV_MINIMAPTOMAPXY",
    "QV_MAP_RECT",
    "QV_SPECIAL_SETTINGS_SET",
    "QV_SPECIAL_SETTINGS_GET",
    "QV_GET_RESOLUTION_LIST",
    "QV_ISLEGACYMOD",
    "QV_DISCORD_CLICKED",
    "QV_SOS_CLICKED",
    "QV_UPDATE_DL_PATCH",
    "QV_UPDATE_AUTO_PATCH",
    "QV_UPDATE_WEBSITE",
    "QV_CUSTOMSAVE_NEW",
    "QV_CUSTOMSAVE_CLOSE",
    "QV_CUSTOMSAVE_LOAD",
    "QV_CUSTOMSAVE_SAVE",
    "QV_CUSTOMSAVE_READ",
    "QV_CUSTOMSAVE_WRITE",
    "QV_CUSTOMSAVE_SAVELIST",
    "QV_CUSTOMSAVE_DELETE",
    "QV_TXT_CREATE",
    "QV_TXT_FREE",
    "QV_TXT_ADD",
    "QV_TXT_SAVE",
    "QV_GET_VEHICLE_PART_INFO",
    "QV_COMM_BUTTON_PRESS",
    "QV_KELM2OSTR",
    "QV_USE_OSTRITE",
    "LUA_TO_DEBUGLOG",
    "LocTest",
    "IsVersionNewer",
    "QV_VERSION_LOWER",
    "QV_VERSION_SAME",
    "QV_VERSION_HIGHER",
};
// The count is checked at compile time: a name dropped or doubled by accident stops the build, and
// a deliberate change has to alter this number too.
static_assert(std::size(kOwnFunctions) == 201);

// Suffixes, not whole names: TextureNames puts each of its three prefixes in front, so one entry
// added here adds three Lua functions.
const char* const kTextureOperations[] = {"NEWTEXTURE",    "FREETEXTURE", "UPLOADTEXTURE",
                                          "FINISHTEXTURE", "SETELEMENT",  "DRAWBOX",
                                          "DRAWLINE"};

const char* const kCustomSettings[] = {
    "QV_SETTING_READ_STRING",   "QV_SETTING_READ_NUMBER",  "QV_SETTING_READ_BOOLEAN",
    "QV_SETTING_WRITE",         "QV_GSETTING_READ_STRING", "QV_GSETTING_READ_NUMBER",
    "QV_GSETTING_READ_BOOLEAN", "QV_GSETTING_WRITE",
};

// The plain and the QV_ spellings are separate keys in the map. Installing a function for
// VIDEO_PLAY leaves QV_VIDEO_PLAY unbound, so an owner that serves both has to install both.
const char* const kVideo[] = {"VIDEO_PLAY",    "VIDEO_PAUSE",    "VIDEO_STOP",    "VIDEO_LOAD",
                              "QV_VIDEO_PLAY", "QV_VIDEO_PAUSE", "QV_VIDEO_STOP", "QV_VIDEO_LOAD"};

const char* const kToolkit[] = {
    "KGUI_DRAWELEMENT",
    "OGL_FBO_CREATE",
    "OGL_FBO_CREATE_DEPTH",
    "OGL_FBO_FREE",
    "OGL_FBO_GET_TEXTUREID",
    "OGL_FBO_BEGIN",
    "OGL_FBO_END",
    "OGL_FBO_CLEARCOLOUR",
    "OGL_FBO_COPY",
    "OGL_FBO_COPY_TO_TEXTURE",
    "OGL_FBO_COPY_TO_MEMORY",
    "OGL_TEXTURE_LOAD",
    "OGL_TEXTURE_NEW",
    "OGL_TEXTURE_FREE",
    "OGL_TEXTURE_BIND",
    "OGL_TEXTURE_BINDID",
    "OGL_TEXTURE_GET_ID",
    "OGL_TEXTURE_GET_WH",
    "OGL_GLSL_CREATE",
    "OGL_GLSL_FREE",
    "OGL_GLSL_BIND",
    "OGL_GLSL_SETMATRIXS",
    "OGL_GLSL_GETLOCATION",
    "OGL_GLSL_SETUNIFORM1F",
    "OGL_GLSL_SETUNIFORM2F",
    "OGL_GLSL_SETUNIFORM3F",
    "OGL_GLSL_SETUNIFORM4F",
    "OGL_GLSL_SETUNIFORM1I",
    "OGL_GLSL_SETUNIFORM2I",
    "OGL_GLSL_SETUNIFORM3I",
    "OGL_GLSL_SETUNIFORM4I",
    "OGL_GLSL_SETUNIFORMMATRIX4F",
    "OGL_BEGIN",
    "OGL_END",
    "OGL_BEGIN2D",
    "OGL_END2D",
    "OGL_WIREFRAME",
    "OGL_CLEAR",
    "OGL_BLENDFUNC",
    "OGL_CULLFACE",
    "OGL_DEPTHFUNC",
    "OGL_QUAD_BEGIN2D",
    "OGL_QUAD_END2D",
    "OGL_QUAD_BIND",
    "OGL_QUAD_BIND_VBO",
    "OGL_QUAD_BIND_SHADER",
    "OGL_QUAD_SETMATRIXS",
    "OGL_QUAD_RENDER",
    "OGL_DEBUG",
    "OGL_ACTIVE_TEXTURE",
    "OGL_DRAW_ARRAYS",
    "OGL_PERSPECTIVE",
    "OGL_ORTHO",
    "OGL_MM_IDENTITY",
    "OGL_MM_TRANSLATE",
    "OGL_MM_ROTATE",
    "OGL_MM_SET",
    "OGL_MM_SCALE",
    "OGL_MM_MULTIPLY",
    "OGL_MM_PUSH",
    "OGL_MM_PULL",
    "OGL_VM_IDENTITY",
    "OGL_VM_TRANSLATE",
    "OGL_VM_ROTATE",
    "OGL_VM_MULTIPLY",
    "OGL_VBSP_CREATE",
    "OGL_VBSP_FREE",
    "OGL_VBSP_RENDER",
    "OGL_GLENABLE",
    "OGL_GLDISABLE",
    "OGL_ALPHAFUNC",
};
// QVLUA_Register, the Toolkit group and GameLuaApiNames all read this list, so a change to it
// shows in all three, and this count has to follow.
static_assert(std::size(kToolkit) == 71);

const char* const kFpsLimit[] = {"SET_FPS_LIMIT", "GET_FPS_LIMIT"};

// As with the video names, each spelling needs its own binding; OAL_SETVOLUME has no QV_ twin in
// the list.
const char* const kOpenAL[] = {"OAL_LOAD",     "OAL_PLAY",    "OAL_PAUSE",   "OAL_STOP",
                               "OAL_FREE",     "OAL_PLAYING", "QV_OAL_LOAD", "QV_OAL_PLAY",
                               "QV_OAL_PAUSE", "QV_OAL_STOP", "QV_OAL_FREE", "QV_OAL_PLAYING",
                               "OAL_SETVOLUME"};

const char* const kPhysics[] = {
    "NEWTON_GET_MEMORY_USED",
    "NEWTON_WORLD_CREATE",
    "NEWTON_WORLD_DESTROY",
    "NEWTON_WORLD_UPDATE",
    "NEWTON_WORLD_DEBUG_DRAW",
    "NEWTON_BODY_CREATE_MODEL",
    "NEWTON_BODY_CREATE_OBJECT",
    "NEWTON_BODY_GET_MATRIX",
    "NEWTON_BODY_SET_MATRIX",
    "NEWTON_BODY_ADDFORCE",
    "NEWTON_BODY_ADDTORQUE",
    "NEWTON_BODY_ADDFORCE_DIRECTIONAL",
    "NEWTON_BODY_ADDTORQUE_DIRECTIONAL",
    "NEWTON_BODY_SETFORCE",
    "NEWTON_BODY_SETTORQUE",
    "NEWTON_BODY_SETCOUNTERFORCE",
    "NEWTON_BODY_LINEARDAMPENING",
    "NEWTON_BODY_ANGULARDAMPENING",
    "NEWTON_BODY_SETGRAVITY",
    "NEWTON_COLLISION_CREATE_NULL",
    "NEWTON_COLLISION_CREATE_BOX",
    "NEWTON_COLLISION_CREATE_CAPSULE",
    "NEWTON_COLLISION_CREATE_CHAMFERCYLINDER",
    "NEWTON_COLLISION_CREATE_CONE",
    "NEWTON_COLLISION_CREATE_CYLINDER",
    "NEWTON_COLLISION_CREATE_SPHERE",
    "NEWTON_COLLISION_CREATE_TAPEREDCAPSULE",
    "NEWTON_COLLISION_CREATE_TAPEREDCYLINDER",
    "NEWTON_COLLISION_FREE",
};
static_assert(std::size(kPhysics) == 29);

const char* const kModels[] = {"BINARYMODEL_CREATE", "BINARYMODEL_FREE", "BINARYMODEL_DRAW",
                               "BINARYMODEL_INFO"};

const char* const kMatrices[] = {
    "MATRIX_IDENTITY",     "MATRIX_TRANSFORM",  "MATRIX_INVERT",     "MATRIX_GET_TRANSFORM",
    "MATRIX_GET_ROTATION", "MATRIX_LAG_MATRIX", "MATRIX_LAG_LOOKAT", "MATRIX_MAKE_LIGHTSPACEMATRIX",
    "MATRIX_LOOKAT",       "MATRIX_ORTHO",      "VECTOR_SET",
};

// Lua source, run as it stands: each assignment makes a global that scripts can use in place of
// the number. The numbers are written out by hand, so C++ code that receives one of them has to
// give it the same meaning.
const char* const kSettingNumbers =
    "SETTING_SPEED=0;SETTING_SUBTITLES=1;SETTING_AUTOMISSION=2;SETTING_RAWOUNDED=3;"
    "SETTING_RANONCOMBAT=4;SETTING_RAVEHICLES=5;SETTING_SPEEDMAX=6;SETTING_SUBTITLESAUDIO=7;"
    "SETTING_PERMSTANDGROUND=8;SETTING_USEGAMESPEEDLOCK=9;SETTING_USECLASSICGUI=10;"
    "SETTING_CENTERONSIBEXPLOSION=11;";
const char* const kSpecialSettingNumbers =
    "SETTING_SPECIAL_RESOLUTION=0;SETTING_SPECIAL_TEXTLANG=1;SETTING_SPECIAL_AUDIOLANG=2;"
    "SETTING_SPECIAL_WINDOWED=3;SETTING_SPECIAL_VSYNC=4;SETTING_SPECIAL_FPS=5;"
    "SETTING_SPECIAL_LIMITMOUSE=6;";
const char* const kValueNumbers =
    "QVV_VERSION=0;QVV_PROFILE=1;QVV_MODVER=2;QVV_ISMOD=3;QVV_DEVMODE=4;QVV_ISEDITOR=5;"
    "QVV_STEAMUSERNAME=6;QVV_USERNAME=7;QVV_MULTIPLAYER=8;QVV_PROTOCOLVERSION=9;"
    "QVV_IAMSERVER=10;QVV_MULTI_JOINED=11;QVV_SKIRMISH=12;QVV_LANG=13;QVV_MYSIDE=14;"
    "QVV_MODDIR=15;QVV_GAMEPAUSED=16;QVV_INGAME_VIDEO=17;QVV_STOP_ACTION=18;QVV_IAMDEDIHOST=19;"
    "QVV_PROFILENAME=20;";
// VOLUME_SPEECH takes whatever VOLUME_DIALOGS holds when its statement runs, here 2. Kept to the
// right of that assignment, it follows a change of the number made in this text.
const char* const kVolumeChannels = "VOLUME_DEFAULT=50;VOLUME_MUSIC=0;VOLUME_EFFECTS=1;"
                                    "VOLUME_DIALOGS=2;VOLUME_SPEECH=VOLUME_DIALOGS;VOLUME_VIDEO=3;";

// Each entry is handed to the state as a separate piece of Lua, in this order. Where two texts
// assign the same global, the later one decides its value.
const char* const kConstantTables[] = {
    kSettingNumbers,
    kSpecialSettingNumbers,
    "VIDEO_TYPE_LOGO=0;VIDEO_TYPE_THEORA=1;VIDEO_TYPE_AVI=2;",
    kValueNumbers,
    "OAL_SSSTOP=0;OAL_SSLOOP=1;",
    kVolumeChannels,
};

// The form's id is joined into the timer's statement when the callback runs: FORMID 12 gives the
// text "QV_FORM_CLOSE(12,1);". AddSingleUseTimer is looked up only at that moment too, so it need
// not exist yet when this definition is registered.
const char* const kLoadingPressKey =
    "function FROMQV_LOADING_PRESSKEY(FORMID) "
    "AddSingleUseTimer(0.5,\"QV_FORM_CLOSE(\"..FORMID..\",1);\"); end;";

// Empty bodies, so that a call to one of these globals finds a function and not nil when no script
// has defined it. A script that defines the same name afterwards replaces the default; running
// these texts after the script would wipe out its version instead.
const char* const kDefaultCallbacks[] = {
    "function FROMQV_XICHT_SAY(TEXT) end;",
    "function FROMQV_MAP_START(MAPPATH) end;",
    "function FROMQV_MAP_END() end;",
    "function FROMQV_SETACHIEVEMENT(NAME) end;",
    "function FROMQV_SETACHIEVEMENTEX(NAME,PROGRESS) end;",
    "function FROMQV_MULTIPLAYER_MODCHANGE() end;",
    "function FROMQV_MISSION_STRINGS_CLEAR() end;",
    "function FROMQV_MISSION_STRINGS_ADD(STR) end;",
    "function FROMQV_INFO_COMMCOMBO_VISIBLITY(PLACE,CONSTRUCT) end;",
    "function FROMQV_FPSCOUNTER(VALUE) end;",
    "function FROMQV_STEAM_FIRSTFRAME() end;",
    kLoadingPressKey,
    "function FROMQV_SWITCHPROFILE(DATA) end;",
    "function FROMQV_PLAYERNOWSPECTATOR(PLAYERID) end;",
    "function FROMQV_MODS_GETINI(DATA) end;",
    "function FROMQV_MULTI_PINGED(DATA) end;",
    "function FROMQV_MULTIROOM_CONSTATUS_UPDATE(DATA) end;",
    "function FROMQV_F11_TOGGLE() end;",
    "function FROMQV_MULTIROOM_TEAMERROR(ERROR) end;",
    "function FROMQV_CAMP_READ(DATA) end;",
    "function FROMQV_QVUPDATESTATUS(DATA) end;",
    "function FROMQV_PLAYERACTION(DATA) end;",
    "function FROMQV_CUSTOMCOMMAND(DATA) end;",
    "function FROMQV_TARGETABLESAIL(DATA) end;",
};
static_assert(std::size(kDefaultCallbacks) == 24);

// Decides once, at registration, between the installed function and the reporting closure. A null
// pointer in the map counts as not installed, since GetLuaApiFunction gives null for both cases.
void Register(TLUA& lua, const std::string& name) {
    if (TLuaApiFunction func = GetLuaApiFunction(name)) {
        lua.RegFunc(name, func);
        return;
    }
    // The name has to be on the stack before the closure is made, because it becomes the closure's
    // single upvalue, the one UnboundFunction reads. Lua keeps its own copy of the string, so the
    // caller's may go away.
    lua_pushlstring(lua.Lua(), name.data(), name.size());
    lua.RegClosure(name, UnboundFunction, 1);
}

// Taking the array by reference keeps its length in N, so the loop covers the whole list without
// an end marker or a count. A plain pointer would not compile here.
template <size_t N> void RegisterAll(TLUA& lua, const char* const (&names)[N]) {
    for (const char* name : names)
        Register(lua, name);
}

// Builds the full names anew on each call, 3 prefixes times 7 operations, or 21 in all.
std::vector<std::string> TextureNames() {
    std::vector<std::string> names;
    // The prefix is the outer loop, so the names come in blocks of seven: entry 0 is
    // APP_CTEXAPI_NEWTEXTURE, entry 7 QV_CTEXAPI_NEWTEXTURE and entry 14 CTEXAPI_NEWTEXTURE.
    // Registration and GameLuaApiNames share this order.
    for (const char* prefix : {"APP_CTEXAPI_", "QV_CTEXAPI_", "CTEXAPI_"})
        for (const char* op : kTextureOperations)
            names.push_back(std::string(prefix) + op);
    return names;
}

} // namespace

// Adds the name or overwrites its function. Names are not compared with the lists, so a misspelt
// one is stored without complaint and the intended one stays unbound.
void SetLuaApiFunction(const std::string& name, TLuaApiFunction func) {
    Bindings()[name] = func;
}

TLuaApiFunction GetLuaApiFunction(const std::string& name) {
    // Uses find and not the index operator, which would add an empty entry for each unknown name
    // asked about.
    auto found = Bindings().find(name);
    return found == Bindings().end() ? nullptr : found->second;
}

void QVLUA_Register() {
    TLUA* lua = GameLua();
    // Without an open state there is nothing to register into, and the call ends with no effect.
    if (!lua || !lua->IsOpen()) return;
    // A name that stands in two lists is looked up in the same map both times, so its second
    // registration picks the same function.
    RegisterAll(*lua, kCommonFunctionNames);
    lua->ToLua(kPerlinDefinition);
    // With no hook set, the version is four zeros, so scripts that index OGL_VERSION find numbers
    // and not nil. The hook's text is run as Lua and therefore has to be a complete statement.
    lua->ToLua(OGLVersionTextHook ? OGLVersionTextHook() : "OGL_VERSION={0,0,0,0};");
    RegisterAll(*lua, kOwnFunctions);
    for (const std::string& name : TextureNames())
        Register(*lua, name);
    RegisterAll(*lua, kCustomSettings);
    // A default callback like those in kDefaultCallbacks, but defined here, right after the
    // settings functions, and not part of that list or its count.
    lua->ToLua("function FROMQV_CUSTOMSETTINGSLOADED() end;");
    RegisterAll(*lua, kVideo);
    RegisterAll(*lua, kToolkit);
    RegisterAll(*lua, kFpsLimit);
    RegisterAll(*lua, kOpenAL);
    // kVolumeChannels assigns these globals again further down, so its numbers are the ones that
    // remain. A changed channel number belongs in both texts.
    lua->ToLua(
        "VOLUME_DEFAULT=50;VOLUME_MUSIC=0;VOLUME_EFFECTS=1;VOLUME_DIALOGS=2;VOLUME_VIDEO=3;");
    RegisterAll(*lua, kPhysics);
    RegisterAll(*lua, kModels);
    RegisterAll(*lua, kMatrices);
    for (const char* table : kConstantTables)
        lua->ToLua(table);
    // Copies the flag as it is now, as "DeveloperMode=true;" or "DeveloperMode=false;". A later
    // change of the C++ variable does not reach the script's global until the next registration.
    lua->ToLua(std::string("DeveloperMode=") + (DeveloperMode ? "true" : "false") + ";");
    for (const char* body : kDefaultCallbacks)
        lua->ToLua(body);
}

// Registers function names only: constants such as VIDEO_TYPE_AVI or OAL_SSLOOP come from the
// texts QVLUA_Register runs. The state is not checked here, so the caller has to pass one that is
// open.
void RegisterLuaApiGroup(TLUA& lua, TLuaApiGroup group) {
    // No default case, so a compiler that checks enum switches can point out a group added to
    // TLuaApiGroup but not handled here.
    switch (group) {
    case TLuaApiGroup::CustomTextures:
        for (const std::string& name : TextureNames())
            Register(lua, name);
        return;
    case TLuaApiGroup::Video:
        RegisterAll(lua, kVideo);
        return;
    case TLuaApiGroup::Toolkit:
        RegisterAll(lua, kToolkit);
        return;
    case TLuaApiGroup::OpenAL:
        RegisterAll(lua, kOpenAL);
        return;
    }
}

// The order of the lists is repeated by hand from QVLUA_Register. A list added or moved there has
// to be added or moved here as well, or the result no longer matches what is registered. Globals
// made by Lua text, such as the FROMQV_ callbacks, are left out.
const std::vector<std::string>& GameLuaApiNames() {
    // Built by the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out(std::begin(kCommonFunctionNames),
                                     std::end(kCommonFunctionNames));
        // Accepts both the arrays of C strings and the vector from TextureNames; the entries are
        // copied into out, so a temporary list may be passed.
        auto add = [&](const auto& list) {
            out.insert(out.end(), std::begin(list), std::end(list));
        };
        add(kOwnFunctions);
        add(TextureNames());
        add(kCustomSettings);
        add(kVideo);
        add(kToolkit);
        add(kFpsLimit);
        add(kOpenAL);
        add(kPhysics);
        add(kModels);
        add(kMatrices);
        return out;
    }();
    return names;
}

} // namespace kelm

// The lint of the interface scripts under data/lua.
#include "core/archive/active_folders.h"
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/diag/serr.h"
#include "core/startup/game_folders.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "core/startup/reg_tree.h"
#include "core/text/file_hooks.h"
#include "core/text/lang_texts.h"
#include "core/text/text_ids.h"
#include "front/campaign_screen.h"
#include "front/comm_panel.h"
#include "front/custom_settings.h"
#include "front/dialogue_face.h"
#include "front/fps_limiter.h"
#include "front/game_screen.h"
#include "front/hint_bar.h"
#include "front/info_panel_lua.h"
#include "front/interface_actions.h"
#include "front/interface_bindings.h"
#include "front/interface_lua.h"
#include "front/menu_lua.h"
#include "front/mods.h"
#include "front/profile_mod_lua.h"
#include "front/profiles.h"
#include "front/reward_team_lists.h"
#include "front/sequence.h"
#include "front/start_objects.h"
#include "front/tests/support/front_wiring.h"
#include "front/value_lua.h"
#include "kgui/display_lua.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_label.h"
#include "kgui/kgui_lua.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "lua/profile_script.h"
#include "lua/tests/lua_test_support.h"
#include "lua/tests/support/lua_wiring.h"
#include "platform/path.h"
#include "platform/registry.h"
#include "platform/tests/support/temp_folder.h"
#include "platform/utf.h"
#include "rules/building_rules.h"
#include "rules/gameinit.h"
#include "rules/people_rules.h"
#include "rules/tech_rules.h"
#include "rules/unit_lookups.h"
#include "sail/campaign/camp_save.h"
#include "sail/world/game_ui_defs.h"
#include "scene3d/binary_model.h"
#include "scene3d/lua_matrix.h"
#include "scene3d/newton_lua.h"
#include "scene3d/ogl_lua.h"
#include "scene3d/vbsp_file.h"
#include "session/panel/comm_buttons_file.h"
#include "sound/oal_lua.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>
#include <regex>
#include <set>
#include <sstream>

namespace kelm {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> Scripts() {
    std::vector<fs::path> list;
    for (const auto& entry : fs::directory_iterator(KELM_LUA_SOURCE_DIR))
        if (entry.path().extension() == ".lua") list.push_back(entry.path());
    std::sort(list.begin(), list.end());
    return list;
}

// The settings and the menu's Lua functions, as the game binds them before its scripts run.
void BindMenuApis() {
    InitCommonOpt();
    InitCustomSettings();
    InstallGameLuaApi();
    BindDisplayLuaFunctions();
    LUARegister_FPSLIMIT();
    LUARegister_OAL();
    LUARegister_KRAM3_3D();
    LUARegister_Newton();
    LUARegister_BinaryModel();
    LUARegister_Matrix();
    BindMenuLuaFunctions();
    BindInfoPanelLuaFunctions();
    BindHintLuaFunctions();
    BindCommPanelLuaFunctions();
    BindDialogFaceLuaFunctions();
    BindInterfaceLuaFunctions();
    BindGameWindowLua();
    BindInterfaceElementLua();
    BindInterfaceActionLua();
    BindProfileModLua();
    FindModsListBoxHook = FindKGUIListBox;
    BindValueLua();
    InstallValueLuaHooks();
}

TEST(InterfaceScripts, LoadRunAndNameOnlyWhatExists) {
    ASSERT_FALSE(Scripts().empty());
    // The game folder as the game sees it: the scripts under lua/.
    const test::TempFolder folder;
    fs::create_directories(folder.Path() / "lua");
    for (const fs::path& script : Scripts())
        fs::copy_file(script, folder.Path() / "lua" / script.filename());
    ExeDir = folder.Str();
    WritableFolder = folder.Str();
    platform::SetRegistryFile(folder.Str() + "registry.ini");
    BindMenuApis();
    InstallProfileScripts();
    InitProfileForm();
    InitModsForm();
    std::vector<std::string> errors;
    LUAScript = std::make_unique<TLUA>();
    LUAScript->FErrorCallback = [&](const std::string& m) { errors.push_back(m); };
    LUAScript->Open();
    lua_State* L = LUAScript->Lua();
    lua_pushinteger(L, 1024);
    lua_setglobal(L, "ScrWidth");
    lua_pushinteger(L, 768);
    lua_setglobal(L, "ScrHeight");

    // Every script compiles.
    for (const fs::path& script : Scripts()) {
        const std::string text = ReadText(script);
        EXPECT_EQ(luaL_loadbuffer(L, text.data(), text.size(), script.filename().c_str()), 0)
            << lua_tostring(L, -1);
        lua_settop(L, 0);
    }
    // The start script runs (the GUI's functions answer as without a GUI).
    EXPECT_TRUE(LUA_Include("start"));
    EXPECT_TRUE(errors.empty()) << errors[0];

    // Every include names a script, and every call a script puts into a callback text or a
    // timer names a function some script defines.
    const std::regex include(R"(include\(\s*"([^"]+)\"\s*\))");
    const std::regex call(R"re("([A-Za-z_][A-Za-z0-9_]*)\()re");
    for (const fs::path& script : Scripts()) {
        const std::string text = ReadText(script);
        for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it)
            EXPECT_TRUE(fs::exists(fs::path(KELM_LUA_SOURCE_DIR) / ((*it)[1].str() + ".lua")))
                << script.filename() << " includes " << (*it)[1];
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            const std::string name = (*it)[1];
            lua_getglobal(L, name.c_str());
            EXPECT_TRUE(lua_isfunction(L, -1)) << script.filename() << " calls " << name;
            lua_pop(L, 1);
        }
    }
    // The buttons' actions run without an error.
    const int32_t music = GetVolume(0);
    LUAScript->ToLua("MenuOptions(); OptionsVolume(VOLUME_MUSIC, -1); OptionsNextResolution(); "
                     "OptionsBack()");
    EXPECT_TRUE(errors.empty()) << errors[0];
    EXPECT_EQ(GetVolume(0), std::max(-5000, music - 500));
    // The profile choice and the mod list.
    LUAScript->ToLua("ProfilesShow(); ProfilesNew(); ProfilesPick(1); ProfilesBack(); "
                     "ModsShow(); ModsBack()");
    LUAScript->DoTick(30, 30, 1.0 / 30);
    EXPECT_TRUE(errors.empty()) << errors[0];
    EXPECT_EQ(test::LuaEvalText(*LUAScript, "#ProfileList .. ModList[1].name"), "1Default");
    EXPECT_EQ(test::LuaEvalText(*LUAScript, "CurrentProfile.NAME"), "Player 1");
    LUAScript.reset();
    DoneModsForm();
    DoneProfileForm();
    DoneCustomSettings();
    DoneRegTrees();
    ExeDir.clear();
    WritableFolder.clear();
}

std::string ArchiveFile(const std::string& Name) {
    int32_t Size = 0;
    const auto Bytes = GamePakGetMemAndReadFile_RS(Name, Size);
    return Bytes ? std::string(Bytes->begin(), Bytes->end()) : std::string();
}

// The demo mod as the game mounts it: its description lists it, its archive holds a text table
// and a picture that the game's archives hold too, and over the game's archives the replaced
// text and picture are the mod's.
TEST(DemoMod, ReplacesATextAndAPictureOfTheGame) {
    ExeDir = KELM_GAME_DIR;
    const std::vector<TModEntry> Mods = ListMods();
    ASSERT_EQ(Mods.size(), 1u);
    EXPECT_EQ(Mods[0].Dir, "demo");
    EXPECT_EQ(Mods[0].Name, "Demo Mod");

    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    GamePak->AddPakFile("data5", false, TAddRule::All);
    TPak Mod("GamePak", "", "\\mods\\demo\\mod");
    ASSERT_TRUE(Mod.ReadOnly);
    const std::string Text = "Texts\\texts.bin", Picture = "Interface\\menu_logo.png";
    const std::string BaseText = ArchiveFile(Text), BasePicture = ArchiveFile(Picture);
    ASSERT_FALSE(BaseText.empty());
    ASSERT_FALSE(BasePicture.empty());
    for (const std::string& Name : {Text, Picture}) {
        TPakItem* Item = Mod.FindFile(Name);
        EXPECT_TRUE(Item) << Name;
        if (Item) Mod.UnFindFile(Item);
    }

    UseMod = true;
    ModDir = "demo";
    OpenModGameStack();
    ASSERT_TRUE(GamePak_Dir);
    EXPECT_NE(ModCRC, 0);
    const std::string ModText = ArchiveFile(Text), ModPicture = ArchiveFile(Picture);
    EXPECT_NE(ModPicture, BasePicture);
    EXPECT_EQ(ModPicture.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // The tables differ in the one replaced text.
    ASSERT_TRUE(LangSetTable(BaseText));
    std::vector<std::u16string> Base;
    for (int32_t Id = 1; Id <= TextIdHighest; ++Id)
        Base.push_back(LangGetString(Id));
    ASSERT_TRUE(LangSetTable(ModText));
    for (int32_t Id = 1; Id <= TextIdHighest; ++Id) {
        if (Id == TID_profile_default)
            EXPECT_EQ(LangGetString(Id), u"Modder");
        else
            EXPECT_EQ(LangGetString(Id), Base[size_t(Id - 1)]) << Id;
    }
    EXPECT_EQ(Base[TID_profile_default - 1], u"Player");

    LangSetTable({});
    UseMod = false;
    ModDir.clear();
    OpenModGameStack();
    GamePak.reset();
    ExeDir.clear();
}

// The demo's command panel file against the game's lists and the demo rules: every page it
// names through a base or a button exists, every layout entry is a button, every button gives a
// command the game knows under the command's own name, has its hint text, and needs only
// technologies the rules have; every class and building type of the rules finds its page, so
// no unit of the demo shows an empty panel.
TEST(DemoCommandPanel, EveryNameTheFileGivesExists) {
    SetExeDir(KELM_GAME_DIR);
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    GamePak->AddPakFile("data5", false, TAddRule::All);
    kelm::test::BindGameFileHooks();
    read_gameinit();
    ASSERT_TRUE(LangSetTable(ArchiveFile("Texts\\texts.bin")));
    const std::string bytes = ArchiveFile("Interface\\CommButtons.dat");
    std::vector<TCommButtonPage> pages;
    std::vector<TCommButton> buttons;
    std::string error;
    ASSERT_TRUE(ReadCommButtons(bytes, pages, buttons, error)) << error;
    const int32_t P = int32_t(pages.size()), B = int32_t(buttons.size());
    for (const TCommButtonPage& p : pages) {
        EXPECT_LE(p.Base, P) << p.Name;
        EXPECT_TRUE(p.ID < TT_TECHTYPES_END || (p.ID >= 70 && p.ID - 69 < P)) << p.Name;
        for (const auto& nation : p.Buttons)
            for (const auto& slot : nation)
                for (int16_t e : slot)
                    EXPECT_TRUE(e >= -1 && e <= B) << p.Name << ": button " << e;
    }
    std::set<int32_t> reached;
    for (const TCommButton& b : buttons) {
        EXPECT_LE(b.Next, P) << b.Name;
        if (b.Next > 0) {
            const int32_t id = pages[size_t(b.Next - 1)].ID;
            EXPECT_EQ(id, 69 + b.Next - 1) << b.Name << " opens a page reached by its index";
            reached.insert(b.Next - 1);
        }
        ASSERT_LT(b.Command, kIconRows) << b.Name;
        // A button bears the name of its command's row in the icon table (a row without a name
        // is named by its command's identifier).
        const std::string& name = IconNames[size_t(GetIconTypeIndex(IconType(b.Command)))].Name;
        EXPECT_TRUE(name.empty() ? b.Name.rfind("IT", 0) == 0 : b.Name == name)
            << b.Name << " gives command " << b.Command << ", named " << name;
        if (b.LangID != 0) {
            EXPECT_FALSE(LangGetString(b.LangID).empty()) << b.Name;
        }
        for (int32_t t : {int32_t(b.TechReq), int32_t(b.LabTech)}) {
            if (t != 0) {
                EXPECT_TRUE(t <= ntechs && !deftechs[size_t(t)].ident.empty()) << b.Name;
            }
        }
    }
    for (int32_t i = 0; i < P; ++i) {
        if (pages[size_t(i)].ID >= 70) {
            EXPECT_TRUE(reached.count(i)) << pages[size_t(i)].Name;
        }
    }
    const auto has_page = [&](int32_t id) {
        return std::any_of(pages.begin(), pages.end(),
                           [id](const TCommButtonPage& p) { return p.ID == id; });
    };
    for (int32_t c = 1; c <= maxclasses; ++c) {
        if (!defhumans.classes[size_t(c)].name.empty()) {
            EXPECT_TRUE(has_page(GetUnitTechType_KGUI(false, true, false, 0, c))) << "class " << c;
        }
    }
    for (size_t t = 1; t < defbuildings.buildings.size(); ++t)
        EXPECT_TRUE(has_page(GetUnitTechType_KGUI(false, false, true, get_kind(int32_t(t)), 0)))
            << defbuildings.buildings[t].NAME;
    EXPECT_TRUE(has_page(GetUnitTechType_KGUI(true, false, false, 0, 0)));
    LangSetTable({});
    free_gameinit();
    reset_gameinit();
    FreeGamePaks();
    ResetGameFileHooks();
    ExeDir.clear();
}

// The demo's command icons' file against the icon table and the panel's pictures: every line
// names an icon of the table, and once the game has read it, every command of the panel's
// buttons that its name reaches has its place, the normal frame of its button's picture in the
// button sheet (the frame the panel shows), a full or a left-half cell.
TEST(DemoCommandPanel, CommandIconsNameIconsAtTheirButtonsPictures) {
    SetExeDir(KELM_GAME_DIR);
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    GamePak->AddPakFile("data5", false, TAddRule::All);
    kelm::test::BindGameFileHooks();
    std::istringstream lines(ArchiveFile("Interface\\Buttons.txt"));
    int32_t named = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        int32_t cell = 0, half = 0, set = 0;
        std::string name;
        ASSERT_TRUE(words >> cell >> half >> set) << line;
        std::getline(words >> std::ws, name);
        EXPECT_GE(GetIconIndexFromName(name), 0) << "no icon is named \"" << name << "\"";
        EXPECT_TRUE(cell >= 1 && half >= 0 && half <= 2 && set == 0) << line;
        ++named;
    }
    EXPECT_GT(named, 0);
    // The sheet's size from its PNG header, its frame from the ".anim" beside it.
    const std::string png = ArchiveFile("Interface\\commbuttons.png");
    ASSERT_GE(png.size(), 24u);
    const auto be32 = [&](size_t at) {
        return int32_t(uint8_t(png[at])) << 24 | int32_t(uint8_t(png[at + 1])) << 16 |
               int32_t(uint8_t(png[at + 2])) << 8 | int32_t(uint8_t(png[at + 3]));
    };
    const int32_t sheetW = be32(16), sheetH = be32(20);
    EXPECT_EQ(ArchiveFile("Interface\\commbuttons.png.anim"), "width=36\nheight=36\n");
    const int32_t frame = 36, rows = sheetH / frame;
    ASSERT_GT(rows, 0);
    std::vector<TCommButtonPage> pages;
    std::vector<TCommButton> buttons;
    std::string error;
    ASSERT_TRUE(ReadCommButtons(ArchiveFile("Interface\\CommButtons.dat"), pages, buttons, error))
        << error;
    InitGameUIDef();
    for (const TCommButton& b : buttons) {
        const int32_t at = GetIconTypeIndex(IconType(b.Command));
        const TIconName& icon = IconNames[size_t(at)];
        // A name places the first row bearing it only.
        if (icon.Name.empty() || GetIconIndexFromName(icon.Name) != at) continue;
        // The panel's frame columns: five to a group, a group for each full set of rows, the
        // normal frame the second of its group.
        const int32_t group = b.BtnIndex / rows, row = b.BtnIndex % rows;
        const int32_t x = (5 * group + 1) * frame, y = row * frame;
        EXPECT_EQ(icon.State.State, TIconStateState::Normal) << icon.Name;
        EXPECT_EQ(icon.Y, y) << icon.Name;
        EXPECT_EQ(icon.X, x) << icon.Name;
        EXPECT_TRUE(icon.W == frame || icon.W == frame / 2) << icon.Name;
        EXPECT_EQ(icon.H, frame) << icon.Name;
        EXPECT_LE(icon.X + icon.W, sheetW) << icon.Name;
        EXPECT_LE(icon.Y + icon.H, sheetH) << icon.Name;
    }
    FreeGamePaks();
    ResetGameFileHooks();
    ExeDir.clear();
}

// The menu scene's shipped 3D files, as the game's archive holds them: the level reads and each
// of its texture names is an image under "materials\", the model reads and each group's texture
// and material exist, and every file a material names (a material it copies, the program's two
// shader files, a texture) is there.
TEST(DemoScene, TheMenuScenesFilesNameOnlyWhatExists) {
    SetExeDir(KELM_GAME_DIR);
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    kelm::test::BindGameFileHooks();
    const auto exists = [](const std::string& name) { return !ArchiveFile(name).empty(); };
    const auto stream = [](const std::string& name) {
        const std::string bytes = ArchiveFile(name);
        return TMemoryStream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    };
    TMemoryStream level = stream("maps\\menu.bsp");
    TVBSPFile file;
    ASSERT_TRUE(ReadVBSPFile(level, file));
    EXPECT_FALSE(file.Faces.empty());
    for (int32_t offset : file.TexStringTable) {
        const std::string name = GetString(file.TexStringData, offset);
        EXPECT_TRUE(exists("materials\\" + name + ".png")) << "level texture " << name;
    }
    TMemoryStream model = stream("models\\crate.bmmf");
    TBinaryModelFile crate;
    ASSERT_TRUE(ReadBinaryModel(model, crate));
    std::vector<std::string> materials = {"materials\\default.mat"};
    for (const TKRAM3_BM_Material& group : crate.Materials) {
        EXPECT_TRUE(exists(
            platform::ChangeFileExtension("Interface\\textures\\" + group.TextureName, ".png")))
            << "model texture " << group.TextureName;
        materials.push_back("materials\\" + group.Name + ".mat");
    }
    for (const std::string& name : materials) {
        const std::string text = ArchiveFile(name);
        ASSERT_FALSE(text.empty()) << name;
        std::istringstream lines(text);
        std::string command, param;
        while (lines >> command >> param) {
            if (command == "copy") {
                EXPECT_TRUE(exists(param)) << name << ": " << param;
            }
            if (command == "shader") {
                for (const char* ext : {".vglsl", ".fglsl"})
                    EXPECT_TRUE(exists(platform::ChangeFileExtension("shaders\\" + param, ext)))
                        << name << ": " << param;
            }
            const bool keyword =
                param == "DISABLE" || param == "DEFAULT" || param == "WHITE" || param == "BLACK";
            if (command.rfind("texture", 0) == 0 && !keyword) {
                EXPECT_TRUE(exists("Interface\\" + param)) << name << ": " << param;
            }
        }
    }
    for (const char* shader : {"vbsp", "model", "lines"})
        for (const char* ext : {".vglsl", ".fglsl"})
            EXPECT_TRUE(exists(std::string("shaders\\") + shader + ext)) << shader << ext;
    FreeGamePaks();
    ResetGameFileHooks();
    ExeDir.clear();
}

std::vector<std::string> Reported;

// The menu's campaign screen over the built archives and a real GUI: the demo campaign's names
// all lead somewhere, the screen opens its tree without an error, and a click on the mission
// offered first starts the campaign's first mission.
TEST(DemoCampaign, TheMenusCampaignScreenOpensTheTreeAndStartsTheFirstMission) {
    ExeDir = KELM_GAME_DIR;
    const test::TempFolder profiles;
    ProfilesPath = profiles.Str();
    RealProfile = u"00001";
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    GamePak->AddPakFile("data5", false, TAddRule::All);
    const TGameFileHooks savedFileHooks = GameFileHooks;
    kelm::test::BindGameFileHooks();

    // Every map the campaign names is a mission of the archives, every tree piece a picture.
    tcampaign demo;
    reada_campaign(demo, "Dm");
    EXPECT_EQ(demo.name, u"Demo Campaign");
    for (const tcampmission& m : demo.missions) {
        if (m.map.empty()) continue;
        EXPECT_TRUE(DoesGamePakFileExist("Missions\\__Dm\\" + m.map + "\\description.txt"))
            << m.map;
    }
    // Every sequence it plays is a script of the archives' videos folder.
    for (const tcampmission& m : demo.missions) {
        for (const std::u16string& seq : {m.seqname, m.finishseq}) {
            if (!seq.empty()) {
                EXPECT_TRUE(DoesGamePakFileExist("Videos\\" + platform::Utf16ToUtf8(seq)))
                    << platform::Utf16ToUtf8(seq);
            }
        }
    }
    for (const char* piece : {"First", "Green", "Yellow", "Red",  "Empty", "Act",      "Shadow",
                              "M1",    "M2",    "M3",     "Star", "V2",    "H2",       "T",
                              "Ts",    "LT",    "LTs",    "RT",   "RTs",   "question", "camera"})
        EXPECT_TRUE(
            DoesGamePakFileExist(std::string("Interface\\camp\\Dm\\tree\\") + piece + ".png"))
            << piece;

    platform::SetRegistryFile(profiles.Str() + "registry.ini");
    BindMenuApis();
    InstallCampaignScreen();
    // The campaign's screens around its missions bind their unit lists as they are built.
    BindRewardTeamLua();
    InstallSequencePlayer();
    std::vector<std::string> started;
    CampaignHooks.StartSavedCampaign = [&](const std::string& file, int32_t answer) {
        started.push_back(file + " " + std::to_string(answer));
        return true;
    };
    InstallProfileScripts();
    InitProfileForm();
    InitModsForm();
    SError_Allowed = true;
    SError_Callback = [](const std::string& type, const std::string& message, void*) {
        Reported.push_back(type + ": " + message);
    };
    KGUILuaRegisterHook = KGUI_RegisterLuaApi;
    std::vector<std::string> errors;
    LUAScript = std::make_unique<TLUA>();
    LUAScript->FErrorCallback = [&](const std::string& m) { errors.push_back(m); };
    LUAScript->Open();
    KGUI_LuaRun = [](const std::string& chunk) { LUAScript->ToLua(chunk); };
    KGUI_MakeDesktop(1024, 768);
    lua_State* L = LUAScript->Lua();
    lua_pushinteger(L, 1024);
    lua_setglobal(L, "ScrWidth");
    lua_pushinteger(L, 768);
    lua_setglobal(L, "ScrHeight");
    EXPECT_TRUE(LUA_Include("start"));
    // The desktop hides nothing of the game screen below it.
    ASSERT_TRUE(KGUIDesktop);
    EXPECT_EQ(KGUIDesktop->FColour.A, 0.0f);
    LUAScript->ToLua("CampaignShow()");
    EXPECT_TRUE(errors.empty()) << errors[0];
    EXPECT_TRUE(Reported.empty()) << Reported[0];

    auto element = [&](const char* global) {
        return KGUI_Registry.GetElement(std::stoi(test::LuaEvalText(*LUAScript, global)));
    };
    ASSERT_NE(element("campaignTree"), nullptr);
    // The start and the first mission offered after it, with the line between them.
    EXPECT_EQ(element("campaignTree")->Children().size(), 4u);
    // The rows' names beside the tree.
    ASSERT_EQ(element("campaignTexts")->Children().size(), 2u);
    EXPECT_EQ(static_cast<TKGUI_Label*>(element("campaignTexts")->Children()[1].get())->GetText(),
              u"First Landing");
    EXPECT_EQ(static_cast<TKGUI_Label*>(element("campaignTitle"))->GetText(), u"Demo Campaign");
    EXPECT_EQ(static_cast<TKGUI_Label*>(element("campaignRun"))->GetText(),
              u"Play the next mission");
    EXPECT_TRUE(element("campaignRun")->FVisible);

    // A click on the offered mission, then the frame: the campaign starts from its start.
    ASSERT_NE(new_save, nullptr);
    element("campaignTree")->Children()[3]->RunCallbackId(CALLBACK_MOUSECLICK);
    CampaignCheck();
    EXPECT_TRUE(errors.empty()) << errors[0];
    EXPECT_EQ(started, (std::vector<std::string>{"Dm.txt 1"}));
    EXPECT_FALSE(element("menu")->FVisible);
    EXPECT_EQ(campaign.missions[static_cast<size_t>(GetNextMissionNum(*savetree, 1))].map, "01");

    SError_Callback = nullptr;
    KGUI_FreeTree();
    KGUI_LuaRun = nullptr;
    KGUILuaRegisterHook = nullptr;
    CampaignHooks = {};
    LUAScript.reset();
    Close_save_tree();
    DoneModsForm();
    DoneProfileForm();
    DoneCustomSettings();
    DoneRegTrees();
    GameFileHooks = savedFileHooks;
    GamePak.reset();
    RealProfile.clear();
    ExeDir.clear();
}

} // namespace
} // namespace kelm

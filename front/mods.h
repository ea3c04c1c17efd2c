// The mods as the interface scripts see them: the mods beside the program ("mods\<mod>.ini",
// section "Main", key "Mod" the display name), listed to the scripts one FROMQV_MODS_ADD call
// each, and any mod's description file as a Lua table.
//
// A description file comes from the mod's maker: it reaches the scripts through ModINIToLua
// (lua/ini_to_lua.h), as data only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

// Longest description file read; a longer one reads as empty.
constexpr uintmax_t ModIniMaxBytes = 1u << 20;

struct TModEntry {
    std::string Dir;  // the folder name: the file name without ".ini"
    std::string Name; // "Main"/"Mod", "Unknown Name" when absent
};

// The mods beside the program, sorted by folder name. Files whose name could not be a plain
// folder name are left out.
std::vector<TModEntry> ListMods();

// The list box of the menu that shows the mods: rows of text separated by CR, one selected.
// The GUI's list box element provides it through FindModsListBoxHook.
class TModsListBox {
public:
    virtual ~TModsListBox() = default;
    virtual void SetRows(const std::string& Text) = 0;
    virtual void SetSelectedRow(int32_t Row) = 0;
    // -1 when no row is selected.
    virtual int32_t SelectedRow() const = 0;
    virtual std::string RowText(int32_t Row) const = 0;
};
// The list box element of that id, or null when the id names none.
extern std::function<TModsListBox*(int32_t Id)> FindModsListBoxHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_FRONT_MODS_SINGLE_HOOKS(X) X(kelm, FindModsListBoxHook)

class TSMods {
public:
    // Remembers the list box and fills it with "Default" and one display name per mod, the
    // current mod's row selected (row 0 without a mod or when none matches); the number of mods.
    int32_t Init(TModsListBox* ListBox);
    // The mod of the remembered list box's selected row.
    void Switch();
    // Hands the scripts "Default" and then each mod; the number of mods.
    int32_t InitEx();
    // ModINIToLua of "mods\<name>.ini", every "." and "/" (and "\") taken out of the name
    // first; "{}" when there is no such file.
    std::string GetModINIForLua(const std::string& Name) const;
    // Index < 0: the game itself; an index of the last InitEx: that mod; any other does nothing.
    void SwitchEx(int32_t Index);
    // The mod of that display name ("Default": the game itself) made current, then the current
    // profile's custom settings opened with the scripts' notification.
    void LoadMod(const std::string& Name);
    // The display names of the last InitEx, in its order.
    const std::vector<std::string>& List() const { return FList; }

    // The list box of the last Init, if it is still the one its id names.
    void Forget(const TModsListBox* ListBox) {
        if (FListBox == ListBox) FListBox = nullptr;
    }

private:
    TModsListBox* FListBox = nullptr; // not owned
    std::vector<std::string> FList;
};

extern std::unique_ptr<TSMods> ModsForm;
void InitModsForm();
void DoneModsForm();

} // namespace kelm

// The command panel's definition file "interface\CommButtons.dat": the pages (a layout of button
// numbers per nation, slot and half, inheriting from a base page) and the buttons (picture,
// technologies, the page a button opens or its command and parameter text, hint texts). The file
// comes with mods, so it is read field by field and refused whole, with its reason, when a count
// or a length does not fit the bytes it has.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

// [nation 0..3][slot 0..8][half 0..1]: a 1-based button number, 0 inherits, -1 empties.
using TCommButtons = std::array<std::array<std::array<int16_t, 2>, 9>, 4>;

struct TCommButtonPage {
    uint16_t ID = 0;
    uint16_t Base = 0; // 1-based page index, 0 none
    std::string Name;
    TCommButtons Buttons{};
};

struct TCommButton {
    std::string Name;
    uint16_t BtnIndex = 0;
    uint16_t TechReq = 0;
    uint16_t LabTech = 0;
    uint16_t Next = 0; // 1-based page index, 0 a command
    bool Half = false;
    uint16_t Command = 0;
    std::string CommandStr;
    uint16_t LangID = 0;
    uint16_t LangReqID = 0;
};

constexpr size_t kCommPageRecord = 199, kCommButtonRecord = 117;

// Reads the whole file; false with the reason (the records are then left empty).
bool ReadCommButtons(std::string_view bytes, std::vector<TCommButtonPage>& pages,
                     std::vector<TCommButton>& buttons, std::string& error);
// The file's bytes for the records (the demo data's maker and the tests write with it).
std::string WriteCommButtons(const std::vector<TCommButtonPage>& pages,
                             const std::vector<TCommButton>& buttons);

} // namespace kelm

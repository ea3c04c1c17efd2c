// Exporting the multi-layer document to a game sprite set and, for the palette types, its
// ".p16" palette.
//
// Palette entries of the palette types: 0 is transparent; with side colours 1 to 24 take the
// owning player's colour, a unit reserves 25 to 48 as well and optionally 49 to 168 ("Unit
// Fall"). The reserved entries get fixed ramps (or the mammoth table); the rest come from an
// octree quantiser run over the document's distinct colours, and every pixel then takes the
// closest entry.
#pragma once

#include "tools/content/colour_types.h"

#include <array>
#include <functional>
#include <string>

namespace kelm::content {

class TSMD;

// The palette the export hands to the sprite set object (256 triples).
using TSMDPalette = TGM_Palette;

// Red, green, blue of the fixed mammoth entries 0 to 48.
extern const std::array<std::array<uint8_t, 3>, 49> MammothPalette;

// Exports the document: the type letter comes from the extension (".gma" A, ".gme" E, ".gms" S,
// ".gmx" X, anything else Z); types X and Z also write the ".p16" of the same name. File
// errors reach the caller as EInOutError.
void SaveAsGM(TSMD& doc, const std::string& fileName, bool UseSideCols, bool IsUnit, bool HasHair,
              bool IsMammoth);

// Set by the sprite editor: called once an export has been written, to clear its unsaved-changes
// flag.
extern std::function<void()> OnSpriteSetExport;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_TOOLS_CONTENT_SMD_EXPORT_SINGLE_HOOKS(X) X(kelm::content, OnSpriteSetExport)

// The check boxes of the save-options dialog: "Has Side Colours", "Is Unit", "Unit Fall",
// "Mammoth".
struct TExportOptions {
    bool UseSideCols = false;
    bool IsUnit = false;
    bool HasHair = false;
    bool IsMammoth = false;
};
// Set by the save-options dialog: shows it for the document and the file name, fills the
// options and returns true when the user confirms.
extern std::function<bool(TSMD& doc, const std::string& fileName, TExportOptions& options)>
    ShowSaveOptionsDialog;
// Asks for the options and exports with them; nothing is written when the user cancels (or no
// dialog is there to ask). True when the set was written.
bool SaveAsGMOptions(TSMD& doc, const std::string& fileName);

// The type letter an export gives a file name.
uint8_t ExportTypeOfFile(const std::string& fileName);

} // namespace kelm::content

// The custom-animation table: the lines of "data\gameinit\customanimation.txt", read after the
// rules at every engine start. What the lines mean belongs to the object drawing that plays the
// animations; this holds them.
#pragma once

#include "core/text/string_list.h"

#include <memory>

namespace kelm {

class TCustomAnimationINI {
public:
    // Empties the table and reads the file's lines through the file loader hook, always from the
    // common rules folder; a missing file leaves the table empty.
    void Load();
    const TStringList& Lines() const { return lines_; }
    int32_t Count() const { return lines_.Count(); }

private:
    TStringList lines_;
};

// None until the first load of the rules creates it.
extern std::unique_ptr<TCustomAnimationINI> CustomAnimationINI;

// What the rules load calls: creates the table when missing, then loads it.
void LoadCustomAnimations();
// Points the rules loader's hook at LoadCustomAnimations.
void InstallCustomAnimationHook();
// Releases the table at program end.
void FreeCustomAnimations();

constexpr const char* kCustomAnimationFile = "data\\gameinit\\customanimation.txt";

} // namespace kelm

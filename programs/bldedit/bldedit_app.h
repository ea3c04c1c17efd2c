// The building editor's start: the game's archives over the program folder, the mod selection,
// the effects list and the rules, then the main window.
#pragma once

#include "programs/bldedit/bld_model.h"
#include "programs/bldedit/main_form.h"

#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TBldEditApp {
public:
    // `programFolder` ends with "/".
    explicit TBldEditApp(std::string programFolder);
    ~TBldEditApp();

    // Mounts the game's archives and shows the mod selection: false when no mod was chosen.
    // `choose` runs the dialog (tests choose without showing it).
    bool ChooseMod(const std::function<bool(class TFrmSelectMod&)>& choose);
    // The effects list and the rules, then the window (not shown). EAssertionFailed or
    // EReadException for damaged data; "error in efects(" name ")" for a set that is missing.
    TForm1& Start(std::vector<std::string> args);

    TBldModel Model;
    std::vector<TEffect> Effects;
    std::unique_ptr<TForm1> Window;

private:
    std::string folder_, mod_, modName_;
};

} // namespace kelm

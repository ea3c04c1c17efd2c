// The editor's start, in order: the game folder's archives and rules, the mod (created first
// when there is none), the main window and its start-up, then the message loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TEditorEngine;
class TEditorPrompts;
class TFEdMain;
class TFrmCreateMod;
class TFrmSplash;
class TFrmTexts;

class TEditorApp {
public:
    // game_folder: the program's folder with the game's archives, ending in a separator.
    TEditorApp(std::string game_folder, TEditorPrompts& prompts);
    ~TEditorApp();
    TEditorApp(const TEditorApp&) = delete;
    TEditorApp& operator=(const TEditorApp&) = delete;

    // Everything before the message loop; false when the program ends here (the user closed
    // the mod choice, or the screen is too small). Raises what the engine's start raises.
    bool start(const std::vector<std::string>& words);
    TFEdMain* main_window() { return main_.get(); }
    TFrmSplash* splash() { return splash_.get(); }
    TFrmTexts* texts() { return texts_.get(); }

private:
    // The mod dialogs; false when the user closed the editor.
    bool choose_mod();
    // What choosing the mod starts: its sound archives, extra archives, texts' language, the
    // command panel and the particle scripts.
    void start_mod();

    std::string game_folder_;
    TEditorPrompts& prompts_;
    std::unique_ptr<TEditorEngine> engine_;
    std::unique_ptr<TFrmCreateMod> create_;
    std::unique_ptr<TFrmSplash> splash_;
    std::unique_ptr<TFrmTexts> texts_;
    std::unique_ptr<TFEdMain> main_;
};

} // namespace kelm

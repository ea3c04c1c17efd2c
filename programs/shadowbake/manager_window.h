// shadowbake's only window, "Shadow Manager": six mode buttons choose what kind of depth sprite
// sets are cast, a folder says where they are, and "GO!" casts every set of the folder (or every
// chassis of the rules for vehicles) and writes one shadow set per set into "output/" beside the
// program, showing each mask as it is made.
#pragma once

#include "tools/content/shadow_cast.h"

#include <QMainWindow>
#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolBar;
class QToolButton;

namespace kelm {

// The sets of one chassis of the rules, for the vehicle run.
struct TChassisSets {
    int32_t Number = 0;
    std::string FileName; // "vehicles/p-" + symbol + ".gmz", relative to the program folder
    content::TVehicleSets Sets;
};

// A folder text with a trailing "/" (a trailing "\" becomes "/").
std::string add_backslash(std::string folder);
// Full paths of the files matching "*" + extension (compared without case) below the folder:
// every subfolder's first, walked recursively in name order, then the folder's own.
std::vector<std::string> find_files(const std::string& folder, const std::string& extension);
// A folder below `base` named as given, letters compared without case where the exact name is
// missing (sets made on other systems name their folders in either case).
std::string find_folder(const std::string& base, const std::string& name);

// Every chassis of the rules database read last, from chassis 1 up to the highest chassis number,
// those without a symbol left out, with the files of its sets in the program folder's "vehicles"
// folder, or where that does not hold one, their names in the game's archives ("vehicles\..."): the
// chassis "p-" + symbol, the engine "e-" + symbol + "-" + engine 1's symbol, the control "c-" +
// symbol + "-" + control 1's symbol and each wheel entry's wheel set (its symbol and kind), all
// ".gmz". A wheel entry naming no wheel set of the rules draws nothing.
std::vector<TChassisSets> chassis_of_rules(const std::string& programFolder);

class TFManager : public QMainWindow {
public:
    // `programFolder` ends with "/"; `chassis` lists the rules' chassis for the vehicle run.
    TFManager(std::string programFolder, std::vector<TChassisSets> chassis,
              QWidget* parent = nullptr);

    QToolBar* ToolBar1 = nullptr;
    QToolButton* PngSpeedButton[6] = {};
    QLineEdit* Edit1 = nullptr;
    QStackedWidget* PGOptions = nullptr;
    QLineEdit* EdHlava = nullptr;
    QLineEdit* EdDruhy = nullptr;
    QLabel* ImView = nullptr;
    QPushButton* Button1 = nullptr;

    // The information and error boxes; tests replace them.
    std::function<void(const QString&)> ShowInfo;
    std::function<void(const QString&)> ShowError;

    void PngSpeedButton1Click(int tag);
    void Button1Click();
    void Button2Click();
    // The output folder for the folder text, made with its parents.
    std::string OutputFolder() const;
    const std::string& ProgramFolder() const { return programFolder_; }

private:
    void CastMasks(content::TShadowCaster& caster, const std::string& outputName);
    void draw_mask_preview(int32_t w, int32_t h, const std::vector<uint8_t>& mask);

    std::string programFolder_;
    std::vector<TChassisSets> chassis_;
    QButtonGroup* modes_ = nullptr;
};

} // namespace kelm

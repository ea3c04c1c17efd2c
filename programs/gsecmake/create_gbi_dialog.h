// The ground image set dialog: a ground picture (a 256-colour BMP, packed into sectors, or a PNG,
// embedded whole beside flat sectors), an optional water image, the packing mode and the thin
// form, and the run that writes the ground sector file. A PNG goes through the outside optimiser
// pngcrush first when it lies in the program folder.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;
class QTextEdit;

namespace kelm {

class TFrmMain;

// Console output captured into log lines: a carriage return alone rewrites the last line in place
// (a progress line), a line feed or CR LF ends the line, other characters are appended.
struct TCaptured {
    std::vector<std::string> Lines;
    std::string Pending;
    bool Returned = false; // a carriage return came last: the next text starts the line again

    void Add(const std::string& text);
    // The text still pending goes into the last line.
    void Finish();
};

class TFrmCreateGBI : public QDialog {
public:
    explicit TFrmCreateGBI(TFrmMain* main);

    QLineEdit* GroundBMPEdit = nullptr;
    QPushButton* Button3 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLineEdit* WaterImageEdit = nullptr;
    QPushButton* WaterBrowseButton = nullptr;
    QGroupBox* AutoPackMode = nullptr;
    QRadioButton* AutopackItem = nullptr;
    QRadioButton* AutopackPTItem = nullptr;
    QCheckBox* ThinModeCheck = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* Button2 = nullptr;
    QTextEdit* gsecmakeLog = nullptr;

    // The file dialogs (open ground, open water, save target); an empty text is a cancel.
    // Tests replace them.
    std::function<QString(const QString&dir, const QString&filter)> AskOpenGround, AskOpenWater;
    std::function<QString(const QString& filter)> AskSave;
    std::string OpenDir() const { return openDir_; }

    void Button3Click();
    void GroundBMPEditChange();
    void CheckBox1Click();
    void WaterBrowseButtonClick();
    void SetOkEnabled();
    void OkButtonClick();

    // Runs `program` with `args`, its output and errors into the log; false when it cannot start.
    bool RunCaptured(const std::string& program, const std::vector<std::string>& args);
    // pngcrush over `in` into `out` (thorough: "-brute -l 9").
    bool CrushPng(const std::string& in, const std::string& out, bool thorough);
    std::vector<std::string> LogLines() const { return log_.Lines; }

private:
    void ShowLog();
    // The whole file of the tool's sectors; thin gives ".gbip". Errors go to the error box.
    bool SaveGroundSectorFile(std::string target, const std::string& png, bool thin);

    TFrmMain* main_;
    std::string openDir_;
    TCaptured log_;
};

} // namespace kelm

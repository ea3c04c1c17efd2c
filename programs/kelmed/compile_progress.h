// The compile progress window: the modules of a compile with their line counts, the lines
// reached in the current module and in all, a bar, the linker's page and Cancel.
#pragma once

#include "sail/compiler/driver.h"

#include <QDialog>
#include <array>
#include <string>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace kelm {

class TEditorPrompts;

// "    0/  120": two numbers, each right-aligned in 5 characters, joined by "/".
QString progress_counter(int32_t done, int32_t total);

class TFProgress : public QDialog, public TSailCompileProgress {
public:
    TFProgress(TEditorPrompts& prompts, QWidget* owner);

    void StartCompile() override;
    // A file that cannot be read is reported ("Error Loading <name>") and cancels the compile.
    void AddModule(const std::string& name, const std::string& path) override;
    void BeginModule(const std::string& name) override;
    void SetLine(int32_t line) override;
    void EndModule() override;
    void StartLink() override;
    void Finish() override;
    bool Cancelled() const override { return cancelled_; }
    void CancelClick();

    static constexpr int kMaxModules = 100;

    QStackedWidget* Pages = nullptr;
    QWidget *TSCompile = nullptr, *TSLinker = nullptr;
    QListWidget* LBModules = nullptr;
    QLabel *LabModLines = nullptr, *LabTotLines = nullptr;
    QProgressBar* PBComp = nullptr;
    QPushButton* ButCancel = nullptr;

private:
    void show_counters(int32_t module_line);

    TEditorPrompts& prompts_;
    std::array<int32_t, kMaxModules> lines_{};
    int32_t total_ = 0, finished_ = 0, modules_ = 0, current_ = -1;
    bool cancelled_ = false;
};

} // namespace kelm

// The compile progress window.
#include "programs/kelmed/compile_progress.h"

#include "platform/file.h"
#include "programs/kelmed/prompts.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace kelm {

// Shows a running compile as a module list, two line counters and a bar, and passes the user's
// Cancel back through a flag. StartCompile clears the state, and AddModule must then fill in the
// line counts before BeginModule looks a module up by name. SetLine adds the line reached to the
// lines of the finished modules to get the total, and EndModule moves the current module's lines
// into that sum.
QString progress_counter(int32_t done, int32_t total) {
    return QString("%1/%2").arg(done, 5).arg(total, 5);
}

TFProgress::TFProgress(TEditorPrompts& prompts, QWidget* owner)
    : QDialog(owner), prompts_(prompts) {
    setWindowTitle("SAIL Compile Progress");
    auto* layout = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    layout->addWidget(Pages);
    TSCompile = new QWidget(Pages);
    auto* grid = new QGridLayout(TSCompile);
    LBModules = new QListWidget(TSCompile);
    grid->addWidget(LBModules, 0, 0, 1, 2);
    grid->addWidget(new QLabel("Module lines:", TSCompile), 1, 0);
    LabModLines = new QLabel(TSCompile);
    grid->addWidget(LabModLines, 1, 1);
    grid->addWidget(new QLabel("Total lines:", TSCompile), 2, 0);
    LabTotLines = new QLabel(TSCompile);
    grid->addWidget(LabTotLines, 2, 1);
    PBComp = new QProgressBar(TSCompile);
    grid->addWidget(PBComp, 3, 0, 1, 2);
    Pages->addWidget(TSCompile);
    TSLinker = new QWidget(Pages);
    auto* linker = new QVBoxLayout(TSLinker);
    linker->addWidget(new QLabel("Linking...", TSLinker));
    Pages->addWidget(TSLinker);
    ButCancel = new QPushButton("&Cancel", this);
    layout->addWidget(ButCancel);
    connect(ButCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
}

void TFProgress::StartCompile() {
    cancelled_ = false;
    Pages->setCurrentWidget(TSCompile);
    LBModules->clear();
    total_ = finished_ = modules_ = 0;
    current_ = -1;
    // A range of 0 to 0 makes Qt show a busy bar until AddModule knows a real total.
    PBComp->setRange(0, 0);
    PBComp->setValue(0);
    LabModLines->clear();
    LabTotLines->clear();
    show();
}

void TFProgress::AddModule(const std::string& name, const std::string& path) {
    const std::optional<std::string> text = platform::ReadWholeFile(path);
    if (!text) {
        // The compile cannot go on without the file; the editor and its unsaved work stay.
        prompts_.message("Error", QString::fromStdString("Error Loading <" + name + ">"));
        cancelled_ = true;
        return;
    }
    // Modules past the hundredth are neither listed nor counted, which keeps the index into lines_
    // in range.
    if (modules_ >= kMaxModules) return;
    // Lines are counted by carriage returns, so "a\r\nb\r\n" gives 2 and "a\r\nb" gives 1.
    const auto lines = int32_t(std::count(text->begin(), text->end(), '\r'));
    LBModules->addItem(QString::fromStdString(name));
    // The list row and the index into lines_ grow together here; BeginModule uses the row as that
    // index.
    lines_[size_t(modules_++)] = lines;
    total_ += lines;
    PBComp->setRange(0, total_);
    PBComp->setValue(0);
    repaint();
}

void TFProgress::BeginModule(const std::string& name) {
    const auto found = LBModules->findItems(QString::fromStdString(name), Qt::MatchExactly);
    // A name that is not listed gives -1, and the counters then work with 0 lines for it.
    current_ = found.isEmpty() ? -1 : LBModules->row(found.first());
    if (current_ >= 0) LBModules->setCurrentRow(current_);
    SetLine(0);
}

void TFProgress::show_counters(int32_t module_line) {
    const int32_t lines = current_ >= 0 ? lines_[size_t(current_)] : 0;
    LabModLines->setText(progress_counter(module_line, lines));
    LabTotLines->setText(progress_counter(finished_ + module_line, total_));
    PBComp->setValue(std::min(finished_ + module_line, total_));
}

void TFProgress::SetLine(int32_t line) {
    show_counters(line);
    // The window's own events (Cancel among them) are handled while the compile runs.
    QApplication::processEvents();
}

void TFProgress::EndModule() {
    const int32_t lines = current_ >= 0 ? lines_[size_t(current_)] : 0;
    LabModLines->setText(progress_counter(lines, lines));
    // The module's full count is added whatever line SetLine last reached, so the next module
    // starts from the right total.
    finished_ += lines;
    LabTotLines->setText(progress_counter(finished_, total_));
    PBComp->setValue(std::min(finished_, total_));
}

void TFProgress::StartLink() {
    Pages->setCurrentWidget(TSLinker);
}

void TFProgress::Finish() {
    close();
}

void TFProgress::CancelClick() {
    // The window closes at once, but the compile can learn of it only by asking Cancelled().
    cancelled_ = true;
    close();
}

} // namespace kelm

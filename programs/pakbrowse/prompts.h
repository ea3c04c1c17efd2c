// The one way the archive browser asks the user something: message boxes, modal dialogs and the
// open and save file choosers. The program uses the Qt form of each; tests put in their own
// answers.
#pragma once

#include <QString>

class QDialog;

namespace kelm {

class TBrowserPrompts {
public:
    virtual ~TBrowserPrompts() = default;
    // A message with one OK button.
    virtual void message(const QString& caption, const QString& text) = 0;
    // Runs a dialog modally; its result code.
    virtual int run_dialog(QDialog& dialog) = 0;
    // The archive to open or to write ("" when cancelled); the filter is "QVP|*.qvp".
    virtual QString open_file_name(const QString& folder) = 0;
    virtual QString save_file_name(const QString& folder) = 0;
};

class TQtBrowserPrompts : public TBrowserPrompts {
public:
    void message(const QString& caption, const QString& text) override;
    int run_dialog(QDialog& dialog) override;
    QString open_file_name(const QString& folder) override;
    QString save_file_name(const QString& folder) override;
};

} // namespace kelm

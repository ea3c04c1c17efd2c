// The one way the editor's windows ask the user something: messages, modal dialogs, one line of
// text, a colour, the size of the screen, and the pages and programs the Help menu opens. The
// program uses the Qt form of each; tests put in their own answers.
#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

class QBoxLayout;
class QDialog;
class QPushButton;

namespace kelm {

class TEditorPrompts {
public:
    virtual ~TEditorPrompts() = default;
    // A message with one OK button.
    virtual void message(const QString& caption, const QString& text) = 0;
    // Runs a dialog modally; its result code.
    virtual int run_dialog(QDialog& dialog) = 0;
    // The size of the screen's work area.
    virtual QSize screen_size() = 0;
    // One line of text asked for under a caption (the query form), starting from `text`; empty
    // when cancelled.
    virtual QString query(const QString& caption, const QString& prompt, const QString& text) = 0;
    // The colour dialog starting from `colour`; false when cancelled (the colour is kept).
    virtual bool choose_color(QColor& colour) = 0;
    // A web page in the default browser, and a program started without waiting for it; neither
    // reports a failure.
    virtual void open_url(const QString& url) = 0;
    virtual void start_program(const QString& path) = 0;

    // A confirmation with Yes and No; true on Yes (a prompts object without it answers No).
    virtual bool confirm(const QString& /*caption*/, const QString& /*text*/) { return false; }
    // The file and folder choosers; each gives an empty text when cancelled (and a prompts
    // object without them answers so). Filters are in Qt's form ("Name (*.ext)"); the file
    // choosers open in `folder` when it is given.
    virtual QString browse_for_folder(const QString& /*start*/) { return {}; }
    virtual QString choose_save_file(const QString& /*title*/, const QString& /*filter*/,
                                     const QString& /*folder*/ = {}) {
        return {};
    }
    virtual QString choose_open_file(const QString& /*title*/, const QString& /*filter*/,
                                     const QString& /*folder*/ = {}) {
        return {};
    }
};

class TQtPrompts : public TEditorPrompts {
public:
    void message(const QString& caption, const QString& text) override;
    int run_dialog(QDialog& dialog) override;
    QSize screen_size() override;
    QString query(const QString& caption, const QString& prompt, const QString& text) override;
    bool choose_color(QColor& colour) override;
    void open_url(const QString& url) override;
    void start_program(const QString& path) override;
    bool confirm(const QString& caption, const QString& text) override;
    QString browse_for_folder(const QString& start) override;
    QString choose_save_file(const QString& title, const QString& filter,
                             const QString& folder = {}) override;
    QString choose_open_file(const QString& title, const QString& filter,
                             const QString& folder = {}) override;
};

// The row of "&Accept" (the default button) and "&Cancel" (which rejects the dialog) at the
// right, added to the dialog's column; the caller connects Accept.
void add_accept_cancel(QDialog& dialog, QBoxLayout& column, QPushButton*& accept,
                       QPushButton*& cancel);

} // namespace kelm

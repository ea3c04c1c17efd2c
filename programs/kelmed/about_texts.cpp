// The about box and the texts dialog.
#include "programs/kelmed/about_texts.h"

#include "core/diag/exe_map.h"
#include "core/startup/globals.h"
#include "programs/kelmed/prompts.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

namespace kelm {

namespace {

// The pages the about box links to; the first is the one shown.
constexpr std::array<const char*, 3> about_web_pages = {
    "https://kelmfront.org", "https://www.kelmfront.org", "https://kelmfront.org/editor"};
constexpr const char* about_bug_tracker = "https://kelmfront.org/bugs";

// A label that reacts to a mouse click.
class TClickLabel : public QLabel {
public:
    // The click function must not be empty: calling an empty std::function throws
    // std::bad_function_call.
    TClickLabel(const QString& text, QWidget* parent, std::function<void()> click)
        : QLabel(text, parent), click_(std::move(click)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Reacts to the release of any mouse button, not just the left.
    void mouseReleaseEvent(QMouseEvent*) override { click_(); }

private:
    std::function<void()> click_;
};

} // namespace

TFrmAbout::TFrmAbout(TEditorPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setWindowTitle("About");
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel("Kelmfront Ed", this));
    Label7 = new QLabel(QString::fromStdString("Version: " + QV_VER), this);
    column->addWidget(Label7);
    // The build's stamp ("DEV BUILD" for a program without one).
    TestBuildLabel = new QLabel(QString::fromStdString(TESTBUILD_STRING()), this);
    column->addWidget(TestBuildLabel);
    // The lambda captures the index and looks the label up at the click, because WebLabels[i] is
    // assigned only after the label is constructed. WebLabels must not have more entries than
    // about_web_pages.
    for (size_t i = 0; i < WebLabels.size(); ++i) {
        QLabel* label =
            new TClickLabel(about_web_pages[i], this, [this, i] { Label3Click(WebLabels[i]); });
        label->setVisible(i == 0);
        WebLabels[i] = label;
        column->addWidget(label);
    }
    Label6 = new TClickLabel("Bug Tracker", this, [this] { Label6Click(); });
    // The tooltip is also where Label6Click reads the address from, so changing it changes the
    // page that opens.
    Label6->setToolTip(about_bug_tracker);
    column->addWidget(Label6);
    CloseButton = new QPushButton("Close", this);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(CloseButton);
}

// The label's text is itself the address, so it must stay a complete URL.
void TFrmAbout::Label3Click(QLabel* label) {
    prompts_.open_url(label->text());
}

void TFrmAbout::Label6Click() {
    prompts_.open_url(Label6->toolTip());
}

TFrmTexts::TFrmTexts(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Texts");
    auto* column = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    const char* const titles[] = {"Dialogs", "Objectives", "Hints"};
    // Each page needs a title, so pages must not grow beyond the three titles above. The parent
    // widgets own the edits; `pages` keeps pointers to them for access.
    for (size_t p = 0; p < pages.size(); ++p) {
        auto* page = new QWidget(Pages);
        auto* form = new QFormLayout(page);
        pages[p].identifier = new QLineEdit(page);
        form->addRow("Identifier", pages[p].identifier);
        // Edit l belongs to texts_languages[l], so the languages array of a page needs at least as
        // many entries as that list.
        for (size_t l = 0; l < texts_languages.size(); ++l) {
            pages[p].languages[l] = new QLineEdit(page);
            form->addRow(texts_languages[l], pages[p].languages[l]);
        }
        Pages->addTab(page, titles[p]);
    }
    Pages->setCurrentIndex(0);
    column->addWidget(Pages);
}

} // namespace kelm

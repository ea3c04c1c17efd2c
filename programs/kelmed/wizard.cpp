// The new-mission wizard.
#include "programs/kelmed/wizard.h"

#include "programs/kelmed/prompts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>

namespace kelm {

const char* const editor_tutorials_url = "https://kelmfront.org/editor/tutorials";

namespace {

// The largest map sides the size boxes accept. max_y is also the scale of the preview for both
// sides.
constexpr int32_t max_x = 320, max_y = 400;
// Side of the square preview in pixels.
constexpr int32_t field = 160;

QSpinBox* size_box(QWidget* parent, int32_t max, int32_t value) {
    auto* box = new QSpinBox(parent);
    // The range comes before the value because QSpinBox clamps a value to the range it has at that
    // moment. The arrows move by 2, so 60 goes to 62, but a typed odd number is accepted too.
    box->setRange(1, max);
    box->setSingleStep(2);
    box->setValue(value);
    return box;
}

} // namespace

QSize wizard_preview_rect(int32_t x, int32_t y) {
    // Both sides on the scale of the 400-hex height; halves round to even.
    return QSize(int(std::rint(double(x) / max_y * field)),
                 int(std::rint(double(y) * 3 / 4 / max_y * field)));
}

TFrmWizard::TFrmWizard(TEditorPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setWindowTitle("Wizard");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* column = new QVBoxLayout(this);
    Header = new QLabel(this);
    column->addWidget(Header);
    Pages = new QStackedWidget(this);
    column->addWidget(Pages, 1);

    auto* first = new QWidget(Pages);
    auto* lines = new QVBoxLayout(first);
    lines->addWidget(new QLabel("Welcome to the Kelmfront Editor. With this program you can make "
                                "single player missions and",
                                first));
    lines->addWidget(new QLabel("multiplayer maps.", first));
    lines->addWidget(
        new QLabel("If you are new to this program you should try the tutorials at:", first));
    TutorialLink = new QLabel(QString("<a href=\"%1\">%1</a>").arg(editor_tutorials_url), first);
    TutorialLink->setTextFormat(Qt::RichText);
    // The label only reports the click; opening the page is left to the prompts object.
    connect(TutorialLink, &QLabel::linkActivated, this,
            [this](const QString& url) { prompts_.open_url(url); });
    lines->addWidget(TutorialLink);
    lines->addWidget(new QLabel("Select an Action", first));
    // Makes the four choices exclusive, although one of them sits in a layout of its own beside
    // the campaign box.
    auto* group = new QButtonGroup(first);
    RbSingle = new QRadioButton("Start a new Singleplayer mission", first);
    RbSingle->setChecked(true);
    Campaign = new QComboBox(first);
    // The order must match the values of TWizardCampaign, because NextClick() casts the row number
    // to it.
    Campaign->addItems({"American", "Arabian", "Russian", "X1", "X2"});
    RbMulti = new QRadioButton("Start a new Multiplayer map", first);
    RbSkirmish = new QRadioButton("Start a new Skirmish map", first);
    RbLoad = new QRadioButton("Load a map", first);
    auto* single = new QHBoxLayout();
    single->addWidget(RbSingle);
    single->addWidget(Campaign);
    lines->addLayout(single);
    for (QRadioButton* b : {RbSingle, RbMulti, RbSkirmish, RbLoad})
        group->addButton(b);
    for (QRadioButton* b : {RbMulti, RbSkirmish, RbLoad})
        lines->addWidget(b);
    lines->addStretch();
    // Pages are found by the order in which they are added: this one is 0 and the size page is 1,
    // as show_page() and both click handlers expect.
    Pages->addWidget(first);

    auto* second = new QWidget(Pages);
    auto* row = new QHBoxLayout(second);
    auto* form = new QFormLayout();
    ShortName = new QLineEdit(second);
    XSize = size_box(second, max_x, 60);
    YSize = size_box(second, max_y, 80);
    form->addRow("Short Name", ShortName);
    for (const auto& [caption, box, max] :
         {std::tuple{"x size", XSize, max_x}, std::tuple{"y size", YSize, max_y}}) {
        auto* line = new QHBoxLayout();
        line->addWidget(box);
        line->addWidget(new QLabel(QString("Max: %1").arg(max), second));
        form->addRow(caption, line);
    }
    row->addLayout(form, 1);
    SizePreview = new QLabel(second);
    SizePreview->setFixedSize(field, field);
    row->addWidget(SizePreview);
    Pages->addWidget(second);
    // Connected after the boxes have their first values, so the first preview is drawn by
    // prepare().
    connect(XSize, &QSpinBox::valueChanged, this, [this] { draw_preview(); });
    connect(YSize, &QSpinBox::valueChanged, this, [this] { draw_preview(); });

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    // Created without captions; show_page() sets them for each page.
    NextButton = new QPushButton(this);
    CloseButton = new QPushButton(this);
    buttons->addWidget(NextButton);
    buttons->addWidget(CloseButton);
    column->addLayout(buttons);
    connect(NextButton, &QPushButton::clicked, this, [this] { NextClick(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { CloseClick(); });
    // Comes last because it uses the pages, the buttons and the preview made above.
    prepare();
}

// Brings the wizard back to its first page with an empty name. The chosen action, the campaign and
// the sizes stay as they were.
void TFrmWizard::prepare() {
    load_chosen = false;
    ShortName->clear();
    show_page(0);
    draw_preview();
}

// The two buttons change their meaning with the page, so these captions must agree with the
// branches in NextClick() and CloseClick().
void TFrmWizard::show_page(int page) {
    Pages->setCurrentIndex(page);
    Header->setText(page == 0 ? "Select an option from below"
                              : "Enter a name for the map and pick a size");
    NextButton->setText(page == 0 ? "Next" : "Finish");
    CloseButton->setText(page == 0 ? "Close" : "Back");
}

void TFrmWizard::draw_preview() {
    QPixmap picture(field, field);
    picture.fill(Qt::black);
    QPainter p(&picture);
    const QSize r = wizard_preview_rect(XSize->value(), YSize->value());
    p.fillRect(0, 0, r.width(), r.height(), Qt::green);
    p.end();
    SizePreview->setPixmap(picture);
}

void TFrmWizard::NextClick() {
    if (Pages->currentIndex() == 0) {
        if (RbLoad->isChecked()) {
            // Loading skips the second page and does not call finish; load_chosen tells this
            // accepted result from a new map.
            load_chosen = true;
            accept();
            return;
        }
        show_page(1);
        return;
    }
    // Only an empty name is turned away, and the page stays open for another try.
    if (ShortName->text().isEmpty()) {
        prompts_.message("Wizard", "Please enter a shortname for the map");
        return;
    }
    // Single player is what remains when neither of the other two is checked, since loading has
    // already left on the first page.
    const TNewMissionKind kind = RbMulti->isChecked()      ? TNewMissionKind::multiplayer
                                 : RbSkirmish->isChecked() ? TNewMissionKind::skirmish
                                                           : TNewMissionKind::single_player;
    // The callback may be unset. It gets the campaign for every kind of map, and it runs before
    // accept(), while the dialog is still open.
    if (finish)
        finish(kind, TWizardCampaign(Campaign->currentIndex()), ShortName->text().toStdString(),
               XSize->value(), YSize->value());
    accept();
}

void TFrmWizard::CloseClick() {
    // On the second page the button means "Back": the name and sizes are kept, and only the first
    // page rejects the dialog.
    if (Pages->currentIndex() == 1) {
        show_page(0);
        return;
    }
    reject();
}

} // namespace kelm

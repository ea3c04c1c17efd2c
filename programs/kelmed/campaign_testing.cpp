// The Testing submenu, the campaign save chooser and its inspector; see campaign_testing.h.
#include "programs/kelmed/campaign_testing.h"

#include "core/startup/profile.h"
#include "editor/campaign_test.h"
#include "editor/editor_session.h"
#include "editor/editor_state.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/qt_text.h"
#include "sail/campaign/camp_save.h"
#include "sail/compiler/driver.h"
#include "sail/world/global_data.h"
#include "session/control/game_session.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace kelm {

namespace {

// The box of a node: 10 pixels left and right, 8 up and down of its centre.
QRect node_box(const TCampPoint& c) {
    // The centre pixel counts too, hence 21 by 17: a centre at (100, 50) covers x 90 to 110 and y
    // 42 to 58.
    return {c.x - 10, c.y - 8, 21, 17};
}

QColor difficulty_colour(uint8_t dif, const QPalette& palette) {
    switch (dif) {
    case 1:
        return {0, 255, 0};
    case 2:
        return {255, 255, 0};
    case 3:
        return {255, 0, 0};
    case 255:
        return {255, 255, 255};
    default:
        return palette.color(QPalette::Button);
    }
}

// Draws the save tree and, on the way, notes which mission rows hold a node and which row is
// current. paintEvent reads marked and current_row afterwards to write the mission names. The
// painter and palette are held by reference and must outlive the struct.
struct TTreePaint {
    QPainter& p;
    const QPalette& palette;
    std::array<bool, camp_rows> marked{};
    int32_t current_row = -1;

    // Paints the node's box and marks, then the connecting lines, then calls itself for the
    // children, so one call on the root draws the whole tree.
    void node(const tcampsave& n) {
        const TCampPoint c = camp_node_centre(n);
        const QRect box = node_box(c);
        p.fillRect(box, difficulty_colour(n.dif, palette));
        // The chosen save is recognised by its address, so selected_camp_save must point into the
        // tree being drawn.
        const bool chosen = &n == selected_camp_save;
        p.setPen(QPen(chosen ? Qt::white : Qt::black, chosen ? 3 : 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        if (n.dif == 255) current_row = n.ylevel;
        // A node without a predecessor gets no marks. Otherwise there is one '!' per medal and a
        // '*' for the star: 2 medals and a star give "!!*". The text is drawn in white one pixel
        // off and then in black, which gives it a light edge.
        if (n.prev) {
            const QString marks = QString(int(n.medals), QChar('!')) + (n.star ? "*" : "");
            p.setPen(Qt::white);
            p.drawText(box.translated(1, 1), Qt::AlignCenter, marks);
            p.setPen(Qt::black);
            p.drawText(box, Qt::AlignCenter, marks);
        }
        // The level is checked before it is used as an index, as marked has exactly camp_rows
        // entries.
        if (n.ylevel >= 0 && n.ylevel < camp_rows) marked[size_t(n.ylevel)] = true;
        if (!n.next) return;
        // The height of the horizontal branch line, 4 pixels under the box: for a centre at y 50
        // the box ends at 58 and the branch runs at 62.
        const int32_t fork = c.y + 8 + 4;
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(c.x, c.y + 8, c.x, fork);
        // The first child hangs on next and its siblings follow through alt. For each one the
        // branch runs across to its centre and down to the top of its box.
        for (const tcampsave* child = n.next; child; child = child->alt) {
            const TCampPoint cc = camp_node_centre(*child);
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(c.x, fork, cc.x, fork);
            p.drawLine(cc.x, fork, cc.x, cc.y - 8);
            node(*child);
        }
    }
};

// An existing profile of the folder or display name.
bool profile_exists(const std::u16string& name) {
    for (const std::u16string& folder : ListProfileFolders())
        if (folder == name || GetRealProfileName(folder) == name) return true;
    return false;
}

} // namespace

// Sorts the character sets by how many of their characters are alive. A set of three with one dead
// goes to the groups as "name(2)" and two indented lines; an empty set counts as dead.
TCampSaveLines camp_save_lines(const TGlobalStore& store) {
    TCampSaveLines lines;
    for (const auto& [name, value] : store.savedvalues)
        lines.variables.push_back(name + ": " + to_string(value));
    for (const auto& [name, characters] : store.savedcharacters) {
        // The pointers refer into the store's own list, which is not changed while they are used.
        std::vector<const tcharacterlist*> alive;
        for (const tcharacterlist& c : characters)
            if (c.alive) alive.push_back(&c);
        if (alive.empty()) {
            lines.dead.push_back(name);
        } else if (alive.size() == 1) {
            lines.alive.push_back(name + ": " + alive.front()->hc.njmeno);
        } else {
            lines.groups.push_back(name + "(" + std::to_string(alive.size()) + ")");
            for (const tcharacterlist* c : alive)
                lines.groups.push_back("   " + c->hc.njmeno);
        }
    }
    return lines;
}

TFEdAsk::TFEdAsk(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Question");
    auto* column = new QVBoxLayout(this);
    Question = new QLabel(this);
    Question->setWordWrap(true);
    column->addWidget(Question);
    auto* row = new QHBoxLayout;
    for (size_t i = 0; i < Answers.size(); ++i) {
        Answers[i] = new QPushButton(this);
        row->addWidget(Answers[i]);
        // i is captured by value: it changes with the loop, while the click comes long after.
        // Button 0 gives answer 1.
        connect(Answers[i], &QPushButton::clicked, this, [this, i] {
            answer = int32_t(i) + 1;
            accept();
        });
    }
    column->addLayout(row);
}

// The buttons are reused from question to question, so visibility is set both ways: two answers
// hide the third button, and a later three show it again. Answers beyond the third are ignored.
void TFEdAsk::ask(const QString& question, const std::vector<QString>& answers) {
    Question->setText(question);
    for (size_t i = 0; i < Answers.size(); ++i) {
        Answers[i]->setVisible(i < answers.size());
        if (i < answers.size()) Answers[i]->setText(answers[i]);
    }
    // Closing the dialog without a button leaves this value, so the caller reads a valid answer in
    // that case too.
    answer = 1;
}

TCampTreeView::TCampTreeView(TFCampSave& chooser, QWidget* parent)
    : QWidget(parent), chooser_(chooser) {
    // Without tracking, move events would come only while a button is held, and the chooser's
    // title could not follow the pointer.
    setMouseTracking(true);
    // paintEvent fills the whole background itself.
    setAutoFillBackground(false);
    fit_tree();
}

// Walks the tree with a stack of its own to find the widest column. A node at xlevel 4 needs 5
// columns. The width is at least 480 even without a tree, while the height depends on constants
// alone.
void TCampTreeView::fit_tree() {
    double columns = 1;
    std::vector<const tcampsave*> stack;
    if (savetree) stack.push_back(savetree);
    while (!stack.empty()) {
        const tcampsave* n = stack.back();
        stack.pop_back();
        columns = std::max(columns, n->xlevel + 1);
        for (const tcampsave* c = n->next; c; c = c->alt)
            stack.push_back(c);
    }
    setFixedSize(std::max(480, camp_origin_x + int(columns) * camp_cell + 20),
                 camp_origin_y + camp_rows * camp_cell);
}

void TCampTreeView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    TTreePaint paint{p, palette()};
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    // The tree is painted before the names because the loop below needs the rows it has marked.
    if (savetree) paint.node(*savetree);
    for (int32_t row = 0; row < camp_rows; ++row) {
        // A mission without a node in the tree gets no name. The row number is also the index into
        // campaign.missions.
        if (!paint.marked[size_t(row)]) continue;
        p.setPen(row == paint.current_row ? Qt::white : Qt::black);
        p.drawText(QRect(8, row * camp_cell + 45, camp_origin_x - 20, camp_cell),
                   Qt::AlignLeft | Qt::AlignTop,
                   QString::fromStdU16String(campaign.missions[size_t(row)].name));
    }
}

void TCampTreeView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    chooser_.tree_move(at.x(), at.y());
}

void TCampTreeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    chooser_.tree_click(at.x(), at.y());
}

TFCampSaveInspect::TFCampSaveInspect(TEditorPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setWindowTitle("Campaign Save");
    auto* grid = new QGridLayout(this);
    const std::array<const char*, 4> titles = {"Variables", "Dead", "Alive", "Groups"};
    // Addresses of the member pointers, so that the loop can create the lists and store them in
    // the members; their order must match the titles.
    std::array<QListWidget**, 4> lists = {&LBVariables, &LBDead, &LBAlive, &LBGroups};
    for (size_t i = 0; i < lists.size(); ++i) {
        auto* list = new QListWidget(this);
        // The lists scroll sideways as far as their widest line.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        *lists[i] = list;
        grid->addWidget(new QLabel(titles[i], this), 0, int(i));
        grid->addWidget(list, 1, int(i));
        // A double click copies the line's text to the clipboard.
        connect(list, &QListWidget::itemDoubleClicked, this,
                [](QListWidgetItem* item) { QApplication::clipboard()->setText(item->text()); });
    }
    resize(760, 420);
}

// The lists are filled again at each showing, so one dialog object serves one save after another;
// set_file has to come before.
void TFCampSaveInspect::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFCampSaveInspect::FormShow() {
    for (QListWidget* list : {LBVariables, LBDead, LBAlive, LBGroups})
        list->clear();
    try {
        // The data goes into store 1, and the same number must be used to read it back below.
        load_global_data(file_, 1);
    } catch (const std::exception& e) {
        // What was read before the fault is listed.
        prompts_.message("Error", Utf8Text(e.what()));
    }
    // This runs after a failed load as well, with whatever store 1 then holds.
    const TCampSaveLines lines = camp_save_lines(global_store(1));
    const auto fill = [](QListWidget* list, const std::vector<std::string>& texts) {
        for (const std::string& text : texts)
            list->addItem(Utf8Text(text));
    };
    fill(LBVariables, lines.variables);
    fill(LBDead, lines.dead);
    fill(LBAlive, lines.alive);
    fill(LBGroups, lines.groups);
}

TFCampSave::TFCampSave(TEditorPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    auto* column = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    // The view keeps a reference to this chooser and passes its mouse events back; setWidget gives
    // the view to the scroll area.
    Tree = new TCampTreeView(*this, scroll);
    scroll->setWidget(Tree);
    column->addWidget(scroll, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Profile", this));
    EdProfile = new QLineEdit(this);
    row->addWidget(EdProfile, 1);
    ButOpen = new QPushButton("&Open", this);
    ButDelete = new QPushButton("&Delete", this);
    ButInspect = new QPushButton("&Inspect", this);
    ButCancel = new QPushButton("&Cancel", this);
    for (QPushButton* b : {ButOpen, ButDelete, ButInspect, ButCancel}) {
        // Buttons in a dialog are auto-default, so Enter in the profile field would press one of
        // them, perhaps Open.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    column->addLayout(row);
    connect(ButOpen, &QPushButton::clicked, this, [this] { ButOpenClick(); });
    connect(ButDelete, &QPushButton::clicked, this, [this] { ButDeleteClick(); });
    connect(ButInspect, &QPushButton::clicked, this, [this] { ButInspectClick(); });
    connect(ButCancel, &QPushButton::clicked, this, [this] { reject(); });
    // textEdited reports the user's typing but not setText, so FormShow can fill the field without
    // switching the profile.
    connect(EdProfile, &QLineEdit::textEdited, this,
            [this](const QString& text) { EdProfileChange(text); });
    FEdAsk = new TFEdAsk(this);
    FCampSaveInspect = new TFCampSaveInspect(prompts, this);
    resize(720, 880);
}

bool TFCampSave::FormShow() {
    try {
        // A campaign that is already current is not read again; the save tree is, further down, so
        // new saves appear each time the chooser opens.
        if (akt_camp.empty()) read_campaign(default_test_campaign(test_campaign, mission_name));
        test_campaign = akt_camp;
        forget_camp_save(true);
        choose_camp_save(read_save_tree());
    } catch (const std::exception& e) {
        // After a failure no choice is to remain, and the caller does not show the dialog.
        forget_camp_save(true);
        prompts_.message("Error", Utf8Text(e.what()));
        return false;
    }
    EdProfile->setText(QString::fromStdU16String(GetProfileName()));
    setWindowTitle(Utf8Text(akt_camp + " campaign"));
    refresh();
    return true;
}

void TFCampSave::refresh() {
    ButOpen->setEnabled(selected_camp_save != nullptr);
    ButDelete->setEnabled(selected_camp_save != nullptr);
    // The tree may have grown or shrunk since the last call, so the size is set before the
    // repaint.
    Tree->fit_tree();
    Tree->update();
}

void TFCampSave::tree_move(int32_t x, int32_t y) {
    // The title keeps the last file name once the pointer has left the node.
    if (const tcampsave* n = camp_save_at(x, y)) setWindowTitle(Utf8Text(n->fname));
}

void TFCampSave::tree_click(int32_t x, int32_t y) {
    tcampsave* n = camp_save_at(x, y);
    // A click on the placeholder for the next mission opens the chosen save at once. The test for
    // n comes first because both pointers can be null, and a click on empty ground must not count
    // as the placeholder.
    if (n && n == next_save_marker) {
        // The placeholder leaves the tree here, so n must not be used afterwards. ButOpenClick
        // works on selected_camp_save.
        remove_next_save_marker();
        ButOpenClick();
        return;
    }
    choose_camp_save(n);
    refresh();
}

// Accepts the dialog when the save's mission has a successor, and asks first when there are
// several. The mission itself is started by the caller, after the dialog has closed.
void TFCampSave::ButOpenClick() {
    if (!selected_camp_save) return;
    remove_next_save_marker();
    refresh();
    const tcampmission& m = campaign.missions[size_t(selected_camp_save->mission)];
    // No mission follows this one, so there is nothing to start and the chooser stays open.
    if (m.nnext == 0) return;
    if (m.nnext > 1) {
        std::vector<QString> answers;
        // The answers in nextq count from 1, as do the numbers TFEdAsk returns.
        for (int32_t k = 1; k <= m.nnext; ++k)
            answers.push_back(QString::fromStdU16String(m.nextq[size_t(k)]));
        FEdAsk->ask(QString::fromStdU16String(m.query), answers);
        prompts_.run_dialog(*FEdAsk);
        // The dialog's result is not looked at: closing the question without a button gives the
        // preset answer 1, and the chooser is still accepted. With a single successor nothing is
        // asked and current_answer keeps its value.
        current_answer = FEdAsk->answer;
    }
    accept();
}

void TFCampSave::ButDeleteClick() {
    if (!selected_camp_save) return;
    // The question gives the number of files in the branch, since the saves that follow the chosen
    // one are deleted with it.
    const size_t count = camp_branch_files(*selected_camp_save, next_save_marker).size();
    QMessageBox box(QMessageBox::Question, "Confirm", Utf8Text(camp_delete_question(count)),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    if (prompts_.run_dialog(box) != QMessageBox::Ok) return;
    // Kept in a local, so the deletion below does not depend on selected_camp_save after the
    // choice is forgotten.
    tcampsave* branch = selected_camp_save;
    // The placeholder lies in the branch and goes with it.
    forget_camp_save(true);
    delete_camp_subtree(branch);
    refresh();
}

void TFCampSave::ButInspectClick() {
    if (!selected_camp_save) return;
    // The path must be set before the dialog runs, because its showEvent loads the file.
    FCampSaveInspect->set_file(camp_save_folder() + selected_camp_save->fname + ".txt");
    prompts_.run_dialog(*FCampSaveInspect);
}

void TFCampSave::EdProfileChange(const QString& text) {
    // Only a profile that exists is switched to: typing a name creates no profile for each of
    // its beginnings.
    const std::u16string name = text.toStdU16String();
    if (name.empty() || !profile_exists(name)) return;
    SwitchProfile(name, u"");
    // The old choice belongs to the other profile's tree, so it is dropped before the new tree is
    // read. Unlike FormShow, this does not choose the save that read_save_tree returns.
    forget_camp_save(true);
    read_save_tree();
    refresh();
}

// This class is no QObject, so the window is the context of the connections. The lambdas hold
// this, so the object must live as long as its menu actions can fire.
TCampaignTesting::TCampaignTesting(TFEdMain& window, TEditorPrompts& prompts, QMenu& mission_menu)
    : window_(window), prompts_(prompts) {
    MenuTesting = mission_menu.addMenu("Testin&g");
    Difficulty1 = MenuTesting->addMenu("&Difficulty");
    IAdventurer = Difficulty1->addAction("&Adventurer (Easy)");
    ICommander = Difficulty1->addAction("&Commander (Medium)");
    IMasterStrategist = Difficulty1->addAction("&Master Strategist (Hard)");
    int32_t tag = 1;
    for (QAction* item : {IAdventurer, ICommander, IMasterStrategist}) {
        item->setCheckable(true);
        // The tags 1 to 3 are the difficulty values themselves; the check marks are set by
        // comparing them with game_difficulty.
        item->setData(tag);
        QObject::connect(item, &QAction::triggered, &window, [this, tag] { set_difficulty(tag); });
        ++tag;
    }
    // The marks are set when the menu opens, so a difficulty changed elsewhere shows correctly
    // too.
    QObject::connect(Difficulty1, &QMenu::aboutToShow, &window, [this] {
        for (QAction* item : Difficulty1->actions())
            item->setChecked(item->data().toInt() == game_difficulty);
        window_.UpdateCaption();
    });

    ICampaign = MenuTesting->addMenu("&Campaign");
    // The captions stand in the order of official_campaign_ids; the loop pairs them by index.
    const std::array<const char*, 6> captions = {"&American", "Ara&bian", "&Russian",
                                                 "AP",        "X1",       "X2"};
    for (size_t i = 0; i < captions.size(); ++i) {
        QAction* item = ICampaign->addAction(captions[i]);
        item->setCheckable(true);
        item->setData(QString(official_campaign_ids[i]));
        campaign_items.push_back(item);
        // The lambda gets its own copy of the id, so it does not depend on the loop.
        const std::string id = official_campaign_ids[i];
        QObject::connect(item, &QAction::triggered, &window, [this, id] { choose_campaign(id); });
    }
    QObject::connect(ICampaign, &QMenu::aboutToShow, &window, [this] {
        // The list must be rebuilt before the marks are set, as it deletes and creates actions.
        fill_campaign_menu();
        for (QAction* item : campaign_items)
            item->setChecked(!akt_camp.empty() && item->data().toString() == Utf8Text(akt_camp));
        forget_camp_save(false);
    });

    Profile1 = MenuTesting->addAction("&Profile");
    QObject::connect(Profile1, &QAction::triggered, &window, [this] { Profile1Click(); });
    IOpenCampSave = MenuTesting->addAction("&Open Campaign Save");
    QObject::connect(IOpenCampSave, &QAction::triggered, &window, [this] { IOpenCampSaveClick(); });
    FCampSave = new TFCampSave(prompts, &window);
}

void TCampaignTesting::fill_campaign_menu() {
    // The campaigns beyond the official six are those the archives hold now (a mod may add one).
    while (campaign_items.size() > official_campaign_ids.size()) {
        delete campaign_items.back();
        campaign_items.pop_back();
    }
    const std::vector<std::string> ids = test_campaign_ids();
    // Starts after the official ids, which stand first in the list; without further campaigns the
    // loop does nothing.
    for (size_t i = official_campaign_ids.size(); i < ids.size(); ++i) {
        const std::string& id = ids[i];
        QAction* item = ICampaign->addAction(Utf8Text(id));
        item->setCheckable(true);
        item->setData(Utf8Text(id));
        campaign_items.push_back(item);
        QObject::connect(item, &QAction::triggered, &window_, [this, id] { choose_campaign(id); });
    }
}

void TCampaignTesting::set_difficulty(int32_t level) {
    game_difficulty = uint8_t(level);
    // A click toggles a checkable action, so choosing the current level again would clear its
    // mark. Setting them all leaves exactly the chosen one marked.
    for (QAction* item : Difficulty1->actions())
        item->setChecked(item->data().toInt() == game_difficulty);
    window_.UpdateCaption();
}

void TCampaignTesting::choose_campaign(const std::string& id) {
    // A copy, taken before read_campaign can change akt_camp; the way back after an error needs
    // it.
    const std::string previous = akt_camp;
    forget_camp_save(true);
    try {
        read_campaign(id);
    } catch (const std::exception& e) {
        prompts_.message("Error", Utf8Text(e.what()));
        // The campaign that was current stays, with its own tree.
        try {
            if (!previous.empty()) {
                read_campaign(previous);
            } else {
                // There was no campaign before, so the state goes back to none, with an empty
                // tree.
                akt_camp.clear();
                init_save_tree();
            }
        } catch (const std::exception&) {
            // The previous campaign could not be read either. Having no campaign is the last
            // resort, and no second message is shown.
            akt_camp.clear();
            init_save_tree();
        }
    }
    // Taken from akt_camp and not from id, so after an error it names the campaign that is really
    // current, or is empty.
    test_campaign = akt_camp;
    window_.UpdateCaption();
}

void TCampaignTesting::Profile1Click() {
    const QString name = prompts_.query("Insert profile name", "Profile",
                                        QString::fromStdU16String(GetProfileName()));
    // An empty name, as after clearing the field, changes nothing.
    if (name.isEmpty()) return;
    // Unlike the chooser's profile field, this passes on a name that is not yet among the
    // profiles.
    SwitchProfile(name.toStdU16String(), u"");
    forget_camp_save(true);
    read_save_tree();
    window_.UpdateCaption();
    // The name is asked for again after the switch, so what is written is the profile now current
    // and not the text typed.
    write_editor_profile(GetProfileName());
}

void TCampaignTesting::IOpenCampSaveClick() {
    // FormShow has already reported the error, so nothing more is shown here.
    if (!FCampSave->FormShow()) return;
    window_.UpdateCaption();
    const int result = prompts_.run_dialog(*FCampSave);
    // The placeholder stands for the next mission only while the chooser shows.
    remove_next_save_marker();
    // Accepted comes from ButOpenClick, which has settled current_answer by then; Cancel starts
    // nothing.
    if (result == QDialog::Accepted) start_from_chosen_save();
}

void TCampaignTesting::start_from_chosen_save() {
    if (!selected_camp_save) return;
    // Paired with dialog_close at the end. Exceptions derived from std::exception are caught in
    // between, so the closing call is reached after a failed start too.
    dialog_open();
    try {
        editor_open_campaign_save(selected_camp_save->fname + ".txt", current_answer);
    } catch (const std::exception& e) {
        prompts_.message("Error", Utf8Text(e.what()));
    }
    // The window is also told after an error, since the opening may have changed part of the
    // mission before it failed.
    window_.mission_changed();
    dialog_close();
}

} // namespace kelm

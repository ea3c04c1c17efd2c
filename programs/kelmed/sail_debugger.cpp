// The SAIL debugger window and the value editor.
#include "programs/kelmed/sail_debugger.h"

#include "core/text/number_words.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/sail_editor.h"
#include "rules/game_data.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"
#include "sail/ide/script_log.h"
#include "sail/runtime/code.h"
#include "sail/runtime/debug_marks.h"
#include "sail/runtime/qv_variables.h"
#include "sail/runtime/tags.h"
#include "sail/runtime/triggers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QVBoxLayout>
#include <climits>

namespace kelm {

namespace {

// The debugger window shows the script runtime's state and lets the user change parts of it. It
// reads the runtime's globals directly, so its lists are snapshots that UpdateView or
// UpdateVariables must rebuild once the script has moved on. Each row of the variable list carries
// a number that leads a double click back to the value behind it. The value editor works on its
// own copy, which the window writes back only after Ok. This pointer, set by the constructor and
// cleared by the destructor, lets the row painter and the runtime's error and question functions
// find the window.
TFDebug* the_debugger = nullptr;

QString q(const std::string& s) {
    // Latin-1 gives one character per byte; since the text is passed as a C string, it ends at the
    // first zero byte.
    return QString::fromLatin1(s.c_str());
}

// Pads on the left and never cuts: "12" at width 4 becomes two spaces and "12", while "12345"
// stays whole.
std::string right(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// The address in front of a listing row's first colon; -1 for a remark row.
int32_t row_address(const QString& row) {
    if (row.startsWith('/')) return -1;
    bool ok = false;
    // A row without a colon is taken whole, so it counts as an address only if it is nothing but a
    // number.
    const int32_t a = row.section(':', 0, 0).trimmed().toInt(&ok);
    return ok ? a : -1;
}

// The counter is padded to four places like the addresses in the listing, and the colon closes the
// match, so counter 12 does not also pick the row of 120.
bool is_current_row(const QString& row, const tmythread* shown) {
    return shown && shown->running &&
           row.startsWith(q(right(std::to_string(shown->counter), 4)) + ":");
}

// The listing's rows: remarks in silver on navy, instructions by part, the current row on aqua,
// a breakpoint's row red with a black circle in the gutter.
class TCodeRowPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the whole row without calling the base delegate, so the usual selection and hover
    // looks do not appear. Pixels 0 to 13 are the gutter, 14 and 15 its two border lines, and the
    // text starts at 16; CodeClick tests against the same 16, so the two have to change together.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QRect r = option.rect;
        const QString text = index.data().toString();
        p->save();
        const QPalette& pal = option.palette;
        p->fillRect(QRect(r.left(), r.top(), 14, r.height()), pal.color(QPalette::Button));
        p->setPen(pal.color(QPalette::Light));
        p->drawLine(r.left() + 14, r.top(), r.left() + 14, r.bottom());
        p->setPen(pal.color(QPalette::Dark));
        p->drawLine(r.left() + 15, r.top(), r.left() + 15, r.bottom());
        const QRect body(r.left() + 16, r.top(), r.width() - 16, r.height());
        const TFDebug* d = debug_window();
        const bool current = d && is_current_row(text, d->shown_thread);
        const int32_t address = row_address(text);
        // The address is tested first so that mark_at is not asked about a remark row's -1. Marks
        // other than mark_breakpoint leave the row looking ordinary.
        const bool marked = address >= 0 && mark_at(address) == mark_breakpoint;
        if (address < 0) {
            p->fillRect(body, QColor(Qt::darkBlue));
            p->setPen(QColor(Qt::lightGray));
            p->drawText(body, Qt::AlignVCenter, text);
        } else if (marked || current) {
            // The current row wins over a breakpoint: a row that is both is drawn on aqua, and the
            // circle in the gutter still shows the mark.
            p->fillRect(body, current ? QColor(Qt::cyan) : QColor(Qt::red));
            p->setPen(current ? QColor(Qt::black) : QColor(Qt::white));
            p->drawText(body, Qt::AlignVCenter, text);
        } else {
            p->fillRect(body, QColor(Qt::darkBlue));
            const QString head = text.left(6);
            const int name_end = text.indexOf(' ', 6);
            // The space after the name is taken along with it. With that space at 10, the count is
            // 10 - 5 = 5, characters 6 to 10, and the rest starts at 11, so the three parts join
            // without a gap or an overlap.
            const QString name = name_end < 0 ? text.mid(6) : text.mid(6, name_end - 5);
            const QString rest = name_end < 0 ? QString() : text.mid(name_end + 1);
            const QFontMetrics fm(option.font);
            int x = body.left();
            for (const auto& [part, colour] :
                 {std::pair{head, QColor(Qt::cyan)}, std::pair{name, QColor(Qt::white)},
                  std::pair{rest, QColor(Qt::yellow)}}) {
                p->setPen(colour);
                p->drawText(QRect(x, body.top(), body.right() - x, body.height()), Qt::AlignVCenter,
                            part);
                x += fm.horizontalAdvance(part);
            }
        }
        if (marked) {
            p->setBrush(Qt::black);
            p->setPen(Qt::black);
            p->drawEllipse(QRect(r.left() + 2, r.top() + (r.height() - 10) / 2, 10, 10));
        }
        p->restore();
    }
};

// The index of a caption is its button's id, which display() casts straight to TDebugDisplay, so
// the order here has to follow that enum.
const char* const kDisplayCaptions[] = {"&Vars", "&Sail Vars", "Tri&ggers", "T&ags", "Arti&facts"};

void fill_rows(QListWidget* list, const std::vector<std::string>& rows) {
    // With an unchanged row count the texts are replaced in place and the list items are kept;
    // otherwise the list is built anew.
    if (list->count() == int(rows.size())) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setText(q(rows[size_t(i)]));
    } else {
        list->clear();
        for (const std::string& r : rows)
            list->addItem(q(r));
    }
    // The stacks are listed from their bottom, so scrolling down brings the top entries into view.
    list->scrollToBottom();
    list->clearSelection();
}

QString module_page_file(int32_t module) {
    return q(module_file_name(module));
}

} // namespace

// The text form of a value in the debugger's lists. Lists are written by calling this again for
// each element, so nested ones come out nested, as in [1,[2,"a"],---].
std::string value_debug_text(const tvalue& v) {
    switch (v.typ) {
    case ValueKind::value_undef:
        return "---";
    case ValueKind::value_int:
        return std::to_string(v.intval);
    case ValueKind::value_real:
        return FloatToStr_DOT(v.realval());
    case ValueKind::value_addr:
        return address_label(v.addrtype) + " " + std::to_string(v.intval);
    case ValueKind::value_string:
        return "\"" + mystrtostr(&v.text()) + "\"";
    case ValueKind::value_list: {
        std::string out = "[";
        bool first = true;
        for (const tvalue& e : list_items(v)) {
            if (!first) out += ",";
            first = false;
            out += value_debug_text(e);
        }
        return out + "]";
    }
    }
    // Reached only by a kind that has no case above.
    return "???";
}

// Gives two fixed lines and one that depends on what the thread waits for; a wait kind without a
// case adds no third line. A thread in event_waiting with time 30 ends with "Waiting 30".
std::vector<std::string> thread_state_lines(const tmythread& t) {
    std::vector<std::string> lines = {"Ac: " + value_debug_text(t.A),
                                      "PC: " + std::to_string(t.counter)};
    const std::string time = std::to_string(t.waiting.time);
    const std::string sound = std::to_string(t.waiting.soundid);
    switch (t.waiting.typ) {
    case no_event:
        lines.push_back("Running");
        break;
    case event_waiting:
        lines.push_back("Waiting " + time);
        break;
    case event_sound:
        lines.push_back("Playing sound " + sound);
        break;
    case event_waiting_and_sound:
        lines.push_back("Waiting " + time + " and playing sound " + sound);
        break;
    case event_mc_finish:
        // The number for a macro comes from soundid, the same field that holds the sound in the
        // cases above.
        lines.push_back("Waiting for the computer player's macro to finish " + sound);
        break;
    case event_dialogue_waiting:
        lines.push_back("Dialogue Waiting " + time);
        break;
    default:
        break;
    }
    return lines;
}

TFDebug* debug_window() {
    return the_debugger;
}

TFDebug::TFDebug(TEditorPrompts& prompts, TFHEdit& ide, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint), prompts_(prompts), ide_(ide) {
    the_debugger = this;
    setWindowTitle("SAIL Debugger");
    resize(760, 560);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    auto* display_box = new QWidget(this);
    auto* display_grid = new QGridLayout(display_box);
    RGDisplay = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        auto* choice = new QRadioButton(kDisplayCaptions[i], display_box);
        RGDisplay->addButton(choice, i);
        // Four buttons fill the first row, and the fifth (4 / 4 = 1, 4 % 4 = 0) starts the second.
        display_grid->addWidget(choice, i / 4, i % 4);
    }
    RGDisplay->button(0)->setChecked(true);
    // idClicked comes from the user's clicks and not from setChecked, so UpdateVariables does not
    // run here before LBVars exists.
    connect(RGDisplay, &QButtonGroup::idClicked, this, [this](int) { UpdateVariables(); });
    top->addWidget(display_box);
    ButRun = new QPushButton("&Run", this);
    ButTrace = new QPushButton("&Trace", this);
    ChBTraceSource = new QCheckBox("Trace &Source", this);
    ChBTraceSource->setChecked(true);
    ChBCode = new QCheckBox("&Code", this);
    ChBCode->setChecked(true);
    ChBThread = new QCheckBox("&Threads", this);
    ChBThread->setChecked(true);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ButRun, ButTrace, ChBTraceSource, ChBCode, ChBThread})
        top->addWidget(w);
    connect(ButRun, &QPushButton::clicked, this, [this] { RunClick(); });
    connect(ButTrace, &QPushButton::clicked, this, [this] { TraceClick(); });
    connect(ChBTraceSource, &QCheckBox::toggled, this, [this](bool on) { trace_source = on; });
    connect(ChBCode, &QCheckBox::clicked, this, [this] { UpdateView(); });
    connect(ChBThread, &QCheckBox::clicked, this, [this] { UpdateView(); });

    auto* split = new QSplitter(Qt::Vertical, this);
    layout->addWidget(split, 1);
    LBVars = new QListWidget(split);
    LBVars->setFont(QFont("Monospace"));
    connect(LBVars, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { VarsDoubleClick(LBVars->row(item)); });
    PanWindows = new QWidget(split);
    auto* windows = new QHBoxLayout(PanWindows);
    windows->setContentsMargins(0, 0, 0, 0);
    auto* lists = new QSplitter(Qt::Horizontal, PanWindows);
    windows->addWidget(lists);
    PanCode = new QWidget(lists);
    auto* code_layout = new QVBoxLayout(PanCode);
    code_layout->setContentsMargins(0, 0, 0, 0);
    LBCode = new QListWidget(PanCode);
    LBCode->setFont(QFont("Monospace"));
    // ScrollToCounter counts on equal heights too: it takes the height of row 0 for all rows.
    LBCode->setUniformItemSizes(true);
    LBCode->setItemDelegate(new TCodeRowPainter(LBCode));
    LBCode->setSelectionMode(QAbstractItemView::NoSelection);
    // Mouse events of a list view arrive at its viewport, so the filter is set there and not on
    // LBCode itself.
    LBCode->viewport()->installEventFilter(this);
    code_layout->addWidget(LBCode);
    PanThread = new QWidget(lists);
    auto* thread_layout = new QVBoxLayout(PanThread);
    thread_layout->setContentsMargins(0, 0, 0, 0);
    TCThread = new QTabBar(PanThread);
    thread_layout->addWidget(TCThread);
    LBState = new QListWidget(PanThread);
    LBCallStack = new QListWidget(PanThread);
    LBParamStack = new QListWidget(PanThread);
    LBEvalStack = new QListWidget(PanThread);
    for (QListWidget* l : {LBState, LBCallStack, LBParamStack, LBEvalStack})
        thread_layout->addWidget(l);
    connect(TCThread, &QTabBar::currentChanged, this, [this](int tab) {
        // Qt reports -1 when the last tab goes, and the tabs can be out of step with threads until
        // UpdateView rebuilds them, so the index is checked before it is used.
        if (tab < 0 || size_t(tab) >= threads.size()) return;
        if (shown_thread == threads[size_t(tab)].get()) return;
        shown_thread = threads[size_t(tab)].get();
        UpdateThreadState();
        ScrollToCounter();
        LBCode->viewport()->update();
    });
    // The form's Qt parent is the owner; this window is passed separately as the one to disable
    // and to centre over while a value is edited.
    EditValueForm = new TFEditValue(prompts_, owner, this);
}

TFDebug::~TFDebug() {
    // Cleared only while it still points here, so destroying an older window does not cut off a
    // newer one.
    if (the_debugger == this) the_debugger = nullptr;
}

TDebugDisplay TFDebug::display() const {
    // checkedId is -1 when no button is checked; that is read as the first display.
    return TDebugDisplay(std::max(0, RGDisplay->checkedId()));
}

void TFDebug::ApplyBreakpoints() {
    // The marks are cleared and then set again from the editor's pages, so a breakpoint removed in
    // a page does not linger. Index i of mission_source_codes serves as the module number, from
    // which the page's file name is made.
    clear_breakpoints();
    for (size_t i = 0; i < mission_source_codes.size(); ++i)
        for (const int at : ide_.GetBreakpointLines(module_page_file(int32_t(i))))
            set_breakpoint_at_line(int32_t(i), at, mark_breakpoint);
    LBCode->viewport()->update();
}

// Runs each time the window becomes active. After a compile it reads the whole listing again, so
// the rows match the code that was compiled last; without one it only blocks tracing.
void TFDebug::Activated() {
    if (compiled) {
        LBCode->clear();
        QFile listing(QString::fromStdString(mission_folder_file("output.txt")));
        if (listing.open(QIODevice::ReadOnly)) {
            for (QByteArray row : listing.readAll().split('\n')) {
                // Splitting at the line feed leaves the carriage return of a CR LF ending on the
                // row.
                if (row.endsWith('\r')) row.chop(1);
                LBCode->addItem(QString::fromLatin1(row));
            }
            // A line end after the last row makes split give one empty row more, which is dropped
            // here. takeItem hands over ownership, so the item has to be deleted.
            if (LBCode->count() > 0 && LBCode->item(LBCode->count() - 1)->text().isEmpty())
                delete LBCode->takeItem(LBCode->count() - 1);
        }
        // Forgetting the thread lets UpdateView choose afresh: the stopped thread if there is one,
        // else the first.
        shown_thread = nullptr;
        UpdateView();
    } else {
        ButTrace->setEnabled(false);
    }
}

// Brings every part of the window in line with the runtime. The shown thread is settled first,
// since the scroll position, the stacks and the current row's colour all depend on it.
void TFDebug::UpdateView() {
    PanWindows->setVisible(compiled);
    if (!shown_thread)
        shown_thread = breaked ? breaked : (threads.empty() ? nullptr : threads.front().get());
    // A thread shown before may have ended and been removed.
    int shown_tab = -1;
    for (size_t i = 0; i < threads.size(); ++i)
        if (threads[i].get() == shown_thread) shown_tab = int(i);
    // Up to here shown_thread is only compared by address, because the object behind it may be
    // gone. Setting it to null makes the calls below skip it instead of reading freed memory.
    if (shown_tab < 0) shown_thread = nullptr;
    {
        // Removing, adding and choosing tabs would emit currentChanged, and its handler would
        // change shown_thread in the middle of this update.
        const QSignalBlocker quiet(TCThread);
        // The labels depend only on the position, so tabs are rebuilt only when the number of
        // threads has changed.
        if (TCThread->count() != int(threads.size())) {
            while (TCThread->count() > 0)
                TCThread->removeTab(0);
            for (size_t i = 0; i < threads.size(); ++i)
                TCThread->addTab("Thread" + QString::number(i + 1));
        }
        if (shown_tab >= 0) TCThread->setCurrentIndex(shown_tab);
    }
    ButTrace->setEnabled(breaked && breaked->running);
    ChBThread->setEnabled(!threads.empty());
    // With no threads the box is disabled but keeps its tick, so the panel comes back by itself
    // with the next thread.
    PanThread->setVisible(ChBThread->isChecked() && ChBThread->isEnabled());
    PanCode->setVisible(ChBCode->isChecked());
    ScrollToCounter();
    UpdateVariables();
    UpdateThreadState();
    LBCode->viewport()->update();
}

void TFDebug::ScrollToCounter() {
    if (!shown_thread || !shown_thread->running) return;
    const QString head = q(right(std::to_string(shown_thread->counter), 4));
    for (int row = 0; row < LBCode->count(); ++row) {
        if (!LBCode->item(row)->text().startsWith(head)) continue;
        const int row_height = std::max(1, LBCode->sizeHintForRow(0));
        const int visible = std::max(1, LBCode->viewport()->height() / row_height);
        // Puts the row near the middle: with 21 visible rows, row 50 gives 50 - 10 = 40. Rows near
        // the start are held at 0.
        LBCode->verticalScrollBar()->setValue(std::max(0, row - (visible - 1) / 2));
        return;
    }
}

void TFDebug::add_var_line(const QString& text, int remembered) {
    // Creating the item with the list as its parent also appends it and gives the list ownership.
    auto* item = new QListWidgetItem(text, LBVars);
    // The number that VarsDoubleClick reads back; 0 marks a row that cannot be edited, such as a
    // heading or a blank line.
    item->setData(Qt::UserRole, remembered);
}

void TFDebug::fill_vars() {
    auto names_of = [](int scope) -> const std::vector<std::string>& {
        return loaded_names[scope];
    };
    if (!expvars.empty()) {
        add_var_line(">>>>> EXPORT VARIABLES <<<<<", 0);
        add_var_line("", 0);
        // Exports remember their index plus 1 and module variables 65536 more, which keeps the two
        // ranges apart for up to 65536 exports.
        for (size_t a = 0; a < expvars.size(); ++a) {
            // A variable beyond the loaded names is still listed, with a blank name.
            const std::string name = a < names_of(1).size() ? names_of(1)[a] : "";
            add_var_line(q(right(name, 20) + ": " + value_debug_text(expvars[a])), int(a + 1));
        }
        add_var_line("", 0);
    }
    if (!locvars.empty()) {
        add_var_line(">>>>> MODULE VARIABLES <<<<<", 0);
        add_var_line("", 0);
        for (size_t a = 0; a < locvars.size(); ++a) {
            std::string stored = a < names_of(2).size() ? names_of(2)[a] : "";
            // "$module:name" shows as the module right-aligned in 10 and the name filling 20.
            std::string module, name = stored;
            const size_t colon = stored.find(':');
            if (!stored.empty() && stored[0] == '$' && colon != std::string::npos) {
                module = stored.substr(1, colon - 1);
                name = stored.substr(colon + 1);
            }
            const std::string left = right(module, 10);
            // The module column is at least 10 wide and the name fills up to 20: "$main:x" gives
            // six spaces, "main", nine spaces and "x". A longer module name takes its extra room
            // from the name's padding. A name without the "$" form leaves the module column blank.
            const std::string shown = left + right(name, left.size() < 20 ? 20 - left.size() : 0);
            add_var_line(q(right(shown, 20) + ": " + value_debug_text(locvars[a])),
                         65536 + int(a + 1));
        }
        add_var_line("", 0);
    }
}

void TFDebug::fill_sail_vars() {
    // Sail variables are numbered from 1 and reached by number through read and write calls, so a
    // row remembers n itself and not a place in a vector.
    for (int32_t n = 1; n <= kSailVariables; ++n) {
        tvalue v;
        read_sail_variable(n, v);
        add_var_line(q(right(svar_names[n], 20) + ": " + to_string(v)), n);
    }
}

// Lists the starting block, the triggers and the event triggers, each with its source line. The
// starting block remembers 1, which VarsDoubleClick does not act on; triggers[0] remembers 2, and
// the trigger of event n remembers 10000 + n.
void TFDebug::fill_triggers() {
    auto line_of = [this](const ttrigger& t, bool starting) {
        std::string head = starting ? "S" : (t.enabled ? "+" : "-");
        // The mark fills five places in brackets: an enabled trigger with mark 7 starts with "+
        // [7]". Without a mark the same width stays blank, so the source texts line up.
        head += (t.mark == 0 || starting) ? std::string(5, ' ')
                                          : right("[" + std::to_string(t.mark) + "]", 5);
        const std::optional<TMapLocation> at = mission_line_map_location(t.start);
        std::optional<int32_t> map_line;
        // A location in a different module would give a line of the wrong page, so map_line then
        // stays empty and whole_trigger_line gets linenum without it.
        if (at && at->module == t.modnum) map_line = location_line(*at);
        const int32_t source_line = whole_trigger_line(t.linenum, map_line);
        return q(head + "  ") + ide_.GetModuleLineText(module_page_file(t.modnum), source_line);
    };
    if (startingblock) add_var_line(line_of(*startingblock, true), 1);
    add_var_line("", 0);
    for (size_t i = 0; i < triggers.size(); ++i)
        add_var_line(line_of(*triggers[i], false), int(i) + 2);
    add_var_line("", 0);
    for (int32_t n = 1; n <= kSailEvents; ++n)
        if (event_triggers[size_t(n)])
            add_var_line(line_of(*event_triggers[size_t(n)], false), 10000 + n);
}

void TFDebug::fill_tags() {
    add_var_line(">>> TAGS (integers) <<<", 0);
    int32_t previous = INT_MIN;
    for (const auto& [number, value] : tags) {
        // A dash row stands before the first tag and at every gap in the numbers: tags 1, 2 and 5
        // show as dash, 1, 2, dash, 5, with a closing dash after the loop. INT_MIN stands for "no
        // tag yet".
        if (previous == INT_MIN || number != previous + 1) add_var_line(" - ", 0);
        std::string head = "Tag " + std::to_string(number) + " ";
        // Dots fill the head to 12 characters: "Tag 5 " has 6, so 6 dots follow and the values
        // line up.
        if (head.size() < 12) head += std::string(12 - head.size(), '.');
        add_var_line(q(head + " " + std::to_string(value)), 0);
        previous = number;
    }
    add_var_line(" - ", 0);
}

void TFDebug::fill_artifacts() {
    add_var_line(">>> Artifact technology research <<<", 0);
    for (size_t side = 0; side < artifact_tech.size(); ++side)
        add_var_line(
            q(" Side " + std::to_string(side) + (artifact_tech[side] ? ": Enabled" : ": Disabled")),
            0);
    add_var_line(" ", 0);
    add_var_line(">>> Artifact icons state <<<", 0);
    for (size_t side = 0; side < artifact_use.size(); ++side) {
        add_var_line(q(" > Icons for SIDE " + std::to_string(side) + " <"), 0);
        for (size_t icon = 1; icon <= 15; ++icon) {
            const tartuse& u = artifact_use[side][icon];
            // Icons with both numbers at zero are left out, so a side's heading may stand alone.
            if (u.state == 0 && u.lab == 0) continue;
            add_var_line(q(std::string(icon < 10 ? 6 : 5, ' ') + std::to_string(icon) + ": " +
                           std::to_string(u.state) + ", " + std::to_string(u.lab)),
                         0);
        }
    }
}

// Rebuilds the list for the chosen display. The numbers in the rows are only good for the display
// and the containers they were built from, so this has to run after either changes.
void TFDebug::UpdateVariables() {
    LBVars->clear();
    switch (display()) {
    case TDebugDisplay::vars:
        fill_vars();
        break;
    case TDebugDisplay::sail_vars:
        fill_sail_vars();
        break;
    case TDebugDisplay::trigger_list:
        fill_triggers();
        break;
    case TDebugDisplay::tag_list:
        fill_tags();
        break;
    case TDebugDisplay::artifact_state:
        fill_artifacts();
        break;
    }
}

void TFDebug::UpdateThreadState() {
    // Without a shown thread the lists keep the rows they had.
    if (!shown_thread) return;
    const tmythread& t = *shown_thread;
    fill_rows(LBState, thread_state_lines(t));
    // Each stack's entries from the bottom, and one empty line.
    auto stack_rows = [](int32_t count, const auto& text_of) {
        std::vector<std::string> rows;
        rows.reserve(size_t(std::max(count, 0)) + 1);
        for (int32_t i = 0; i < count; ++i)
            rows.push_back(text_of(size_t(i)));
        rows.emplace_back();
        return rows;
    };
    // Each stack's counter is the number of its entries, so entry count - 1 is the top and stands
    // just above the closing empty row.
    fill_rows(LBEvalStack,
              stack_rows(t.esp, [&t](size_t i) { return value_debug_text(t.estack[i]); }));
    fill_rows(LBParamStack,
              stack_rows(t.psp, [&t](size_t i) { return value_debug_text(t.pstack[i]); }));
    fill_rows(LBCallStack,
              stack_rows(t.csp, [&t](size_t i) { return std::to_string(t.cstack[i]); }));
}

void TFDebug::RunClick() {
    // Until a run proc has been set, Run and F9 do nothing.
    if (debug_run_proc) debug_run_proc();
}

void TFDebug::TraceClick() {
    // F7 and F8 come here without going through the button, so its state is tested again.
    // UpdateView enables it only while a stopped thread is still running its code.
    if (!ButTrace->isEnabled()) return;
    trace_step(trace_source);
    UpdateView();
}

void TFDebug::CodeClick(int row, int x) {
    if (x <= 16 && row >= 0 && row < LBCode->count()) {
        const int32_t address = row_address(LBCode->item(row)->text());
        // Toggles the mark: an address with none gets a breakpoint, and any other mark is removed.
        // Remark rows have no address and are passed over.
        if (address >= 0)
            set_mark(address, mark_at(address) == mark_none ? mark_breakpoint : mark_none);
    }
    LBCode->clearSelection();
    LBCode->viewport()->update();
}

// Turns the number stored in the row back into the value behind it and edits or toggles that. What
// the number means depends on the display, which is why the switch comes before any use of it.
void TFDebug::VarsDoubleClick(int row) {
    if (row < 0 || row >= LBVars->count()) return;
    const int remembered = LBVars->item(row)->data(Qt::UserRole).toInt();
    switch (display()) {
    case TDebugDisplay::vars: {
        if (remembered == 0) return;
        std::vector<tvalue>& area = remembered > 65536 ? locvars : expvars;
        // Undoes the numbering of fill_vars: 3 is expvars[2], and 65539 is locvars[65539 - 65537],
        // also index 2.
        const size_t index = size_t(remembered > 65536 ? remembered - 65537 : remembered - 1);
        // The area may have become shorter since the rows were built, so the index is checked
        // against its present size.
        if (index >= area.size()) return;
        if (EditValueForm->EditValue(area[index], false) == 1) {
            copy_value(area[index], EditValueForm->edited_value);
            // The form's value is released only after it has been copied out; after a cancel it
            // stays until the next EditValue overwrites it.
            finalize_var(EditValueForm->edited_value);
        }
        break;
    }
    case TDebugDisplay::sail_vars: {
        if (remembered < 1 || remembered > kSailVariables) return;
        tvalue v;
        read_sail_variable(remembered, v);
        // A read-only variable can be opened and looked at, but its Ok button is disabled, so the
        // result is not 1 and nothing is written.
        if (EditValueForm->EditValue(v, svar_readonly[remembered]) == 1) {
            write_sail_variable(remembered, EditValueForm->edited_value);
            finalize_var(EditValueForm->edited_value);
        }
        break;
    }
    case TDebugDisplay::trigger_list:
        // Numbers 0 and 1, the blank rows and the starting block, match neither branch and leave
        // through the return below.
        if (remembered >= 2 && size_t(remembered - 2) < triggers.size())
            triggers[size_t(remembered - 2)]->enabled = !triggers[size_t(remembered - 2)]->enabled;
        else if (remembered > 10000 && remembered <= 10000 + kSailEvents &&
                 event_triggers[size_t(remembered - 10000)])
            event_triggers[size_t(remembered - 10000)]->enabled =
                !event_triggers[size_t(remembered - 10000)]->enabled;
        else
            return;
        break;
    case TDebugDisplay::tag_list:
        prompts_.message("Information", "Tag edit not available.");
        return;
    case TDebugDisplay::artifact_state:
        prompts_.message("Information", "Artifact edit not available.");
        return;
    }
    UpdateVariables();
}

void TFDebug::keyPressEvent(QKeyEvent* event) {
    // With Shift, Ctrl or Alt held the keys are not taken and go on to the base class.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_F7 || event->key() == Qt::Key_F8) {
            TraceClick();
            return;
        }
        if (event->key() == Qt::Key_F9) {
            RunClick();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TFDebug::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only gaining the focus counts; the same event also comes when the window loses it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activated();
}

void TFDebug::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    PanWindows->setVisible(compiled);
}

bool TFDebug::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LBCode->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QPoint at = press->position().toPoint();
        // A press below the last row finds no item and gives row -1, which CodeClick refuses.
        CodeClick(LBCode->row(LBCode->itemAt(at)), at.x());
        // The press is kept from the list, which therefore starts no selection or drag of its own.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The value editor.

TFEditValue::TFEditValue(TEditorPrompts& prompts, QWidget* owner, QWidget* debugger)
    : QDialog(owner), prompts_(prompts), debugger_(debugger) {
    setWindowTitle("Edit Value");
    auto* layout = new QHBoxLayout(this);
    auto* types = new QVBoxLayout;
    layout->addLayout(types);
    RGType = new QButtonGroup(this);
    // The ids 0 to 4 follow the order of the captions; ShowValue and ChooseType use the same
    // numbers.
    int id = 0;
    for (const char* caption : {"&Undefined", "&Integer", "&Real", "&String", "&List"}) {
        auto* choice = new QRadioButton(caption, this);
        RGType->addButton(choice, id++);
        types->addWidget(choice);
    }
    connect(RGType, &QButtonGroup::idClicked, this, [this](int type) { ChooseType(type); });
    auto* editors = new QVBoxLayout;
    layout->addLayout(editors, 1);
    SEdInteger = new QSpinBox(this);
    // A spin box runs from 0 to 99 by default and would clamp any other value shown in it.
    SEdInteger->setRange(INT_MIN, INT_MAX);
    EdReal = new QLineEdit(this);
    MemString = new QPlainTextEdit(this);
    LBList = new QListWidget(this);
    LBList->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{SEdInteger, EdReal, MemString, LBList})
        editors->addWidget(w);
    Ok = new QPushButton("Ok", this);
    Cancel = new QPushButton("Cancel", this);
    editors->addWidget(Ok);
    editors->addWidget(Cancel);
    // EditValue counts only code 1 as accepted. Escape closes a dialog with 0, which it treats
    // like Cancel's 2.
    connect(Ok, &QPushButton::clicked, this, [this] { done(1); });
    connect(Cancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(SEdInteger, &QSpinBox::valueChanged, this, [this](int n) {
        // setValue in ShowValue emits valueChanged as well; the flag keeps the display from
        // writing into the value it is showing.
        if (!showing_) set_int(edited_value, n);
    });
    // textEdited comes only from the user's typing and not from setText, so no flag is needed
    // here.
    connect(EdReal, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const double r = text.toDouble(&ok);
        // Half-typed text such as "-" does not parse and leaves the last number that did.
        if (ok) set_real(edited_value, r);
    });
    connect(MemString, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_) return;
        // Line breaks are removed, so the string is a single line however it was typed.
        set_string(edited_value, MemString->toPlainText().remove('\n').toLatin1().toStdString());
    });
    connect(LBList, &QListWidget::itemDoubleClicked, this, [this] { EditElement(); });
}

// Shows the one editor that fits the value's type and checks the matching button. It has to run
// after every change of type or of the list, since the editors do not follow edited_value by
// themselves.
void TFEditValue::ShowValue() {
    showing_ = true;
    for (QWidget* w : std::initializer_list<QWidget*>{SEdInteger, EdReal, MemString, LBList})
        w->hide();
    int type = 0;
    switch (edited_value.typ) {
    case ValueKind::value_int:
        type = 1;
        SEdInteger->setValue(edited_value.intval);
        SEdInteger->show();
        break;
    case ValueKind::value_real:
        type = 2;
        EdReal->setText(q(FloatToStr_DOT(edited_value.realval())));
        EdReal->show();
        break;
    case ValueKind::value_string:
        type = 3;
        MemString->setPlainText(q(mystrtostr(&edited_value.text())));
        MemString->show();
        break;
    case ValueKind::value_list:
        type = 4;
        LBList->clear();
        for (const tvalue& e : list_items(edited_value))
            LBList->addItem(q(to_string(e)));
        LBList->show();
        break;
    // Undefined values and kinds without an editor, such as addresses, show the first button and
    // no editor; the value itself is left as it is.
    default:
        break;
    }
    RGType->button(type)->setChecked(true);
    showing_ = false;
}

void TFEditValue::ChooseType(int type) {
    switch (type) {
    case 0:
        finalize_var(edited_value);
        break;
    case 1:
        // The conversion is worked out as an argument, before the setter overwrites the value it
        // reads; the real and string cases do the same.
        set_int(edited_value, to_int(edited_value));
        break;
    case 2:
        set_real(edited_value, to_real(edited_value));
        break;
    case 3:
        set_string(edited_value, to_mystring(edited_value));
        break;
    case 4:
        to_list(edited_value);
        break;
    default:
        return;
    }
    ShowValue();
}

// Edits a copy, so the caller's value stays untouched. On a result of 1 the caller takes the new
// value from edited_value.
int TFEditValue::EditValue(const tvalue& value, bool read_only) {
    copy_value(edited_value, value);
    ShowValue();
    Ok->setEnabled(!read_only);
    if (debugger_) {
        // While the form is open, the debugger window can start no run, trace or second edit that
        // would change the data being edited.
        debugger_->setEnabled(false);
        move(debugger_->geometry().center() - rect().center());
    }
    const int result = prompts_.run_dialog(*this);
    if (debugger_) debugger_->setEnabled(true);
    return result == 1 ? 1 : 2;
}

void TFEditValue::ListKey(int key) {
    if (edited_value.typ != ValueKind::value_list) return;
    const int selected = LBList->currentRow();
    if ((key == Qt::Key_Insert || key == Qt::Key_End)) {
        tvalue zero;
        set_int(zero, 0);
        // Insert puts the new element before the selected one; End, or Insert with no selection,
        // puts it after the last.
        const int at = key == Qt::Key_Insert && selected >= 0 ? selected : edited_value.listcount();
        // The list rebuilt with the new element at its place.
        tvalue list;
        empty_list(list);
        const auto items = list_items(edited_value);
        // The loop goes one past the last item so that the new element can also be appended: with
        // 3 items and at = 3, it is added in the round i = 3.
        for (int i = 0; i <= int(items.size()); ++i) {
            if (i == at) add_item_at_end(list, zero);
            if (i < int(items.size())) add_item_at_end(list, items[size_t(i)]);
        }
        copy_value(edited_value, list);
        ShowValue();
        LBList->setCurrentRow(at);
        // The new element's editor opens at once; cancelling it leaves the 0 in the list.
        EditElement();
    } else if (key == Qt::Key_Delete && selected >= 0 && edited_value.listcount() > 0) {
        tvalue list;
        empty_list(list);
        const auto items = list_items(edited_value);
        for (int i = 0; i < int(items.size()); ++i)
            if (i != selected) add_item_at_end(list, items[size_t(i)]);
        copy_value(edited_value, list);
        ShowValue();
        // The selection stays at the same place or moves to the new last row: deleting row 2 of
        // three selects row 1.
        if (LBList->count() > 0) LBList->setCurrentRow(std::min(selected, LBList->count() - 1));
    }
}

// Opens a second form for one element and puts the result back into the list. An element that is
// itself a list can be edited the same way, one more form for each level.
void TFEditValue::EditElement() {
    if (edited_value.typ != ValueKind::value_list || edited_value.listcount() == 0) return;
    // With nothing selected the first element is edited.
    const int index = std::max(0, LBList->currentRow());
    // The list being edited is set aside while the element's own editor runs.
    tvalue list;
    copy_value(list, edited_value);
    TFEditValue nested(prompts_, this);
    const bool ok = nested.EditValue(list_items(list)[size_t(index)], false) == 1;
    copy_value(edited_value, list);
    // list_items counts from 0 while the replace calls count from 1. If the replacement is
    // refused, the list stays as it was.
    if (ok && can_replace_item(edited_value, index + 1, nested.edited_value))
        replace_item(edited_value, index + 1, nested.edited_value);
    ShowValue();
    LBList->setCurrentRow(index);
}

bool TFEditValue::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LBList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Taken before the list sees them; End would otherwise only move the selection to the last
        // row.
        if (key == Qt::Key_Insert || key == Qt::Key_End || key == Qt::Key_Delete) {
            ListKey(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void show_script_runtime_error(const std::string& text) {
    // Without a debugger window the error text is dropped.
    if (the_debugger) the_debugger->prompts().message("Error", q(text));
}

bool ask_script_runtime_question(const std::string& text) {
    // With no window to ask through, the answer is No.
    if (!the_debugger) return false;
    QMessageBox box(QMessageBox::Critical, "Error", q(text), QMessageBox::Yes | QMessageBox::No);
    // exec on a message box returns the button pressed, so closing it in a way other than Yes also
    // counts as No.
    return the_debugger->prompts().run_dialog(box) == QMessageBox::Yes;
}

} // namespace kelm

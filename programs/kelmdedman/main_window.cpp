// The dedicated server manager's main window; see main_window.h.
#include "programs/kelmdedman/main_window.h"

#include "core/startup/version_block.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/process.h"
#include "platform/spawn.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kelm {

namespace {

// The monitor timer runs from Go until a stop has ended; the message timer runs for the window's
// whole life.
constexpr int kMonitorMs = 2000;
constexpr int kMessagesMs = 20;

QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), int(s.size()));
}
std::string S(const QString& s) {
    return s.toUtf8().toStdString();
}

// Supplies the clock, process, dialog and window calls the manager works with. The window is
// captured as a bare pointer and must outlive the manager: TFrmMain declares window_ before
// manager_, so manager_ is destroyed first. A null window makes PostClose do nothing.
dediman::TManagerWorld MachineWorld(platform::TIpcWindow* window) {
    dediman::TManagerWorld w;
    w.Now = [] { return platform::GetTickCount(); };
    w.Start = [](const std::vector<std::string>& command, std::string& error) {
        return platform::StartChildProcess(command, error);
    };
    w.Ended = [](int32_t process) { return platform::ChildProcessEnded(process); };
    w.Terminate = [](int32_t process) { platform::TerminateChildProcess(process); };
    w.PostClose = [window](int64_t to) {
        if (window) window->PostClose(to);
    };
    w.ShowError = [](const std::string& message) {
        platform::MessageBox(message, "Kelmfront Dedicated Server Manager");
    };
    w.FileVersion = [](const std::string& program) { return ReadVersionFromFile(program); };
    return w;
}

// One bit per processor of the system. If the query fails or reports none, the answer is 1, so the
// settings page still lists core 0.
uint64_t SystemMask() {
    uint64_t process = 0, system = 0;
    if (!platform::GetProcessAffinityMask(process, system) || system == 0) return 1;
    return system;
}

// The greeting's picture: drawn here, stretched over the desktop.
QImage GreetingPicture() {
    // Red stays 0, green runs from 32 to 127, and blue is 24 where bit 3 of x ^ y is set, a
    // checker of 8-pixel squares. At x = 10, y = 4 green is (30 + 20) % 96 + 32 = 82, and 10 ^ 4 =
    // 14 has bit 3, so blue is 24.
    QImage image(64, 40, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(0, (x * 3 + y * 5) % 96 + 32, ((x ^ y) & 8) ? 24 : 0));
    return image;
}

// The small label whose Shift and Ctrl click opens the greeting.
class TPiLabel : public QLabel {
public:
    TPiLabel() : QLabel(QString::fromUtf8("\u03c0")) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const auto both = Qt::ShiftModifier | Qt::ControlModifier;
        if (event->button() == Qt::LeftButton && (event->modifiers() & both) == both) {
            // The greeting has no parent to own it; it deletes itself when closed.
            auto* greeting = new TFrmAccessGranted;
            greeting->show();
        }
        QLabel::mousePressEvent(event);
    }
};

} // namespace

TFrmAccessGranted::TFrmAccessGranted()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // Closing deletes the object, so it has to be created with new and not used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->virtualGeometry());
    panel_ = new QLabel("ACCESS GRANTED", this);
    panel_->setAlignment(Qt::AlignCenter);
    panel_->setStyleSheet("background: red; color: white;");
    QFont font = panel_->font();
    font.setPointSize(32);
    panel_->setFont(font);
    // Measured only after the font is set, then enlarged by 40 and 20 as a margin. Centring needs
    // the window's geometry from above: in a window 1920 wide, a panel of 400 starts at (1920 -
    // 400) / 2 = 760.
    panel_->adjustSize();
    panel_->resize(panel_->width() + 40, panel_->height() + 20);
    panel_->move((width() - panel_->width()) / 2, (height() - panel_->height()) / 2);
    auto* blink = new QTimer(this);
    connect(blink, &QTimer::timeout, this, [this] { panel_->setVisible(!panel_->isVisible()); });
    blink->start(500);
}

void TFrmAccessGranted::paintEvent(QPaintEvent*) {
    // Drawn once, at the first paint, and reused by later greetings; drawImage scales it to the
    // whole widget.
    static const QImage picture = GreetingPicture();
    QPainter painter(this);
    painter.drawImage(rect(), picture);
}

// A plain text QLabel passes mouse presses on to its parent, so a click on the panel ends up here
// as well.
void TFrmAccessGranted::mousePressEvent(QMouseEvent*) {
    close();
}

TFrmMain::TFrmMain(const std::string& folder, QWidget* parent)
    : QWidget(parent), folder_(folder), window_(platform::TIpcWindow::Create()) {
    // window_ is initialised before this body runs, so WindowNumber() already gives the manager
    // the real number, or 0 if there is no window.
    manager_ = std::make_unique<dediman::TServerManager>(folder_, SystemMask(), WindowNumber(),
                                                         MachineWorld(window_.get()));
    // Without an IPC window no handler is set, nothing is dispatched, and Submit and Kick send
    // nothing.
    if (window_)
        window_->SetHandler([this](int64_t sender, uint32_t code, const std::vector<uint8_t>& d) {
            return OnReport(sender, code, d);
        });
    setWindowTitle(Q(" Kelmfront Dedicated Server Manager v" + ReadVersion()));
    auto* pages = new QTabWidget(this);
    // MakeSettingsPage reads manager_, so the pages come after it; version_, used below, exists
    // only once the General page is made.
    pages->addTab(MakeGeneralPage(), "General");
    pages->addTab(MakeSettingsPage(), "Settings");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    version_->setText(Q("Server Verson: " + ReadVersionFromFile(folder_ + "kelmded_headless")));

    monitor_ = new QTimer(this);
    monitor_->setInterval(kMonitorMs);
    connect(monitor_, &QTimer::timeout, this, [this] { MonitorTimerTimer(); });
    messages_ = new QTimer(this);
    messages_->setInterval(kMessagesMs);
    connect(messages_, &QTimer::timeout, this, [this] {
        if (window_) window_->Dispatch();
    });
    messages_->start();
    ShowSelected();
}

TFrmMain::~TFrmMain() {
    // Servers that still run are ended with the manager rather than left without one.
    for (const dediman::TServer& s : manager_->Servers())
        if (s.Running) platform::TerminateChildProcess(s.Process);
}

QWidget* TFrmMain::MakeGeneralPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* buttons = new QHBoxLayout;
    go_ = new QPushButton("Go");
    stop_ = new QPushButton("Stop");
    killServer_ = new QPushButton("Kill Server Button");
    stop_->setEnabled(false);
    for (QPushButton* b : {go_, stop_, killServer_})
        buttons->addWidget(b);
    buttons->addStretch();
    pi_ = new TPiLabel;
    buttons->addWidget(pi_);
    layout->addLayout(buttons);
    connect(go_, &QPushButton::clicked, this, [this] { GoButtonClick(); });
    connect(stop_, &QPushButton::clicked, this, [this] { StopButtonClick(); });
    connect(killServer_, &QPushButton::clicked, this, [this] { KillServerButtonClick(); });
    statusList_ = new QListWidget;
    layout->addWidget(statusList_);
    tabs_ = new QTabBar;
    // Disabled also means that no server is selected: SelectedSlot then gives -1, whatever the
    // current tab is.
    tabs_->setEnabled(false);
    layout->addWidget(tabs_);
    connect(tabs_, &QTabBar::currentChanged, this, [this] { ShowSelected(); });

    auto* server = new QHBoxLayout;
    players_ = new QListWidget;
    players_->setMaximumWidth(200);
    connect(players_, &QListWidget::currentRowChanged, this, [this] { RefreshKick(); });
    log_ = new QPlainTextEdit;
    log_->setReadOnly(true);
    server->addWidget(players_);
    server->addWidget(log_);
    layout->addLayout(server);
    gameTime_ = new QLabel;
    uptime_ = new QLabel("Uptime: ----");
    name_ = new QLabel;
    version_ = new QLabel;
    offline_ = new QLabel("Offline");
    offline_->setAlignment(Qt::AlignCenter);
    for (QLabel* l : {gameTime_, uptime_, name_, version_, offline_})
        layout->addWidget(l);
    auto* talk = new QHBoxLayout;
    talk_ = new QLineEdit;
    auto* submit = new QPushButton("Submit");
    kick_ = new QPushButton("Kick");
    kick_->setEnabled(false);
    talk->addWidget(talk_);
    talk->addWidget(submit);
    talk->addWidget(kick_);
    layout->addLayout(talk);
    connect(submit, &QPushButton::clicked, this, [this] { Submit(); });
    connect(talk_, &QLineEdit::returnPressed, this, [this] { Submit(); });
    connect(kick_, &QPushButton::clicked, this, [this] { Kick(); });
    return page;
}

QWidget* TFrmMain::MakeSettingsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    dediman::TManagerSettings& settings = manager_->Settings();
    // The lambda binds to the settings field behind `value`, so the settings must keep their
    // address while the box exists. The box is filled before connect, so filling it writes nothing
    // back. An edit changes memory only; closeEvent, or a change to a core or the statistics box,
    // saves it.
    auto spin = [&](int low, int high, int32_t& value, const char* label) {
        auto* box = new QSpinBox;
        box->setRange(low, high);
        box->setValue(value);
        connect(box, &QSpinBox::valueChanged, this, [&value](int v) { value = v; });
        form->addRow(label, box);
    };
    spin(1, dediman::kServerSlots, settings.ServerCount, "Server Count");
    spin(1, dediman::kServerSlots, settings.MinimumServerCount, "Minimum Idle Servers");
    spin(4096, 65535, settings.StartingPort, "Starting Port");
    layout->addLayout(form);

    auto* cores = new QListWidget;
    for (int n = 0; n < 64; ++n) {
        // Only processors in the system's mask get a row: mask 11 (binary 1011) lists cores 0, 1
        // and 3. Row 2 is then core 3, which is why the number is stored with the item.
        if (!(manager_->SystemMask() >> n & 1)) continue;
        auto* item = new QListWidgetItem(QString("Core %1").arg(n), cores);
        item->setData(Qt::UserRole, n);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(settings.CoreMask >> n & 1 ? Qt::Checked : Qt::Unchecked);
    }
    // Connected after the list is filled, since setCheckState on a listed item fires itemChanged
    // and would save the settings for each core.
    connect(cores, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int n = item->data(Qt::UserRole).toInt();
        uint64_t& mask = manager_->Settings().CoreMask;
        // The 1 is 64 bits wide because n goes up to 63, beyond what an int can be shifted by.
        // With mask 5 (cores 0 and 2), checking core 1 gives 5 | 2 = 7, and clearing core 2 gives
        // 5 & ~4 = 1.
        mask = item->checkState() == Qt::Checked ? mask | uint64_t(1) << n
                                                 : mask & ~(uint64_t(1) << n);
        manager_->SaveSettings();
    });
    layout->addWidget(cores);

    auto* stats = new QCheckBox("Write Server Stats to File");
    stats->setChecked(settings.WriteStats);
    // The clicked signal, unlike toggled, does not fire for setChecked.
    connect(stats, &QCheckBox::clicked, this, [this](bool on) {
        manager_->Settings().WriteStats = on;
        manager_->SaveSettings();
    });
    layout->addWidget(stats);
    auto* files = new QFormLayout;
    auto text = [&](std::string& value, const char* label, QFormLayout* into) {
        auto* edit = new QLineEdit(Q(value));
        connect(edit, &QLineEdit::textChanged, this, [&value](const QString& t) { value = S(t); });
        into->addRow(label, edit);
    };
    text(settings.Template, "Template", files);
    text(settings.Template2, "Second Template", files);
    text(settings.Filename, "Output File", files);
    layout->addLayout(files);

    auto* group = new QGroupBox(
        "Server Settings (Requires Servers to be Restarted for changes to take effect)");
    auto* typeLayout = new QVBoxLayout(group);
    typeTabs_ = new QTabBar;
    // A tab's index is the index into Types(). The first addTab fires currentChanged, which is
    // connected only once the fields exist, so LoadType(0) at the end does the first fill.
    for (int t = 0; t < dediman::kServerTypes; ++t)
        typeTabs_->addTab(QString::number(t));
    typeLayout->addWidget(typeTabs_);
    auto* fields = new QFormLayout;
    typeName_ = new QLineEdit;
    typePassword_ = new QLineEdit;
    typePassword_->setEchoMode(QLineEdit::Password);
    typeWelcome_ = new QLineEdit;
    typeAutoKick_ = new QSpinBox;
    typeAutoKick_->setRange(1, 60);
    typeMax_ = new QSpinBox;
    // The upper limit of 16 lets StoreType cast the value to uint8_t without loss.
    typeMax_->setRange(0, 16);
    typeMod_ = new QLineEdit;
    typeFolder_ = new QLineEdit;
    typePause_ = new QCheckBox("Pause Allowed");
    fields->addRow("Server Name", typeName_);
    fields->addRow("Password", typePassword_);
    fields->addRow("Welcome Message", typeWelcome_);
    fields->addRow("Auto Kick Time", typeAutoKick_);
    fields->addRow("Max Servers", typeMax_);
    fields->addRow("Mod (Leave Blank for Vanilla):", typeMod_);
    fields->addRow("Kelmfront Folder(Leave Blank for Current Directory):", typeFolder_);
    fields->addRow(typePause_);
    typeLayout->addLayout(fields);
    layout->addWidget(group);
    connect(typeTabs_, &QTabBar::currentChanged, this, [this](int t) { LoadType(t); });
    for (QLineEdit* e : {typeName_, typePassword_, typeWelcome_, typeMod_, typeFolder_})
        connect(e, &QLineEdit::textChanged, this, [this] { StoreType(); });
    for (QSpinBox* b : {typeAutoKick_, typeMax_})
        connect(b, &QSpinBox::valueChanged, this, [this] { StoreType(); });
    connect(typePause_, &QCheckBox::toggled, this, [this] { StoreType(); });
    LoadType(0);
    return page;
}

void TFrmMain::LoadType(int t) {
    if (t < 0) return;
    // Each changed field below fires StoreType, which copies all the fields. Without this flag,
    // going from type 0 to type 1 would write type 0's password into type 1 as soon as the name
    // was set.
    loadingType_ = true;
    dediman::TServerType& type = manager_->Types()[size_t(t)];
    type.RecomputeLoad();
    typeName_->setText(Q(type.ServerName));
    typePassword_->setText(Q(type.ServerPassword));
    typeWelcome_->setText(Q(type.WelcomeMsg));
    typeAutoKick_->setValue(type.AutoKickTime);
    typeMax_->setValue(type.Max);
    typeMod_->setText(Q(type.ModDir));
    typeFolder_->setText(Q(type.QVFolder));
    typePause_->setChecked(type.PauseAllowed);
    loadingType_ = false;
}

// Runs at every edit of a type's field: copies all the fields into the type of the current tab and
// saves that type at once, so switching tabs needs no save of its own.
void TFrmMain::StoreType() {
    if (loadingType_) return;
    const int t = typeTabs_->currentIndex();
    dediman::TServerType& type = manager_->Types()[size_t(t)];
    type.ServerName = S(typeName_->text());
    type.ServerPassword = S(typePassword_->text());
    type.WelcomeMsg = S(typeWelcome_->text());
    type.AutoKickTime = typeAutoKick_->value();
    type.Max = static_cast<uint8_t>(typeMax_->value());
    type.ModDir = S(typeMod_->text());
    type.QVFolder = S(typeFolder_->text());
    type.PauseAllowed = typePause_->isChecked();
    type.RecomputeLoad();
    manager_->SaveType(t);
}

void TFrmMain::GoButtonClick() {
    statusList_->clear();
    // The tab bar is still disabled, so the signals from removing and adding tabs find no selected
    // slot and read no server.
    while (tabs_->count() > 0)
        tabs_->removeTab(0);
    const int count = manager_->Settings().ServerCount;
    // Row i, tab i and slot i of Servers() are the same server, and ShowMonitor and
    // KillServerButtonClick rely on it. Only the captions count from 1: slot 0 is "Server 1".
    for (int i = 0; i < count; ++i) {
        statusList_->addItem(QString("Server %1 [DEAD]").arg(i + 1));
        tabs_->addTab(QString("Server %1").arg(i + 1));
    }
    go_->setEnabled(false);
    stop_->setEnabled(true);
    monitor_->start();
    // The manager's Go runs the monitor's first pass itself; the rows show what it did.
    manager_->Go();
    ShowMonitor(false);
    tabs_->setEnabled(true);
    // The first tab added is already the current one, so this may fire no signal; ShowSelected is
    // therefore called directly, after the bar is enabled.
    tabs_->setCurrentIndex(0);
    ShowSelected();
}

void TFrmMain::StopButtonClick() {
    if (manager_->Stopping()) return;
    go_->setEnabled(false);
    stop_->setEnabled(false);
    // The monitor has to run during a stop: its pass reports the end, and only then does
    // ShowMonitor enable Go again.
    if (manager_->AnyRunning() && !monitor_->isActive()) monitor_->start();
    manager_->Stop();
    // Disabled before the tabs go, so that the signals from removing them see slot -1 and not a
    // neighbouring tab.
    tabs_->setEnabled(false);
    while (tabs_->count() > 0)
        tabs_->removeTab(0);
    ShowSelected();
}

// Acts on the selected status row, not on the selected tab.
void TFrmMain::KillServerButtonClick() {
    const int row = statusList_->currentRow();
    if (row < 0) return;
    const dediman::TServer& s = manager_->Servers()[size_t(row)];
    if (s.Running) platform::TerminateChildProcess(s.Process);
}

void TFrmMain::MonitorTimerTimer() {
    ShowMonitor(manager_->Monitor());
}

void TFrmMain::ShowMonitor(bool stopped) {
    for (int i = 0; i < statusList_->count(); ++i) {
        const QString text = Q(manager_->StatusRow(i));
        if (statusList_->item(i)->text() != text) statusList_->item(i)->setText(text);
    }
    // With closeAfterStop_ set, close() enters closeEvent a second time, now to save the settings
    // and accept.
    if (stopped) {
        monitor_->stop();
        go_->setEnabled(true);
        statusList_->clear();
        if (closeAfterStop_) close();
    }
    ShowSelected();
}

// Gives -1 for no selection, also when the bar has no tabs. Callers must test for it before
// indexing Servers(), since size_t(-1) is far out of range.
int TFrmMain::SelectedSlot() const {
    return tabs_->isEnabled() ? tabs_->currentIndex() : -1;
}

void TFrmMain::ShowSelected() {
    const int slot = SelectedSlot();
    const bool running = slot >= 0 && manager_->Servers()[size_t(slot)].Running;
    offline_->setVisible(!running);
    // The log view is only appended to, so a change of slot has to empty it and restart the count,
    // or lines of two servers would mix.
    if (slot != shownSlot_) {
        shownSlot_ = slot;
        shownLogLines_ = 0;
        log_->clear();
    }
    if (slot < 0) {
        uptime_->setText("Uptime: ----");
        name_->clear();
        gameTime_->clear();
        players_->clear();
        RefreshKick();
        return;
    }
    const dediman::TServer& s = manager_->Servers()[size_t(slot)];
    uptime_->setText(running ? Q("Uptime: " + dediman::UptimeText(s.Uptime)) : "Uptime: ----");
    name_->setText(Q(s.ServerName + " - " + s.Map));
    gameTime_->setText(Q(s.GameTime));
    if (s.Log.size() < shownLogLines_) {
        log_->clear();
        shownLogLines_ = 0;
    }
    for (; shownLogLines_ < s.Log.size(); ++shownLogLines_)
        log_->appendPlainText(Q(s.Log[shownLogLines_]));
    RefreshPlayers();
}

void TFrmMain::RefreshPlayers() {
    const int slot = SelectedSlot();
    // Read before clear() drops it and set again below, so a refresh keeps the selection. It is
    // kept by position, not by player name.
    const int row = players_->currentRow();
    players_->clear();
    // Entry 0 is left out, so row r shows Players[r + 1], for entries 1 to 11. Kick adds the same
    // 1: row 2 is entry 3. Both must change together.
    if (slot >= 0)
        for (size_t i = 1; i < 12; ++i)
            players_->addItem(Q(manager_->Servers()[size_t(slot)].Players[i].Name));
    if (row >= 0 && row < players_->count()) players_->setCurrentRow(row);
    RefreshKick();
}

// Slot and row can each be -1 here, so CanKick has to answer for those too.
void TFrmMain::RefreshKick() {
    kick_->setEnabled(manager_->CanKick(SelectedSlot(), players_->currentRow()));
}

void TFrmMain::Submit() {
    const int slot = SelectedSlot();
    if (slot < 0 || !window_) return;
    // With 0 there is no window to send to, and the typed text stays in the edit.
    const int64_t to = manager_->Servers()[size_t(slot)].Window;
    if (to == 0) return;
    TManagerMessage m;
    m.Text = S(talk_->text());
    const auto block = WriteManagerMessage(
        *FindManagerMessage(TManagerDirection::ToServer, uint32_t(TDediCommand::dcTalk)), m);
    window_->Send(to, uint32_t(TDediCommand::dcTalk), block.data(), block.size());
    talk_->clear();
}

void TFrmMain::Kick() {
    const int slot = SelectedSlot();
    const int row = players_->currentRow();
    if (!manager_->CanKick(slot, row) || !window_) return;
    const dediman::TServer& s = manager_->Servers()[size_t(slot)];
    TManagerMessage m;
    m.Entry = s.Players[size_t(row) + 1];
    const auto block = WriteManagerMessage(
        *FindManagerMessage(TManagerDirection::ToServer, uint32_t(TDediCommand::dcKick)), m);
    window_->Send(s.Window, uint32_t(TDediCommand::dcKick), block.data(), block.size());
}

int32_t TFrmMain::OnReport(int64_t sender, uint32_t code, const std::vector<uint8_t>& bytes) {
    // The manager takes the report first, so the refresh below shows the state after it.
    const int32_t result = manager_->Report(sender, code, bytes);
    const int slot = manager_->SlotOfWindow(sender);
    // Reports of servers not on the current tab refresh nothing; their data is shown when their
    // tab is chosen.
    if (slot >= 0 && slot == SelectedSlot() && code >= 2) {
        if (code == uint32_t(TDediReport::drPlayerTable) || code == uint32_t(TDediReport::drState))
            RefreshPlayers();
        else if (code == uint32_t(TDediReport::drLogLine) ||
                 code == uint32_t(TDediReport::drClearLog) ||
                 code >= uint32_t(TDediReport::drGameTime))
            ShowSelected();
    }
    return result;
}

// Closing while servers run takes two rounds: the first is refused and starts the stop, and
// ShowMonitor calls close() again once the stop has ended. A close during a stop is refused and
// changes nothing.
void TFrmMain::closeEvent(QCloseEvent* event) {
    if (manager_->Stopping()) {
        event->ignore();
        return;
    }
    if (manager_->AnyRunning()) {
        event->ignore();
        closeAfterStop_ = true;
        StopButtonClick();
        return;
    }
    manager_->SaveSettings();
    event->accept();
}

} // namespace kelm

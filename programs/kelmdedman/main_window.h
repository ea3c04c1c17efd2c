// The dedicated server manager's main window: page "General" shows the servers' status rows and,
// per server tab, its players, console lines, game time, uptime, name and map, with talk and
// kick; page "Settings" edits the manager's counts, port, processors, statistics file and the 16
// server types. The rules are in tools/dediman/server_manager.h; this window runs its monitor
// every 2000 ms and hands it the servers' messages.
#pragma once

#include "platform/ipc.h"
#include "tools/dediman/server_manager.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabBar;
class QTabWidget;
class QTimer;

namespace kelm {

// The hidden greeting: a borderless window over the whole desktop with a stretched picture and
// a blinking "ACCESS GRANTED" panel; a click anywhere closes it.
class TFrmAccessGranted : public QWidget {
public:
    TFrmAccessGranted();
    QLabel* Panel() const { return panel_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* panel_ = nullptr;
};

class TFrmMain : public QWidget {
public:
    // folder ends with "/": the manager's own files and the server program lie there.
    explicit TFrmMain(const std::string& folder, QWidget* parent = nullptr);
    ~TFrmMain() override;

    dediman::TServerManager& Manager() { return *manager_; }
    int64_t WindowNumber() const { return window_ ? window_->Number() : 0; }

    // The controls, for the tests.
    QPushButton* GoButton() const { return go_; }
    QPushButton* StopButton() const { return stop_; }
    QPushButton* KillServerButton() const { return killServer_; }
    QListWidget* ServerStatusList() const { return statusList_; }
    QTabBar* TabControl() const { return tabs_; }
    QListWidget* PlayerList() const { return players_; }
    QPlainTextEdit* Log() const { return log_; }
    QLabel* OfflinePanel() const { return offline_; }
    QLabel* UptimeLabel() const { return uptime_; }
    QLabel* NameLabel() const { return name_; }
    QLineEdit* TalkEdit() const { return talk_; }
    QLabel* PiLabel() const { return pi_; }
    QPushButton* KickButton() const { return kick_; }

    void GoButtonClick();
    void StopButtonClick();
    void KillServerButtonClick();
    void MonitorTimerTimer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* MakeGeneralPage();
    QWidget* MakeSettingsPage();
    // The status rows after a monitor pass (stopped: the pass ended the stop).
    void ShowMonitor(bool stopped);
    void ShowSelected();
    void RefreshPlayers();
    void RefreshKick();
    void Submit();
    void Kick();
    int SelectedSlot() const;
    void LoadType(int type);
    void StoreType();
    int32_t OnReport(int64_t sender, uint32_t code, const std::vector<uint8_t>& bytes);

    std::string folder_;
    std::unique_ptr<platform::TIpcWindow> window_;
    std::unique_ptr<dediman::TServerManager> manager_;
    QTimer* monitor_ = nullptr;
    QTimer* messages_ = nullptr;
    bool closeAfterStop_ = false;
    bool loadingType_ = false;
    int shownSlot_ = -1;
    size_t shownLogLines_ = 0;

    QPushButton* go_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* killServer_ = nullptr;
    QListWidget* statusList_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QListWidget* players_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QLabel* gameTime_ = nullptr;
    QLabel* uptime_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* offline_ = nullptr;
    QLineEdit* talk_ = nullptr;
    QPushButton* kick_ = nullptr;
    QLabel* pi_ = nullptr;

    QTabBar* typeTabs_ = nullptr;
    QLineEdit* typeName_ = nullptr;
    QLineEdit* typePassword_ = nullptr;
    QLineEdit* typeWelcome_ = nullptr;
    QSpinBox* typeAutoKick_ = nullptr;
    QSpinBox* typeMax_ = nullptr;
    QLineEdit* typeMod_ = nullptr;
    QLineEdit* typeFolder_ = nullptr;
    QCheckBox* typePause_ = nullptr;
};

} // namespace kelm

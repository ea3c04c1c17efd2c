// The main window's mode and tool menus, the view's ground switch, the help menu's about box and
// chat invitation, and the gate that refuses menu shortcuts while they are blocked.
#include "core/startup/globals.h"
#include "editor/background_refresh.h"
#include "editor/draw_switches.h"
#include "editor/editor_state.h"
#include "programs/kelmed/about_texts.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/map_tools_ui.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/sail_editor.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace kelm {

std::function<void()> game_mode_proc;

const char* const editor_chat_url = "https://kelmfront.org/chat";

namespace {

// Refuses the main window's menu shortcuts while `shortcuts_blocked` is set; the windows' own
// shortcuts (the SAIL editor's copies among them) are left alone.
class TShortcutGate : public QObject {
public:
    explicit TShortcutGate(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut || !shortcuts_blocked) return false;
        // The window the item belongs to (its menus are windows of their own).
        for (QObject* o = watched; o; o = o->parent()) {
            const auto* w = qobject_cast<QWidget*>(o);
            if (w && w->isWindow() && !qobject_cast<const QMenu*>(w)) return w == window_;
        }
        return false;
    }

private:
    QWidget* window_;
};

const char* const tool_captions[9] = {"",
                                      "&Hand Selection",
                                      "&Lasso Selection",
                                      "Mo&ve Selection",
                                      "Magic &Wand Selection",
                                      "Create &Unit",
                                      "Create &Enviroment",
                                      "&Grass Tool",
                                      "Wood Tool"};

} // namespace

void TFEdMain::build_mode_menus() {
    qApp->installEventFilter(new TShortcutGate(this));

    // An item the editor does not offer: out of the menu, its shortcut gone.
    MenuEdit->removeAction(IUndoInLayer);

    // "&Mode" keeps no item and stays hidden.
    MenuMode = new QMenu("&Mode", this);
    menuBar()->insertMenu(MenuEdit->menuAction(), MenuMode);
    MenuMode->menuAction()->setVisible(false);

    IGameMode = new QAction("Go to Gam&e Mode", MenuFiles);
    IGameMode->setShortcut(QKeySequence("Ctrl+E"));
    MenuFiles->insertAction(IExit, IGameMode);
    MenuFiles->insertSeparator(IExit);
    connect(IGameMode, &QAction::triggered, this, [] {
        if (game_mode_proc) game_mode_proc();
    });

    MenuTools = MenuEdit->addMenu("&Tools");
    for (int32_t n = 1; n <= 8; ++n) {
        QAction* item = MenuTools->addAction(tool_captions[n]);
        // The menu marks the selection, unit and environment tools only.
        item->setCheckable(n <= 6);
        tool_items[size_t(n)] = item;
        connect(item, &QAction::triggered, this, [this, n] { map_tools->ToolHandClick(n); });
    }

    IDummyGroundMode = new QAction("&Dummy Ground Mode", MenuView);
    IDummyGroundMode->setShortcut(QKeySequence("Shift+Alt+D"));
    IDummyGroundMode->setCheckable(true);
    IDummyGroundMode->setChecked(!ground_image_mode);
    MenuView->insertAction(IZBufferView, IDummyGroundMode);
    connect(IDummyGroundMode, &QAction::triggered, this, [this](bool checked) {
        ground_set_image_mode(!checked);
        IDummyGroundMode->setChecked(!ground_image_mode);
        draw_repaint();
    });

    IChatInvitation = new QAction("Chat Invitation", MenuHelp);
    MenuHelp->insertAction(IAbout, IChatInvitation);
    connect(IChatInvitation, &QAction::triggered, this,
            [this] { prompts_.open_url(editor_chat_url); });
    connect(IAbout, &QAction::triggered, this, [this] { About1Click(); });
}

void TFEdMain::About1Click() {
    TFrmAbout about(prompts_, this);
    about.Label7->setText(QString::fromStdString("Version: " + QV_VER));
    prompts_.run_dialog(about);
}

} // namespace kelm

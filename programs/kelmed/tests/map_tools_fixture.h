// The editor started on a solo game folder with a new skirmish mission, its window driven on
// Qt's offscreen platform: the mouse on the map view, the tools and the hexes' heights.
#pragma once

#include "core/startup/app_exit.h"
#include "core/startup/reg_tree.h"
#include "editor/area_editing.h"
#include "editor/editor_drawing.h"
#include "editor/editor_session.h"
#include "editor/editor_state.h"
#include "editor/hex_edits.h"
#include "editor/map_tools.h"
#include "editor/mission_files.h"
#include "editor/sources.h"
#include "editor/test_play.h"
#include "editor/undo_store.h"
#include "front/app_quit.h"
#include "front/game_screen.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/terrain_preparation.h"
#include "map/unit_placement.h"
#include "map/view_rect.h"
#include "pictures/layer.h"
#include "pictures/view_geometry.h"
#include "platform/display/window.h"
#include "platform/tests/support/temp_folder.h"
#include "programs/kelmed/editor_app.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/map_tools_ui.h"
#include "programs/kelmed/mod_dialogs.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/sail_editor.h"
#include "programs/kelmed/tests/editor_fixture.h"
#include "programs/kelmed/tests/game_folder.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "rules/world_rules.h"
#include "sail/compiler/driver.h"
#include "session/game_clock.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace kelm {
namespace test {

// Answers the message boxes with `answer` (No unless set).
class TToolPrompts : public TTestPrompts {
public:
    std::vector<std::string> questions;
    int answer = QMessageBox::No;
    // Answers the dialogs the tests fill in themselves, when set.
    std::function<int(QDialog&)> other_dialog;
    // The file the open dialogs choose (none unless set), and where each was opened.
    QString open_answer;
    std::vector<std::string> open_starts;
    QString choose_open_file(const QString&, const QString&, const QString& folder) override {
        open_starts.push_back(folder.toStdString());
        return open_answer;
    }

protected:
    int answer_dialog(QDialog& dialog) override {
        if (other_dialog) return other_dialog(dialog);
        if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) {
            questions.push_back(box->text().toStdString());
            return answer;
        }
        return QDialog::Rejected;
    }
};

class MapTools : public EditorTest {
protected:
    void SetUp() override {
        test::make_solo_game_folder(folder_.Path());
        zoom = 1;
        ASSERT_NO_FATAL_FAILURE(start_with_new_mission(prompts_, {1100, 800}, "Tools", 24, 20));
        tools().fill_terrain_list();
        settle();
    }
    TMapToolsUi& tools() { return *window().map_tools; }
    // The timers of the background refresh run.
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // The window position of a hex's screen point in the map view.
    static QPoint at_hex(int32_t x, int32_t y) {
        int32_t px = 0, py = 0;
        hex_coordinates(x, y, px, py);
        return QPoint((px - mvr.x) / zoom, (py - mvr.y) / zoom);
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QWidget* view = window().GameImage;
        QMouseEvent e(type, QPointF(at), QPointF(view->mapToGlobal(at)), button, held, keys);
        QApplication::sendEvent(view, &e);
    }
    // A press on the first point, moves over the others and a release on the last.
    void drag(const std::vector<QPoint>& points, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        mouse(QEvent::MouseButtonPress, points.front(), Qt::LeftButton, Qt::LeftButton, keys);
        for (size_t i = 1; i < points.size(); ++i)
            mouse(QEvent::MouseMove, points[i], Qt::NoButton, Qt::LeftButton, keys);
        mouse(QEvent::MouseButtonRelease, points.back(), Qt::LeftButton, Qt::NoButton, keys);
        settle();
    }
    void hover(QPoint at) { mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    std::string panel(size_t i) { return tools().hex_panels[i]->text().toStdString(); }
    void click(int32_t x, int32_t y, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        drag({at_hex(x, y)}, keys);
    }
    // Five hexes of one row in the middle of the map.
    static std::vector<std::pair<int32_t, int32_t>> row_of_five() {
        const int32_t y = 8, x0 = map->hminx[y] + 8;
        std::vector<std::pair<int32_t, int32_t>> out;
        out.reserve(5);
        for (int32_t i = 0; i < 5; ++i)
            out.push_back({x0 + i, y});
        return out;
    }
    static std::vector<uint8_t> heights() {
        std::vector<uint8_t> out;
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
                out.push_back(hexes[y][x].vyska2);
        return out;
    }

    TToolPrompts prompts_;
};

} // namespace test
} // namespace kelm

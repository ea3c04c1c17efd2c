// The export folder dialog and the picture import and export commands of the Files menu.
#include "core/startup/reg_tree.h"
#include "editor/draw_switches.h"
#include "editor/editor_drawing.h"
#include "editor/editor_state.h"
#include "editor/overlay.h"
#include "editor/tiles_layer.h"
#include "map/hex_map.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "platform/path.h"
#include "platform/tests/support/temp_folder.h"
#include "programs/kelmed/export_commands.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/tests/editor_fixture.h"
#include "rules/game_data.h"
#include "sail/compiler/driver.h"

#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace kelm {
namespace {

// Answers the export commands' questions; the export dialog is handled by `on_export`.
class TExportPrompts : public TEditorPrompts {
public:
    // Caption and text are kept as one "caption: text" string, so a test can match a whole
    // message, or just its start, in one comparison.
    void message(const QString& caption, const QString& text) override {
        messages.push_back((caption + ": " + text).toStdString());
    }
    // Nothing is shown and nothing blocks. The callback works the dialog's own widgets, its button
    // clicks set the result, and that result is what the command gets back. With no callback set,
    // a fresh dialog reports Rejected, which acts as a cancel.
    int run_dialog(QDialog& dialog) override {
        dialogs.push_back(dialog.windowTitle().toStdString());
        // Dialogs of other types are only recorded by title and return whatever result they
        // already hold.
        if (auto* d = dynamic_cast<TFExportBmp*>(&dialog)) {
            // The path must be read before the callback runs, because the callback may overwrite
            // the same edit field.
            shown_path = d->EdPath->text().toStdString();
            if (on_export) on_export(*d);
        }
        return dialog.result();
    }
    void open_url(const QString&) override {}
    void start_program(const QString&) override {}
    QSize screen_size() override { return {1280, 1024}; }
    QString query(const QString&, const QString&, const QString&) override { return {}; }
    bool choose_color(QColor&) override { return false; }
    // An empty `folder`, the initial value, plays the part of a cancelled browse.
    QString browse_for_folder(const QString& start) override {
        browsed_from = start.toStdString();
        return folder;
    }
    // Both file choosers answer with the same `file` and log to `asked` as "title | filter". An
    // empty `file` means cancelled.
    QString choose_save_file(const QString& title, const QString& filter,
                             const QString& /*folder*/) override {
        asked.push_back((title + " | " + filter).toStdString());
        return file;
    }
    QString choose_open_file(const QString& title, const QString& filter,
                             const QString& /*folder*/) override {
        asked.push_back((title + " | " + filter).toStdString());
        return file;
    }

    std::vector<std::string> messages, dialogs, asked;
    std::function<void(TFExportBmp&)> on_export;
    std::string shown_path, browsed_from;
    QString folder, file;
};

TEST(ExportBmpDialog, BrowseFillsThePathAndTheButtonsCloseIt) {
    TExportPrompts prompts;
    TFExportBmp dialog(prompts, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Export BMPs");
    EXPECT_EQ(dialog.Button1->text(), "&Browse");
    EXPECT_EQ(dialog.Button2->text(), "&Export");
    EXPECT_EQ(dialog.Button3->text(), "Cancel");
    EXPECT_TRUE(dialog.Button2->isDefault());
    dialog.EdPath->setText("/old");
    dialog.Button1->click(); // cancelled: the path stays
    EXPECT_EQ(prompts.browsed_from, "/old");
    EXPECT_EQ(dialog.EdPath->text(), "/old");
    prompts.folder = "/new/place";
    dialog.Button1->click();
    EXPECT_EQ(dialog.EdPath->text(), "/new/place");
    // Showing the dialog centres it on the 1280 x 1024 screen reported by the prompts. A dialog
    // 400 wide, for example, would sit at x = (1280 - 400) / 2 = 440.
    dialog.show();
    EXPECT_EQ(dialog.x(), (1280 - dialog.width()) / 2);
    EXPECT_EQ(dialog.y(), (1024 - dialog.height()) / 2);
    dialog.Button2->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Accepting hid the dialog, so it is shown again before Cancel is tried.
    dialog.show();
    dialog.Button3->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The commands work on the editor's global state, so every test here builds a small map and view
// first and takes them down afterwards.
class ExportCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the game's ground drawing, whatever the program wired before.
        editor_draw_hooks = {};
        layers_init();
        // The tiles layer test compares a stored pixel with its 565 value, so the pixel format has
        // to be fixed here.
        PixForm565 = true;
        reset_draw_switches();
        map_create(6, 6); // map rectangle 266 x 282
        mvr = tmapviewrect{};
        mvr.dx = 40;
        mvr.dy = 30;
        zoom = 1;
        edit_mode = true;
        // A recognisable starting folder, so the first dialog can be seen to open on the
        // remembered path.
        export_bitmaps_path = "/last";
        commands_.add_to(&files_, nullptr);
    }
    // The globals outlive the fixture. The map pointers are nulled after `map_kill` so that a
    // later test cannot pick up this test's map.
    void TearDown() override {
        tiles_layer.reset();
        editor_drawing_done();
        free_bitmap_win(overlay_view_win);
        free_bitmap_win(overlay_win);
        map_kill(map);
        map = nullptr;
        hexes = nullptr;
        nodes = nullptr;
        export_bitmaps_path.clear();
        reset_draw_switches();
        // Fresh registries of the layers, as the program starts with them.
        layers_done();
        layers_init();
    }
    // The export dialog answered with this folder and "&Export".
    void export_to(const std::string& path) {
        // The path is captured by value because the callback runs later, inside `run_dialog`, when
        // the temporary string passed to `export_to` is already gone.
        prompts_.on_export = [path](TFExportBmp& d) {
            d.EdPath->setText(QString::fromStdString(path));
            d.Button2->click();
        };
    }

    // Declaration order matters: `state_` is built from the path of `folder_`, and `commands_`
    // takes a reference to `prompts_`, so each must come after what it uses.
    test::TempFolder folder_;
    test::TEditorTestState state_{folder_.Path()};
    TExportPrompts prompts_;
    QMenu files_;
    TExportCommands commands_{prompts_, nullptr};
};

TEST_F(ExportCommands, TheFolderDialogMakesTheGroupFolderAndNamesTheFiles) {
    struct Case {
        const char* mission;
        const char* typed;  // the folder typed, under the test's folder
        const char* folder; // the group folder made
        const char* file;   // the picture written
    };
    // The part before the backslash names the group folder and the part after it starts the file
    // name: "grp\m1" typed with "out" gives out/grp/m1_all_layers.bmp. The second row shows that
    // trailing slashes do not end up in the picture's path.
    const Case cases[] = {
        {"grp\\m1", "out", "out/grp", "out/grp/m1_all_layers.bmp"},
        {"grp\\m1", "out2//", "out2/grp", "out2/grp/m1_all_layers.bmp"},
        // A mission without a group: "default" is made, the files go into the folder itself.
        {"m2", "out3", "out3/default", "out3/m2_all_layers.bmp"},
    };
    for (const Case& c : cases) {
        mission_name = c.mission;
        const std::string typed = folder_.Str() + c.typed;
        // Copied before the command replaces it: the second row expects the dialog to open on the
        // first row's folder.
        const std::string last = export_bitmaps_path; // "/last" at first
        export_to(typed);
        commands_.xxxx1Click();
        EXPECT_EQ(prompts_.shown_path, last); // the dialog opens on the last folder
        EXPECT_TRUE(platform::DirectoryExists(folder_ / c.folder)) << c.typed;
        EXPECT_TRUE(platform::FileExists(folder_ / c.file)) << c.typed;
        // The folder is remembered exactly as typed, so "out2//" keeps its slashes.
        EXPECT_EQ(export_bitmaps_path, typed);
    }
    // The streamed part is evaluated only when the check fails, so `front()` is not called on an
    // empty list.
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.messages.front();
    // The next start reads the last folder back.
    export_to(folder_.Str() + "again");
    commands_.xxxx1Click();
    // The path and the loaded options are both dropped, so the value checked below has to come
    // from the stored settings.
    export_bitmaps_path.clear();
    EditorOpt.reset();
    read_editor_settings();
    EXPECT_EQ(export_bitmaps_path, folder_.Str() + "again");

    // Cancel ends the command: nothing is made, nothing said.
    prompts_.on_export = [](TFExportBmp& d) { d.Button3->click(); };
    mission_name = "grp\\m3";
    commands_.xxxx1Click();
    EXPECT_FALSE(platform::FileExists(folder_ / "again/grp/m3_all_layers.bmp"));
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(ExportCommands, BitmapsMakeEveryPictureThatCanBeMadeAndSayWhatCannot) {
    mission_name = "grp\\m1";
    export_to(folder_.Str() + "out");
    commands_.IExportBitmapsClick();
    // Without the game's ground drawing the two ground pictures are refused; the overlay is
    // still written.
    EXPECT_TRUE(platform::FileExists(folder_ / "out/grp/m1_info.bmp"));
    EXPECT_FALSE(platform::FileExists(folder_ / "out/grp/m1.bmp"));
    // One message for each refused ground picture. This is an ASSERT because the next check
    // indexes the list.
    ASSERT_EQ(prompts_.messages.size(), 2u);
    // `rfind` with position 0 returns 0 only if the message starts with this text.
    EXPECT_EQ(prompts_.messages[0].rfind("Error: Bitmaps: The ground drawing is not available", 0),
              0u);
}

TEST_F(ExportCommands, TilesLayerAndGroundEnvTakeTheFileChosen) {
    // Width and height differ so that swapping them would be noticed.
    QImage png(5, 4, QImage::Format_RGB32);
    png.fill(QColor(200, 100, 40));
    const std::string png_file = folder_.Str() + "tiles.png";
    ASSERT_TRUE(png.save(QString::fromStdString(png_file), "PNG"));
    prompts_.file = QString::fromStdString(png_file);
    commands_.ilesLayer1Click();
    ASSERT_TRUE(tiles_layer);
    EXPECT_EQ(tiles_layer->dx, 5);
    EXPECT_EQ(tiles_layer->dy, 4);
    // Column 4 of row 3 is the last pixel of the 5 x 4 picture, so this also shows that the rows
    // were filled to the end.
    EXPECT_EQ(tiles_layer->row(3)[4], rgb_to_hicolor_565(200, 100, 40));
    EXPECT_EQ(prompts_.asked.back(), "Tiles Layer | Portable Network Graphics (*.png)");

    folder_.Put("broken.png", "not a picture");
    prompts_.file = QString::fromStdString(folder_.Str() + "broken.png");
    commands_.ilesLayer1Click();
    // Exactly one message: the good picture before it was imported silently.
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].rfind("Error: Tiles Layer: Cannot read the picture", 0), 0u);
    EXPECT_EQ(tiles_layer->dx, 5); // the layer before stays

    // The chosen name is only a base: "_e" and "_s" go before the extension, giving two files.
    prompts_.file = QString::fromStdString(folder_.Str() + "env.bmp");
    commands_.ExportGroundEnvClick();
    EXPECT_TRUE(platform::FileExists(folder_ / "env_e.bmp"));
    EXPECT_TRUE(platform::FileExists(folder_ / "env_s.bmp"));
    prompts_.file.clear(); // cancelled
    commands_.ExportGroundEnvClick();
    // The count is still 1 from the broken picture, so neither the export nor the cancelled one
    // reported anything.
    EXPECT_EQ(prompts_.messages.size(), 1u);
}

TEST_F(ExportCommands, TheMenusAreEnabledOnlyWithAMission) {
    mission_name.clear();
    // The enabled state is refreshed when the Files menu is about to open, so the signal is sent
    // by hand after each change of `mission_name`.
    emit files_.aboutToShow();
    EXPECT_FALSE(commands_.MenuExport->isEnabled());
    EXPECT_FALSE(commands_.MenuImport->isEnabled());
    mission_name = "grp\\m1";
    emit files_.aboutToShow();
    EXPECT_TRUE(commands_.MenuExport->isEnabled());
    QStringList items;
    for (QAction* a : commands_.MenuExport->actions())
        items << a->text();
    // Order and ampersands count in this comparison. The parentheses around the list keep the
    // macro from splitting it at its commas.
    EXPECT_EQ(items,
              (QStringList{"Ground B&itmap", "&Bitmaps", "Ground Env", "Map Visual", "Vehicles"}));
}

} // namespace
} // namespace kelm

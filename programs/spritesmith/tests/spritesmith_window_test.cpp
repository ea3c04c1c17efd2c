// The sprite editor's main window: a document drawn, layered, exported as pictures and as a
// sprite set and read back; frames, zoom, undo, the edit targets, the selection and clipboard,
// attachment points, saving and the recent files.
#include "pictures/picset.h"
#include "platform/qt/clipboard_image.h"
#include "programs/spritesmith/tests/spritesmith_test_util.h"
#include "tools/content/file_write.h"
#include "tools/content/png_image.h"
#include "tools/content/sprite_build.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <fstream>

namespace kelm::spritesmith::test {
namespace {

// Drives the editor's real main window without a user: the tests call its click handlers and
// actions directly, then compare the document, the undo store, the widgets and the files written.
// A Fixture makes the window and answers its boxes, so the answers a command will use (answer,
// openAnswers, saveAnswers, onDialog) have to be set before that command is called. An empty
// answer queue gives an empty file name, which stands for a cancelled dialog. Timer handlers are
// called by hand, so no test waits for real time to pass. The environment is registered while this
// variable is initialised, ahead of the tests; nothing reads the variable afterwards.
[[maybe_unused]] ::testing::Environment* const qt_environment =
    kelm::test::QtTestApplication::Register("spritesmith_tests");

// These colours pass through 16-bit 5-6-5 without loss, so exact comparisons hold: 248 is 31 * 8
// and 31 << 11 is 0xF800; 252 is 63 * 4 and 63 << 5 is 0x07E0.
constexpr QRgb Red = qRgb(248, 0, 0);
constexpr QRgb Green = qRgb(0, 252, 0);
constexpr uint16_t Red565 = 0xF800;
constexpr uint16_t Green565 = 0x07E0;

// The pictures of a sprite set as the game reads them.
int32_t GamePictureCount(const fs::path& file) {
    // The count comes from the game's own loader rather than the editor's reader. An empty
    // src_filename after the load counts as a failure and gives -1, which cannot be mistaken for
    // an empty set's 0.
    TPicSet set(file.string(), 1);
    const std::vector<uint8_t> bytes = content::ReadWholeFile(file.string());
    set.load_picfile_image(file.string(), bytes.data(), bytes.size());
    return set.src_filename.empty() ? -1 : set.GetPics_count();
}

TEST(SpriteSmith, DrawnLayersSurvivePicturesAndSpriteSetsAndTheGameReadsTheSet) {
    Fixture f;
    f.New(16, 12, 2);
    ASSERT_TRUE(f.w->HasDocument());
    EXPECT_EQ(f.w->windowTitle().toStdString(), " spritesmith v1.0.4.0 [Untitled*] 4x");
    f.w->SetColour(Red, 1, false);
    f.Click(3, 4);
    // Layers are numbered from 1 here: the first pixel is on layer 1, the added layer becomes
    // layer 2 and is selected at once, so the next click lands there.
    f.w->AddLayerClick();
    EXPECT_EQ(f.w->CurFrame()->Count, 2);
    EXPECT_EQ(f.w->CurFrame()->Selected, 2);
    f.w->SetColour(Green, 1, false);
    f.Click(5, 6);
    EXPECT_EQ(f.Colour(1, 3, 4), Red565);
    EXPECT_EQ(f.Opacity(2, 3, 4), 0);
    EXPECT_EQ(f.Colour(2, 5, 6), Green565);
    // Layer 0 holds the layers merged into one picture, and the rows lie one after another: canvas
    // (5, 6) at width 16 is index 6 * 16 + 5 = 101.
    EXPECT_EQ((*f.w->ED.GetLayer(0, 0).RGB16)[6 * 16 + 5], Green565);

    // Out as a series of pictures and back in as a new document.
    f.saveAnswers = {(f.dir / "walk0000.png").string()};
    // The chosen name is that of the first frame; the second frame's files take the next number,
    // hence walk0001z.png from walk0000.png.
    f.w->AsPNG1Click();
    for (const char* name : {"walk0000.png", "walk0000s.png", "walk0000z.png", "walk0001z.png"})
        EXPECT_TRUE(fs::exists(f.dir / name)) << name;
    // No lets the import go on and drop the drawn document.
    f.answer = QMessageBox::No;
    f.openAnswers = {(f.dir / "walk0000.png").string()};
    f.w->ImportPNG(false);
    ASSERT_TRUE(f.w->HasDocument()) << (f.errors.empty() ? "" : f.errors.back());
    EXPECT_EQ(f.questions.size(), 1u); // the drawn document was not saved yet
    EXPECT_EQ(f.w->ED.Doc->FrameCount(), 2);
    EXPECT_TRUE(f.w->ED.FEdited);
    EXPECT_FALSE(f.w->ActSave->isEnabled());
    // The two pixels were drawn on separate layers; the pictures carry the merged result, so after
    // the import both are found on layer 1.
    EXPECT_EQ(f.Colour(1, 3, 4), Red565);
    EXPECT_EQ(f.Colour(1, 5, 6), Green565);
    EXPECT_EQ(f.Opacity(1, 5, 6), 255);
    EXPECT_EQ(f.Opacity(1, 0, 0), 0);

    // Out as sprite sets: a colour set keeps colours as they are, a palette set asks for its
    // options first.
    f.saveAnswers = {(f.dir / "walk.gma").string()};
    f.w->SaveAsClick();
    // Saving as a sprite set clears the edited mark but does not give the document a name, so
    // plain Save stays disabled.
    EXPECT_EQ(f.w->ED.GetFilename(), "Untitled");
    EXPECT_FALSE(f.w->ActSave->isEnabled());
    EXPECT_FALSE(f.w->ED.FEdited);
    int asked = 0;
    // Replaces the handler left by New. It confirms the options window only and counts it; the
    // colour set was saved before this, so the count of 1 below belongs to the palette set.
    f.onDialog = [&](QDialog& d) {
        auto* o = dynamic_cast<TFrmSaveOptions*>(&d);
        if (!o) return false;
        ++asked;
        o->OkClick();
        return true;
    };
    f.saveAnswers = {(f.dir / "walk.gmx").string()};
    f.w->SaveAsClick();
    EXPECT_EQ(asked, 1);
    for (const char* name : {"walk.gma", "walk.gmx", "walk.p16"}) {
        EXPECT_TRUE(fs::exists(f.dir / name)) << name;
    }
    for (const char* name : {"walk.gma", "walk.gmx"}) {
        SCOPED_TRACE(name);
        f.Open(f.dir / name);
        EXPECT_EQ(f.w->ED.Doc->FrameCount(), 2);
        EXPECT_EQ(f.Colour(1, 3, 4), Red565);
        EXPECT_EQ(f.Colour(1, 5, 6), Green565);
        // Only a non-zero opacity is asked for here, while the pictures had to bring back exactly
        // 255.
        EXPECT_NE(f.Opacity(1, 5, 6), 0);
        EXPECT_EQ(f.Opacity(1, 7, 7), 0);
        EXPECT_EQ(GamePictureCount(f.dir / name), 2);
        EXPECT_TRUE(content::CheckSpriteSet((f.dir / name).string()).empty());
    }
    // The streamed text is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(f.errors.empty()) << f.errors.front();
}

TEST(SpriteSmith, PalettePicturesStopTheImport) {
    Fixture f;
    // An indexed image is written by Qt as a palette PNG, which is the kind the import refuses.
    // fill(1) sets the palette index, not a colour.
    QImage indexed(4, 3, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 2, 3), qRgb(200, 0, 0)});
    indexed.fill(1);
    const fs::path file = f.dir / "pal0000.png";
    ASSERT_TRUE(indexed.save(QString::fromStdString(file.string()), "PNG"));
    f.openAnswers = {file.string()};
    f.w->ImportPNG(false);
    // The refusal comes before any document is made, so the commands that need one stay disabled.
    EXPECT_FALSE(f.w->HasDocument());
    ASSERT_EQ(f.errors.size(), 1u);
    EXPECT_EQ(f.errors[0], "Unable to Import COLOR_PALETTE PNGs (FormMain)");
    EXPECT_FALSE(f.w->ActSaveAs->isEnabled());
}

TEST(SpriteSmith, FramesWrapAndZoomStaysWithinOneToEight) {
    Fixture f;
    f.New(10, 10, 8);
    // The label counts from 1, so stepping back from the first of 8 frames shows 8/8.
    EXPECT_EQ(f.w->FrameLabel->text().toStdString(), "1/8");
    f.w->StepFrame(-1);
    EXPECT_EQ(f.w->FrameLabel->text().toStdString(), "8/8");
    f.w->StepFrame(1);
    EXPECT_EQ(f.w->FrameLabel->text().toStdString(), "1/8");
    EXPECT_EQ(f.w->ED.FZoom, 4);
    f.w->ActZoomIn->trigger();
    EXPECT_EQ(f.w->ED.FZoom, 8);
    EXPECT_FALSE(f.w->ActZoomIn->isEnabled());
    // The panel is the canvas times the zoom: 10 * 8 = 80.
    EXPECT_EQ(f.w->EditPanel->width(), 80);
    f.w->ActOriginal->trigger();
    EXPECT_EQ(f.w->ED.FZoom, 1);
    EXPECT_FALSE(f.w->ActZoomOut->isEnabled());
    EXPECT_EQ(f.w->windowTitle().toStdString(), " spritesmith v1.0.4.0 [Untitled*] 1x");

    Fixture one;
    // With a single frame there is nothing to step to, so the command is disabled instead of
    // wrapping onto itself.
    one.New(10, 10, 1);
    EXPECT_FALSE(one.w->ActForward->isEnabled());
}

TEST(SpriteSmith, UndoRestoresPixelsPerTargetAndFrameChangesClearIt) {
    Fixture f;
    f.New(8, 8, 2);
    f.w->SetColour(Red, 1, false);
    f.Click(7, 7); // the canvas's corner
    // A click does not store its undo step at once: the timer is left running so that a burst of
    // clicks can become one step.
    EXPECT_TRUE(f.w->Undo->TimerRunning);
    f.w->ActUndo->trigger(); // flushes the burst first
    EXPECT_EQ(f.Opacity(1, 7, 7), 0);
    EXPECT_TRUE(f.w->ActRedo->isEnabled());
    f.w->ActRedo->trigger();
    EXPECT_EQ(f.Colour(1, 7, 7), Red565);
    // Colour and opacity are separate arrays, and redo has to bring back both.
    EXPECT_EQ(f.Opacity(1, 7, 7), 255);

    // A second layer's history is its own; changing layers keeps the first one's.
    f.w->AddLayerClick();
    f.Click(1, 1);
    // Ends the burst by hand, so the click on layer 2 is stored before the counts are read. Layer
    // 1 is also at 1: one click, one undo, one redo.
    f.w->UndoTimerTimer();
    EXPECT_EQ(f.w->Store.GetUndoRedoCount(content::UndoList, 2), 1);
    EXPECT_EQ(f.w->Store.GetUndoRedoCount(content::UndoList, 1), 1);
    // The histories belong to the layers of the current frame, so changing the frame empties the
    // list for all of them.
    f.w->StepFrame(1);
    EXPECT_TRUE(f.w->Store.List(content::UndoList).empty());
    EXPECT_FALSE(f.w->ActUndo->isEnabled());
}

TEST(SpriteSmith, EditTargetsDrawWhereTheLayerIsOpaque) {
    Fixture f;
    f.New(8, 8, 1);
    f.w->SetColour(Red, 1, false);
    f.Click(2, 2);
    // Image widgets count from 0 and layers from 1: LayerImg(0) shows layer 1.
    EXPECT_EQ(f.w->ED.LayerImg(0)->Picture().pixel(2, 2), qRgba(248, 0, 0, 255));
    f.w->RGBEditTypeClick(EditSideCol);
    EXPECT_FALSE(f.w->ToolActions[ToolDropper]->isEnabled());
    EXPECT_FALSE(f.w->ColourPanel->isVisibleTo(f.w.get()));
    EXPECT_TRUE(f.w->ActShowSideCols->isChecked());
    // Cleared so that the check below can only be met by the click that follows.
    f.w->ED.FEdited = false;
    f.Click(5, 5); // transparent: no mask pixel, but the mask is made and the click counts
    ASSERT_TRUE(f.w->CurFrame()->SideCol.has_value());
    EXPECT_EQ((*f.w->CurFrame()->SideCol)[5 * 8 + 5], 0);
    EXPECT_TRUE(f.w->ED.FEdited);
    f.Click(2, 2);
    EXPECT_EQ((*f.w->CurFrame()->SideCol)[2 * 8 + 2], 255);
    // The mask's view shows the pixel green, brighter by a third of its colour's sum.
    EXPECT_EQ(f.w->ED.LayerImg(SideColImg)->Picture().pixel(2, 2), qRgba(0, 248 / 3 + 100, 0, 255));

    f.w->RGBEditTypeClick(EditZBuff);
    EXPECT_TRUE(f.w->DepthPanel->isVisibleTo(f.w.get()));
    // The slider's value is not the depth itself: 55 gives 200, which is 255 - 55.
    f.w->DepthSlider[1]->setValue(55); // depth 200
    EXPECT_EQ(f.w->DepthLabel[1]->text().toStdString(), "200");
    f.Click(2, 2);
    // The layer is transparent at (3, 3), so the depth there stays 0, while the opaque (2, 2)
    // takes 200.
    f.Click(3, 3);
    EXPECT_EQ((*f.w->CurFrame()->ZBuff)[2 * 8 + 2], 200);
    EXPECT_EQ((*f.w->CurFrame()->ZBuff)[3 * 8 + 3], 0);

    // The dropper takes depth as grey and does nothing on transparent pixels.
    f.w->ChooseTool(ToolDropper);
    // The left button uses colour slot 1, which the drawing clicks rely on; the right button fills
    // slot 0, so the picked depth is looked for there.
    f.Click(3, 3, Qt::RightButton);
    EXPECT_EQ(f.w->Colours[EditZBuff][0], qRgb(0, 0, 0));
    f.Click(2, 2, Qt::RightButton);
    EXPECT_EQ(f.w->Colours[EditZBuff][0], qRgb(200, 200, 200));

    // The eraser in RGB keeps the colour: undoing it shows the old colour again.
    f.w->RGBEditTypeClick(EditRGB);
    f.w->ChooseTool(ToolEraser);
    f.Click(2, 2);
    EXPECT_EQ(f.Opacity(1, 2, 2), 0);
    EXPECT_EQ(f.Colour(1, 2, 2), Red565);
}

TEST(SpriteSmith, DrawingWaitsForTheLockAfterALoad) {
    Fixture f;
    f.New(8, 8, 1);
    // New has already run the lock out, so it is set again by hand to stand for the moment just
    // after a load.
    f.w->ED.FDrawLock = true;
    f.Click(1, 1);
    EXPECT_EQ(f.Opacity(1, 1, 1), 0);
    f.w->DrawLockTimerTimer();
    f.Click(1, 1);
    EXPECT_EQ(f.Opacity(1, 1, 1), 255);
}

TEST(SpriteSmith, SelectionOverlayCommandsAndClipboard) {
    Fixture f;
    f.New(6, 4, 1);
    f.w->ChooseTool(ToolSelection);
    // A press only sets the starting corner. Until the mouse moves there is no area, so Copy is
    // disabled and the overlay hidden.
    f.Click(2, 1);
    EXPECT_FALSE(f.w->ActCopy->isEnabled());
    EXPECT_FALSE(f.w->ED.LayerImg(SelectionImg)->isVisibleTo(f.w.get()));
    const int32_t z = f.w->ED.FZoom;
    // Takes panel coordinates, not canvas pixels. Dragging from (2, 1) to (2, 2) selects column 2
    // and rows 1 to 2, both ends included.
    f.w->EditMouseMove(2 * z, 2 * z, Qt::LeftButton); // 1 x 2
    EXPECT_TRUE(f.w->ActCopy->isEnabled());
    EXPECT_EQ(f.w->Selection.Top, 1);
    EXPECT_EQ(f.w->Selection.Bottom, 2);
    const QImage& overlay = f.w->ED.LayerImg(SelectionImg)->Picture();
    ASSERT_EQ(overlay.width(), 12); // doubled above zoom 1
    // At double size canvas (2, 1) starts at overlay (4, 2), inside the selection; (3, 2) belongs
    // to canvas (1, 1), just left of it.
    EXPECT_EQ(qAlpha(overlay.pixel(4, 2)), 150);
    EXPECT_EQ(qAlpha(overlay.pixel(3, 2)), 0);

    // The selected pixels go to the clipboard as they look, then Cut clears them.
    f.w->SelectAllClick();
    f.w->ChooseTool(ToolPencil);
    f.w->SetColour(Red, 1, false);
    f.Click(1, 1);
    f.w->ChooseTool(ToolSelection);
    f.Click(1, 1);
    f.w->EditMouseMove(2 * z, 1 * z, Qt::LeftButton);
    f.w->Cut1Click();
    platform::ClipboardImage image;
    ASSERT_TRUE(platform::GetClipboardImage(image));
    ASSERT_EQ(image.Width, 2);
    ASSERT_EQ(image.Height, 1);
    // Clipboard pixels are four bytes in the order blue, green, red, alpha, so red 248 is the
    // third byte.
    EXPECT_EQ(std::vector<uint8_t>(image.Pixels.begin(), image.Pixels.begin() + 4),
              (std::vector<uint8_t>{0, 0, 248, 255}));
    EXPECT_EQ(f.Opacity(1, 1, 1), 0);
    f.w->ActUndo->trigger();
    EXPECT_EQ(f.Opacity(1, 1, 1), 255);
    f.w->SelectNoneClick();
    EXPECT_FALSE(f.w->ActDelete->isEnabled());
}

TEST(SpriteSmith, AttachmentPointsAreListedFromTheCanvasCorner) {
    Fixture f;
    f.New(100, 40, 1);
    f.w->EDX->setText("50");
    f.w->EDY->setText("25");
    f.w->EDZ->setText("7");
    f.w->EDAddButtonClick();
    const content::TSMDFrame& fr = *f.w->CurFrame();
    ASSERT_EQ(fr.ExtraDataSize, 6);
    // X and Y are stored relative to the middle of the canvas, Z as typed, each as a 16-bit number
    // with the low byte first. On 100 x 40 the middle is (50, 20): 50 - 50 = 0, 25 - 20 = 5, and
    // 7. The list adds the middle back and shows 50, 25, 7.
    EXPECT_EQ(fr.ExtraData, (std::vector<uint8_t>{0, 0, 5, 0, 7, 0}));
    ASSERT_EQ(f.w->ExtraDataList->count(), 1);
    EXPECT_EQ(f.w->ExtraDataList->item(0)->text().toStdString(), "50, 25, 7");
    EXPECT_TRUE(f.w->EDEditButton->isEnabled());
    // A minus sign cannot be typed into a field.
    int pos = 0;
    // validate() takes its text and position by non-const reference, so both need to be variables.
    QString typed = "-3";
    EXPECT_NE(f.w->EDX->validator()->validate(typed, pos), QValidator::Acceptable);
    f.w->EDX->setText("60");
    f.w->EDEditButtonClick();
    EXPECT_EQ(f.w->ExtraDataList->item(0)->text().toStdString(), "60, 25, 7");
    f.w->EDDeleteButtonClick();
    EXPECT_EQ(f.w->CurFrame()->ExtraDataSize, 0);
    EXPECT_EQ(f.w->ExtraDataList->count(), 0);
    EXPECT_FALSE(f.w->EDDeleteButton->isEnabled());
}

TEST(SpriteSmith, AttachmentPointImportChecksTheFile) {
    struct Case {
        const char* text;
        const char* message; // empty: taken
    };
    // The file gives the number of frames, the points per frame, then one line per point. For two
    // frames of two points that is 2 + 2 * 2 = 6 lines, the number in the last error message. The
    // frame count must also match the document's 2.
    const Case cases[] = {
        {"2\n1\n", "Your wasting my time... There is less than 3 lines in that text file..."},
        {"x\n1\n3\n", "Line 0 is not a number....."},
        {"2\n-1\n3\n", "Line 1 is not a number....."},
        {"3\n1\n1,2,3\n4,5,6\n7,8,9\n", "Expected <2> Frames. Got <3>"},
        {"2\n2\n1,2,3\n4,5,6\n7,8,9\n", "Invalid Number of lines. Expected <6>"},
        {"2\n1\n3, 4, 5\n6, 7, 8\n", ""},
    };
    Fixture f;
    f.w->AttachmentPointImport1Click();
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages[0].second, "Open a file first");
    f.New(10, 10, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        f.messages.clear();
        const fs::path file = f.dir / "points.txt";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the import reads it.
        std::ofstream(file) << c.text;
        f.openAnswers = {file.string()};
        f.w->AttachmentPointImport1Click();
        if (*c.message) {
            ASSERT_EQ(f.messages.size(), 1u);
            EXPECT_EQ(f.messages[0].first, "Error");
            EXPECT_EQ(f.messages[0].second, c.message);
        } else {
            EXPECT_TRUE(f.messages.empty());
        }
    }
    // Imported numbers are stored as they stand, without subtracting the middle of the canvas.
    // Only the list adds it: on 10 x 10, (3, 4, 5) shows as 8, 9, 5.
    EXPECT_EQ(f.w->ED.Doc->Frame(0)->ExtraData, (std::vector<uint8_t>{3, 0, 4, 0, 5, 0}));
    EXPECT_EQ(f.w->ED.Doc->Frame(1)->ExtraData, (std::vector<uint8_t>{6, 0, 7, 0, 8, 0}));
    EXPECT_EQ(f.w->ExtraDataList->item(0)->text().toStdString(), "8, 9, 5");
}

TEST(SpriteSmith, LayersAddInsertAndDelete) {
    Fixture f;
    f.New(4, 4, 1);
    f.w->AddLayerClick();
    f.w->AddLayerClick(); // layers 1, 2, 3; 3 selected
    content::TSMDFrame& fr = *f.w->CurFrame();
    ASSERT_EQ(fr.Count, 3);
    EXPECT_TRUE(f.w->BtnDeleteLayer->isEnabled());
    f.w->SetColour(Red, 1, false);
    f.Click(0, 0);                   // on layer 3
    // LayerClick takes the row, counted from 0, so row 1 is layer 2.
    f.w->ED.Layers()->LayerClick(1); // layer 2
    EXPECT_EQ(fr.Selected, 2);
    f.w->AddLayerClick(); // inserted at 2: the old layer 2 and 3 move up
    EXPECT_EQ(fr.Count, 4);
    EXPECT_EQ(fr.Selected, 2);
    EXPECT_EQ(f.Opacity(4, 0, 0), 255);
    // The undo history is kept by layer number, so it has to move with the pixels: from 3 to 4 on
    // the insert and back to 3 on the delete.
    EXPECT_EQ(f.w->Store.GetUndoRedoCount(content::UndoList, 4), 1);
    f.w->DeleteLayerClick();
    EXPECT_EQ(fr.Count, 3);
    EXPECT_EQ(f.Opacity(3, 0, 0), 255);
    EXPECT_EQ(f.w->Store.GetUndoRedoCount(content::UndoList, 3), 1);
    f.w->ED.Layers()->LayerClick(0);
    EXPECT_FALSE(f.w->BtnDeleteLayer->isEnabled());
    // Calls the handler although its button is disabled: the first layer must be refused by the
    // handler too, not just by the button.
    f.w->DeleteLayerClick();
    EXPECT_EQ(fr.Count, 3);
    EXPECT_TRUE(f.w->ED.Layers()->Row(2).Panel->isVisibleTo(f.w->LayerBox->widget()));
    // The fourth row still exists after the delete and is only hidden, so row objects outlive the
    // layers they showed.
    EXPECT_FALSE(f.w->ED.Layers()->Row(3).Panel->isVisibleTo(f.w->LayerBox->widget()));
}

TEST(SpriteSmith, LayerListIgnoresRepeatedAndBusyClicks) {
    Fixture f;
    f.New(4, 4, 1);
    f.w->AddLayerClick();
    TEdLayers& list = *f.w->ED.Layers();
    // The row buttons switch a layer's visibility; the first layer's is disabled.
    EXPECT_FALSE(list.Row(0).Button->isEnabled());
    int selections = 0;
    // Takes the place of the hook that enables the undo commands. A real change of layer calls it
    // once, which makes it a counter of selections.
    f.w->Undo->EnableCommands = [&](bool, bool) { ++selections; };
    list.LayerClick(1); // layer 2, already selected: no handler runs
    EXPECT_EQ(selections, 0);
    list.LayerClick(0);
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(f.w->ED.FCurLayer, 1);
    list.LayerClick(1);

    content::TSMDFrame& fr = *f.w->CurFrame();
    fr.Edited = false;
    // While Busy is set a click must change neither the layer's visibility nor the frame's edited
    // mark; the same click goes through once it is cleared.
    f.w->ED.Busy = true;
    list.Row(1).Button->click();
    EXPECT_TRUE(fr.Layers[2].Vis);
    EXPECT_FALSE(fr.Edited);
    f.w->ED.Busy = false;
    list.Row(1).Button->click();
    EXPECT_FALSE(fr.Layers[2].Vis);
    EXPECT_TRUE(fr.Edited);
    EXPECT_FALSE(f.w->ED.LayerImg(1)->isVisibleTo(f.w.get()));

    // Both calls return the same object, so the second layer's picture replaces the first's. A
    // caller has to finish with one result before asking for the next.
    const content::TPngImage* first = &f.w->ED.GetLayerAsPNG(1);
    const content::TPngImage* second = &f.w->ED.GetLayerAsPNG(2);
    EXPECT_EQ(first, second);
}

TEST(SpriteSmith, SavingTheRecentFilesAndTheQuestionBeforeLeaving) {
    Fixture f;
    f.New(4, 4, 1);
    // A new document saved as a shadow set keeps its name and so cannot be saved again.
    f.w->Save((f.dir / "new.gms").string());
    EXPECT_EQ(f.w->ED.GetFilename(), "Untitled");
    EXPECT_FALSE(f.w->ActSave->isEnabled());
    EXPECT_TRUE(fs::exists(f.dir / "new.gms"));
    EXPECT_FALSE(fs::exists(f.dir / "new.p16"));

    std::vector<std::string> files;
    for (int i = 0; i < 11; ++i) {
        const fs::path p = f.dir / ("d" + std::to_string(i) + ".smd");
        // Written by the document itself, not through the window, so the recent list is filled
        // only by the opens below.
        f.w->ED.Doc->SaveToFile(p.string());
        files.push_back(p.string());
    }
    for (const std::string& p : files)
        f.Open(p);
    // Eleven files are opened and ten kept, newest first: d10 is in front and d0 has dropped off.
    ASSERT_EQ(f.w->RecentFiles.size(), 10u);
    EXPECT_EQ(f.w->RecentFiles.front(), files.back());
    EXPECT_EQ(std::find(f.w->RecentFiles.begin(), f.w->RecentFiles.end(), files.front()),
              f.w->RecentFiles.end());
    EXPECT_TRUE(f.w->ActSave->isEnabled());

    // A cancelled question keeps the window; the recent list is written either way.
    f.Click(0, 0);
    ASSERT_TRUE(f.w->ED.FEdited);
    f.answer = QMessageBox::Cancel;
    EXPECT_FALSE(f.w->FormCloseQuery());
    std::ifstream in(f.dir / "recentfiles");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, files.back());
    f.answer = QMessageBox::Yes;
    // The document was opened from d10.smd, so Yes saves it under that name; no file name is
    // queued for a dialog.
    EXPECT_TRUE(f.w->FormCloseQuery());
    EXPECT_FALSE(f.w->ED.FEdited);

    // The recent list comes back at the next start; a file gone since is shown as such.
    fs::remove(files[5]);
    // A tag of its own gives this fixture another folder; the first one's files and recent list
    // are still needed.
    Fixture again("kelm_spritesmith_again");
    fs::copy_file(f.dir / "recentfiles", again.dir / "recentfiles",
                  fs::copy_options::overwrite_existing);
    // The list is read when a window is constructed. The window inside the second fixture was made
    // before the copy, so another one is built on that folder. It drops the deleted d5: 10 - 1 =
    // 9.
    TFrmMain reread(again.dir.string());
    EXPECT_EQ(reread.RecentFiles.size(), 9u);
    fs::remove(files[6]);
    // The first window still holds all ten entries. Entry 0 is d10, so entry 4 is d6, the file
    // just removed.
    f.w->ReopenClick(4);
    ASSERT_FALSE(f.messages.empty());
    EXPECT_EQ(f.messages.back().second, "Error: File no longer exists!");
}
TEST(SpriteSmith, AnsweringYesKeepsTheDocumentUntilItIsSaved) {
    Fixture f;
    f.New(4, 4, 1);
    f.w->SetColour(Red, 1, false);
    f.Click(1, 1);
    ASSERT_TRUE(f.w->ED.FEdited);
    f.answer = QMessageBox::Yes;
    // Fills in only the width, so a canvas still 4 wide afterwards shows that the command stopped.
    // The width is captured by value because the handler stays in the fixture after this call
    // returns.
    const auto newFromTheWindow = [&](int32_t width) {
        f.onDialog = [width](QDialog& d) {
            auto* n = dynamic_cast<TFrmNew*>(&d);
            if (!n) return false;
            n->Width->setText(QString::number(width));
            n->OkClick();
            return true;
        };
        f.w->NewClick();
    };

    // The name is called off: nothing is written, the drawing stays.
    newFromTheWindow(9);
    EXPECT_EQ(f.w->ED.Width(), 4);
    EXPECT_EQ(f.Opacity(1, 1, 1), 255);

    // The write fails (a plain file stands where the folder should be): the error is shown and
    // the document stays, still unsaved; closing is refused the same way.
    std::ofstream(f.dir / "blocker") << "x";
    f.saveAnswers = {(f.dir / "blocker" / "pic.smd").string()};
    newFromTheWindow(9);
    EXPECT_FALSE(f.errors.empty());
    EXPECT_EQ(f.w->ED.Width(), 4);
    EXPECT_TRUE(f.w->ED.FEdited);
    // The failed attempt used up the queued name, so it has to be queued again.
    f.saveAnswers = {(f.dir / "blocker" / "pic.smd").string()};
    EXPECT_FALSE(f.w->FormCloseQuery());
    // A sprite set that cannot be written leaves the document unsaved too.
    EXPECT_THROW(f.w->Save((f.dir / "blocker" / "pic.gms").string()), Exception);
    // Called directly, Save lets the exception out; through the New command the failure ended up
    // in the error box. The edited mark must survive either way.
    EXPECT_TRUE(f.w->ED.FEdited);

    // Saved under a name, the command goes on.
    f.saveAnswers = {(f.dir / "pic.smd").string()};
    newFromTheWindow(9);
    EXPECT_TRUE(fs::exists(f.dir / "pic.smd"));
    EXPECT_EQ(f.w->ED.Width(), 9);
}

TEST(SpriteSmith, ResizeMovesPixelsAndMarksTheDocument) {
    Fixture f;
    f.New(6, 4, 1);
    f.w->SetColour(Red, 1, false);
    f.Click(0, 0);
    f.w->ED.FEdited = false;
    f.onDialog = [](QDialog& d) {
        auto* r = dynamic_cast<TFrmResize*>(&d);
        if (!r) return false;
        // The values are columns added at each side, negative ones cut away: 6 + 2 - 2 = 6. The
        // width stays the same while the pixel at (0, 0) moves to (2, 0).
        r->Left->setValue(2);
        r->Right->setValue(-2);
        r->OkClick();
        return true;
    };
    f.w->ResizeClick();
    EXPECT_EQ(f.w->ED.Width(), 6);
    EXPECT_EQ(f.Opacity(1, 2, 0), 255);
    EXPECT_EQ(f.Opacity(1, 0, 0), 0);
    EXPECT_TRUE(f.w->ED.FEdited);
    EXPECT_EQ(f.w->StatusPanels[1]->text().toStdString(), "6x4");
}

TEST(SpriteSmith, BackgroundsComeFromTheProgramFolder) {
    const fs::path dir = kelm::test::FreshFolder("kelm_spritesmith_backgrounds");
    fs::create_directories(dir / "Backgrounds");
    QImage grass(8, 8, QImage::Format_RGB32);
    grass.fill(qRgb(10, 200, 10));
    ASSERT_TRUE(grass.save(QString::fromStdString((dir / "Backgrounds" / "grass.png").string())));
    std::ofstream(dir / "Backgrounds" / "notes.txt") << "x";
    // The Backgrounds folder is read during construction, so the files are put there first. The
    // text file beside the picture is not listed.
    TFrmMain w(dir.string());
    ASSERT_EQ(w.Backgrounds.size(), 1u);
    EXPECT_EQ(w.BackgroundMenu->actions().size(), 1);
    EXPECT_EQ(w.BackgroundMenu->actions()[0]->text().toStdString(), "grass");
    EXPECT_FALSE(w.ED.FCurBackground.isNull());
    w.ExecDialog = [](QDialog& d) {
        auto* n = dynamic_cast<TFrmNew*>(&d);
        if (n) n->OkClick();
        return n != nullptr;
    };
    w.NewClick();
    // A background is already chosen but not drawn until its action is switched on; the action
    // then changes the canvas and the preview together.
    EXPECT_NE(w.BackImg->Picture().pixel(0, 0), qRgb(10, 200, 10));
    w.ActBackground->trigger();
    EXPECT_EQ(w.BackImg->Picture().pixel(0, 0), qRgb(10, 200, 10));
    EXPECT_EQ(w.PreviewBack->Picture().pixel(0, 0), qRgb(10, 200, 10));
    w.ActBackground->trigger();
    EXPECT_NE(w.BackImg->Picture().pixel(0, 0), qRgb(10, 200, 10));
}

TEST(SpriteSmith, OpensTheDemoSpriteSets) {
    Fixture f;
    const fs::path set = fs::path(KELM_BUILT_SPRITES_DIR) / "people" / "apeman.gmz";
    ASSERT_TRUE(fs::exists(set));
    f.Open(set);
    EXPECT_GT(f.w->ED.Doc->FrameCount(), 1);
    EXPECT_EQ(f.w->StatusPanels[1]->text().toStdString(),
              std::to_string(f.w->ED.Width()) + "x" + std::to_string(f.w->ED.Height()));
    // Runs one preview step by hand instead of waiting for the timer.
    f.w->PreviewTimerTimer();
    EXPECT_FALSE(f.w->PreviewImg->Picture().isNull());
}

} // namespace
} // namespace kelm::spritesmith::test

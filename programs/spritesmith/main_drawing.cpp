// The interactive half of the main window: colour slots with the hue/saturation palette, the
// luminosity strips and the depth sliders; the pencil, dropper and eraser on the current colour
// layer, side-colour mask or depth buffer; the selection, its overlay and the clipboard; the
// current frame's attachment points.
#include "platform/qt/clipboard_image.h"
#include "programs/spritesmith/main_window.h"
#include "tools/content/qv_palette.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <limits>

namespace kelm::spritesmith {

namespace {

// BuildPanels gives the palette widget 128x128 pixels and the strips a height of 128, so a mouse
// position is at the same time a picture position. Change these sizes together with the geometry
// there.
constexpr int32_t PaletteSize = 128;
constexpr int32_t StripHeight = 128;

content::TRGBTriple ToTriple(QRgb c) {
    return content::MakeTriple(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)));
}

QRgb FromTriple(const content::TRGBTriple& t) {
    return qRgb(t.rgbtRed, t.rgbtGreen, t.rgbtBlue);
}

// Through 5-6-5 and back: only colours that a layer can hold.
QRgb Through565(const content::TRGBTriple& t) {
    return FromTriple(content::hicolor_to_color(content::color_to_hicolor(t)));
}

// The swatch, the strip and the pencil share this rounding, so a colour chosen here looks the same
// once a layer stores it.
QRgb Hsl565(long double h, long double s, long double l) {
    return Through565(content::HSLToRGB2(h, s, l));
}

QRgb Grey(int32_t v) {
    return qRgb(v, v, v);
}

// Takes 64 bits so that the caller's subtraction cannot overflow first. 40000 comes out as 32767.
int16_t ClampI16(int64_t v) {
    return int16_t(std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(),
                                       std::numeric_limits<int16_t>::max()));
}

// Low byte first, whatever the machine's own byte order: -2 is 0xFFFE and is written as FE FF.
// GetI16 reads the same order back.
void PutI16(uint8_t* at, int16_t v) {
    at[0] = uint8_t(uint16_t(v) & 0xFF);
    at[1] = uint8_t(uint16_t(v) >> 8);
}

int16_t GetI16(const uint8_t* at) {
    return int16_t(uint16_t(at[0] | (at[1] << 8)));
}

} // namespace

// ---- colours ----

QRgb TFrmMain::PalImgCol(int32_t x, int32_t y) const {
    // Hue runs from 0 at the left to 127/128 at the right; saturation runs from 127/128 in the top
    // row down to 0 in the bottom row. Lightness stays at one half, since the strip beside the
    // palette chooses it.
    const QRgb c = Hsl565((long double)x / PaletteSize,
                          (long double)(PaletteSize - y - 1) / PaletteSize, 0.5L);
    // Without a document the palette is drawn in greys, so it must be built again when a document
    // arrives; AfterLoad does that.
    if (HasDocument()) return c;
    return Grey((qRed(c) + qGreen(c) + qBlue(c)) / 3);
}

void TFrmMain::MakePaletteImg() {
    QImage image(PaletteSize, PaletteSize, QImage::Format_RGB32);
    for (int32_t y = 0; y < PaletteSize; ++y)
        for (int32_t x = 0; x < PaletteSize; ++x)
            image.setPixel(x, y, PalImgCol(x, y));
    PaletteImg->SetPicture(image);
}

// Draws the slot's strip: the hue and saturation of the colour at each lightness from black to
// white.
void TFrmMain::MakePaletteLumImg(int32_t slot, QRgb colour) {
    const content::THSLArray hsl = content::RGBToHSL(ToTriple(colour));
    QImage image(17, StripHeight, QImage::Format_RGB32);
    for (int32_t r = 0; r < StripHeight; ++r) {
        const QRgb c =
            Hsl565(hsl[content::HSL_H], hsl[content::HSL_S], (long double)r / (StripHeight - 1));
        // Row r has lightness r/127 and is painted at 127 - r, so white is at the top and black at
        // the bottom. StripPick inverts y in the same way.
        for (int32_t x = 0; x < 17; ++x)
            image.setPixel(x, StripHeight - 1 - r, c);
    }
    LumStrip[size_t(slot)]->SetPicture(image);
}

// Makes a colour the slot's current one for the active edit mode and brings swatch, strip, marker
// and depth slider into line. The marker is placed from SlotLum, not from the colour, so callers
// must set SlotLum first. keepStrip leaves the strip as it is when just the lightness has changed.
void TFrmMain::SetColour(QRgb colour, int32_t slot, bool keepStrip) {
    QFrame* swatch = Swatch[size_t(slot)];
    const QRgb shown = swatch->palette().color(QPalette::Window).rgb();
    // Nothing to do when the swatch shows the colour already. This return also ends the loop
    // through the depth slider below. The "set" property lets the first call through even if the
    // swatch's starting colour happens to match.
    if (shown == (colour | 0xFF000000u) && swatch->property("set").toBool()) return;
    swatch->setProperty("set", true);
    Colours[size_t(ED.FCurEditType)][size_t(slot)] = colour;
    QPalette pal = swatch->palette();
    pal.setColor(QPalette::Window, QColor(colour));
    swatch->setPalette(pal);
    if (!keepStrip) MakePaletteLumImg(slot, colour);
    const int32_t top = LumStrip[size_t(slot)]->y();
    // The marker is 7 pixels high, so 4 is taken off to centre it on the lightness: at 0.5 it
    // stands at top + 128 - 64 - 4 = top + 60.
    LumMarker[size_t(slot)]->move(
        LumMarker[size_t(slot)]->x(),
        top + StripHeight - int32_t(std::lround(StripHeight * double(SlotLum[size_t(slot)]))) - 4);
    // The slider holds 255 minus the depth. Setting it runs DepthSliderChange, which calls
    // SetColour again with the same grey; the swatch has been updated by then, so that inner call
    // returns at once. Moving this block above the swatch update would break that.
    if (ED.FCurEditType == EditZBuff) {
        QSlider* slider = DepthSlider[size_t(slot)];
        if (slider->value() != 255 - qRed(colour)) slider->setValue(255 - qRed(colour));
    }
}

// Takes hue and saturation from the clicked point and keeps the lightness the slot already had.
// The left button sets slot 1, any other button slot 0.
void TFrmMain::PalettePick(int32_t x, int32_t y, Qt::MouseButton button) {
    if (x < 0 || y < 0 || x >= PaletteSize || y >= PaletteSize) return;
    const int32_t slot = button == Qt::LeftButton ? 1 : 0;
    const QRgb c = PalImgCol(x, y);
    const content::THSLArray hsl = content::RGBToHSL(ToTriple(c));
    SlotHSL[size_t(slot)][content::HSL_H] = hsl[content::HSL_H];
    SlotHSL[size_t(slot)][content::HSL_S] = hsl[content::HSL_S];
    // Two steps: the first call rebuilds the strip for the new hue, the second sets the colour at
    // the slot's own lightness and leaves the strip alone.
    SetColour(c, slot, false);
    SetColour(Hsl565(hsl[content::HSL_H], hsl[content::HSL_S], SlotLum[size_t(slot)]), slot, true);
}

// Changes the slot's lightness alone. Hue and saturation come from SlotHSL and not from the stored
// colour, so dragging down to black and up again brings the old hue back.
void TFrmMain::StripPick(int32_t slot, int32_t y) {
    if (y < 0 || y >= StripHeight) return;
    // y = 0 gives 127/127 = 1, y = 127 gives 0, and y = 64 gives 63/127, about 0.496.
    const long double lum = (long double)(StripHeight - y - 1) / (StripHeight - 1);
    SlotLum[size_t(slot)] = lum;
    SlotHSL[size_t(slot)][content::HSL_L] = lum;
    const int32_t top = LumStrip[size_t(slot)]->y();
    // The marker is moved here as well because SetColour returns early when the new lightness
    // rounds to the 5-6-5 colour already shown; without this it would stick during a slow drag.
    LumMarker[size_t(slot)]->move(LumMarker[size_t(slot)]->x(),
                                  top + StripHeight -
                                      int32_t(std::lround(StripHeight * double(lum))) - 4);
    SetColour(
        Hsl565(SlotHSL[size_t(slot)][content::HSL_H], SlotHSL[size_t(slot)][content::HSL_S], lum),
        slot, true);
}

// Loads both slots with the colours remembered for the current edit mode. FCurEditType must hold
// the new mode before the call.
void TFrmMain::SetColoursFromEditMode() {
    for (int32_t slot : {1, 0}) {
        const QRgb c = Colours[size_t(ED.FCurEditType)][size_t(slot)];
        SlotHSL[size_t(slot)] = content::RGBToHSL(ToTriple(c));
        SlotLum[size_t(slot)] = SlotHSL[size_t(slot)][content::HSL_L];
        SetColour(c, slot, false);
    }
}

// Turns a slider position into a depth: position 0 is 255, position 255 is 0. It runs for changes
// made by code as well as by the user.
void TFrmMain::DepthSliderChange(int32_t slot) {
    const int32_t v = 255 - DepthSlider[size_t(slot)]->value();
    DepthLabel[size_t(slot)]->setText(QString::number(v));
    // The label follows in all modes, but in the other modes the slider must not overwrite the
    // slot's colour.
    if (ED.FCurEditType == EditZBuff) {
        SlotHSL[size_t(slot)] = content::RGBToHSL(ToTriple(Grey(v)));
        SlotLum[size_t(slot)] = SlotHSL[size_t(slot)][content::HSL_L];
        SetColour(Grey(v), slot, false);
    }
}

// ---- drawing ----

QPoint TFrmMain::CanvasPoint(int32_t x, int32_t y) const {
    // FZoom is 0 for a moment while a zoom is being forced, so it is raised to 1 before dividing.
    // At zoom 4 the position 10 falls on canvas pixel 2.
    const int32_t zoom = std::max(ED.FZoom, 1);
    return {x / zoom, y / zoom};
}

// Checking the action does not trigger it, so this does not call itself again; the exclusive group
// unchecks the previous tool.
void TFrmMain::ChooseTool(int32_t tool) {
    ED.FDrawTool = tool;
    ToolActions[size_t(tool)]->setChecked(true);
}

void TFrmMain::EditMouseDown(int32_t x, int32_t y, Qt::MouseButton button) {
    if (!HasDocument()) return;
    const QPoint p = CanvasPoint(x, y);
    if (ED.FDrawTool == ToolSelection) {
        // A selection started outside the canvas is pulled to the nearest edge pixel. Drawing is
        // not clamped: DrawOnLayer drops points that are outside.
        SelectionAnchor =
            QPoint(std::clamp(p.x(), 0, ED.Width() - 1), std::clamp(p.y(), 0, ED.Height() - 1));
        // Until the mouse moves, the selection is a single pixel, which hides the overlay and
        // disables Copy, Cut and Delete. A plain click therefore works as a deselect.
        UpdateSelection(SelectionAnchor.x(), SelectionAnchor.y(), SelectionAnchor.x(),
                        SelectionAnchor.y());
        return;
    }
    DrawOnLayer(p.x(), p.y(), button == Qt::LeftButton ? 1 : 0);
}

void TFrmMain::EditMouseMove(int32_t x, int32_t y, Qt::MouseButtons buttons) {
    if (!HasDocument()) return;
    const QPoint p = CanvasPoint(x, y);
    StatusPanels[0]->setText(QString::number(p.x()) + "," + QString::number(p.y()));
    // The position is shown in the status bar even with no button held; drawing and selecting need
    // one.
    if (buttons == Qt::NoButton) return;
    if (ED.FDrawTool == ToolSelection) {
        UpdateSelection(SelectionAnchor.x(), SelectionAnchor.y(),
                        std::clamp(p.x(), 0, ED.Width() - 1),
                        std::clamp(p.y(), 0, ED.Height() - 1));
        return;
    }
    DrawOnLayer(p.x(), p.y(), (buttons & Qt::LeftButton) ? 1 : 0);
}

// The common entry of the three drawing tools: it checks that drawing is allowed, prepares the
// buffer of the edit mode and runs the tool. slot chooses the colour, 1 for the left button.
void TFrmMain::DrawOnLayer(int32_t x, int32_t y, int32_t slot) {
    content::TSMDFrame* f = CurFrame();
    // Busy is set while a document loads or a frame is being switched, and FDrawLock for one
    // second after loading. The tools use CurFrame and Undo without checking them again.
    if (!f || ED.Busy || ED.FDrawLock || !Undo) return;
    if (x < 0 || y < 0 || x >= ED.Width() || y >= ED.Height()) return;
    // The tools index SideCol and ZBuff directly, so the setup call has to come before them.
    if (ED.FCurEditType == EditSideCol) {
        ED.SetupSideCol();
        ActShowSideCols->setEnabled(true);
    } else if (ED.FCurEditType == EditZBuff) {
        ED.SetupZBuff();
    }
    switch (ED.FDrawTool) {
    case ToolPencil:
        DrawOnLayer_Pencil(x, y, slot);
        FinishedDrawing(x, y);
        break;
    case ToolDropper:
        // The dropper changes no pixel, so it skips FinishedDrawing and leaves undo, preview and
        // the edited mark alone.
        DrawOnLayer_Dropper(x, y, slot);
        break;
    case ToolEraser:
        DrawOnLayer_Eraser(x, y);
        FinishedDrawing(x, y);
        break;
    default:
        break;
    }
}

// Changes one pixel of the picture on screen, so a stroke need not rebuild the whole layer image.
void TFrmMain::SetLayerImgPixel(int32_t image, int32_t x, int32_t y, QRgb colour) {
    ED.LayerImg(image)->SetPixel(x, y, colour);
}

// Writes one pixel twice, into the frame's data and into the picture on screen. Both have to
// change together, or the canvas shows something other than what is saved.
void TFrmMain::DrawOnLayer_Pencil(int32_t x, int32_t y, int32_t slot) {
    content::TSMDFrame& f = *CurFrame();
    content::TSMDLayer& layer = f.Layers.at(f.Selected);
    ED.Doc->SetupLayer(layer);
    // Buffers are stored row by row: at width 10, the pixel x = 3, y = 2 has index 23.
    const size_t p = size_t(y) * size_t(ED.Width()) + size_t(x);
    const QRgb colour = Colours[size_t(ED.FCurEditType)][size_t(slot)];
    uint8_t r, g, b;
    // The layer's own colour at this pixel, needed below to tint the side-colour overlay.
    content::w5652rgb((*layer.RGB16)[p], r, g, b);
    const bool opaque = (*layer.Trans)[p] != 0;
    switch (ED.FCurEditType) {
    case EditRGB: {
        (*layer.RGB16)[p] = content::color_to_hicolor(ToTriple(colour));
        (*layer.Trans)[p] = 255;
        // The screen gets the colour after its trip through 5-6-5, which is what the layer now
        // holds.
        const QRgb shown = Through565(ToTriple(colour));
        // Layers count from 1 and their images from 0, so layer 1 is drawn in image 0.
        SetLayerImgPixel(f.Selected - 1, x, y, shown | 0xFF000000u);
        break;
    }
    case EditSideCol:
        // Side colour and depth are painted just where the selected layer is opaque; elsewhere the
        // pencil leaves the mask as it is.
        if (!opaque) break;
        (*f.SideCol)[p] = 255;
        // Marked pixels show as green, brighter where the layer is brighter: an average of 90
        // gives 190, and 200 would give 300 and is cut to 255. The overlay pixel keeps its alpha.
        SetLayerImgPixel(SideColImg, x, y,
                         qRgba(0, std::min((r + g + b) / 3 + 100, 255), 0,
                               qAlpha(ED.LayerImg(SideColImg)->Picture().pixel(x, y))));
        break;
    case EditZBuff:
        if (!opaque) break;
        (*f.ZBuff)[p] = uint8_t(qRed(colour));
        // Depth colours are greys, so the red channel alone carries the value.
        SetLayerImgPixel(ZBuffImg, x, y,
                         qRgba(qRed(colour), qRed(colour), qRed(colour),
                               qAlpha(ED.LayerImg(ZBuffImg)->Picture().pixel(x, y))));
        break;
    default:
        break;
    }
}

// Picks up the colour or depth under the mouse into the slot. The opacity of the selected layer
// decides in depth mode too.
void TFrmMain::DrawOnLayer_Dropper(int32_t x, int32_t y, int32_t slot) {
    content::TSMDFrame& f = *CurFrame();
    content::TSMDLayer& layer = f.Layers.at(f.Selected);
    ED.Doc->SetupLayer(layer);
    const size_t p = size_t(y) * size_t(ED.Width()) + size_t(x);
    // The mode check is needed although the Dropper action is disabled for side colours: switching
    // the mode disables the action but leaves FDrawTool as it was.
    if ((*layer.Trans)[p] == 0 || ED.FCurEditType == EditSideCol) return;
    const QRgb c = ED.FCurEditType == EditZBuff
                       ? Grey((*f.ZBuff)[p])
                       : FromTriple(content::hicolor_to_color((*layer.RGB16)[p]));
    // The slot's hue, saturation and lightness are updated first, because SetColour places the
    // marker from SlotLum and later strip picks build on SlotHSL.
    SlotHSL[size_t(slot)] = content::RGBToHSL(ToTriple(c));
    SlotLum[size_t(slot)] = SlotHSL[size_t(slot)][content::HSL_L];
    SetColour(c, slot, false);
}

// Clears one pixel of whatever the edit mode works on: opacity, side-colour mark or depth.
void TFrmMain::DrawOnLayer_Eraser(int32_t x, int32_t y) {
    content::TSMDFrame& f = *CurFrame();
    content::TSMDLayer& layer = f.Layers.at(f.Selected);
    ED.Doc->SetupLayer(layer);
    const size_t p = size_t(y) * size_t(ED.Width()) + size_t(x);
    uint8_t r, g, b;
    content::w5652rgb((*layer.RGB16)[p], r, g, b);
    switch (ED.FCurEditType) {
    case EditRGB:
        (*layer.Trans)[p] = 0;
        // Erasing sets the opacity to 0 and leaves the colour in RGB16; the picture keeps that
        // colour with alpha 0.
        SetLayerImgPixel(f.Selected - 1, x, y, qRgba(r, g, b, 0));
        break;
    case EditSideCol: {
        (*f.SideCol)[p] = 0;
        // Dividing by 4 and not 3 makes unmarked pixels darker than the layer itself, so the green
        // marks stand out: three channels of 200 give 150.
        const int32_t grey = (r + g + b) / 4;
        SetLayerImgPixel(
            SideColImg, x, y,
            qRgba(grey, grey, grey, qAlpha(ED.LayerImg(SideColImg)->Picture().pixel(x, y))));
        break;
    }
    case EditZBuff:
        if ((*layer.Trans)[p] == 0) break;
        (*f.ZBuff)[p] = 0;
        SetLayerImgPixel(ZBuffImg, x, y,
                         qRgba(0, 0, 0, qAlpha(ED.LayerImg(ZBuffImg)->Picture().pixel(x, y))));
        break;
    default:
        break;
    }
}

// Ends a change of one pixel. StartPreview restarts its timer on each call, so the preview is
// redrawn when the stroke pauses and not for each pixel.
void TFrmMain::FinishedDrawing(int32_t x, int32_t y) {
    Undo->UndoAddPixel(x, y);
    CurFrame()->Edited = true;
    StartPreview();
    MarkUnsaved();
}

// ---- selection and clipboard ----

void TFrmMain::UpdateSelection(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The corners may come in any order, and both are part of the selection: a drag from (5,7) to
    // (2,3) becomes 2, 3, 5, 7.
    Selection = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    SelectionTimerTimer();
    UpdateCommands();
}

void TFrmMain::SelectAllClick() {
    if (HasDocument()) UpdateSelection(0, 0, ED.Width() - 1, ED.Height() - 1);
}

void TFrmMain::SelectNoneClick() {
    Selection = {};
    SelectionTimerTimer();
    UpdateCommands();
}

// Redraws the selection overlay, or hides it when there is no selection to show.
void TFrmMain::SelectionTimerTimer() {
    if (ED.FLayerImgs.size() <= size_t(SelectionImg)) return;
    TLayerImage* overlay = ED.LayerImg(SelectionImg);
    // A single pixel does not count as a selection; UpdateCommands applies the same rule to Copy,
    // Cut and Delete.
    const bool covers = HasDocument() && !Selection.Empty() &&
                        (Selection.Right > Selection.Left || Selection.Bottom > Selection.Top);
    if (!covers) {
        overlay->hide();
        return;
    }
    // When zoomed in, the overlay has two pixels for each canvas pixel, which makes the border
    // half a canvas pixel wide.
    const int32_t k = ED.FZoom > 1 ? 2 : 1;
    QImage image(ED.Width() * k, ED.Height() * k, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const int32_t left = Selection.Left * k, top = Selection.Top * k;
    // k - 1 takes in the second half of the last pixel: with k = 2, columns 1 to 3 cover overlay
    // columns 2 to 7.
    const int32_t right = Selection.Right * k + (k - 1), bottom = Selection.Bottom * k + (k - 1);
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x) {
            // The border alternates yellow and black so that it shows on light and dark pictures;
            // the inside is just darkened.
            const bool border = x == left || x == right || y == top || y == bottom;
            if (border)
                image.setPixel(x, y,
                               (x + y) % 2 == 0 ? qRgba(255, 255, 0, 150) : qRgba(0, 0, 0, 150));
            else
                image.setPixel(x, y, qRgba(0, 0, 0, 50));
        }
    overlay->SetPicture(image);
    overlay->show();
    overlay->raise();
}

void TFrmMain::Copy1Click() {
    if (!HasDocument() || !ActCopy->isEnabled()) return;
    // The picture follows the edit mode: side-colour mask, depth, or the selected layer by itself.
    const content::TPngImage& png = ED.FCurEditType == EditSideCol ? ED.GetSideColAsPNG()
                                    : ED.FCurEditType == EditZBuff
                                        ? ED.GetZBuffAsPNG()
                                        : ED.GetLayerAsPNG(CurFrame()->Selected);
    platform::ClipboardImage image;
    // The selection includes its last column and row, hence the + 1. The enabled check above
    // guarantees that it covers at least two pixels.
    image.Width = Selection.Right - Selection.Left + 1;
    image.Height = Selection.Bottom - Selection.Top + 1;
    image.Pixels.reserve(size_t(image.Width) * size_t(image.Height) * 4);
    for (int32_t y = Selection.Top; y <= Selection.Bottom; ++y)
        for (int32_t x = Selection.Left; x <= Selection.Right; ++x) {
            const uint8_t* px = png.Pixel(x, y);
            // The first and third bytes change places between the PNG pixel and the clipboard
            // pixel; the fourth is kept.
            image.Pixels.insert(image.Pixels.end(), {px[2], px[1], px[0], px[3]});
        }
    if (!platform::SetClipboardImage(image)) ShowError("The clipboard cannot be reached");
}

void TFrmMain::Cut1Click() {
    // Copying comes first because Delete1Click clears the pixels that are to be copied.
    Copy1Click();
    Delete1Click();
}

void TFrmMain::Delete1Click() {
    content::TSMDFrame* f = CurFrame();
    if (!f || !ActDelete->isEnabled()) return;
    // Strokes still waiting for the undo timer are closed first, so they do not merge with the
    // deletion.
    if (Undo->TimerRunning) Undo->UpdateUndoData();
    const int32_t w = ED.Width();
    for (int32_t y = Selection.Top; y <= Selection.Bottom; ++y)
        for (int32_t x = Selection.Left; x <= Selection.Right; ++x) {
            const size_t p = size_t(y) * size_t(w) + size_t(x);
            if (ED.FCurEditType == EditSideCol) {
                ED.SetupSideCol();
                (*f->SideCol)[p] = 0;
            } else if (ED.FCurEditType == EditZBuff) {
                ED.SetupZBuff();
                (*f->ZBuff)[p] = 0;
            } else {
                content::TSMDLayer& layer = f->Layers.at(f->Selected);
                ED.Doc->SetupLayer(layer);
                (*layer.Trans)[p] = 0;
            }
        }
    // The picture is rebuilt once after the loop, which costs less than updating it pixel by
    // pixel.
    if (ED.FCurEditType == EditSideCol)
        ED.UpdateSideColLayerImg();
    else if (ED.FCurEditType == EditZBuff)
        ED.UpdateZBuffLayerImg();
    else
        ED.UpdateSelectedLayerImg();
    Undo->UndoAddRect(Selection);
    f->Edited = true;
    MarkUnsaved();
    StartPreview();
}

// ---- attachment points ----

void TFrmMain::BuildExtraDataList() {
    // Clearing the list could report a selection change and run ExtraDataListClick in the middle
    // of the rebuild.
    ExtraDataList->blockSignals(true);
    ExtraDataList->clear();
    if (content::TSMDFrame* f = CurFrame()) {
        // A point takes 6 bytes: x, y and z of 16 bits each. The smaller of the two sizes counts,
        // and an incomplete point at the end is not listed: 20 bytes give 3 points.
        const size_t count = std::min<size_t>(f->ExtraDataSize, f->ExtraData.size()) / 6;
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* at = &f->ExtraData[i * 6];
            // x and y are stored relative to the centre and shown from the top left corner: -5 in
            // a frame 64 wide appears as 27. z is shown as stored.
            ExtraDataList->addItem(QString::number(ED.Width() / 2 + GetI16(at)) + ", " +
                                   QString::number(ED.Height() / 2 + GetI16(at + 2)) + ", " +
                                   QString::number(GetI16(at + 4)));
        }
    }
    ExtraDataList->blockSignals(false);
}

void TFrmMain::ExtraDataListClick() {
    const int32_t row = ExtraDataList->currentRow();
    // A list can keep a current row while nothing is selected, so both are checked.
    const bool selected = row >= 0 && !ExtraDataList->selectedItems().isEmpty();
    EDEditButton->setEnabled(selected);
    EDDeleteButton->setEnabled(selected);
    content::TSMDFrame* f = CurFrame();
    if (!selected || !f || size_t(row + 1) * 6 > f->ExtraData.size()) return;
    const uint8_t* at = &f->ExtraData[size_t(row) * 6];
    EDX->setText(QString::number(ED.Width() / 2 + GetI16(at)));
    EDY->setText(QString::number(ED.Height() / 2 + GetI16(at + 2)));
    EDZ->setText(QString::number(GetI16(at + 4)));
}

namespace {

// The point the three fields give (each 0 when empty or invalid), relative to the centre.
std::array<int16_t, 3> FieldPoint(const QLineEdit* x, const QLineEdit* y, const QLineEdit* z,
                                  int32_t width, int32_t height) {
    // Text too large for 64 bits fails to convert and also counts as 0.
    auto read = [](const QLineEdit* e) {
        bool ok = false;
        const qlonglong v = e->text().toLongLong(&ok);
        return ok ? int64_t(v) : int64_t(0);
    };
    // The centre is taken off before clamping: x = 10 at width 64 gives -22, while 99999 gives
    // 99967 and is cut to 32767.
    return {ClampI16(read(x) - width / 2), ClampI16(read(y) - height / 2), ClampI16(read(z))};
}

} // namespace

void TFrmMain::EDAddButtonClick() {
    content::TSMDFrame* f = CurFrame();
    // ExtraDataSize has 16 bits, so a point that would take the data past 65535 bytes is not
    // added.
    if (!f || f->ExtraData.size() + 6 > 0xFFFF) return;
    const auto point = FieldPoint(EDX, EDY, EDZ, ED.Width(), ED.Height());
    // Bytes beyond ExtraDataSize are dropped first, so that the new point follows the last one
    // that counts: 20 bytes with a size of 12 become 18.
    f->ExtraData.resize(std::min<size_t>(f->ExtraData.size(), f->ExtraDataSize) + 6);
    uint8_t* at = &f->ExtraData[f->ExtraData.size() - 6];
    for (int c = 0; c < 3; ++c)
        PutI16(at + c * 2, point[size_t(c)]);
    f->ExtraDataSize = uint16_t(f->ExtraData.size());
    BuildExtraDataList();
    ExtraDataList->setCurrentRow(ExtraDataList->count() - 1);
    MarkUnsaved();
}

void TFrmMain::EDEditButtonClick() {
    content::TSMDFrame* f = CurFrame();
    const int32_t row = ExtraDataList->currentRow();
    if (!f || row < 0 || size_t(row + 1) * 6 > f->ExtraData.size()) return;
    // The row and the fields are read before the list is rebuilt, since rebuilding clears the
    // current row.
    const auto point = FieldPoint(EDX, EDY, EDZ, ED.Width(), ED.Height());
    for (int c = 0; c < 3; ++c)
        PutI16(&f->ExtraData[size_t(row) * 6 + size_t(c) * 2], point[size_t(c)]);
    BuildExtraDataList();
    ExtraDataList->setCurrentRow(row);
    MarkUnsaved();
}

void TFrmMain::EDDeleteButtonClick() {
    content::TSMDFrame* f = CurFrame();
    const int32_t row = ExtraDataList->currentRow();
    if (!f || row < 0 || size_t(row + 1) * 6 > f->ExtraData.size()) return;
    f->ExtraData.erase(f->ExtraData.begin() + std::ptrdiff_t(row) * 6,
                       f->ExtraData.begin() + std::ptrdiff_t(row + 1) * 6);
    // The stored size must follow the vector, or the list and the saved frame disagree about the
    // number of points.
    f->ExtraDataSize = uint16_t(f->ExtraData.size());
    BuildExtraDataList();
    // The point that moved up is selected, or the new last one: after deleting row 3 of rows 0 to
    // 3, row 2 is chosen.
    if (ExtraDataList->count() > 0)
        ExtraDataList->setCurrentRow(std::min(row, ExtraDataList->count() - 1));
    // Called directly because the rebuild blocks signals: when the last point goes, nothing else
    // would disable Edit and Delete.
    ExtraDataListClick();
    MarkUnsaved();
}

} // namespace kelm::spritesmith

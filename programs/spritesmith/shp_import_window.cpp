/*
 * Lays runs of a sheet's frames over a document built from a sprite set and saves the result
 * beside the sheet. Load fills the document from the set, measures the depth and height ranges
 * that the depth ramp needs, and then applies the stored mappings. Clicks on the two strips set
 * StartF, CountF, DestF and Count2F, which AddClick turns into one line of ListBox. That list is
 * the record of the mappings: ApplyAll parses it again after a list is loaded and for the shadow
 * document. OkClick writes the document and the list before it confirms.
 */
#include "programs/spritesmith/shp_import_window.h"

#include "core/text/errors.h"
#include "programs/spritesmith/adjust_windows.h"
#include "tools/content/file_write.h"
#include "tools/content/point_import.h"
#include "tools/content/qv_palette.h"
#include "tools/content/shp.h"
#include "tools/content/smd.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>
#include <filesystem>
#include <limits>

namespace kelm::spritesmith {

namespace fs = std::filesystem;

namespace {

// The file beside `file` of the same name with the extension `ext`.
std::string CompanionFile(const std::string& file, const std::string& ext) {
    return fs::path(file).replace_extension(ext).string();
}

void LoadSetPalette(const std::string& file, content::TGM16_Palette& pal) {
    for (size_t n = 0; n < pal.size(); ++n)
        pal[n] = content::rgb2w565(uint8_t(n), uint8_t(n), uint8_t(n));
    content::LoadQVPalette16(CompanionFile(file, ".p16"), pal);
}

// A buffer of sw x sh pixels of `bytes` each, centred in dw x dh (the rest zero).
template <typename T>
std::vector<T> Centre(const std::vector<T>& src, int32_t sw, int32_t sh, int32_t dw, int32_t dh,
                      size_t per = 1) {
    // per counts values of T for one pixel, 3 for the sheet's byte colours. The target must be at
    // least as large as the source both ways, since a negative margin would index outside out; the
    // callers size their documents to the larger of both canvases.
    std::vector<T> out(size_t(dw) * size_t(dh) * per, T{});
    const int32_t left = (dw - sw) / 2, top = (dh - sh) / 2;
    for (int32_t y = 0; y < sh; ++y)
        for (int32_t x = 0; x < sw; ++x) {
            const size_t s = (size_t(y) * size_t(sw) + size_t(x)) * per;
            const size_t d = (size_t(y + top) * size_t(dw) + size_t(x + left)) * per;
            // A source shorter than sw x sh leaves its missing pixels at zero instead of being
            // read past its end.
            if (s + per <= src.size())
                std::copy_n(src.begin() + std::ptrdiff_t(s), per, out.begin() + std::ptrdiff_t(d));
        }
    return out;
}

// Stores picture, transparency, mask and depth into a document frame.
void SetSMDFrame(content::TSMD& doc, int32_t d, const std::vector<uint16_t>& colours,
                 const std::vector<uint8_t>& trans, std::vector<uint8_t> side,
                 std::vector<uint8_t> depth) {
    // The picture goes into layer 1, and at() throws if the frame has none. CopyLayer gets
    // pointers without lengths, so colours and trans must each cover the whole document canvas.
    content::TSMDFrame& f = *doc.Frame(d);
    f.Edited = true;
    doc.CopyLayer(f.Layers.at(1), colours.data(), trans.data());
    f.ZBuff = std::move(depth);
    f.SideCol = std::move(side);
}

} // namespace

int32_t GetID(int32_t i, int32_t count, int32_t count2) {
    // Runs of equal length map one to one. A count2 of zero or less also returns here, which keeps
    // it out of the division below.
    if (count == count2 || count2 <= 0) return i;
    // ceil((i + 1) / count2 * count) - 1, in whole numbers.
    const int64_t num = int64_t(i + 1) * count;
    // Adding count2 - 1 before dividing rounds up. With 16 frames onto 8, i = 0 gives (16 + 7) / 8
    // - 1 = 1; with 8 onto 16, i = 2 gives (24 + 15) / 16 - 1 = 1. The last i lands on count - 1,
    // the run's final frame.
    return int32_t((num + count2 - 1) / count2 - 1);
}

TSHPMapping ParseMapping(const std::string& line) {
    TSHPMapping m;
    size_t pos = 0;
    m.Start = content::ReadNextIntFromStr(line, pos);
    m.Count = content::ReadNextIntFromStr(line, pos);
    m.Dest = content::ReadNextIntFromStr(line, pos);
    // The fourth field is the rest of the line, so a further comma makes it no number.
    const std::string rest = pos < line.size() ? line.substr(pos) : std::string();
    size_t at = 0;
    // A fourth field that is no number gives a Count2 of 0, and CopyFramesFromSHP then lays no
    // frame.
    m.Count2 = rest.find(',') == std::string::npos ? content::ReadNextIntFromStr(rest, at) : 0;
    return m;
}

TFrmSHPImport::TFrmSHPImport(QWidget* parent) : TResultDialog(parent) {
    setWindowTitle(" ");
    resize(865, 528);
    auto* grid = new QGridLayout(this);
    Box1 = new QScrollArea(this);
    Box2 = new QScrollArea(this);
    Image1 = new TStripImage(nullptr);
    Image2 = new TStripImage(nullptr);
    Image1->OnRelease = [this](int32_t x, int32_t, Qt::MouseButton b) { Image1MouseUp(x, b); };
    Image2->OnRelease = [this](int32_t x, int32_t, Qt::MouseButton b) { Image2MouseUp(x, b); };
    Box1->setWidget(Image1);
    Box2->setWidget(Image2);
    grid->addWidget(Box1, 0, 0, 1, 8);
    grid->addWidget(Box2, 1, 0, 1, 8);
    StartLabel = new QLabel(this);
    CountLabel = new QLabel(this);
    DestLabel = new QLabel(this);
    Count2Label = new QLabel(this);
    int col = 0;
    for (auto [caption, value] :
         {std::pair{"Start Frame:", StartLabel}, std::pair{"Count:", CountLabel},
          std::pair{"Dest Frame:", DestLabel}, std::pair{"Count:", Count2Label}}) {
        grid->addWidget(new QLabel(caption, this), 2, col++);
        grid->addWidget(value, 2, col++);
    }
    AddButton = MakeButton("Add", this, nullptr, [this] { AddClick(); });
    DeleteButton = MakeButton("Delete", this, nullptr, [this] { DeleteButtonClick(); });
    LoadListButton = MakeButton("Load List", this, nullptr, [this] { LoadListClick(); });
    grid->addWidget(AddButton, 3, 0);
    grid->addWidget(DeleteButton, 3, 1);
    grid->addWidget(LoadListButton, 3, 2);
    ListBox = new QListWidget(this);
    connect(ListBox, &QListWidget::itemSelectionChanged, this, [this] { ListBoxClick(); });
    grid->addWidget(ListBox, 4, 0, 1, 8);
    HasShadows = new QCheckBox("Has Shadows", this);
    grid->addWidget(HasShadows, 5, 0, 1, 2);
    grid->addWidget(MakeButton("Ok", this, nullptr, [this] { OkClick(); }), 5, 6);
    grid->addWidget(MakeButton("Cancel", this, nullptr, [this] { reject(); }), 5, 7);
    AskImportFile = [this](const std::string& folder) {
        return QFileDialog::getOpenFileName(this, "", QString::fromStdString(folder),
                                            "*.import (*.import)")
            .toStdString();
    };
}

// Defined here because the header only declares TSHP, TGM_File and TSMD, and unique_ptr needs the
// full types to delete them.
TFrmSHPImport::~TFrmSHPImport() = default;

void TFrmSHPImport::CopyFramesFromGM(content::TSMD& doc, content::TGM_File& set,
                                     const content::TGM16_Palette& pal, int32_t n, int32_t d) {
    const int32_t sw = set.Width(), sh = set.Height(), dw = doc.Width(), dh = doc.Height();
    SetSMDFrame(doc, d, Centre(set.GetFrameRGB16(n, pal), sw, sh, dw, dh),
                Centre(set.GetFrameTrans(n), sw, sh, dw, dh),
                Centre(set.GetFrameSideCol(n), sw, sh, dw, dh),
                Centre(set.GetFrameZBuffer(n), sw, sh, dw, dh));
    content::TSMDFrame& f = *doc.Frame(d);
    const content::TGM_Frame& g = *set.Frame(n);
    f.ExtraData.clear();
    // The first four bytes of the set's extra data stay behind, so 10 bytes there become 6 here. A
    // frame with four bytes or fewer, or with a size beyond its data, ends up without points
    // because the list was cleared first.
    if (g.ExtraDataSize > 4 && g.ExtraData.size() >= g.ExtraDataSize)
        f.ExtraData.assign(g.ExtraData.begin() + 4, g.ExtraData.begin() + g.ExtraDataSize);
    f.ExtraDataSize = uint16_t(f.ExtraData.size());
}

// Leaves ExtraData alone, so the attachment points copied from the set survive a mapping. The
// ranges cover the whole set and the whole sheet, which gives rows equally far above the base of
// their own frame the same depth in each frame.
void TFrmSHPImport::CopyFramesFromSHP(content::TSMD& doc, content::TSHP& sheet,
                                      const TSHPMapping& m, const TRange& depth,
                                      const TRange& height) {
    const int32_t sw = sheet.FW, sh = sheet.FH, dw = doc.Width(), dh = doc.Height();
    for (int32_t i = 0; i < m.Count2; ++i) {
        const int32_t src = m.Start + GetID(i, m.Count, m.Count2);
        const int32_t dst = m.Dest + i;
        // Lists read from a file get here without the bounds check of AddClick, so frames outside
        // are skipped one by one and the rest of the run is still laid.
        if (src < 0 || src >= sheet.GetCount() || dst < 0 || dst >= doc.FrameCount()) continue;
        const std::vector<uint8_t> rgb = Centre(sheet.GetRGBFrame(src), sw, sh, dw, dh, 3);
        std::vector<uint16_t> colours(size_t(dw) * size_t(dh));
        for (size_t p = 0; p < colours.size(); ++p)
            colours[p] = content::rgb2w565(rgb[p * 3 + 2], rgb[p * 3 + 1], rgb[p * 3]);
        const std::vector<uint8_t> trans = Centre(sheet.GetAlphaFrame(src), sw, sh, dw, dh);
        std::vector<uint8_t> side = Centre(sheet.GetSideColFrame(src), sw, sh, dw, dh);
        // The depth ramp: the lowest opaque row takes the set's smallest depth.
        int32_t b = std::numeric_limits<int32_t>::max();
        // b becomes the height of the lowest opaque row, with the bottom row of the canvas as 1.
        // In a frame without opaque pixels it keeps its huge start value, but the loop below then
        // skips each pixel before using it.
        for (int32_t y = 0; y < dh; ++y)
            for (int32_t x = 0; x < dw; ++x)
                if (trans[size_t(y) * size_t(dw) + size_t(x)] != 0) b = std::min(b, dh - y);
        std::vector<uint8_t> z(trans.size(), 0);
        for (int32_t y = 0; y < dh; ++y)
            for (int32_t x = 0; x < dw; ++x) {
                const size_t p = size_t(y) * size_t(dw) + size_t(x);
                if (trans[p] == 0) continue;
                int64_t v = depth.Min;
                if (height.Diff > 0) {
                    // Rounded up. With depths 30 to 49, a height range of 4 and b = 2 on a canvas
                    // 8 high, row 6 gets 30, row 5 gets 30 + 5 (19 / 4 rounded up) and row 2 gets
                    // 30 + 76 / 4 = 49.
                    const int64_t num = int64_t(dh - y - b) * depth.Diff;
                    v += num / height.Diff + (num % height.Diff != 0 ? 1 : 0);
                }
                z[p] = uint8_t(std::clamp<int64_t>(v, 0, 255));
            }
        SetSMDFrame(doc, dst, colours, trans, std::move(side), std::move(z));
    }
}

TRange TFrmSHPImport::DepthRange(content::TSMD& doc) {
    // The start values are crossed, so a document without any depth leaves lo above hi and returns
    // the zero range.
    int32_t lo = 255, hi = 0;
    for (int32_t n = 0; n < doc.FrameCount(); ++n)
        if (const auto& z = doc.Frame(n)->ZBuff)
            for (uint8_t d : *z) {
                lo = std::min<int32_t>(lo, d);
                hi = std::max<int32_t>(hi, d);
            }
    if (lo > hi) return {};
    return {lo, hi - lo};
}

TRange TFrmSHPImport::HeightRange(content::TSHP& sheet) {
    // The bottom row has height 1: on a sheet 8 high, opaque rows 2 and 6 have heights 6 and 2 and
    // give {2, 4}. Centring shifts rows but keeps their distances, so Diff also holds on a larger
    // document canvas.
    int32_t lo = std::numeric_limits<int32_t>::max(), hi = std::numeric_limits<int32_t>::min();
    for (int32_t n = 0; n < sheet.GetCount(); ++n) {
        const std::vector<uint8_t>& a = sheet.GetAlphaFrame(n);
        for (int32_t y = 0; y < sheet.FH; ++y)
            for (int32_t x = 0; x < sheet.FW; ++x) {
                const size_t p = size_t(y) * size_t(sheet.FW) + size_t(x);
                if (p < a.size() && a[p] != 0) {
                    lo = std::min(lo, sheet.FH - y);
                    hi = std::max(hi, sheet.FH - y);
                }
            }
    }
    if (lo > hi) return {};
    return {lo, hi - lo};
}

void TFrmSHPImport::Load(const std::string& shpFile, const std::string& setFile) {
    DeleteButton->setEnabled(false);
    FNGMZ = setFile;
    FNSHP = shpFile;
    ListBox->clear();
    std::error_code ec;
    const std::string list = CompanionFile(shpFile, ".import");
    if (fs::is_regular_file(list, ec)) {
        const std::vector<uint8_t> bytes = content::ReadWholeFile(list);
        for (const std::string& line :
             content::SplitTextLines(std::string(bytes.begin(), bytes.end())))
            ListBox->addItem(QString::fromStdString(line));
    }
    // The old objects go first and the files are read into locals, so an exception while reading
    // leaves the window without a document rather than with the previous one.
    Sheet.reset();
    Set.reset();
    Doc.reset();
    auto sheet = std::make_unique<content::TSHP>();
    sheet->LoadFromFile(shpFile);
    sheet->LoadPaletteFromDir(content::SHP_Palette_Directory());
    auto set = std::make_unique<content::TGM_File>(content::GM_Type_Z);
    set->LoadFromFile(setFile);
    LoadSetPalette(setFile, Palette);
    const int32_t w = std::max(sheet->FW, set->Width()), h = std::max(sheet->FH, set->Height());
    // The document holds every frame at the larger of both canvases.
    content::CheckDocumentSize(shpFile + " with " + setFile, w, h, set->FrameCount());
    Doc = std::make_unique<content::TSMD>(uint16_t(w), uint16_t(h));
    Doc->AddFrame(set->FrameCount());
    for (int32_t n = 0; n < set->FrameCount(); ++n)
        CopyFramesFromGM(*Doc, *set, Palette, n, n);
    Sheet = std::move(sheet);
    Set = std::move(set);
    // Measured while the document holds only the set's frames; after a mapping the range would
    // include depths made by the ramp itself.
    SetDepth = DepthRange(*Doc);
    SheetHeight = HeightRange(*Sheet);
    for (int32_t i = 0; i < ListBox->count(); ++i)
        CopyFramesFromSHP(*Doc, *Sheet, ParseMapping(ListBox->item(i)->text().toStdString()),
                          SetDepth, SheetHeight);
    UpdateSHPPNG();
    UpdateSMDPNG();
    StartF = DestF = 0;
    CountF = Count2F = 1;
    Result = false;
    ShowValues();
}

void TFrmSHPImport::ShowValues() {
    StartLabel->setText(QString::number(StartF));
    CountLabel->setText(QString::number(CountF));
    DestLabel->setText(QString::number(DestF));
    Count2Label->setText(QString::number(Count2F));
}

void TFrmSHPImport::UpdateSHPPNG() {
    const int32_t n = Sheet->GetCount(), w = Sheet->FW, h = Sheet->FH;
    QImage strip = MakeStrip(n, w, h);
    for (int32_t k = 0; k < n; ++k) {
        const std::vector<uint8_t>& rgb = Sheet->GetRGBFrame(k);
        const std::vector<uint8_t>& a = Sheet->GetAlphaFrame(k);
        // A frame with too little data is not drawn but keeps its cell, so clicks on later cells
        // still give the right frame number.
        if (rgb.size() < size_t(w) * size_t(h) * 3 || a.size() < size_t(w) * size_t(h)) continue;
        QImage frame(w, h, QImage::Format_ARGB32);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const size_t p = size_t(y) * size_t(w) + size_t(x);
                frame.setPixel(x, y, qRgba(rgb[p * 3 + 2], rgb[p * 3 + 1], rgb[p * 3], a[p]));
            }
        DrawStripFrame(strip, k, w, frame);
    }
    Image1->setPixmap(QPixmap::fromImage(strip));
    // A scroll area does not resize its widget by default, so the strip must take the picture's
    // size for the scroll bars to reach all of it.
    Image1->resize(strip.size());
}

void TFrmSHPImport::UpdateSMDPNG() {
    const int32_t n = Doc->FrameCount(), w = Doc->Width();
    QImage strip = MakeStrip(n, w, Doc->Height());
    for (int32_t k = 0; k < n; ++k)
        DrawStripFrame(strip, k, w, DocumentFrameImage(*Doc, k));
    Image2->setPixmap(QPixmap::fromImage(strip));
    Image2->resize(strip.size());
}

void TFrmSHPImport::AddClick() {
    if (!Doc || !Sheet) return;
    // A run must hold at least one frame and lie within both runs of frames.
    if (CountF < 1 || Count2F < 1 || StartF + CountF > Sheet->GetCount() ||
        DestF + Count2F > Doc->FrameCount())
        return;
    const TSHPMapping m{StartF, CountF, DestF, Count2F};
    // Only the new mapping is laid, over what the earlier ones left, which is the same order
    // ApplyAll follows.
    ListBox->addItem(QString("%1,%2,%3,%4").arg(m.Start).arg(m.Count).arg(m.Dest).arg(m.Count2));
    CopyFramesFromSHP(*Doc, *Sheet, m, SetDepth, SheetHeight);
    UpdateSMDPNG();
}

void TFrmSHPImport::DeleteButtonClick() {
    QListWidgetItem* item = ListBox->currentItem();
    if (!item || !item->isSelected() || !Doc) return;
    const TSHPMapping m = ParseMapping(item->text().toStdString());
    // A mapping from a list file may reach past the document: Dest 3 with Count2 4 in a document
    // of 5 frames restores frames 3 and 4.
    for (int32_t d = std::max(m.Dest, 0); d < std::min(m.Dest + m.Count2, Doc->FrameCount()); ++d)
        CopyFramesFromGM(*Doc, *Set, Palette, d, d);
    // Deleting the item also takes it out of the list. The selection is cleared so that another
    // press needs a fresh choice.
    delete item;
    ListBox->clearSelection();
    DeleteButton->setEnabled(false);
    UpdateSMDPNG();
}

// Starts again from the set's frames and lays the mappings in list order, so the later one wins
// where two cover the same frame. A negative startShift leaves them unshifted. doc and set may be
// the shadow pair, while Sheet and both ranges are those from Load.
void TFrmSHPImport::ApplyAll(content::TSMD& doc, content::TGM_File& set,
                             const content::TGM16_Palette& pal, int32_t startShift) {
    for (int32_t n = 0; n < set.FrameCount() && n < doc.FrameCount(); ++n)
        CopyFramesFromGM(doc, set, pal, n, n);
    for (int32_t i = 0; i < ListBox->count(); ++i) {
        TSHPMapping m = ParseMapping(ListBox->item(i)->text().toStdString());
        // Capping at the frame count puts a run past the sheet's end, where CopyFramesFromSHP
        // leaves it out: with 2 frames and a shift of 1, Start 1 becomes 2.
        if (startShift >= 0) m.Start = std::min(startShift + m.Start, Sheet->GetCount());
        CopyFramesFromSHP(doc, *Sheet, m, SetDepth, SheetHeight);
    }
}

void TFrmSHPImport::LoadListClick() {
    if (!Doc) return;
    const std::string file = AskImportFile(fs::path(FNSHP).parent_path().string());
    if (file.empty()) return;
    const std::vector<uint8_t> bytes = content::ReadWholeFile(file);
    ListBox->clear();
    for (const std::string& line : content::SplitTextLines(std::string(bytes.begin(), bytes.end())))
        ListBox->addItem(QString::fromStdString(line));
    // Frames covered by the previous list must go back to the set's pictures, so the whole
    // document is rebuilt.
    ApplyAll(*Doc, *Set, Palette, -1);
    UpdateSMDPNG();
}

void TFrmSHPImport::Image1MouseUp(int32_t x, Qt::MouseButton button) {
    if (!Sheet) return;
    if (PickRun(StripCell(x, Sheet->FW, Sheet->GetCount()), button, StartF, CountF)) ShowValues();
}

void TFrmSHPImport::Image2MouseUp(int32_t x, Qt::MouseButton button) {
    if (!Doc) return;
    if (PickRun(StripCell(x, Doc->Width(), Doc->FrameCount()), button, DestF, Count2F))
        ShowValues();
}

void TFrmSHPImport::ListBoxClick() {
    DeleteButton->setEnabled(!ListBox->selectedItems().isEmpty());
}

void TFrmSHPImport::MakeShadows() {
    std::error_code ec;
    const std::string gms = CompanionFile(FNGMZ, ".gms");
    if (!fs::is_regular_file(gms, ec)) return;
    content::TGM_File shadows(content::GM_Type_S);
    shadows.LoadFromFile(gms);
    content::TGM16_Palette pal{};
    LoadSetPalette(gms, pal);
    const int32_t w = std::max(Sheet->FW, shadows.Width()),
                  h = std::max(Sheet->FH, shadows.Height());
    content::CheckDocumentSize(FNSHP + " with " + gms, w, h, shadows.FrameCount());
    content::TSMD doc{uint16_t(w), uint16_t(h)};
    doc.AddFrame(shadows.FrameCount());
    // The shadows come from the second half of the sheet: with 20 frames, a mapping that starts at
    // 3 takes its shadows from frame 13 on.
    ApplyAll(doc, shadows, pal, Sheet->GetCount() / 2);
    fs::path out(FNSHP);
    out.replace_filename(out.stem().string() + "_shadows.smd");
    doc.SaveToFile(out.string());
}

void TFrmSHPImport::OkClick() {
    if (!Doc) return;
    Doc->SaveToFile(CompanionFile(FNSHP, ".smd"));
    std::string text;
    for (int32_t i = 0; i < ListBox->count(); ++i)
        text += ListBox->item(i)->text().toStdString() + "\r\n";
    content::WriteFileReplacing(CompanionFile(FNSHP, ".import"),
                                reinterpret_cast<const uint8_t*>(text.data()), text.size(), false);
    if (HasShadows->isChecked()) MakeShadows();
    // Confirming comes last, so an exception from one of the writes leaves the window unconfirmed.
    Confirm();
}

} // namespace kelm::spritesmith

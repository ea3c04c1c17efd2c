// The SHP import: lays runs of an SHP sheet's frames over runs of the frames of one of the
// game's sprite sets and writes the result as a multi-layer document beside the sheet, with the
// list of mappings (and optionally a second document for the shadow frames).
#pragma once

#include "programs/spritesmith/editor_state.h"
#include "tools/content/colour_types.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;

namespace kelm::content {
class TSHP;
class TGM_File;
class TSMD;
} // namespace kelm::content

namespace kelm::spritesmith {

class TStripImage;

// Which SHP frame (from the run's start) document frame i of a run takes: runs of different
// length are stretched or shrunk evenly, in whole numbers.
int32_t GetID(int32_t i, int32_t count, int32_t count2);

struct TSHPMapping {
    int32_t Start = 0, Count = 1, Dest = 0, Count2 = 1;
};
// "start,count,dest,count2": each of the first three up to the next comma, the fourth the rest;
// a field that is no number is 0.
TSHPMapping ParseMapping(const std::string& line);

// The depth range of a set (smallest depth, largest minus smallest) and the height range of a
// sheet (smallest height from the bottom of an opaque pixel, largest minus smallest).
struct TRange {
    int32_t Min = 0;
    int32_t Diff = 0;
};

class TFrmSHPImport : public TResultDialog {
public:
    explicit TFrmSHPImport(QWidget* parent);
    ~TFrmSHPImport() override;

    std::unique_ptr<content::TSHP> Sheet;
    std::unique_ptr<content::TGM_File> Set;
    content::TGM16_Palette Palette{};
    std::unique_ptr<content::TSMD> Doc;
    std::string FNGMZ;
    std::string FNSHP;
    int32_t StartF = 0, CountF = 1, DestF = 0, Count2F = 1;
    TRange SetDepth, SheetHeight;

    QScrollArea *Box1, *Box2;
    TStripImage *Image1, *Image2;
    QLabel *StartLabel, *CountLabel, *DestLabel, *Count2Label;
    QPushButton *AddButton, *DeleteButton, *LoadListButton;
    QListWidget* ListBox;
    QCheckBox* HasShadows;
    // Asks for an ".import" file in a folder; tests replace it.
    std::function<std::string(const std::string& folder)> AskImportFile;

    void Load(const std::string& shpFile, const std::string& setFile);
    void AddClick();
    void DeleteButtonClick();
    void LoadListClick();
    void Image1MouseUp(int32_t x, Qt::MouseButton button);
    void Image2MouseUp(int32_t x, Qt::MouseButton button);
    void ListBoxClick();
    void OkClick();

    // A set frame into a document frame (centred), with the set's attachment points.
    static void CopyFramesFromGM(content::TSMD& doc, content::TGM_File& set,
                                 const content::TGM16_Palette& pal, int32_t n, int32_t d);
    // A mapping applied to a document; parts past either run of frames are left out.
    static void CopyFramesFromSHP(content::TSMD& doc, content::TSHP& sheet, const TSHPMapping& m,
                                  const TRange& depth, const TRange& height);
    static TRange DepthRange(content::TSMD& doc);
    static TRange HeightRange(content::TSHP& sheet);

private:
    void ShowValues();
    void UpdateSHPPNG();
    void UpdateSMDPNG();
    void ApplyAll(content::TSMD& doc, content::TGM_File& set, const content::TGM16_Palette& pal,
                  int32_t startShift);
    void MakeShadows();
};

} // namespace kelm::spritesmith

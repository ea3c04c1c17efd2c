// The face galleries of the unit panel's human page: the "Gallery" window, which shows every
// portrait of a gallery as an 80 x 100 thumbnail and puts the clicked one into the panel, and
// the preview of the chosen gallery face on the human page.
#pragma once

#include <QDialog>
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace kelm {

struct TXichtGallery;
struct TXichtPortret;
class TUnitPanel;

// The sheet's cells: 88 x 108 pixels, a thumbnail at the cell's top left.
constexpr int32_t gallery_cell_width = 88, gallery_cell_height = 108;
// Columns for a client width (at least 1), and the portrait number 1.. under a point of the
// sheet (0 above the gallery's count).
int32_t gallery_columns(int32_t client_width);
int32_t gallery_portrait_at(int32_t x, int32_t y, int32_t columns, int32_t count);
// The names of the galleries in the archives' "gallery\" folder: without their extension, those
// beginning with "^" left out.
std::vector<std::string> gallery_names(const std::vector<std::string>& files);
// A portrait drawn as the interface draws it: 80 x 100, 32-bit.
QImage portrait_image(const TXichtPortret& portrait);

class TFGallery : public QDialog {
public:
    TFGallery(TUnitPanel& panel, QWidget* parent);

    void fill_gallery_list();
    void GalleryComboChange();
    void GenerujXichtiky();
    void GenerujXichtik(int32_t i);
    void kresli();
    void PortraitsMouseDown(int32_t x, int32_t y);
    int32_t columns() const;

    QComboBox* GalleryCombo = nullptr;
    QPushButton* ButClose = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QLabel* Portraits = nullptr;
    QLabel* GalleryErrorLBL = nullptr;
    TXichtGallery* gallery = nullptr;
    std::vector<QImage> thumbnails; // portrait i at i - 1

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TUnitPanel& panel_;
};

} // namespace kelm

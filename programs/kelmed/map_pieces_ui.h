// The main window's commands for pieces of the map: the Selection menu's Copy, Paste and Paste
// mode with the paste mode window, and the Files menu's Resize Map with its dialog.
#pragma once

#include "editor/map_resize.h"

#include <QDialog>
#include <QObject>
#include <array>

class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace kelm {

class TFEdMain;

// The paste mode window: the five height modes and whether pastes move the objects.
class TFEdPasteMode : public QDialog {
public:
    explicit TFEdPasteMode(QWidget* parent);
    // The controls set from the clipboard's state.
    void FormShow();

    QButtonGroup* RGPasteMode = nullptr;
    std::array<QRadioButton*, 5> mode_items{};
    QCheckBox* ChBUnits = nullptr;
};

// The resize dialog: the four margins, the maximal terraforming slope and the outlines.
class TFResize : public QDialog {
public:
    explicit TFResize(QWidget* parent);
    // The old size shown, the margins 0 and the slope from the terraforming settings.
    void FormShow();
    TResizeMargins margins() const;
    int32_t slope() const;

    QSpinBox *SELeft = nullptr, *SERight = nullptr, *SETop = nullptr, *SEBottom = nullptr;
    QSpinBox* SETFSlope = nullptr;
    QLabel *LOldSize = nullptr, *LNewSize = nullptr, *ImSize = nullptr;

private:
    void margin_changed(TResizeSide side);
    void update_preview();
    int32_t width_ = 0, height_ = 0;
    bool updating_ = false;
};

class TMapPiecesUi : public QObject {
public:
    explicit TMapPiecesUi(TFEdMain& window);

    // Paste enabled while the clipboard holds a copy, Resize Map while a mission is open.
    void update_menu_state();
    // Resize Map: the dialog, and on "Resize" the map resized and the window brought up to date.
    void IWinResizeClick();

    QAction *ICopy = nullptr, *IPaste = nullptr, *IPasteMode = nullptr;
    QAction* IWinResize = nullptr;
    TFEdPasteMode* paste_mode_window = nullptr;
    TFResize* resize_dialog = nullptr;

private:
    TFEdMain& window_;
};

} // namespace kelm

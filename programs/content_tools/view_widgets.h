// Small Qt Widgets pieces the content tools' programs (gsecmake, bldedit, rockedit) share: a
// picture control that hands its mouse and size events to its window, and the QImage of a 16-bit
// view bitmap. Header-only: the folder is no library, only these programs include it.
#pragma once

#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <cstdint>
#include <functional>

namespace kelm::content {

class TMouseLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void(QMouseEvent*)> OnPress, OnMove, OnRelease;
    std::function<void()> OnResize;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (OnPress) OnPress(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (OnMove) OnMove(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (OnRelease) OnRelease(e);
    }
    void resizeEvent(QResizeEvent* e) override {
        QLabel::resizeEvent(e);
        if (OnResize) OnResize();
    }
};

// A copy of width x height 16-bit pixels (5-6-5, or 5-5-5) as 32-bit colours.
inline QImage Image16(const uint16_t* pixels, int width, int height, bool format565) {
    return QImage(reinterpret_cast<const uchar*>(pixels), width, height, width * 2,
                  format565 ? QImage::Format_RGB16 : QImage::Format_RGB555)
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace kelm::content

// Pictures on the clipboard, through Qt's clipboard on the Qt GUI thread.
#include "platform/qt/clipboard_image.h"

#include "platform/qt/qt_gui_thread.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <memory>

namespace kelm::platform {

// Carries pictures between the caller's blue, green, red, alpha bytes and Qt's clipboard image, in
// both directions. The caller's thread checks or hands over the data, while the clipboard itself
// is touched only in work passed to RunOnQtGuiThread. That work shares ownership of its picture,
// so it stays valid even if the caller has stopped waiting.
bool SetClipboardImage(const ClipboardImage& image) {
    if (image.Width <= 0 || image.Height <= 0) return false;
    const size_t row = 4 * static_cast<size_t>(image.Width);
    // Dividing avoids a product of width and height that could overflow. A 3 by 2 picture has rows
    // of 12 bytes and needs exactly 24.
    if (image.Pixels.size() % row != 0 ||
        image.Pixels.size() / row != static_cast<size_t>(image.Height))
        return false;
    // The GUI thread may still be at it after a late answer, so it works on its own copy.
    auto copy = std::make_shared<const ClipboardImage>(image);
    return RunOnQtGuiThread([copy] {
        QImage picture(copy->Width, copy->Height, QImage::Format_ARGB32);
        // QImage is null when its pixels could not be allocated.
        if (picture.isNull()) return false;
        const uint8_t* p = copy->Pixels.data();
        for (int32_t y = 0; y < copy->Height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int32_t x = 0; x < copy->Width; ++x, p += 4)
                line[x] = qRgba(p[2], p[1], p[0], p[3]);
        }
        QGuiApplication::clipboard()->setImage(picture);
        return true;
    });
}

bool GetClipboardImage(ClipboardImage& image) {
    auto found = std::make_shared<ClipboardImage>();
    const bool ok = RunOnQtGuiThread([found] {
        const QImage picture =
            QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32);
        // An empty clipboard, or one without a picture, yields a null image, which stays null
        // through the conversion.
        if (picture.isNull()) return false;
        found->Width = picture.width();
        found->Height = picture.height();
        found->Pixels.resize(static_cast<size_t>(found->Width) *
                             static_cast<size_t>(found->Height) * 4);
        uint8_t* p = found->Pixels.data();
        for (int32_t y = 0; y < found->Height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int32_t x = 0; x < found->Width; ++x, p += 4) {
                // The reverse of the packing in SetClipboardImage, so alpha and colours read back
                // in the same byte order.
                p[0] = static_cast<uint8_t>(qBlue(line[x]));
                p[1] = static_cast<uint8_t>(qGreen(line[x]));
                p[2] = static_cast<uint8_t>(qRed(line[x]));
                p[3] = static_cast<uint8_t>(qAlpha(line[x]));
            }
        }
        return true;
    });
    // The caller's image changes only after success; on a late answer the work fills found, which
    // nobody reads.
    if (ok) image = std::move(*found);
    return ok;
}

} // namespace kelm::platform

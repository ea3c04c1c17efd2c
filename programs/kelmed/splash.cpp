// The splash window.
#include "programs/kelmed/splash.h"

#include "core/startup/globals.h"
#include "editor/splash_images.h"
#include "platform/path.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QRandomGenerator>
#include <QScreen>

namespace kelm {

// The folder is joined to the file name as it stands, so it must end in a path separator. Pictures
// are read only on showing.
TFrmSplash::TFrmSplash(const std::string& program_folder) : program_folder_(program_folder) {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(800, 600);
    setStyleSheet("background: black;");
    Image = new QLabel(this);
    Image->setGeometry(0, 0, 800, 600);
    Image->setScaledContents(true);
    const QString version = QString::fromStdString("Version: " + QV_VER);
    // Sibling widgets stack in creation order: the black copy comes after the picture and before
    // the white label, so it lies between them.
    VerLabel2 = new QLabel(version, this);
    VerLabel2->setStyleSheet("color: black; background: transparent;");
    VerLabel = new QLabel(version, this);
    VerLabel->setStyleSheet("color: white; background: transparent;");
    VerLabel->move(20, 570);
    VerLabel2->move(VerLabel->x() - 1, VerLabel->y() + 1);
    // On a 1920 by 1080 primary screen the top left corner lands at 560, 240.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.width() / 2 - width() / 2, area.height() / 2 - height() / 2);
    }
}

void TFrmSplash::showEvent(QShowEvent* event) {
    load_splash_images();
    QWidget::showEvent(event);
}

void TFrmSplash::load_splash_images() {
    const std::string path = program_folder_ + "splash.imgs";
    // Returning here or at a failed open leaves the error, the list and the shown picture from an
    // earlier call.
    if (!platform::FileExists(path)) return;
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = f.readAll();
    const TSplashImages images =
        split_splash_images(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    error = images.error;
    // Emptied so that repeated showings don't pile up pictures; data that doesn't decode as PNG is
    // skipped.
    Backgrounds.clear();
    for (const auto& picture : images.pictures) {
        QPixmap p;
        if (p.loadFromData(picture.data(), uint(picture.size()), "PNG")) Backgrounds.push_back(p);
    }
    // The draw gives an index from 0 to size - 1, so it needs at least one picture.
    if (Backgrounds.empty()) return;
    const size_t pick = QRandomGenerator::global()->bounded(quint32(Backgrounds.size()));
    Image->setPixmap(Backgrounds[pick]);
}

} // namespace kelm

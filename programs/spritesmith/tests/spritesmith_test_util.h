// The sprite editor's window on Qt's offscreen platform: a fixture with its boxes and file
// dialogs answered by the test, and small helpers for documents and sprite sets.
#pragma once

#include "platform/qt/tests/qt_test_application.h"
#include "platform/tests/support/temp_folder.h"
#include "programs/spritesmith/file_windows.h"
#include "programs/spritesmith/main_window.h"
#include "programs/spritesmith/wiring.h"
#include "tools/content/gm_file.h"
#include "tools/content/qv_palette.h"
#include "tools/content/smd.h"
#include "tools/content/smd_export.h"

#include <QLineEdit>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace kelm::spritesmith::test {

namespace fs = std::filesystem;

struct Fixture {
    fs::path dir;
    std::vector<std::string> errors;
    std::vector<std::pair<std::string, std::string>> messages;
    std::vector<std::string> questions;
    QMessageBox::StandardButton answer = QMessageBox::No;
    std::deque<std::string> openAnswers;
    std::deque<std::string> saveAnswers;
    std::vector<std::string> openFilters;
    // What a modal window does when shown: true confirms it.
    std::function<bool(QDialog&)> onDialog = [](QDialog&) { return false; };
    std::unique_ptr<TFrmMain> w;

    explicit Fixture(const std::string& tag = "kelm_spritesmith")
        : dir(kelm::test::FreshFolder(tag)) {
        w = std::make_unique<TFrmMain>(dir.string());
        WireSpritesmith(*w);
        w->ShowError = [this](const QString& t) { errors.push_back(t.toStdString()); };
        w->ShowMessage = [this](const QString& title, const QString& t) {
            messages.emplace_back(title.toStdString(), t.toStdString());
        };
        w->Ask = [this](const QString&, const QString& t, QMessageBox::StandardButtons) {
            questions.push_back(t.toStdString());
            return answer;
        };
        w->AskOpenFile = [this](const QString& filter, const QString&) {
            openFilters.push_back(filter.toStdString());
            if (openAnswers.empty()) return QString();
            const std::string a = openAnswers.front();
            openAnswers.pop_front();
            return QString::fromStdString(a);
        };
        w->AskSaveFile = [this](const QString&, const QString&, const QString&, const QString&) {
            if (saveAnswers.empty()) return QString();
            const std::string a = saveAnswers.front();
            saveAnswers.pop_front();
            return QString::fromStdString(a);
        };
        w->ExecDialog = [this](QDialog& d) { return onDialog(d); };
        w->show();
    }
    ~Fixture() {
        // The hooks the wiring set refer to this window.
        content::OnSpriteSetExport = nullptr;
        content::ShowSaveOptionsDialog = nullptr;
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    // A new document through the New window, with the draw lock after it run out.
    void New(int32_t width, int32_t height, int32_t frames) {
        onDialog = [&](QDialog& d) {
            auto* n = dynamic_cast<TFrmNew*>(&d);
            if (!n) return false;
            n->Width->setText(QString::number(width));
            n->Height->setText(QString::number(height));
            n->Frames->setText(QString::number(frames));
            n->OkClick();
            return true;
        };
        w->NewClick();
        w->DrawLockTimerTimer();
    }
    void Open(const fs::path& file) {
        ASSERT_TRUE(w->OpenFile(file.string())) << (errors.empty() ? "" : errors.back());
        w->DrawLockTimerTimer();
    }

    // A click on a canvas pixel with the current tool.
    void Click(int32_t x, int32_t y, Qt::MouseButton b = Qt::LeftButton) {
        const int32_t z = w->ED.FZoom;
        w->EditMouseDown(x * z + z / 2, y * z + z / 2, b);
    }
    content::TSMDLayer& Layer(int32_t n, int32_t frame = -1) {
        return w->ED.Doc->Frame(frame < 0 ? w->ED.FCurFrame : frame)->Layers.at(size_t(n));
    }
    uint16_t Colour(int32_t n, int32_t x, int32_t y) {
        return (*Layer(n).RGB16)[size_t(y) * w->ED.Width() + size_t(x)];
    }
    uint8_t Opacity(int32_t n, int32_t x, int32_t y) {
        return (*Layer(n).Trans)[size_t(y) * w->ED.Width() + size_t(x)];
    }
};

// A set of a 20 x 20 canvas; picture n holds the index 5 at canvas (4 + n, 6) with depth 40 + n
// and, from its extra data, one point (n, 2 n, 3).
inline fs::path MakeSet(const fs::path& dir, const std::string& name, uint8_t type,
                        int32_t pictures) {
    content::TGM_File gm(type);
    gm.SetSize(20, 20);
    gm.AddFrames(pictures);
    for (int32_t n = 0; n < pictures; ++n) {
        std::vector<uint8_t> idx(400, 0), depth(400, 0);
        idx[6 * 20 + 4 + size_t(n)] = 5;
        idx[10 * 20 + 10] = 7;
        depth[6 * 20 + 4 + size_t(n)] = uint8_t(40 + n);
        gm.SetFrameRGB8(n, idx.data(), depth.data());
        content::TGM_Frame& f = *gm.Frame(n);
        f.ExtraData.resize(10, 0);
        const int16_t pt[3] = {int16_t(n), int16_t(2 * n), 3};
        for (int c = 0; c < 3; ++c) {
            f.ExtraData[4 + size_t(c) * 2] = uint8_t(uint16_t(pt[c]) & 0xFF);
            f.ExtraData[5 + size_t(c) * 2] = uint8_t(uint16_t(pt[c]) >> 8);
        }
        f.ExtraDataSize = 10;
    }
    const fs::path file = dir / name;
    gm.SaveToFile(file.string());
    content::TGM16_Palette pal{};
    pal[5] = 0xF800;
    pal[7] = 0x07E0;
    content::SaveQVPalette16(fs::path(file).replace_extension(".p16").string(), pal);
    return file;
}

} // namespace kelm::spritesmith::test

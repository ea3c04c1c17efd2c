// The splash window shown between the mod choice and the main window: one picture of
// "splash.imgs" beside the program, chosen at random, with the version in white over a black
// shadow.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <string>
#include <vector>

class QLabel;

namespace kelm {

class TFrmSplash : public QWidget {
public:
    explicit TFrmSplash(const std::string& program_folder);
    // Reads the pictures again and picks one (none when the file is missing or damaged).
    void load_splash_images();

    std::vector<QPixmap> Backgrounds;
    QLabel* Image;
    QLabel* VerLabel;
    QLabel* VerLabel2;
    std::string error; // why the pictures file could not be read whole

protected:
    // Each showing reads the pictures again and picks one.
    void showEvent(QShowEvent* event) override;

private:
    std::string program_folder_;
};

} // namespace kelm

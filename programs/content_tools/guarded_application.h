// The Qt application of the content tools' programs: an error that escapes an event handler is
// shown in the standard error box, and then either the tool goes on or (for a tool whose errors
// end it) the program ends with exit code 1. Header-only: the folder is no library.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <exception>

namespace kelm::content {

class TGuardedApplication : public QApplication {
public:
    TGuardedApplication(int& argc, char** argv, bool endOnError)
        : QApplication(argc, argv), endOnError_(endOnError) {}

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            QMessageBox::critical(nullptr, applicationName(), QString::fromUtf8(e.what()));
            if (endOnError_) exit(1);
        }
        return false;
    }

private:
    bool endOnError_;
};

} // namespace kelm::content

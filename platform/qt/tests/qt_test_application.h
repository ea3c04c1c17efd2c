// One QApplication for a whole Qt test program, made before the first test and ended before the
// program's own exit handlers run (Qt must not outlive the objects its plugins refer to). The
// tests choose the offscreen platform through QT_QPA_PLATFORM. Header-only: only the Qt test
// programs include it, and the support library itself does not link Qt.
#pragma once

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace kelm::test {

class QtTestApplication : public ::testing::Environment {
public:
    explicit QtTestApplication(std::string program) : name_(std::move(program)) {}
    void SetUp() override {
        argv_[0] = name_.data();
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

    // Registers the application with GoogleTest; call once, at namespace scope.
    static ::testing::Environment* Register(std::string program) {
        return ::testing::AddGlobalTestEnvironment(new QtTestApplication(std::move(program)));
    }

private:
    std::string name_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> app_;
};

} // namespace kelm::test

// The SAIL editor control over a 20,000-line script, side by side with QScintilla's own plain-text
// control on the same text: BM_PlainOpen and BM_SailOpen load the text and show its end (the SAIL
// control colours every line once, as the view reaches the end); BM_PlainType and BM_SailType
// type one character at the end of the loaded text and colour what the view then shows. The
// "ratio" counters are the SAIL control's time over the plain control's, measured in the same
// process: typing stays close to 1, because only the changed line and the view below it are
// coloured again, never the whole file.
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/sail_source_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <Qsci/qsciscintilla.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>

namespace {

class TNoPrompts : public kelm::TEditorPrompts {
public:
    void message(const QString&, const QString&) override {}
    int run_dialog(QDialog&) override { return 0; }
    QSize screen_size() override { return {1280, 1024}; }
    QString query(const QString&, const QString&, const QString&) override { return {}; }
    bool choose_color(QColor&) override { return false; }
    void open_url(const QString&) override {}
    void start_program(const QString&) override {}
};

QApplication& app() {
    static int argc = 1;
    static char name[] = "bench_sail_editor";
    static char* argv[] = {name, nullptr};
    static const std::unique_ptr<QApplication> a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *a;
}

// A script of 20,000 lines: functions with comments, strings, numbers and brace comments that
// run over several lines.
const std::string& script() {
    static const std::string text = [] {
        std::string s;
        int line = 0;
        for (int f = 1; line < 20000; ++f) {
            s += "// function " + std::to_string(f) + "\r\nfunction f" + std::to_string(f) +
                 "(a, b);\r\nvar i;\r\nbegin\r\n  { a comment\r\n    that runs on }\r\n"
                 "  for i := 1 to 10 do\r\n    a := a + b * 3 + Rand(1, 6);\r\n"
                 "  Display('text ' & a);\r\nend;\r\n";
            line += 10;
        }
        return s;
    }();
    return text;
}

void colour_to_end(QsciScintilla& e) {
    e.SendScintilla(QsciScintillaBase::SCI_COLOURISE,
                    e.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), -1L);
}

void type_at_end(QsciScintilla& e) {
    e.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(&e, &press);
    colour_to_end(e);
}

double plain_open_ns = 0, plain_type_ns = 0;

template <class Run> double time_ns(benchmark::State& state, Run run) {
    double total = 0;
    int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        total += double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now() - t0)
                            .count());
        ++n;
    }
    return n ? total / double(n) : 0;
}

void BM_PlainOpen(benchmark::State& state) {
    app();
    const QString text = QString::fromLatin1(script().data(), qsizetype(script().size()));
    plain_open_ns = time_ns(state, [&] {
        QsciScintilla e;
        e.setText(text);
        e.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        colour_to_end(e);
    });
}

void BM_SailOpen(benchmark::State& state) {
    app();
    TNoPrompts prompts;
    const double ns = time_ns(state, [&] {
        kelm::TMyEdit e(nullptr, prompts);
        e.SetText(script());
        e.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        colour_to_end(e);
    });
    if (plain_open_ns > 0) state.counters["ratio"] = ns / plain_open_ns;
}

void BM_PlainType(benchmark::State& state) {
    app();
    QsciScintilla e;
    e.setText(QString::fromLatin1(script().data(), qsizetype(script().size())));
    colour_to_end(e);
    plain_type_ns = time_ns(state, [&] { type_at_end(e); });
}

void BM_SailType(benchmark::State& state) {
    app();
    TNoPrompts prompts;
    kelm::TMyEdit e(nullptr, prompts);
    e.SetText(script());
    colour_to_end(e);
    const double ns = time_ns(state, [&] { type_at_end(e); });
    if (plain_type_ns > 0) state.counters["ratio"] = ns / plain_type_ns;
}

BENCHMARK(BM_PlainOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SailOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainType)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SailType)->Unit(benchmark::kMicrosecond);

} // namespace

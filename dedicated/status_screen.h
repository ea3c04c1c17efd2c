// The dedicated server's status screen: a thread that keeps a text screen (console/) up to date
// with the title and version, the multiplayer state, the start/stop button, the player count and
// room text, the current game, the 12 player slots with their colours and marks, and the last 12
// console lines; it reads the keys F1 (start or stop) and F3 (next game) and clicks on the
// button, and hands them to the server as its console request. On a null screen (the windowless
// build) it runs without output and input.
//
// It also draws the archive-mount progress bar of the console build's start-up.
#pragma once

#include "console/console.h"
#include "core/archive/pak.h"
#include "dedicated/server_core.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kelm {

// "Please Wait", "ChatRoom", ... by the multiplayer state.
std::string StateName(TGameState state);
// The title: "QV SERVER v" and the version without "(Steam)" (any case), trimmed.
std::string StatusTitle(const std::string& version);

// Terminal input to console requests: F1 and F3 in their xterm and Linux-console forms, and
// presses of the left or right mouse button (SGR mouse reports) on row 1 at columns W-5..W-1.
// Bytes of an unfinished sequence stay in `pending`.
class TConsoleInputReader {
public:
    std::optional<TConsoleRequest> Feed(const std::vector<TInputRecord>& records, int width);

private:
    std::string pending_;
};

class TConsoleThread {
public:
    // Draws the frame at once and starts the thread; `debug` adds the timing column.
    TConsoleThread(TConsole& console, TDedicatedServer& server, const std::string& version,
                   bool debug);
    ~TConsoleThread();
    TConsoleThread(const TConsoleThread&) = delete;
    TConsoleThread& operator=(const TConsoleThread&) = delete;

    void Stop();
    // One redraw pass and one input pass, as the thread runs them (tests call them directly on
    // a thread that was not started).
    void Redraw();
    void ReadInput();

    // Made without starting the thread.
    struct NoThread {};
    TConsoleThread(TConsole& console, TDedicatedServer& server, const std::string& version,
                   bool debug, NoThread);

private:
    struct TArea {
        std::string Text;
        int Column = 0, Row = 0;
        bool LeftAligned = true, Swatch = false;
    };
    int AddArea(int column, int row, bool swatch, bool leftAligned);
    void SetArea(int index, const std::string& text);
    void DrawStatic();
    void Execute();

    TConsole& con_;
    TDedicatedServer& server_;
    std::string title_;
    bool debug_;
    std::vector<TArea> areas_;
    int stateArea_ = 0, countArea_ = 0, roomArea_ = 0, gameAreas_ = 0, debugAreas_ = 0;
    int colourAreas_ = 0, nameAreas_ = 0, scrollAreas_ = 0;
    std::optional<bool> running_;
    int activity_ = 0;
    int redraws_ = 0;
    std::string lastGame_ = "\x01";
    TConsoleInputReader input_;
    std::atomic<bool> stop_{false};
    std::atomic<uint32_t> threadMs_{0}; // the thread's last pass, for the debug column
    std::thread thread_;
};

// Draws the archive-mount progress bar on a screen (rows 1 and 2 under the wait box).
class TMountProgressBar {
public:
    explicit TMountProgressBar(TConsole& console) : con_(console) {}
    void Step(TPakMountStep step, const std::string& pakName, int32_t index, int32_t count);
    // The bar's length after entry i of n: i / (n - 1) x width, halves to the even neighbour.
    static int32_t Length(int32_t i, int32_t n, int32_t width);

private:
    TConsole& con_;
    std::string name_;
    int32_t last_ = -1;
};

} // namespace kelm

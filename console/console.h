// The console text screen. It keeps the whole screen as cells (a code page 437 character and a
// console attribute: low 4 bits foreground, high 4 bits background, 7 light grey on black),
// lets callers write into it and copies only the changed rows out at a flush.
//
// Three forms of output:
//   Terminal  standard output is a terminal: ANSI colours and cursor moves, the code page 437
//             frame pieces drawn as their Unicode box characters; keys are read in raw mode.
//   Plain     standard output is a file or a pipe (logs, CI): each changed row whose text differs
//             from what was last written for it is written as one plain line.
//   Null      the windowless build: no cells, every write ignored, no input.
// Every operation takes the object's lock, so two threads may draw; a caller that needs several
// writes to appear together holds Lock() around them.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kelm {

struct TCharInfo {
    uint16_t Char = 0; // the 8-bit character in the low byte
    uint16_t Attributes = 0;
};

// A pending input event; only key events are reported on Linux.
struct TInputRecord {
    static constexpr uint16_t KEY_EVENT = 1;
    uint16_t EventType = KEY_EVENT;
    bool KeyDown = true;
    char AsciiChar = 0;
};

struct TSmallRect {
    int16_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class TConsole {
public:
    enum class Mode { Terminal, Plain, Null };

    // Picks the form for the process: Terminal when standard output is a terminal, else Plain.
    static Mode DetectMode();

    // Writes go to `output` (standard output by default) and keys are read from `inputFd` (-1:
    // none). `width` and `height` of 0 take the terminal's size (80 x 25 when it has none).
    explicit TConsole(Mode mode, std::function<void(std::string_view)> output = {}, int inputFd = 0,
                      int width = 0, int height = 0);
    ~TConsole();
    TConsole(const TConsole&) = delete;
    TConsole& operator=(const TConsole&) = delete;

    Mode GetMode() const { return mode_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::recursive_mutex& Lock() { return mutex_; }

    void SetTitle(const std::string& title);
    // Asks a terminal to report mouse presses (SGR form, read as key bytes); undone at the end.
    void EnableMouse();
    void SetCell(TCharInfo& cell, char character, uint16_t attribute);
    void MarkChanged(int column, int row, int height, int width);
    TCharInfo& CellAt(int column, int row);
    void DrawFrameRow(int row, int piece, uint16_t attribute);
    void WriteAt(const std::string& text, int column, uint16_t attribute, int row);
    void WriteRightAligned(const std::string& text, int column, uint16_t attribute, int row);
    void FillChars(char character, int column, uint16_t attribute, int count, int row);
    void FillCharsLeft(char character, int column, uint16_t attribute, int count, int row);
    void ClearRow(int row) { FillChars(' ', 0, 7, width_, row); }
    void Flush(bool whole);
    std::vector<TInputRecord> ReadInput();

    // Whether a key can ever arrive: input is a terminal. Waiting for a key otherwise would hang
    // a script, a service or CI.
    bool CanWaitForKey() const { return rawInput_; }

    // The changed rectangle and its flag, and what the last flush copied (for the tests).
    TSmallRect ChangedRect() const { return changed_; }
    bool IsChanged() const { return isChanged_; }
    TSmallRect LastFlushed() const { return lastFlushed_; }

    // The text of a row as shown (frame pieces as Unicode, trailing blanks cut).
    std::string RowText(int row) const;

private:
    void ResetChanged();
    void DrawWaitBox();
    void Emit(std::string_view text);

    Mode mode_;
    std::function<void(std::string_view)> output_;
    int inputFd_ = -1;
    bool rawInput_ = false;
    bool mouse_ = false;
    int width_ = 0;
    int height_ = 0;
    std::vector<TCharInfo> cells_;
    TSmallRect changed_;
    bool isChanged_ = false;
    TSmallRect lastFlushed_{-1, -1, -1, -1};
    std::vector<std::string> plainRows_; // what Plain mode last wrote for each row
    std::recursive_mutex mutex_;
};

// The Unicode character (as UTF-8) that shows a code page 437 character.
std::string Cp437ToUtf8(uint8_t c);

} // namespace kelm

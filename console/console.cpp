// The console text screen over a Linux terminal, a plain log stream, or nothing.
#include "console/console.h"

#include "platform/terminal.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace kelm {

namespace {

// Code page 437, characters 128 to 255.
const char* const kCp437High[128] = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å", "É", "æ", "Æ",
    "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ", "á", "í", "ó", "ú", "ñ", "Ñ",
    "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»", "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕",
    "╣", "║", "╗", "╝", "╜", "╛", "┐", "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦",
    "╠", "═", "╬", "╧", "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐",
    "▀", "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩", "≡", "±",
    "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " "};

// Console colour bits are blue 1, green 2, red 4; ANSI numbers red 1, green 2, blue 4.
int AnsiColour(int c) {
    // Swaps bits 0 and 2 and keeps bit 1: 1 (blue) becomes 4, 6 (green and red) becomes 3. Bit 3,
    // the brightness, is dropped here because Sgr reads it to choose the base number.
    return (c & 1 ? 4 : 0) | (c & 2) | (c & 4 ? 1 : 0);
}

// Each sequence starts with 0, a reset, so nothing carries over from the previous cell's colours.
// Attribute 0x1E has foreground 14 and background 1, which gives 90 + 3 and 40 + 4: "0;93;44".
std::string Sgr(uint16_t attr) {
    const int fg = attr & 15, bg = (attr >> 4) & 15;
    char buf[32];
    std::snprintf(buf, sizeof buf, "\x1b[0;%d;%dm", (fg & 8 ? 90 : 30) + AnsiColour(fg),
                  (bg & 8 ? 100 : 40) + AnsiColour(bg));
    return buf;
}

// The cursor and the keyboard's settings go back also when a signal ends the program.
void OnFatalSignal(int sig) {
    platform::LeaveRawMode();
    static const char kShowCursor[] = "\x1b[0m\x1b[?25h\n";
    platform::WriteAll(platform::kStandardOutput,
                       std::string_view(kShowCursor, sizeof kShowCursor - 1));
    // With the default action back, the raised signal ends the process itself, so a parent sees
    // the signal in the wait status and not a plain exit.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void WriteStdout(std::string_view text) {
    platform::WriteAll(platform::kStandardOutput, text);
}

} // namespace

std::string Cp437ToUtf8(uint8_t c) {
    if (c >= 128) return kCp437High[c - 128];
    // Control characters become a blank, so an empty cell (0) still fills its column and a stray
    // escape byte cannot steer the terminal.
    if (c < 32 || c == 127) return " ";
    return std::string(1, char(c));
}

TConsole::Mode TConsole::DetectMode() {
    return platform::IsTerminal(platform::kStandardOutput) ? Mode::Terminal : Mode::Plain;
}

TConsole::TConsole(Mode mode, std::function<void(std::string_view)> output, int inputFd, int width,
                   int height)
    : mode_(mode), output_(output ? std::move(output) : WriteStdout) {
    // (`output` is moved from by now: ask what was kept.)
    const auto* sink = output_.target<void (*)(std::string_view)>();
    // target gives null when another kind of callable, such as a lambda, is kept, so a caller's
    // own sink does not count as standard output.
    const bool toStdout = sink && *sink == WriteStdout;
    // Width and height stay 0 and there are no cells; the size and bounds checks in the drawing
    // methods then turn each write into nothing.
    if (mode_ == Mode::Null) return;
    width_ = width;
    height_ = height;
    // One missing dimension is enough to give up both in the fallback: width 100 with height 0 in
    // Plain mode becomes 80 x 25.
    if ((width_ <= 0 || height_ <= 0) &&
        !(mode_ == Mode::Terminal &&
          platform::GetTerminalSize(platform::kStandardOutput, width_, height_))) {
        width_ = 80;
        height_ = 25;
    }
    cells_.assign(size_t(width_) * size_t(height_), TCharInfo{});
    plainRows_.assign(size_t(height_), std::string());
    ResetChanged();
    inputFd_ = inputFd;
    if (mode_ == Mode::Terminal && inputFd_ == platform::kStandardInput) {
        // Keys arrive one by one without echo; Ctrl+C still ends the program.
        rawInput_ = platform::EnterRawMode(platform::kStandardInput);
    } else if (mode_ == Mode::Terminal && inputFd_ >= 0) {
        rawInput_ = true; // a test feeds keys through its own descriptor
    }
    if (mode_ == Mode::Terminal && (toStdout || platform::RawModeActive())) {
        // The cursor is hidden below and the keyboard may be in raw mode: Ctrl+C or a kill must
        // give both back, whatever standard input is.
        std::signal(SIGINT, OnFatalSignal);
        std::signal(SIGTERM, OnFatalSignal);
        std::signal(SIGHUP, OnFatalSignal);
    }
    // The cursor is hidden after the handlers are set; the other way round, a signal in between
    // would leave it hidden. Clearing the screen makes the terminal match the blank cells.
    if (mode_ == Mode::Terminal) Emit("\x1b[?25l\x1b[0m\x1b[2J");
    SetTitle("Console");
    MarkChanged(0, 0, height_, width_);
    DrawWaitBox();
    Flush(true);
}

TConsole::~TConsole() {
    if (mouse_) Emit("\x1b[?1006l\x1b[?1000l");
    if (mode_ == Mode::Terminal) {
        // Leave the prompt below the last row, with the cursor and colours as they were.
        char buf[48];
        std::snprintf(buf, sizeof buf, "\x1b[%d;1H\x1b[0m\x1b[?25h\n", height_);
        Emit(buf);
    }
    // Raw mode is undone just for standard input, since the constructor did not enter it for any
    // other descriptor. It goes last, after mouse reports have been turned off.
    if (rawInput_ && inputFd_ == platform::kStandardInput) platform::LeaveRawMode();
}

void TConsole::Emit(std::string_view text) {
    output_(text);
}

void TConsole::EnableMouse() {
    std::lock_guard lock(mutex_);
    if (mode_ != Mode::Terminal || mouse_) return;
    // The flag makes a second call do nothing and tells the destructor to switch the reports off
    // again.
    mouse_ = true;
    Emit("\x1b[?1000h\x1b[?1006h");
}

void TConsole::SetTitle(const std::string& title) {
    std::lock_guard lock(mutex_);
    if (mode_ == Mode::Terminal) Emit("\x1b]0;" + title + "\x07");
}

// Blanks get attribute 0 whatever the caller asks, so a coloured background does not show behind
// spaces. The cast through uint8_t keeps characters above 127 from being sign-extended in the
// 16-bit cell. Nothing is marked as changed here; the caller does that.
void TConsole::SetCell(TCharInfo& cell, char character, uint16_t attribute) {
    cell.Char = uint8_t(character);
    cell.Attributes = (character == 0 || character == ' ') ? 0 : attribute;
}

// Grows a single rectangle, so two distant writes also make the rows between them count as
// changed. Right and Bottom are inclusive: column 10 with width 1 gives Right 10. Note that height
// comes before width. The drawing methods call this with the lock already held, which needs the
// recursive mutex.
void TConsole::MarkChanged(int column, int row, int height, int width) {
    std::lock_guard lock(mutex_);
    if (width_ == 0 || height_ == 0) return;
    changed_.Left = int16_t(std::min<int>(changed_.Left, column));
    changed_.Top = int16_t(std::min<int>(changed_.Top, row));
    changed_.Right = int16_t(std::max<int>(changed_.Right, column + width - 1));
    changed_.Bottom = int16_t(std::max<int>(changed_.Bottom, row + height - 1));
    isChanged_ = true;
}

// Cells are stored row by row: on an 80-column screen, column 48 of row 12 is cell 1008. The
// caller must pass a position inside the screen. The reference stays good for the console's life,
// as the cells are not resized after construction.
TCharInfo& TConsole::CellAt(int column, int row) {
    return cells_[size_t(row) * size_t(width_) + size_t(column)];
}

void TConsole::DrawFrameRow(int row, int piece, uint16_t attribute) {
    // Each entry holds the left end, the right end and the fill: top, side, divider, bottom. The
    // side piece fills with spaces, so it wipes whatever the row held.
    static const uint8_t kPieces[4][3] = {
        {201, 187, 205}, {186, 186, ' '}, {204, 185, 205}, {200, 188, 205}};
    std::lock_guard lock(mutex_);
    if (row < 0 || row >= height_ || piece < 0 || piece > 3) return;
    for (int c = 0; c < width_; ++c) {
        const uint8_t ch = c == 0            ? kPieces[piece][0]
                           : c == width_ - 1 ? kPieces[piece][1]
                                             : kPieces[piece][2];
        SetCell(CellAt(c, row), char(ch), attribute);
    }
    MarkChanged(0, row, 1, width_);
}

void TConsole::WriteAt(const std::string& text, int column, uint16_t attribute, int row) {
    std::lock_guard lock(mutex_);
    // A text that starts left of the screen is dropped whole, not cut: column -1 writes nothing
    // even if later characters would fit.
    if (column < 0 || column >= width_ || row < 0 || row >= height_) return;
    int len = int(std::min<size_t>(text.size(), size_t(width_)));
    // Six characters at column 77 of 80 reach 83, so three are kept.
    if (column + len >= width_) len = width_ - column;
    for (int i = 0; i < len; ++i)
        SetCell(CellAt(column + i, row), text[size_t(i)], attribute);
    if (len > 0) MarkChanged(column, row, 1, len);
}

// `column` is one past the last character: "end" at column 80 starts at 77. A text longer than
// `column` gets a negative start, and WriteAt drops it.
void TConsole::WriteRightAligned(const std::string& text, int column, uint16_t attribute, int row) {
    WriteAt(text, column - int(text.size()), attribute, row);
}

void TConsole::FillChars(char character, int column, uint16_t attribute, int count, int row) {
    std::lock_guard lock(mutex_);
    if (column < 0 || column >= width_ || row < 0 || row >= height_ || count <= 0) return;
    if (column + count >= width_) count = width_ - column;
    for (int i = 0; i < count; ++i)
        SetCell(CellAt(column + i, row), character, attribute);
    MarkChanged(column, row, 1, count);
}

// Fills the cells just before `column`: column 10 with count 3 covers 7 to 9.
void TConsole::FillCharsLeft(char character, int column, uint16_t attribute, int count, int row) {
    FillChars(character, column - count, attribute, count, row);
}

// The empty rectangle is inside out (79, 24, 0, 0 on 80 x 25), so the min and max in MarkChanged
// take over the first area marked. The size must be set before this runs.
void TConsole::ResetChanged() {
    changed_ =
        TSmallRect{int16_t(std::max(width_ - 1, 0)), int16_t(std::max(height_ - 1, 0)), 0, 0};
    isChanged_ = false;
}

std::string TConsole::RowText(int row) const {
    std::string s;
    int last = width_ - 1;
    auto blank = [](const TCharInfo& c) { return c.Char == 0 || c.Char == ' '; };
    // On a wholly blank row `last` ends at -1 and the result is empty.
    while (last >= 0 && blank(cells_[size_t(row) * size_t(width_) + size_t(last)]))
        --last;
    for (int c = 0; c <= last; ++c)
        s += Cp437ToUtf8(uint8_t(cells_[size_t(row) * size_t(width_) + size_t(c)].Char));
    return s;
}

void TConsole::Flush(bool whole) {
    std::lock_guard lock(mutex_);
    if (width_ == 0 || height_ == 0) return;
    if (whole) {
        changed_ = TSmallRect{0, 0, int16_t(width_ - 1), int16_t(height_ - 1)};
        isChanged_ = true;
    }
    if (!isChanged_) return;
    // Rows go out from Left to the screen's edge, so the flushed rectangle's Right is the last
    // column even after a one-cell change.
    changed_.Right = int16_t(width_ - 1);
    const int left = std::clamp<int>(changed_.Left, 0, width_ - 1);
    const int top = std::clamp<int>(changed_.Top, 0, height_ - 1);
    const int bottom = std::clamp<int>(changed_.Bottom, 0, height_ - 1);
    lastFlushed_ = TSmallRect{int16_t(left), int16_t(top), changed_.Right, int16_t(bottom)};
    std::string out;
    if (mode_ == Mode::Terminal) {
        for (int r = top; r <= bottom; ++r) {
            char buf[48];
            // Terminal positions count from 1: row 3, column 10 is sent as "4;11".
            std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", r + 1, left + 1);
            out += buf;
            // No 16-bit attribute equals -1, so the first cell of each row sends its colours;
            // later cells do so just on a change.
            int attr = -1;
            for (int c = left; c < width_; ++c) {
                const TCharInfo& cell = CellAt(c, r);
                if (cell.Attributes != attr) {
                    attr = cell.Attributes;
                    out += Sgr(cell.Attributes);
                }
                out += Cp437ToUtf8(uint8_t(cell.Char));
            }
        }
        out += "\x1b[0m";
    } else {
        for (int r = top; r <= bottom; ++r) {
            std::string text = RowText(r);
            // This comparison holds for a whole flush too, so repeating one does not repeat lines
            // in a log.
            if (text == plainRows_[size_t(r)]) continue;
            // A row that turned blank is remembered but not printed. The same text written there
            // after such a flush therefore prints again.
            plainRows_[size_t(r)] = text;
            if (!text.empty()) out += text + "\n";
        }
    }
    if (!out.empty()) Emit(out);
    ResetChanged();
}

std::vector<TInputRecord> TConsole::ReadInput() {
    std::lock_guard lock(mutex_);
    std::vector<TInputRecord> records;
    if (mode_ == Mode::Null || !rawInput_ || inputFd_ < 0) return records;
    while (platform::InputAvailable(inputFd_)) {
        char buf[64];
        const size_t n = platform::ReadInput(inputFd_, buf, sizeof buf);
        // A descriptor that reports input but yields no bytes would otherwise keep this loop
        // running forever.
        if (n == 0) break;
        // Each byte becomes its own record, so a key or mouse report sent as an escape sequence
        // arrives as several.
        for (size_t i = 0; i < n; ++i) {
            TInputRecord rec;
            rec.AsciiChar = buf[i];
            records.push_back(rec);
        }
    }
    return records;
}

void TConsole::DrawWaitBox() {
    if (width_ == 0 || height_ == 0) return;
    // The box is 18 columns wide: on 80 columns it starts at 40 - 9 = 31. Below 18 columns the
    // start is negative and WriteAt leaves the box out.
    const int col = width_ / 2 - 9;
    // Even heights take the upper of the two middle rows: 25 rows give row 12, 24 give row 11.
    const int middle = height_ % 2 == 0 ? height_ / 2 - 1 : height_ / 2;
    WriteAt("\xC9" + std::string(16, '\xCD') + "\xBB", col, 7, middle - 1);
    WriteAt("\xBA PLEASE WAIT... \xBA", col, 7, middle);
    WriteAt("\xC8" + std::string(16, '\xCD') + "\xBC", col, 7, middle + 1);
}

} // namespace kelm

// The dedicated server's status screen thread, its input, and the archive-mount progress bar.
#include "dedicated/status_screen.h"

#include "core/text/ascii_text.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <mutex>

namespace kelm {

namespace {

// Everything at or below the space goes, so CR, LF and tabs are cut as well as blanks. Without the
// unsigned cast, bytes above 127 would be negative where char is signed and would be cut too.
std::string RightTrim(std::string s) {
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.pop_back();
    return s;
}

constexpr char kTee = char(203), kBar = char(186), kUpTee = char(202), kShade = char(177);

} // namespace

std::string StateName(TGameState state) {
    // Indexed by the numeric value of the state, so the order here must follow the enum. A value
    // past the end gives an empty string; a negative one turns into a huge size_t and ends up
    // there too.
    static const char* const names[] = {"Please Wait",   "ChatRoom",  "PeopleRoom",
                                        "Loading Level", "InGame",    "Server Stopped",
                                        "FindServer",    "MasterWait"};
    const auto i = size_t(state);
    return i < std::size(names) ? names[i] : "";
}

std::string StatusTitle(const std::string& version) {
    // The search runs on a lowercase copy and the cut on the original. Both lose the same 7
    // characters at the same place, so an offset found in one stays valid in the other: "1.2
    // (Steam)" becomes "1.2 ", and the blank goes with the final trim.
    std::string v = version, lower = AsciiLower(version);
    for (size_t at; (at = lower.find("(steam)")) != std::string::npos;) {
        v.erase(at, 7);
        lower.erase(at, 7);
    }
    return TrimBlanks("QV SERVER v" + v);
}

// ---- Input ----

std::optional<TConsoleRequest> TConsoleInputReader::Feed(const std::vector<TInputRecord>& records,
                                                         int width) {
    // Key releases are left out, otherwise a byte reported on press and release would enter the
    // sequence twice.
    for (const TInputRecord& r : records)
        if (r.EventType == TInputRecord::KEY_EVENT && r.KeyDown) pending_ += r.AsciiChar;
    std::optional<TConsoleRequest> request;
    // No sequence here is the beginning of another, so the order of the entries does not affect
    // the match.
    static const std::pair<const char*, TConsoleRequest> keys[] = {
        {"\x1bOP", TConsoleRequest::StartStop},  {"\x1b[11~", TConsoleRequest::StartStop},
        {"\x1b[[A", TConsoleRequest::StartStop}, {"\x1bOR", TConsoleRequest::NextGame},
        {"\x1b[13~", TConsoleRequest::NextGame}, {"\x1b[[C", TConsoleRequest::NextGame},
    };
    size_t at = 0;
    while (at < pending_.size()) {
        if (pending_[at] != '\x1b') {
            ++at; // other keys have no effect
            continue;
        }
        // A view into pending_, which is why consumed bytes are erased after the loop and not on
        // the way.
        const std::string_view rest = std::string_view(pending_).substr(at);
        bool matched = false, partial = false;
        for (const auto& [seq, req] : keys) {
            const std::string_view s(seq);
            if (rest.substr(0, s.size()) == s) {
                // One call yields at most one request; when several keys arrive together, the last
                // one wins.
                request = req;
                at += s.size();
                matched = true;
                break;
            }
            // True when the input ends inside a known sequence: ESC [ 1 could still become F1 or
            // F3.
            if (s.substr(0, rest.size()) == rest) partial = true;
        }
        if (matched) continue;
        // An SGR mouse report: ESC [ < button ; column ; row M (press) or m (release). The
        // button's bits 0-1 name it (0 left, 2 right), 4, 8 and 16 are modifiers, 32 motion, 64
        // the wheel and 128 the extra buttons.
        if (rest.substr(0, 3) == "\x1b[<") {
            const size_t end = rest.find_first_of("Mm", 3);
            // Without its final letter the report is unfinished. Leaving the loop with `at` on the
            // escape keeps it for the next call.
            if (end == std::string_view::npos) {
                if (rest.size() > 32) {
                    ++at; // no report is that long: drop the escape
                    continue;
                }
                break;
            }
            int button = 0, column = 0, row = 0;
            const std::string body(rest.substr(3, end - 3));
            // Reports count from 1, the screen from 0. At width 80, ESC [ < 0 ; 76 ; 2 M gives
            // column 75 and row 1, the first cell that counts; column 80 is the last. Modifier
            // bits are not tested, so a click with Shift held works too.
            if (rest[end] == 'M' &&
                std::sscanf(body.c_str(), "%d;%d;%d", &button, &column, &row) == 3 &&
                (button & (32 | 64 | 128)) == 0 && ((button & 3) == 0 || (button & 3) == 2) &&
                row - 1 == 1 && column - 1 >= width - 5 && column - 1 <= width - 1)
                request = TConsoleRequest::StartStop;
            at += end + 1;
            continue;
        }
        // An unknown sequence loses just its escape here; its remaining characters are then
        // skipped as ordinary keys.
        if (partial || rest.size() < 3) break; // wait for the rest of the sequence
        ++at;
    }
    pending_.erase(0, at);
    return request;
}

// ---- The screen ----

TConsoleThread::TConsoleThread(TConsole& console, TDedicatedServer& server,
                               const std::string& version, bool debug, NoThread)
    : con_(console), server_(server), title_(StatusTitle(version)), debug_(debug) {
    DrawStatic();
}

TConsoleThread::TConsoleThread(TConsole& console, TDedicatedServer& server,
                               const std::string& version, bool debug)
    : TConsoleThread(console, server, version, debug, NoThread{}) {
    // The delegated constructor has drawn the frame and filled the area indexes by now, so the
    // thread's first Redraw finds them ready.
    thread_ = std::thread([this] { Execute(); });
}

TConsoleThread::~TConsoleThread() {
    // The thread uses this object's members, so it must have ended before they go. An object made
    // with NoThread has nothing to join.
    Stop();
    if (thread_.joinable()) thread_.join();
}

void TConsoleThread::Stop() {
    // Sets the flag without waiting; Execute sees it at the start of its next pass.
    stop_ = true;
}

// Areas are numbered in the order they are added. DrawStatic relies on this: it keeps the first
// index of a group and Redraw adds the line or slot number.
int TConsoleThread::AddArea(int column, int row, bool swatch, bool leftAligned) {
    TArea a;
    a.Column = column;
    a.Row = row;
    a.Swatch = swatch;
    a.LeftAligned = leftAligned;
    areas_.push_back(a);
    return int(areas_.size()) - 1;
}

// Writes to the screen when the text differs from what the area last showed. A new area counts as
// showing "", so setting it to "" draws nothing. Redraw calls this with the screen lock held.
void TConsoleThread::SetArea(int index, const std::string& text) {
    TArea& a = areas_[size_t(index)];
    if (text == a.Text) return;
    // A swatch's text is a number used as the attribute of one '#'; 0, or text that is no number,
    // blanks the cell.
    if (a.Swatch) {
        const int attribute = std::atoi(text.c_str());
        if (attribute == 0)
            con_.FillChars(' ', a.Column, 0, 1, a.Row);
        else
            con_.FillChars('#', a.Column, uint16_t(attribute), 1, a.Row);
        a.Text = text;
        return;
    }
    // A shorter text would leave the end of the old one standing. Going from 6 to 3 characters at
    // column 10 blanks columns 13 to 15; a right-aligned area has its surplus on the left instead.
    if (text.size() < a.Text.size()) {
        const int tail = int(a.Text.size() - text.size());
        if (a.LeftAligned)
            con_.FillChars(' ', a.Column + int(text.size()), 7, tail, a.Row);
        else
            con_.FillCharsLeft(' ', a.Column - int(text.size()), 7, tail, a.Row);
    }
    a.Text = text;
    if (a.LeftAligned)
        con_.WriteAt(text, a.Column, 7, a.Row);
    else
        con_.WriteRightAligned(text, a.Column, 7, a.Row);
}

void TConsoleThread::DrawStatic() {
    std::lock_guard lock(con_.Lock());
    const int W = con_.Width(), H = con_.Height();
    const int L = int(title_.size());
    con_.DrawFrameRow(0, 0, 7);
    for (int r = 1; r <= H - 2; ++r)
        con_.DrawFrameRow(r, 1, 7);
    // These rows replace side-border rows drawn just above, so they must come second.
    for (int r : {2, 4, 8, 21})
        con_.DrawFrameRow(r, 2, 7);
    con_.DrawFrameRow(H - 1, 3, 7);
    // Joins two horizontal rows with a vertical line. It overwrites cells of both, so the frame
    // rows have to be there first.
    auto column = [&](int c, int top, int bottom) {
        con_.FillChars(kTee, c, 7, 1, top);
        for (int r = top + 1; r < bottom; ++r)
            con_.FillChars(kBar, c, 7, 1, r);
        con_.FillChars(kUpTee, c, 7, 1, bottom);
    };
    column(W - 8, 0, 2);
    column(W - 6, 0, 2);
    // The title fills columns 2 to L + 1, which leaves a blank before this line and one between it
    // and the state text at L + 5.
    column(L + 3, 0, 2);
    column(8, 2, 4);
    column(25, 8, 21);
    con_.WriteAt(title_, 2, 7, 1);
    con_.WriteAt("P: ", 2, 7, 3);
    for (int i = 0; i < DediSlots; ++i)
        con_.WriteAt(ZeroPadded(i, 2), 2, 7, 9 + i);
    stateArea_ = AddArea(L + 5, 1, false, true);
    countArea_ = AddArea(5, 3, false, true);
    roomArea_ = AddArea(10, 3, false, true);
    gameAreas_ = AddArea(1, 5, false, true);
    AddArea(1, 6, false, true);
    AddArea(1, 7, false, true);
    debugAreas_ = AddArea(W - 1, 5, false, false);
    AddArea(W - 1, 6, false, false);
    AddArea(W - 1, 7, false, false);
    // The size before the loop is the index of the group's first area.
    colourAreas_ = int(areas_.size());
    for (int i = 0; i < DediSlots; ++i)
        AddArea(1, 9 + i, true, true);
    nameAreas_ = int(areas_.size());
    for (int i = 0; i < DediSlots; ++i)
        AddArea(5, 9 + i, false, true);
    scrollAreas_ = int(areas_.size());
    for (int i = 0; i < DediScrollLines; ++i)
        AddArea(28, 9 + i, false, true);
    con_.SetTitle(title_);
    con_.Flush(true);
}

void TConsoleThread::ReadInput() {
    const std::optional<TConsoleRequest> r = input_.Feed(con_.ReadInput(), con_.Width());
    if (r) server_.Request(*r);
}

void TConsoleThread::Redraw() {
    // Copied before the screen lock is taken, so the pass draws from one snapshot and does not
    // hold the screen while fetching it.
    const TDediStatus s = server_.StatusCopy();
    std::lock_guard lock(con_.Lock());
    const int W = con_.Width();
    // running_ is empty until the first pass, so the button is drawn then whatever the state.
    if (!running_ || *running_ != s.Running) {
        running_ = s.Running;
        con_.FillChars(kShade, W - 5, s.Running ? 34 : 68, 4, 1);
    }
    // Runs 1 to 7 and back to 1, never 0, so the cell changes with every redraw and shows that the
    // thread is alive.
    activity_ = activity_ % 7 + 1;
    con_.FillChars(kShade, W - 7, uint16_t(activity_ * 17), 1, 1);
    SetArea(stateArea_, StateName(s.State));

    const std::string game =
        s.HasGame ? std::to_string(s.GameIndex) + "|" + s.Game.Map + "|" + s.Game.GameType : "";
    // lastGame_ starts as a text no game key can equal, as a key is empty or starts with a number.
    // The first pass therefore sets the title even without a game.
    if (game != lastGame_) {
        lastGame_ = game;
        SetArea(gameAreas_, s.HasGame ? " Game " + std::to_string(s.GameIndex) : "");
        SetArea(gameAreas_ + 1, s.HasGame ? " Map : " + s.Game.Map : "");
        SetArea(gameAreas_ + 2, s.HasGame ? " Type: " + s.Game.GameType : "");
        con_.SetTitle(s.HasGame ? title_ + " - " + s.DisplayName : title_);
    }
    if (debug_) {
        SetArea(debugAreas_, std::to_string(threadMs_.load()));
        SetArea(debugAreas_ + 1, std::to_string(s.FrameMs));
        SetArea(debugAreas_ + 2, s.State == TGameState::Load ? "L: 0" : "0");
    }
    SetArea(countArea_, ZeroPadded(std::max(0, s.PlayerCount - 1), 2));
    if (s.State == TGameState::ChatRoom)
        SetArea(roomArea_, s.RoomText);
    else if (s.State == TGameState::Load)
        SetArea(roomArea_, "");
    else
        SetArea(roomArea_, RightTrim(s.StatusLine));
    // The slots are refreshed on the first redraw and every fifth after it, about once a second at
    // the pace set in Execute.
    if (redraws_ == 0)
        for (int i = 0; i < DediSlots; ++i) {
            const std::string& row = s.PlayerRows[size_t(i)];
            // The first three characters of a row hold the colour number, the rest is the name. A
            // shorter row gives a blank swatch and no name.
            SetArea(colourAreas_ + i, row.size() >= 3 ? row.substr(0, 3) : "0");
            SetArea(nameAreas_ + i, row.size() > 3 ? row.substr(3) : "");
        }
    redraws_ = (redraws_ + 1) % 5;
    for (int i = 0; i < DediScrollLines; ++i)
        SetArea(scrollAreas_ + i, s.Scroll[size_t(i)]);
    con_.Flush(false);
}

void TConsoleThread::Execute() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double accumulator = 0;
    while (!stop_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto now = Clock::now();
        const double dt = std::chrono::duration<double>(now - last).count();
        threadMs_ = uint32_t(dt * 1000);
        accumulator += dt;
        last = now;
        ReadInput();
        // Input is read on every pass of about 1 ms, while drawing waits until more than 0.2 s has
        // built up. After a stall of 0.7 s the sum is set to 0.2, which is not yet enough, so the
        // redraw comes on the next pass. At 0.45 s one redraw is made and the remaining 0.25 s is
        // dropped, so missed redraws are not made up in a burst.
        if (accumulator > 0.5) accumulator = 0.2;
        if (!(accumulator > 0.2)) continue;
        accumulator -= 0.2;
        if (accumulator > 0.2) accumulator = 0;
        Redraw();
    }
}

// ---- Archive-mount progress ----

int32_t TMountProgressBar::Length(int32_t i, int32_t n, int32_t width) {
    // With one entry the divisor n - 1 would be 0. Otherwise the last entry, i = n - 1, gives
    // exactly the full width.
    if (n <= 1) return 0;
    const int64_t num = int64_t(i) * width, den = n - 1;
    int64_t q = num / den;
    const int64_t twice = 2 * (num % den);
    // For n = 5 and width 10, i = 1 gives 2.5 and stays at 2, while i = 3 gives 7.5 and goes up to
    // 8.
    if (twice > den || (twice == den && q % 2 == 1)) ++q;
    return int32_t(q);
}

void TMountProgressBar::Step(TPakMountStep step, const std::string& pakName, int32_t index,
                             int32_t count) {
    std::lock_guard lock(con_.Lock());
    // At width 80 the bar is 72 cells in columns 5 to 76, with the brackets at 4 and 77.
    const int32_t B = con_.Width() - 8;
    switch (step) {
    case TPakMountStep::Begin:
        name_ = FileNamePart(pakName);
        // No length equals -1, so the first entry of a new archive is drawn even if the previous
        // bar ended at the same length.
        last_ = -1;
        con_.WriteAt(name_, 4, 7, 1);
        con_.FillChars(' ', 5, 0, B, 2);
        con_.WriteAt("[", 4, 7, 2);
        con_.WriteAt("]", B + 5, 7, 2);
        con_.Flush(false);
        break;
    case TPakMountStep::Entry: {
        if (count <= 1) break;
        const int32_t p = Length(index, count, B);
        // Many entries can round to one length; the screen is written when the bar really changes.
        if (p == last_) break;
        last_ = p;
        con_.FillChars('P', 5, 119, p, 2);
        con_.Flush(false);
        break;
    }
    case TPakMountStep::End:
        // B + 2 cells cover the bar and both brackets. The name is blanked by the length kept
        // since Begin.
        con_.FillChars(' ', 4, 0, B + 2, 2);
        con_.FillChars(' ', 4, 7, int(name_.size()), 1);
        con_.Flush(false);
        break;
    }
}

} // namespace kelm

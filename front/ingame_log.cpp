// The in-game log text box (see ingame_log.h).
#include "front/ingame_log.h"

#include "front/game_dialogs.h"
#include "front/interface_actions.h"
#include "front/interface_bindings.h"
#include "front/main_window.h"
#include "kgui/kgui_edit.h"
#include "render/ogl_font.h"
#include "session/control/saved_game.h"

namespace kelm {

// Turns the dialogue log into coloured lines for the bound text box and leads a double click on a
// line back to its entry. UpdateLog decides whether a rebuild is due, BuildLogText sorts the
// entries by type and filter, and LogText formats them. Text and LogIDSL are built together, one
// index per line, because LogDBLClick looks up the clicked line there.
const uint32_t Log_Colours[6] = {0xFFFFF7, 0x0000FF, 0x0ABF22, 0x82FF91, 0x82D1FF, 0xB56DBF};
std::vector<int32_t> LogIDSL;
int32_t LogLines = 0;

namespace {

// Holds references to the caller's width function and index list, so it must not outlive them.
class LogText {
public:
    LogText(const std::function<int32_t(const std::u16string&)>& width, int32_t boxWidth,
            std::vector<int32_t>& ids)
        : W(width), FW(boxWidth), ids_(ids) {}

    // One call makes one shown line and one index, which keeps the two in step. The colour goes in
    // front as six hex digits: 0x0ABF22 gives "#C0ABF22 " and then the text.
    void Line(const std::u16string& text, uint32_t colour, int32_t entry) {
        static const char16_t digits[] = u"0123456789ABCDEF";
        out_ += u"#C";
        for (int shift = 20; shift >= 0; shift -= 4)
            out_ += digits[(colour >> shift) & 0xF];
        out_ += u' ';
        out_ += text;
        out_ += u'\r';
        ids_.push_back(entry);
    }

    // Dialogue: the speaker's name ends at an early colon, and continuation lines start with
    // blanks as wide as the name, the colon and one blank.
    void Dialogue(const std::u16string& S, uint32_t colour, int32_t entry) {
        std::u16string PS, IND, PS3;
        int32_t P = 0, N = 0;
        bool Colon = false, Wrapped = false;
        for (size_t i = 1; i <= S.size(); ++i) {
            const char16_t c = S[i - 1];
            if (c == u' ') {
                PS += c;
                PS3 = PS;
                ++N;
            } else if (c == u':' && i < 40 && !Colon) {
                Colon = true;
                PS += c;
                P = W(PS + u" ");
                const int32_t blank = W(u" ");
                // Rounded down to whole blanks: a name 47 pixels wide with blanks of 5 gives 9. A
                // blank of width 0 gives no indent and avoids dividing by zero.
                IND.assign(blank > 0 ? static_cast<size_t>(P / blank) : 0, u' ');
                N = 0;
            } else if (c == u':') {
                PS += c;
            } else {
                const int32_t w = W(PS + c) + (Wrapped ? P : 0);
                if (FW - 6 > w) {
                    PS += c;
                    continue;
                }
                // Normally the line breaks after its last blank: "A: one two" becomes "A: one "
                // and "two" moves down. If there is no blank, or on the first line only the one
                // behind the name, the word itself is cut, so the name never stands alone: "A:
                // abcdef" plus "g" gives "A: abcde" and then the indent with "fg".
                if (PS3.empty() || (!Wrapped && N == 1))
                    PS3 = PS.empty() ? PS : PS.substr(0, PS.size() - 1);
                const std::u16string R = PS.substr(PS3.size());
                Line(PS3, colour, entry);
                PS = IND + R + c;
                PS3.clear();
                Wrapped = true;
                N = 0;
            }
        }
        if (!PS.empty()) Line(PS, colour, entry);
    }

    // A hint: its first line followed directly by its second, and nothing more.
    void Hint(const std::u16string& S, uint32_t colour, int32_t entry) {
        // "A\rB\rC" gives the single line "AB": the text behind the first break is joined on
        // without a blank, and the next break ends the hint.
        const size_t cr = S.find(u'\r');
        std::u16string L = cr == std::u16string::npos ? u"" : S.substr(0, cr);
        const std::u16string T = cr == std::u16string::npos ? S : S.substr(cr + 1);
        for (const char16_t c : T) {
            if (c != u'\r') {
                L += c;
                continue;
            }
            if (L.empty()) continue;
            Line(L, colour, entry);
            return;
        }
        if (!L.empty()) Line(L, colour, entry);
    }

    std::u16string Text() {
        // Drops the break after the last line. This changes the stored text, so Text may be called
        // only once.
        if (!out_.empty()) out_.pop_back();
        return out_;
    }

private:
    const std::function<int32_t(const std::u16string&)>& W;
    int32_t FW;
    std::vector<int32_t>& ids_;
    std::u16string out_;
};

TKGUI_TextBox* LogBox() {
    return dynamic_cast<TKGUI_TextBox*>(BoundElement(KGUI_InGameLog));
}

} // namespace

std::u16string BuildLogText(const std::vector<TDialogLog>& log,
                            const std::function<int32_t(const std::u16string&)>& width,
                            int32_t boxWidth, std::vector<int32_t>& ids) {
    ids.clear();
    const uint32_t* Col = Log_Colours;
    LogText text(width, boxWidth, ids);
    for (size_t i = 0; i < log.size(); ++i) {
        const TDialogLog& e = log[i];
        // Skipped entries leave gaps, which is why ids holds log indices and not a running count.
        if (e.Text.empty()) continue;
        const auto entry = static_cast<int32_t>(i);
        switch (static_cast<TLogType>(e.LogType)) {
        case TLogType::lt_Dialog:
        case TLogType::lt_Query:
        case TLogType::lt_QueryAnswer:
        case TLogType::lt_QueryChoosenAnswer: {
            if (DialogCHChecked) break;
            // Dialogue takes colour 0, the query kinds their type number minus 5, so type 8 takes
            // colour 3. Their numbers must stay within 5 to 10 to fit the six colours.
            const int32_t colour = e.LogType == int32_t(TLogType::lt_Dialog) ? 0 : e.LogType - 5;
            text.Dialogue(e.Text, Col[colour], entry);
            break;
        }
        case TLogType::lt_Hint:
            if (!HintCHChecked) text.Hint(e.Text, Col[2], entry);
            break;
        case TLogType::lt_Discovery:
        case TLogType::lt_Research:
        case TLogType::lt_Building:
        case TLogType::lt_Vehicle:
        case TLogType::lt_Idle:
        case TLogType::lt_SkillUp:
        case TLogType::lt_Dead:
        case TLogType::lt_Tamed:
            if (!OtherCHChecked) text.Line(e.Text, Col[1], entry);
            break;
        default:
            break;
        }
    }
    return text.Text();
}

void UpdateLog() {
    TKGUI_TextBox* box = LogBox();
    if (!box || !box->GetVisible()) return;
    // With 7 entries LogLines is 6, and the box stays as it is until the count changes. A change
    // that keeps the count needs ForceLogUpdate; while the box is hidden that flag stays set and
    // takes effect once it shows.
    if (!ForceLogUpdate && static_cast<int64_t>(DialogsLog.size()) == int64_t(LogLines) + 1) return;
    ForceLogUpdate = false;
    box->GetFont();
    TOGL_Font_Base* font = box->FFont.Font;
    const int32_t gap = box->FFont.CharGap;
    const auto width = [font, gap](const std::u16string& s) {
        return font ? font->TextWidth(s, gap) : 0;
    };
    box->SetTextEnd(BuildLogText(DialogsLog, width, static_cast<int32_t>(box->FW), LogIDSL));
    LogLines = static_cast<int32_t>(DialogsLog.size()) - 1;
}

void LogDBLClick(int32_t line) {
    // Also catches a click below the last line or on an empty log.
    if (line < 0 || line >= static_cast<int32_t>(LogIDSL.size())) return;
    ProcessDialogLogDblClick(LogIDSL[static_cast<size_t>(line)]);
}

void LogDoubleClickAt(int32_t y) {
    if (TKGUI_TextBox* box = LogBox()) LogDBLClick(box->GetItemUnderMouse(y));
}

} // namespace kelm

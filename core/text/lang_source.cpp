// Reading the readable source of a language table.
#include "core/text/lang_source.h"

#include "core/text/text_ids.h"
#include "core/text/wide_string.h"

#include <cstdint>

namespace kelm {

namespace {

// Text numbers are 32-bit in the table; a source has no need for more than this.
constexpr int32_t MaxTextNumber = 65535;

// Accepts one to five digits and nothing else, so a sign or a blank gives -1. Five digits reach at
// most 99999, which cannot overflow, and leading zeros are allowed: "007" is 7.
int32_t NumberOf(std::string_view Key) {
    if (Key.empty() || Key.size() > 5) return -1;
    int32_t N = 0;
    for (char C : Key) {
        if (C < '0' || C > '9') return -1;
        N = N * 10 + (C - '0');
    }
    return N;
}

} // namespace

LangSource ParseLangSource(std::string_view Source, bool Complete) {
    LangSource Out;
    Out.Texts.resize(TextIdHighest);
    // Indexed by the text number itself, so slot 0 stays unused and Given is always one longer
    // than Texts; the resize further down keeps that.
    std::vector<bool> Given(TextIdHighest + 1, false);
    size_t LineNo = 0;
    while (!Source.empty()) {
        ++LineNo;
        const size_t End = Source.find('\n');
        std::string_view Line = Source.substr(0, End);
        // The last line may lack a line feed; End + 1 would then wrap to 0, nothing would be
        // removed and the loop would never end.
        Source.remove_prefix(End == std::string_view::npos ? Source.size() : End + 1);
        if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
        if (LineNo == 1 && Line.substr(0, 3) == "\xEF\xBB\xBF") Line.remove_prefix(3);
        if (Line.empty() || Line[0] == '#') continue;

        const std::string Where = std::to_string(LineNo) + ": ";
        // The first "=" splits, so a text may hold more of them: "12=a=b" gives text 12 "a=b".
        const size_t Eq = Line.find('=');
        if (Eq == std::string_view::npos) {
            Out.Errors.push_back(Where + "no \"=\" in the line");
            continue;
        }
        const std::string_view Key = Line.substr(0, Eq);
        int32_t ID = Key.substr(0, 4) == "TID_" ? TextIdByName(Key) : NumberOf(Key);
        if (ID < 1 || ID > MaxTextNumber) {
            Out.Errors.push_back(Where + "unknown text \"" + std::string(Key) + "\"");
            continue;
        }
        if (static_cast<size_t>(ID) >= Given.size()) {
            Given.resize(ID + 1, false);
            Out.Texts.resize(ID);
        }
        if (Given[ID]) {
            Out.Errors.push_back(Where + "text " + std::to_string(ID) + " is given twice");
            continue;
        }
        // An empty text, as in "12=", counts as given too, which Texts alone could not show.
        Given[ID] = true;
        Out.GivenIds.push_back(ID);
        Out.Texts[ID - 1] = Utf8ToUtf16(std::string(Line.substr(Eq + 1)));
    }
    for (int32_t ID = 1; Complete && ID <= TextIdHighest; ++ID) {
        if (!Given[ID] && !TextIdName(ID).empty())
            Out.Errors.push_back("missing text for " + std::string(TextIdName(ID)));
    }
    return Out;
}

} // namespace kelm

// Reading and writing the SAIL editor's rich text files.
#include "sail/ide/rtf_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace kelm {

namespace {

// Reads rich text into paragraphs of formatted runs and writes such a document back. The reader
// goes over the bytes once, keeping a stack of group states; plain bytes, escapes and control
// words that stand for text all end in one method that appends a character to the open paragraph.
// The writer gives each run a group of its own and uses only forms the reader understands. Text is
// held as UTF-8 in the runs, while the file form stays ASCII.
constexpr int kMaxDepth = 200;

// The characters 0x80 to 0x9F of the Windows Western code page that RTF files are written in.
constexpr std::array<uint16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Surrogate halves and values above 0x10FFFF are replaced by U+FFFD, since UTF-8 has no form for
// them. 0x20AC takes the three-byte branch and gives E2 82 AC.
void append_utf8(std::string& out, uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The next code point of UTF-8 text; a byte that starts no valid sequence stands for itself.
uint32_t next_code_point(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    uint32_t cp = b0;
    // 0xC0 and 0xC1 are left out because they could only start over-long forms; bytes from 0xF5 up
    // would go past the last code point.
    if (b0 >= 0xC2 && b0 < 0xE0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 < 0xF0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 < 0xF5) {
        extra = 3;
        cp = b0 & 0x07;
    }
    // A sequence cut off by the end of the text uses up one byte only, as does one with a bad
    // follower below, so the bytes after it are looked at afresh.
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return b0;
    }
    for (size_t k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return b0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Where the current group's content goes: into the paragraphs, nowhere, or into the colour table.
// As part of TState it falls back to the outer group's value at the closing brace.
enum class TDest : uint8_t { Text, Skip, Colours };

struct TState {
    bool bold = false, italic = false, underline = false;
    int32_t colour_index = 0;
    int32_t half_points = 0;
    TRtfAlign align = TRtfAlign::Left;
    int32_t uc = 1;
    TDest dest = TDest::Text;
};

// Names groups whose content is not document text. The comparison is exact, including case; the
// content of a group with another unknown word is still read as text unless \* marks it.
bool is_skipped_destination(std::string_view word) {
    static constexpr std::string_view kSkipped[] = {"fonttbl",      "stylesheet",
                                                    "info",         "pict",
                                                    "object",       "header",
                                                    "footer",       "headerl",
                                                    "headerr",      "headerf",
                                                    "footerl",      "footerr",
                                                    "footerf",      "fldinst",
                                                    "listtable",    "listoverridetable",
                                                    "revtbl",       "rsidtbl",
                                                    "generator",    "xmlnstbl",
                                                    "themedata",    "colorschememapping",
                                                    "latentstyles", "datastore",
                                                    "filetbl",      "mmathPr",
                                                    "pntext",       "pntxta",
                                                    "pntxtb",       "nonshppict",
                                                    "shp",          "bkmkstart",
                                                    "bkmkend",      "footnote",
                                                    "annotation",   "atnid",
                                                    "atnauthor",    "private",
                                                    "userprops",    "docvar",
                                                    "template"};
    return std::find(std::begin(kSkipped), std::end(kSkipped), word) != std::end(kSkipped);
}

// Made for a single run: position, state and colour table are not reset. It keeps a view of the
// bytes and a reference to the document, so both have to outlive it.
class TReader {
public:
    TReader(std::string_view bytes, TRtfDocument& out) : s_(bytes), out_(out) {}

    // On failure the document can hold the paragraphs read so far; parse_rtf clears them.
    bool run(std::string& error) {
        std::vector<TState> stack;
        stack.reserve(16);
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '{') {
                if (stack.size() >= size_t(kMaxDepth)) {
                    error = "The rich text is nested too deeply.";
                    return false;
                }
                stack.push_back(st_);
                ++i_;
                // A fallback never reaches across a group's border, so characters still to be
                // skipped are forgotten here and at "}".
                pending_skip_ = 0;
            } else if (c == '}') {
                if (stack.empty()) {
                    error = "The rich text closes a group it never opened.";
                    return false;
                }
                // The document's last paragraph takes the alignment it was written with.
                if (stack.size() == 1 && !para_.runs.empty()) end_paragraph();
                st_ = stack.back();
                stack.pop_back();
                ++i_;
                pending_skip_ = 0;
                // The document ends with its outermost group; bytes after it are ignored.
                if (stack.empty()) break;
            } else if (c == '\\') {
                ++i_;
                control();
            } else if (c == '\r' || c == '\n') {
                // Bare line ends are only layout of the file. They add no text and do not count as
                // fallback characters.
                ++i_;
            } else {
                ++i_;
                text_byte(static_cast<unsigned char>(c));
            }
        }
        if (!stack.empty()) {
            error = "The rich text ends inside a group.";
            return false;
        }
        if (!para_.runs.empty()) end_paragraph();
        return true;
    }

private:
    void text_byte(unsigned char b) {
        if (st_.dest == TDest::Colours) {
            if (b == ';') {
                // ";" closes an entry, and one without any colour part becomes -1, the mark for no
                // colour. "{\colortbl ;\red255\green0\blue0;}" gives the entries -1 and 0xFF0000.
                colours_.push_back(colour_set_ ? (red_ << 16) | (green_ << 8) | blue_ : -1);
                red_ = green_ = blue_ = 0;
                colour_set_ = false;
            }
            return;
        }
        // Bytes outside 0x80 to 0x9F equal their code point; 0x80 becomes U+20AC through the
        // table.
        const uint32_t cp = b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b;
        character(cp);
    }

    void character(uint32_t cp) {
        if (st_.dest != TDest::Text) return;
        // Comes before the surrogate step, so the fallback between the two halves of a pair does
        // not use up the waiting first half.
        if (pending_skip_ > 0) {
            --pending_skip_;
            return;
        }
        // 0xD83D followed by 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. Any other character
        // drops the waiting half and is added alone.
        if (high_surrogate_ != 0) {
            if (cp >= 0xDC00 && cp <= 0xDFFF)
                cp = 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (cp - 0xDC00);
            high_surrogate_ = 0;
        }
        TRtfRun format;
        format.bold = st_.bold;
        format.italic = st_.italic;
        format.underline = st_.underline;
        // Colours are looked up when the text arrives, so the table has to come before it. Index 0
        // and indexes past the table mean no colour.
        format.colour = st_.colour_index > 0 && size_t(st_.colour_index) < colours_.size()
                            ? colours_[size_t(st_.colour_index)]
                            : -1;
        format.half_points = st_.half_points;
        // Equal neighbours grow one run, however many groups the file spread them over; reading
        // back a written document relies on this to give the same runs.
        if (para_.runs.empty() || !para_.runs.back().same_format(format))
            para_.runs.push_back(format);
        append_utf8(para_.runs.back().text, cp);
    }

    void end_paragraph() {
        // The alignment in force at the paragraph's end counts for all of it. Character formatting
        // stays in `st_` and carries on into the next paragraph.
        para_.align = st_.align;
        out_.paragraphs.push_back(std::move(para_));
        para_ = {};
    }

    // Entered with the position just behind the backslash. A backslash as the last byte is
    // ignored.
    void control() {
        if (i_ >= s_.size()) return;
        const char c = s_[i_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++i_;
            symbol(c);
            return;
        }
        std::string word;
        while (i_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_]))) {
            // Letters past the 32nd are dropped from the word but still consumed, or they would
            // turn up as text.
            if (word.size() < 32) word += s_[i_];
            ++i_;
        }
        bool has_param = false;
        bool negative = false;
        int64_t param = 0;
        if (i_ < s_.size() && s_[i_] == '-') {
            negative = true;
            ++i_;
        }
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) {
            has_param = true;
            // Further digits are consumed without effect once the value has nine, so it stays at
            // 999999999 at most and fits int32_t.
            if (param < 100000000) param = param * 10 + (s_[i_] - '0');
            ++i_;
        }
        if (negative) param = -param;
        // One blank belongs to the control word as its end; a second one is text.
        if (i_ < s_.size() && s_[i_] == ' ') ++i_;
        word_command(word, has_param, int32_t(param));
    }

    void symbol(char c) {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            // Goes the way of a plain byte, so an escaped brace obeys the destination and counts
            // as one fallback character.
            text_byte(static_cast<unsigned char>(c));
            break;
        case '~':
            character(0xA0);
            break;
        case '_':
            character('-');
            break;
        case '\r':
        case '\n':
            if (st_.dest == TDest::Text) end_paragraph();
            break;
        case '*':
            // Drops the rest of this group, including the control word that follows the mark; the
            // closing brace brings the old destination back.
            st_.dest = TDest::Skip;
            break;
        case '\'': {
            int value = 0;
            int digits = 0;
            while (digits < 2 && i_ < s_.size() &&
                   std::isxdigit(static_cast<unsigned char>(s_[i_]))) {
                const char h = s_[i_];
                value =
                    value * 16 + (std::isdigit(static_cast<unsigned char>(h))
                                      ? h - '0'
                                      : (std::tolower(static_cast<unsigned char>(h)) - 'a') + 10);
                ++digits;
                ++i_;
            }
            // The value is a code page byte, not a code point, hence the way through text_byte:
            // \'80 gives U+20AC.
            if (digits > 0) text_byte(static_cast<unsigned char>(value));
            break;
        }
        default:
            break;
        }
    }

    void word_command(const std::string& w, bool has_param, int32_t param) {
        // Handled ahead of the destination checks because skipped groups can carry raw data too,
        // and a brace byte in it would upset the group stack. The count is cut to the bytes left,
        // and a negative one skips nothing.
        if (w == "bin") {
            // Raw bytes follow; none of them is text.
            i_ += std::min<size_t>(size_t(std::max(param, 0)), s_.size() - i_);
            return;
        }
        // Inside the colour table only the three parts matter; they are held until text_byte meets
        // the ";".
        if (st_.dest == TDest::Colours) {
            const int32_t v = std::clamp(param, 0, 255);
            int32_t* part = w == "red"     ? &red_
                            : w == "green" ? &green_
                            : w == "blue"  ? &blue_
                                           : nullptr;
            if (part) {
                *part = v;
                colour_set_ = true;
            }
            return;
        }
        if (st_.dest == TDest::Skip) return;
        // \b and \b1 switch on, \b0 switches off.
        const bool on = !has_param || param != 0;
        if (w == "colortbl") {
            st_.dest = TDest::Colours;
        } else if (is_skipped_destination(w)) {
            st_.dest = TDest::Skip;
        } else if (w == "par" || w == "sect" || w == "page") {
            end_paragraph();
        } else if (w == "line") {
            character('\n');
        } else if (w == "tab") {
            character('\t');
        } else if (w == "b") {
            st_.bold = on;
        } else if (w == "i") {
            st_.italic = on;
        } else if (w == "ul") {
            st_.underline = on;
        } else if (w == "ulnone") {
            st_.underline = false;
        } else if (w == "plain") {
            st_.bold = st_.italic = st_.underline = false;
            st_.colour_index = 0;
            st_.half_points = 0;
        } else if (w == "cf") {
            st_.colour_index = std::max(param, 0);
        } else if (w == "fs") {
            st_.half_points = std::clamp(param, 0, 3276);
        } else if (w == "pard") {
            // Resets the alignment only; bold, colour and size are left to \plain.
            st_.align = TRtfAlign::Left;
        } else if (w == "ql") {
            st_.align = TRtfAlign::Left;
        } else if (w == "qc") {
            st_.align = TRtfAlign::Centre;
        } else if (w == "qr") {
            st_.align = TRtfAlign::Right;
        } else if (w == "qj") {
            st_.align = TRtfAlign::Justify;
        } else if (w == "uc") {
            st_.uc = std::clamp(param, 0, 10);
        } else if (w == "u") {
            // The parameter is a signed 16-bit number: -10179 becomes 55357, which is 0xD83D.
            const uint32_t cp = uint32_t(param < 0 ? param + 65536 : param) & 0xFFFF;
            pending_skip_ = 0;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                high_surrogate_ = cp;
            } else {
                character(cp);
            }
            pending_skip_ = st_.uc;
        } else if (w == "emdash") {
            character(0x2014);
        } else if (w == "endash") {
            character(0x2013);
        } else if (w == "bullet") {
            character(0x2022);
        } else if (w == "lquote") {
            character(0x2018);
        } else if (w == "rquote") {
            character(0x2019);
        } else if (w == "ldblquote") {
            character(0x201C);
        } else if (w == "rdblquote") {
            character(0x201D);
        } else if (w == "emspace" || w == "enspace") {
            character(' ');
        }
    }

    std::string_view s_;
    TRtfDocument& out_;
    size_t i_ = 0;
    TState st_;
    TRtfParagraph para_;
    // Indexed by the \cf number; -1 stands for no colour.
    std::vector<int32_t> colours_;
    int32_t red_ = 0, green_ = 0, blue_ = 0;
    bool colour_set_ = false;
    int32_t pending_skip_ = 0;
    // First half of a surrogate pair waiting for its second; 0 when none waits.
    uint32_t high_surrogate_ = 0;
};

void write_text(std::string& out, std::string_view text) {
    char buffer[16];
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = next_code_point(text, i);
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += char(cp);
        } else if (cp == '\n') {
            out += "\\line ";
        } else if (cp == '\t') {
            out += "\\tab ";
        } else if (cp >= 0x20 && cp < 0x7F) {
            // Code points 0x80 to 0x9F are kept out of the \' form below, since the reader would
            // map such bytes through the code page table.
            out += char(cp);
        } else if (cp >= 0xA0 && cp <= 0xFF) {
            std::snprintf(buffer, sizeof buffer, "\\'%02x", unsigned(cp));
            out += buffer;
        } else if (cp > 0xFFFF) {
            const uint32_t v = cp - 0x10000;
            for (const uint32_t unit : {0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF)}) {
                std::snprintf(buffer, sizeof buffer, "\\u%d?", int(int16_t(uint16_t(unit))));
                out += buffer;
            }
        } else {
            std::snprintf(buffer, sizeof buffer, "\\u%d?", int(int16_t(uint16_t(cp))));
            out += buffer;
        }
    }
}

} // namespace

// Compares the formatting only, not the text.
bool TRtfRun::same_format(const TRtfRun& other) const {
    return bold == other.bold && italic == other.italic && underline == other.underline &&
           colour == other.colour && half_points == other.half_points;
}

// A line break inside a paragraph and the border between two paragraphs both come out as "\n";
// none follows the last paragraph.
std::string TRtfDocument::plain_text() const {
    std::string out;
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        if (p) out += '\n';
        for (const TRtfRun& run : paragraphs[p].runs)
            out += run.text;
    }
    return out;
}

bool looks_like_rtf(std::string_view bytes) {
    return bytes.substr(0, 5) == "{\\rtf";
}

// `out` is emptied first and again on failure, so a refused text leaves no paragraphs behind.
// `error` is written only on failure.
bool parse_rtf(std::string_view bytes, TRtfDocument& out, std::string& error) {
    out = {};
    if (!looks_like_rtf(bytes)) {
        error = "The text is not rich text.";
        return false;
    }
    TReader reader(bytes, out);
    if (reader.run(error)) return true;
    out = {};
    return false;
}

std::string write_rtf(const TRtfDocument& doc, std::string_view font_name) {
    // Each colour once, in order of first use; the position decides its \cf number.
    std::vector<int32_t> colours;
    for (const TRtfParagraph& p : doc.paragraphs)
        for (const TRtfRun& r : p.runs)
            if (r.colour >= 0 &&
                std::find(colours.begin(), colours.end(), r.colour) == colours.end())
                colours.push_back(r.colour);
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil ";
    write_text(out, font_name);
    out += ";}}\n";
    if (!colours.empty()) {
        // The leading ";" makes entry 0 the empty one, which is why the \cf numbers below are the
        // position plus 1.
        out += "{\\colortbl ;";
        for (const int32_t c : colours)
            out += "\\red" + std::to_string((c >> 16) & 0xFF) + "\\green" +
                   std::to_string((c >> 8) & 0xFF) + "\\blue" + std::to_string(c & 0xFF) + ";";
        out += "}\n";
    }
    out += "\\viewkind4\\uc1\\f0\n";
    // Indexed by the paragraph's alignment value, so the order has to match that of TRtfAlign.
    static constexpr const char* kAlign[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
    for (const TRtfParagraph& p : doc.paragraphs) {
        out += "\\pard";
        out += kAlign[size_t(p.align)];
        out += ' ';
        // The group around each run ends its formatting, so nothing has to be switched off before
        // the next run.
        for (const TRtfRun& r : p.runs) {
            std::string format;
            if (r.bold) format += "\\b";
            if (r.italic) format += "\\i";
            if (r.underline) format += "\\ul";
            if (r.colour >= 0) {
                const auto at = std::find(colours.begin(), colours.end(), r.colour);
                format += "\\cf" + std::to_string(at - colours.begin() + 1);
            }
            if (r.half_points > 0) format += "\\fs" + std::to_string(r.half_points);
            // The blank ends the last control word; without one it would be text.
            out += "{" + format + (format.empty() ? "" : " ");
            write_text(out, r.text);
            out += "}";
        }
        // Closes empty paragraphs as well, which keeps them when read back. As the last one is
        // closed here too, the reader finds no open runs at the final brace and adds no extra
        // paragraph.
        out += "\\par\n";
    }
    out += "}\n";
    return out;
}

} // namespace kelm

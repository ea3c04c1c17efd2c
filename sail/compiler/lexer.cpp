// The lexer: characters, tokens, word classification and the compiler's error texts.
#include "sail/compiler/lexer.h"

#include "core/archive/pak_stacks.h"
#include "core/text/ascii_text.h"
#include "core/text/number_words.h"
#include "platform/file.h"
#include "platform/path.h"
#include "sail/builtins/dispatcher.h"
#include "sail/compiler/constants.h"
#include "sail/runtime/qv_variables.h"
#include "sail/runtime/triggers.h"
#include "sail/runtime/values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <set>

namespace kelm {

using sailc::error;

namespace {

// Turns script text into tokens held in globals: next_char runs one character ahead, and next_key
// with its value and next_word one token ahead. open_file or open_text loads the text and scans
// the first token. read_key returns the waiting key and scans the following one, so a caller must
// take a token's value before calling it. scan chooses number, string or word by the first
// character, and classify_word settles what a word is. Errors leave as exceptions that name
// module_number and line.
const char* const kTokenTexts[kLastToken - kFirstToken + 1] = {
    "end_of_file", "qv_event", "qv_variable", "qv_function", "identifier", "integer_constant",
    "real_constant", "string_constant",
    // keywords 1..36
    "starting", "final", "campaign", "trigger", "every", "ontime", "marked", "on", "function",
    "begin", "end", "var", "export", "global", "if", "then", "else", "while", "do", "repeat",
    "until", "for", "to", "downto", "in", "union", "isect", "diff", "case", "of", "next",
    "continue", "break", "exit", "true", "false",
    // operators and punctuation 37..69
    ":=", "=", "<", "<=", ">", ">=", "<>", "==", "/=", ",", ";", ":", "+", "-", "*", "div", "mod",
    "/", "and", "or", "not", "xor", "_and", "_or", "_xor", "_not", "..", "^", "&", "(", ")", "[",
    "]",
    // statement words 70..74
    "sync", "async", "enable", "disable", "mark"};

std::string source;
size_t source_pos = 0;

// At the end this returns 0, and does so again on later calls, so the scanning loops can use 0 as
// their end mark.
char fetch_raw() {
    if (source_pos >= source.size()) return 0;
    const char c = source[source_pos++];
    if (c == 0) source_pos = source.size(); // a NUL byte ends the text like the file's end
    return c;
}

char read_char() {
    const char c = next_char;
    if (c != 0) {
        next_char = fetch_raw();
        if (next_char == '\n' && ++line % 10 == 0 && SailLexerLineReached)
            SailLexerLineReached(line);
    }
    return c;
}

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

int32_t int_of(const std::string& text) {
    int32_t v = 0;
    // The whole text must be used up and fit: 2147483647 passes, 2147483648 is an error.
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
        error("'" + text + "' is not a valid integer value");
    return v;
}

// A real literal too large for a double is a compile error at its line, as a bad integer is.
double real_of(const std::string& text) {
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
        error("'" + text + "' is not a valid floating point value");
    return v;
}

void scan();

// Called with the opening brace already read. Braces nest: in '{a{b}c}' depth goes 1, 2, 1, 0, so
// the first '}' does not end the comment. The end of the text ends it too.
void skip_brace_comment() {
    int32_t depth = 1;
    while (depth > 0 && next_char != 0) {
        const char c = read_char();
        if (c == '{') ++depth;
        if (c == '}') --depth;
    }
}

void scan_number(char first) {
    std::string text(1, first);
    bool point = false;
    lastdot = false;
    // At most one dot is taken, so '1..5' is read as '1.' and the loop stops at the second dot.
    while (IsAsciiDigit(next_char) || (next_char == '.' && !point)) {
        const char c = read_char();
        text += c;
        if (c == '.') {
            point = true;
            lastdot = true;
        } else {
            lastdot = false;
        }
    }
    // A dot with no digit after it is not part of the number: '1..5' starts with the integer 1.
    // lastdot stays set so that the next scan can make '..' from the remaining dot.
    if (lastdot) {
        text.pop_back();
        point = false;
    }
    next_word = text;
    if (point) {
        next_key = tok_real;
        next_real = real_of(text);
        return;
    }
    next_key = tok_integer;
    next_int = int_of(text);
    if (next_char != '$') return;
    // A time constant: minutes "$" seconds, in ticks.
    read_char();
    // Saved now, because read_key overwrites next_word and next_int with the seconds.
    const std::string minutesText = text;
    const int64_t minutes = next_int;
    read_key();
    // A '$' in the seconds means that they were a time constant themselves, as in 1$2$3.
    if ((next_key != tok_integer && next_key != tok_real) ||
        next_word.find('$') != std::string::npos)
        error("Time constant error");
    int32_t ticks;
    // 2$30 gives (2 * 60 + 30) * 35 = 5250 ticks. The product is formed in 64 bits and its low 32
    // bits are kept.
    if (next_key == tok_integer)
        ticks = static_cast<int32_t>(static_cast<uint32_t>((minutes * 60 + next_int) * 35));
    else
        ticks = round_real((static_cast<double>(minutes) * 60 + next_real) * 35);
    next_word = minutesText + "$" + next_word;
    next_key = tok_integer;
    next_int = ticks;
}

void scan_string() {
    std::string s;
    // There is no escape character: the next quote ends the string, and line breaks before it
    // become part of the text.
    while (next_char != '\'') {
        if (next_char == 0) error("unterminated string");
        s += read_char();
    }
    read_char();
    next_key = tok_string;
    next_string = s;
    next_word = "'" + s + "'";
}

void classify_word() {
    const std::string& w = next_word;
    int32_t n = 0;
    // The first match wins, so a word known to one of the earlier tests never becomes
    // tok_identifier.
    if (is_sail_const(w, n)) {
        next_key = tok_integer;
        next_int = n;
    } else if (is_sail_var(w, n)) {
        next_key = tok_qv_variable;
        next_int = n;
    } else if (is_sail_fce(w, n)) {
        next_key = tok_qv_function;
        next_int = n;
    } else if (is_sail_event(w, n)) {
        next_key = tok_qv_event;
        next_int = n;
    } else if (is_unit_identifier(w, n) || is_area_identifier(w, n)) {
        next_key = tok_integer;
        next_int = n;
    } else if (const int32_t k = keyword(w)) {
        next_key = k;
        // The table's spelling replaces the one in the source, so BEGIN enters the remark as
        // 'begin'.
        next_word = keystrings(k);
    } else if (can_be_ident(w)) {
        next_key = tok_identifier;
    } else {
        error("Character ignored '" + w + "'");
    }
}

void scan_word(char first) {
    next_word.assign(1, first);
    bool ident = is_letter(first);
    while (next_char != 0) {
        // The word grows while it is still a name or the start of a keyword: ':' before '='
        // becomes ':=', but '<' before 'a' stops. A name runs on past a keyword, so 'end1' is one
        // word.
        const bool identNext = ident && (is_letter(next_char) || IsAsciiDigit(next_char));
        if (!identNext && !can_be_keyword(next_word + next_char)) break;
        ident = identNext;
        next_word += read_char();
    }
    classify_word();
}

void scan() {
    // scan_number has already swallowed the first dot of a range, so a single dot here completes
    // '..'.
    if (lastdot) {
        lastdot = false;
        if (next_char == '.') {
            read_char();
            next_key = tk_dotdot;
            next_word = "..";
            return;
        }
    }
    char c;
    for (;;) {
        while (next_char == ' ' || next_char == '\t' || next_char == '\r' || next_char == '\n')
            read_char();
        c = read_char();
        // A comment goes back to the white-space loop, so several may stand before a token. A '/'
        // without a second one falls through to scan_word, which can still make '/=' of it.
        if (c == '/' && next_char == '/') {
            while (next_char != '\n' && next_char != 0)
                read_char();
            continue;
        }
        if (c == '{') {
            skip_brace_comment();
            continue;
        }
        break;
    }
    if (IsAsciiDigit(c)) return scan_number(c);
    if (c == 0) {
        next_key = tok_end_of_file;
        next_word = keystrings(tok_end_of_file);
        return;
    }
    if (c == '\'') return scan_string();
    scan_word(c);
}

} // namespace

char next_char = 0;
int32_t next_key = tok_end_of_file;
int32_t next_int = 0;
double next_real = 0;
std::string next_string;
std::string next_word;
std::string current_word;
std::string code_remark;
int32_t currline = 0;
int32_t line = 0;
int32_t lastdisplline = 0;
int32_t module_number = 0;
bool lastdot = false;
std::vector<std::string> mission_source_codes;
std::vector<std::string> mission_libary_source_codes;
std::function<void(int32_t)> SailLexerLineReached;
std::function<bool(const std::string&, int32_t&)> SailFindArea;

const char* keystrings(int32_t token) {
    if (token < kFirstToken || token > kLastToken) return "";
    return kTokenTexts[token - kFirstToken];
}

void open_text(const std::string& text) {
    source = text;
    source_pos = 0;
    line = 1;
    lastdisplline = 0;
    // Otherwise a number that ended the former text with a dot could turn a leading '.' here into
    // '..'.
    lastdot = false;
    next_char = fetch_raw();
    if (next_char == '\n') ++line;
    scan();
}

void open_file(const std::string& fileName) {
    std::string text;
    // The disk comes first, so a loose file takes the place of an archived one with the same name.
    if (auto disk = platform::ReadWholeFile(platform::ResolvePath(fileName))) {
        text = std::move(*disk);
    } else if (auto data = GamePakGetMemAndReadFile(fileName)) {
        text.assign(data->begin(), data->end());
    } else {
        throw ESailCompileError("Error Loading <" + fileName + ">");
    }
    open_text(text);
}

void close_file() {
    source.clear();
    source.shrink_to_fit();
    source_pos = 0;
}

int32_t read_key() {
    const int32_t consumed = next_key;
    current_word = next_word;
    // An empty code_remark means that a new remark begins; currline keeps the line reached at that
    // point while later words are added.
    if (code_remark.empty())
        currline = line;
    else
        code_remark += ' ';
    code_remark += current_word;
    scan();
    return consumed;
}

namespace {

// The keyword texts (all lower case) with their numbers, and every prefix of one.
struct TKeywordIndex {
    std::map<std::string, int32_t> words;
    std::set<std::string> prefixes;
    TKeywordIndex() {
        // Numbers below 1 stand for token kinds and not for fixed words, so they stay out, and
        // keyword can return 0 for no match.
        for (int32_t k = 1; k <= kLastToken; ++k) {
            const std::string t = kTokenTexts[k - kFirstToken];
            words.emplace(t, k);
            for (size_t n = 1; n <= t.size(); ++n)
                prefixes.insert(t.substr(0, n));
        }
    }
};

const TKeywordIndex& keyword_index() {
    static const TKeywordIndex index;
    return index;
}

} // namespace

int32_t keyword(const std::string& s) {
    const auto& words = keyword_index().words;
    auto it = words.find(AsciiLower(s));
    return it == words.end() ? 0 : it->second;
}

// Accepts beginnings as well as whole keywords: '.' passes so that scan_word can go on to '..',
// and a lone '.' is refused later by classify_word.
bool can_be_keyword(const std::string& s) {
    if (s.size() > 8) return false; // no keyword is longer
    return keyword_index().prefixes.count(AsciiLower(s)) > 0;
}

bool can_be_ident(const std::string& s) {
    if (s.empty() || !is_letter(s[0])) return false;
    return std::all_of(s.begin() + 1, s.end(),
                       [](char c) { return is_letter(c) || IsAsciiDigit(c); });
}

std::string module_name_of(int32_t module) {
    const int32_t nsrc = static_cast<int32_t>(mission_source_codes.size());
    const int32_t nlib = static_cast<int32_t>(mission_libary_source_codes.size());
    if (module < 0) return "unknown";
    // Sources are numbered first and libraries after them: with 2 sources, module 3 is library
    // entry 1. The leading mark is dropped from a source entry, which therefore needs at least one
    // character.
    if (module < nsrc) return mission_source_codes[static_cast<size_t>(module)].substr(1);
    if (nsrc == 0 && nlib == 0) return "no sail";
    if (module - nsrc < nlib)
        return mission_libary_source_codes[static_cast<size_t>(module - nsrc)];
    return "Missing Library";
}

// Reports the lexer's present position, so it suits errors found while reading; the linker passes
// the position saved in the use.
void sailc::error(const std::string& message) {
    throw ESailCompileError("Compiling error at " + module_name_of(module_number) + " line " +
                                std::to_string(line) + ": " + message + "!",
                            module_number, line);
}

void linker_error(int32_t module, int32_t lineNumber, const std::string& message) {
    throw ESailCompileError("Linking error at " + module_name_of(module) + " line " +
                                std::to_string(lineNumber) + ": " + message + "!",
                            module, lineNumber);
}

bool is_area_identifier(const std::string& s, int32_t& area) {
    // With no hook set the answer is false, and classify_word goes on to the keyword test.
    return SailFindArea && SailFindArea(s, area);
}

} // namespace kelm

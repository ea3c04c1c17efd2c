// The SAIL lexer: one source file into tokens with one token of look-ahead. Words are
// classified at once, in this order: script constant, built-in variable, built-in function,
// script event, unit identifier, area identifier, keyword, identifier. Time constants "m$s"
// become ticks (35 per second). It also owns the compiler's two error procedures, whose
// messages name the source and the line.
#pragma once

#include "core/diag/exception.h"
#include "sail/runtime/unit_identifiers.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kelm {

// A compile or link error; the message is the whole text shown to the user.
class ESailCompileError : public Exception {
public:
    using Exception::Exception;
    // Where the error lies: the module number and source line (-1 when not known), so that the
    // editor can show the line.
    ESailCompileError(std::string message, int32_t module, int32_t lineNumber)
        : Exception(std::move(message)), Module(module), Line(lineNumber) {}
    int32_t Module = -1;
    int32_t Line = -1;
};

// Token numbers index the token texts (kTokenTexts) and must keep their order; some entries
// carry their number so that a shifted entry is easy to spot.
enum : int32_t {
    tok_end_of_file = -7,
    tok_qv_event = -6,
    tok_qv_variable = -5,
    tok_qv_function = -4,
    tok_identifier = -3,
    tok_integer = -2,
    tok_real = -1,
    tok_string = 0,
    kw_starting = 1,
    kw_final,
    kw_campaign,
    kw_trigger,
    kw_every,
    kw_ontime,
    kw_marked,
    kw_on,
    kw_function,
    kw_begin,
    kw_end,
    kw_var,
    kw_export,
    kw_global,
    kw_if,
    kw_then,
    kw_else,
    kw_while,
    kw_do,
    kw_repeat,
    kw_until,
    kw_for,
    kw_to,
    kw_downto,
    kw_in,
    kw_union,
    kw_isect,
    kw_diff,
    kw_case,
    kw_of,
    kw_next,
    kw_continue,
    kw_break,
    kw_exit,
    kw_true,
    kw_false,
    tk_assign, // 37 ":="
    tk_eq,
    tk_lt,
    tk_le,
    tk_gt,
    tk_ge,
    tk_ne,
    tk_eqeq,
    tk_slasheq,
    tk_comma, // token number 46
    tk_semicolon,
    tk_colon,
    tk_plus, // token number 49
    tk_minus,
    tk_star,
    kw_div,
    kw_mod,
    tk_slash,
    kw_and, // token number 55
    kw_or,
    kw_not,
    kw_xor,
    kw__and,
    kw__or,
    kw__xor,
    kw__not,
    tk_dotdot, // token number 63
    tk_caret,
    tk_amp,
    tk_lparen, // token number 66
    tk_rparen,
    tk_lbracket,
    tk_rbracket,
    kw_sync, // token number 70
    kw_async,
    kw_enable,
    kw_disable,
    kw_mark,
};

constexpr int32_t kFirstToken = -7;
constexpr int32_t kLastToken = 74;

// The text of a token number (-7..74).
const char* keystrings(int32_t token);

// Lexer state.
extern char next_char;
extern int32_t next_key;
extern int32_t next_int;
extern double next_real;
extern std::string next_string;
extern std::string next_word;
extern std::string current_word;
extern std::string code_remark;
extern int32_t currline;
extern int32_t line;
extern int32_t lastdisplline;
extern int32_t module_number;
extern bool lastdot;

// The mission's source list ("+name" enabled) and library list; errors name modules by them.
extern std::vector<std::string> mission_source_codes;
extern std::vector<std::string> mission_libary_source_codes;

// Reads the file (a disk path, else a name in the archives) and the first token; a file that
// cannot be read is the compile error "Error Loading <name>".
void open_file(const std::string& fileName);
// Lexes a text held in memory (tests, tools).
void open_text(const std::string& text);
void close_file();
int32_t read_key();

int32_t keyword(const std::string& s);
bool can_be_keyword(const std::string& s);
bool can_be_ident(const std::string& s);

// The name of module number n in errors.
std::string module_name_of(int32_t module);
// In a namespace of its own: the keyword stream has a public error() of the same signature, and
// a program links both. The compiler's sources name it in their own scope, so that a source may
// include this header and the keyword stream's.
namespace sailc {
[[noreturn]] void error(const std::string& message);
}
[[noreturn]] void linker_error(int32_t module, int32_t lineNumber, const std::string& message);

// Area identifiers: the map's area names (SailFindArea, set by the map subsystem).
bool is_area_identifier(const std::string& s, int32_t& area);
extern std::function<bool(const std::string&, int32_t&)> SailFindArea;
// Told every 10 source lines while a file is lexed (the compile progress).
extern std::function<void(int32_t)> SailLexerLineReached;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_SAIL_COMPILER_LEXER_SINGLE_HOOKS(X)                                                   \
    X(kelm, SailFindArea)                                                                          \
    X(kelm, SailLexerLineReached)

} // namespace kelm

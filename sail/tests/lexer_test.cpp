/*
 * Feeds short source texts to the SAIL lexer and checks the tokens, their values and the error
 * messages. The lexer works through globals: open_text reads the first token at once, read_key
 * moves to the next, and next_key, next_word, next_int and next_string describe the current one.
 * Module lists, unit identifiers and the area lookup are global as well, so tests that set them
 * also reset them.
 */
#include "compiler_fixture.h"

namespace kelm::test {
namespace {

struct Tok {
    int32_t key;
    std::string word;
    int32_t value = 0;
};

// The loop looks at next_key before its first read_key because open_text has already read a token;
// reading first would lose it.
std::vector<Tok> Lex(const std::string& text) {
    std::vector<Tok> out;
    open_text(text);
    while (next_key != tok_end_of_file) {
        // next_int is taken only for integers and for keys below tok_identifier, such as built-in
        // functions and events. Other tokens get 0, so a number left from an earlier token cannot
        // slip in.
        out.push_back({next_key, next_word,
                       next_key == tok_integer || next_key < tok_identifier ? next_int : 0});
        read_key();
    }
    close_file();
    return out;
}

std::string LexError(const std::string& text) {
    try {
        Lex(text);
    } catch (const ESailCompileError& e) {
        return e.Message();
    }
    return "";
}

TEST(SailLexer, NumbersRangesAndTimeConstants) {
    mission_source_codes = {"+m"};
    module_number = 0;
    // "1..10" must not be read as the real "1.", and the single dot in "3.x" vanishes after the
    // number, so the text gives nine tokens.
    auto t = Lex("1..10 3.x 2.5 2$30 0$1 1$0.5");
    ASSERT_EQ(t.size(), 9u);
    EXPECT_EQ(t[0].key, tok_integer);
    EXPECT_EQ(t[0].value, 1);
    EXPECT_EQ(t[1].key, tk_dotdot);
    EXPECT_EQ(t[2].value, 10);
    EXPECT_EQ(t[3].value, 3);
    EXPECT_EQ(t[4].key, tok_identifier);
    EXPECT_EQ(t[5].key, tok_real);
    // A time constant is minutes$seconds at 35 units a second: 2$30 is 150 seconds, or 5250. 1$0.5
    // is 60.5 seconds, or 2117.5, rounded to 2118.
    EXPECT_EQ(t[6].value, 5250);
    EXPECT_EQ(t[6].word, "2$30");
    EXPECT_EQ(t[7].value, 35);
    EXPECT_EQ(t[8].value, 2118);
    EXPECT_EQ(Lex("007")[0].value, 7);
    mission_source_codes.clear();
}

TEST(SailLexer, OperatorsWordsAndCase) {
    // The longest operator wins, so "<>" is one token, but "<-" is two and the minus is not part
    // of the number. "_and" is a keyword only as a whole word; "_andy" is a plain identifier.
    auto t = Lex("a:=b x<-1 <> <= BEGIN Begin _and _andy");
    std::vector<int32_t> keys;
    for (auto& k : t)
        keys.push_back(k.key);
    EXPECT_EQ(keys, (std::vector<int32_t>{tok_identifier, tk_assign, tok_identifier, tok_identifier,
                                          tk_lt, tk_minus, tok_integer, tk_ne, tk_le, kw_begin,
                                          kw_begin, kw__and, tok_identifier}));
    EXPECT_EQ(t[9].word, "begin");
    EXPECT_EQ(t[10].word, "begin");
    // Built-in names are resolved here, in any case, to their number in their table. Named
    // constants such as unit_vehicle arrive as plain integers.
    auto w = Lex("RAND tick SailEvent unit_vehicle b_behemoth");
    EXPECT_EQ(w[0].key, tok_qv_function);
    EXPECT_EQ(w[0].value, 12);
    EXPECT_EQ(w[1].key, tok_qv_variable);
    EXPECT_EQ(w[1].value, 1);
    EXPECT_EQ(w[2].key, tok_qv_event);
    EXPECT_EQ(w[2].value, 23);
    EXPECT_EQ(w[3].key, tok_integer);
    EXPECT_EQ(w[3].value, 2);
    EXPECT_EQ(w[4].value, 37);
}

TEST(SailLexer, CommentsAndStrings) {
    // Braces nest, so the first "}" does not end the comment. A doubled apostrophe gives two
    // strings, "it" and "s"; a string may span lines, and a comment still open at the end is no
    // error. That leaves x and three strings.
    auto t = Lex("{ a { nested } still } x // line\n 'it''s' 'two\nlines' {open");
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].word, "x");
    EXPECT_EQ(t[1].key, tok_string);
    EXPECT_EQ(t[2].key, tok_string);
    open_text("'it''s'");
    EXPECT_EQ(next_string, "it");
    read_key();
    EXPECT_EQ(next_string, "s");
    open_text("'\xE9t\xE9'");
    EXPECT_EQ(next_string, "\xE9t\xE9");
    close_file();
}

TEST(SailLexer, UnitAndAreaIdentifiers) {
    add_unit_identifier("Hero", 17);
    add_unit_identifier("hero", 99); // the first wins
    // The lookup fills n even when it returns false, so only the returned flag tells whether the
    // name is an area.
    SailFindArea = [](const std::string& s, int32_t& n) {
        n = 4;
        return AsciiLower(s) == "northfield";
    };
    auto t = Lex("HERO NorthField other");
    EXPECT_EQ(t[0].value, 17);
    EXPECT_EQ(t[1].key, tok_integer);
    EXPECT_EQ(t[1].value, 4);
    EXPECT_EQ(t[2].key, tok_identifier);
    // Both are global and would otherwise turn these words into integers in later tests.
    SailFindArea = nullptr;
    destroy_unit_identifiers();
    EXPECT_EQ(Lex("hero")[0].key, tok_identifier);
}

TEST(SailLexer, Errors) {
    mission_source_codes = {"+main"};
    module_number = 0;
    EXPECT_EQ(LexError("a\n#"), "Compiling error at main line 2: Character ignored '#'!");
    // A dot on its own is an error, unlike the one directly after digits in "3.x".
    EXPECT_EQ(LexError("x . y"), "Compiling error at main line 1: Character ignored '.'!");
    EXPECT_EQ(LexError("1$2$3"), "Compiling error at main line 1: Time constant error!");
    EXPECT_EQ(LexError("1$a"), "Compiling error at main line 1: Time constant error!");
    EXPECT_EQ(LexError("\n\n'abc"), "Compiling error at main line 3: unterminated string!");
    EXPECT_EQ(LexError("99999999999"),
              "Compiling error at main line 1: '99999999999' is not a valid integer value!");
    module_number = -1;
    EXPECT_EQ(module_name_of(-1), "unknown");
    mission_source_codes.clear();
    EXPECT_EQ(module_name_of(0), "no sail");
    // Module numbers run through the mission's sources first and then the libraries: 0 and 1 are a
    // and b without their leading sign, 2 is lib1, and 3 is past the end.
    mission_source_codes = {"+a", "-b"};
    mission_libary_source_codes = {"lib1"};
    EXPECT_EQ(module_name_of(1), "b");
    EXPECT_EQ(module_name_of(2), "lib1");
    EXPECT_EQ(module_name_of(3), "Missing Library");
    mission_source_codes.clear();
    mission_libary_source_codes.clear();
    module_number = 0;
}

} // namespace
} // namespace kelm::test

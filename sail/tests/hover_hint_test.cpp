// The SAIL editor's hover hint over a compiled and started mission: constants, built-in
// variables, global, export and module variables, and words that name none of them.
#include "compiler_fixture.h"
#include "sail/compiler/constants.h"
#include "sail/ide/hover_hint.h"
#include "sail/runtime/threads.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

using HoverHint = test::CompilerTest;

TEST_F(HoverHint, NamesTheValueOfConstantsAndVariables) {
    ASSERT_TRUE(
        Compile({{"+m", "var count, name, items;\nexport shared;\nstarting begin\n"
                        "  count := 7; name := 'joe'; items := [1, 2.5, [3]]; shared := 1;\n"
                        "end;"}}));
    RunTicks(1);
    int32_t male = 0;
    ASSERT_TRUE(is_sail_const("sex_male", male));
    struct TCase {
        const char* word;
        std::string hint;
    };
    const TCase cases[] = {
        {"SEX_MALE", "sex_male = *" + std::to_string(male) + "*"},
        {"Count", "count = 7"},
        {"name", "name = \"joe\""},
        {"items", "items = [1,2.5,[3]]"},
        {"shared", "shared = 1"},
        {"nothing", ""},
        {"", ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(hover_hint(c.word), c.hint) << c.word;
    // A built-in variable shows its current value in the same form.
    EXPECT_EQ(hover_hint("tick").rfind("tick = ", 0), 0u) << hover_hint("tick");
}

TEST(HoverHintValues, AddressesAndEmptyValues) {
    tvalue v;
    EXPECT_EQ(hint_value_text(v), "---");
    v.typ = value_addr;
    v.intval = 4;
    const std::pair<int8_t, const char*> kinds[] = {{addr_qvvar, "QV 4"},
                                                    {addr_global, "GLOBAL 4"},
                                                    {addr_export, "EXPORT 4"},
                                                    {addr_module, "MODULE 4"},
                                                    {2, "VAR[2] 4"}};
    for (const auto& [kind, text] : kinds) {
        v.addrtype = kind;
        EXPECT_EQ(hint_value_text(v), text);
    }
}

} // namespace
} // namespace kelm

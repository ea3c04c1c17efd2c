#include "sail/runtime/values.h"

#include <gtest/gtest.h>
#include <vector>

namespace kelm {
namespace {

tvalue I(int32_t i) {
    tvalue v;
    set_int(v, i);
    return v;
}
tvalue R(double r) {
    tvalue v;
    set_real(v, r);
    return v;
}
tvalue S(const std::string& s) {
    tvalue v;
    set_string(v, s);
    return v;
}
tvalue L(const std::vector<tvalue>& items) {
    tvalue v;
    empty_list(v);
    for (auto& i : items)
        add_item_at_end(v, i);
    return v;
}
template <typename... T> tvalue List(T&&... items) {
    std::vector<tvalue> v;
    (v.push_back(std::move(items)), ...);
    return L(v);
}

TEST(ScriptValues, Conversions) {
    EXPECT_EQ(to_int(R(2.5)), 2);
    EXPECT_EQ(to_int(R(3.5)), 4);
    EXPECT_EQ(to_int(R(-2.5)), -2);
    EXPECT_EQ(to_int(S("abcd")), 4);
    EXPECT_EQ(to_int(List(I(7), I(8), I(9))), 3);
    tvalue a;
    set_address(a, addr_global, 6);
    EXPECT_EQ(to_int(a), 6);
    EXPECT_EQ(to_string(a), "GLOBAL: 6");
    set_address(a, 2, 3);
    EXPECT_EQ(to_string(a), "VAR[2]: 3");
    set_address(a, addr_qvvar, 1);
    EXPECT_EQ(to_string(a), "QV: 1");
    EXPECT_EQ(to_int(tvalue{}), 0);
    EXPECT_FALSE(to_bool(tvalue{}));
    EXPECT_TRUE(to_bool(R(0.4)));
    EXPECT_EQ(to_int(R(0.4)), 0);
    EXPECT_EQ(to_real(S("xy")), 2.0);
    EXPECT_EQ(to_int(R(1e30)), 0); // no 32-bit result, and no undefined behaviour
}

TEST(ScriptValues, Texts) {
    EXPECT_EQ(to_string(List(I(1), List(R(2.5), S("x")), I(3))), "[1,[2.5,x],3]");
    EXPECT_EQ(to_string(R(3)), "3.0");
    EXPECT_EQ(to_string(R(1e20)), "1E20.0");
    EXPECT_EQ(to_string(R(0.1 + 0.2)), "0.3");
    EXPECT_EQ(to_string(R(-1.5e-7)), "-1.5E-7");
    EXPECT_EQ(to_string(R(2e-7)), "2E-7.0");
    EXPECT_EQ(to_string(List()), "[]");
    EXPECT_EQ(to_string(tvalue{}), "");
    EXPECT_EQ(to_string(List(tvalue{}, I(1))), "[,1]");
    EXPECT_EQ(to_string(I(-42)), "-42");
}

TEST(ScriptValues, Comparison) {
    EXPECT_EQ(less_equal_greater(I(1), R(1.0)), 0);
    EXPECT_FALSE(is_the_same(I(1), R(1.0)));
    EXPECT_EQ(less_equal_greater(List(I(1), I(2)), List(I(1), I(3))), -1);
    EXPECT_EQ(less_equal_greater(List(I(1), I(2)), List(I(0), I(0), I(0))), -1);
    EXPECT_EQ(less_equal_greater(S("B"), S("a")), -1);
    EXPECT_EQ(less_equal_greater(S("ab"), S("abc")), -1);
    EXPECT_EQ(less_equal_greater(S("\xE9"), S("z")), 1); // unsigned bytes
    tvalue a1, a2;
    set_address(a1, addr_global, 9);
    set_address(a2, addr_module, 1);
    EXPECT_EQ(less_equal_greater(a1, a2), -1);
    EXPECT_TRUE(comparable_types(value_int, value_real));
    EXPECT_FALSE(comparable_types(value_int, value_string));
    EXPECT_TRUE(is_the_same(List(I(1), S("a")), List(I(1), S("a"))));
    EXPECT_FALSE(is_the_same(List(I(1)), List(I(1), I(1))));
}

TEST(ScriptValues, SetOperations) {
    struct Case {
        void (*op)(tvalue&, tvalue&);
        tvalue first, second;
        std::string expected;
    };
    std::vector<Case> cases;
    cases.push_back({list_union, List(I(1), I(1), I(2)), List(I(2), I(3)), "[1,2,3]"});
    cases.push_back({list_isect, List(I(1), I(2), I(2), I(3)), List(I(3), I(2), I(4)), "[2,3]"});
    cases.push_back({list_diff, List(I(1), I(1), I(2)), List(I(2)), "[1]"});
    cases.push_back({list_isect, List(I(5), I(6)), I(6), "[6]"});
    cases.push_back({list_union, I(4), tvalue{}, "[4]"});
    for (auto& c : cases) {
        c.op(c.first, c.second);
        EXPECT_EQ(to_string(c.second), c.expected);
        EXPECT_EQ(c.first.typ, value_list);
    }
}

TEST(ScriptValues, ListBuilding) {
    tvalue v;
    add_int_at_begin(v, 5);
    EXPECT_EQ(to_string(v), "[5]");
    tvalue four = I(4);
    add_int_at_begin(four, 9);
    EXPECT_EQ(to_string(four), "[9,4]");
    EXPECT_EQ(four.listcount(), 2);
    tvalue ends;
    for (int32_t i = 0; i < 5; ++i)
        add_int_at_end(ends, i);
    EXPECT_EQ(to_string(ends), "[0,1,2,3,4]");
    EXPECT_EQ(ends.listcount(), 5);
    tvalue target = List(I(3), I(4));
    tvalue donor = List(I(1), I(2));
    join_lists(target, donor);
    EXPECT_EQ(to_string(target), "[1,2,3,4]");
    EXPECT_EQ(target.listcount(), 4);
    EXPECT_EQ(donor.listcount(), 0);
    tvalue s = S("x");
    force_list(s);
    EXPECT_EQ(to_string(s), "[x]");
    EXPECT_TRUE(is_in_list(I(2), List(I(1), I(2))));
    EXPECT_FALSE(is_in_list(I(1), List(R(1.0))));
    EXPECT_TRUE(is_in_list(S("a"), S("a")));
}

TEST(ScriptValues, CopiesAreDeepAndStrings) {
    tvalue a = List(S("ab"), List(I(1)));
    tvalue b;
    copy_value(b, a);
    finalize_var(a);
    EXPECT_EQ(a.typ, value_undef);
    EXPECT_EQ(to_string(b), "[ab,[1]]");
    auto joined = join_strings(empty_string(), strtomystr("ab"));
    EXPECT_EQ(joined->chars, "ab");
    EXPECT_TRUE(same_strings(*joined, *strtomystr("ab")));
    EXPECT_EQ(mystrtostr(nullptr), "");
    EXPECT_EQ(inttomystr(-7)->chars, "-7");
}

TEST(ScriptValues, LongListsAndDeepNestingAreSafe) {
    tvalue big;
    for (int32_t i = 0; i < 100000; ++i)
        add_int_at_end(big, i);
    tvalue copy;
    copy_value(copy, big);
    EXPECT_EQ(copy.listcount(), 100000);
    finalize_var(big); // no recursion along the chain

    tvalue nest;
    EXPECT_THROW(
        {
            for (int32_t i = 0; i < kMaxListDepth + 5; ++i)
                force_list(nest);
        },
        ESailThreadError);
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

// String copies share their bytes; every way a copy is made leaves each value its own text.
TEST(ValuesSharing, StringCopiesKeepValueSemantics) {
    tvalue a;
    set_string(a, std::string(1000, 'a'));
    tvalue b;
    copy_value(b, a);
    EXPECT_EQ(a.payload.stringval, b.payload.stringval); // shared, not copied
    set_string(a, "other");
    EXPECT_EQ(to_string(b), std::string(1000, 'a'));
    // In a list, copied with the list, and taken back out.
    tvalue list;
    empty_list(list);
    add_item_at_end(list, b);
    tvalue listCopy;
    copy_value(listCopy, list);
    finalize_var(b);
    finalize_var(list);
    EXPECT_EQ(to_string(listCopy), "[" + std::string(1000, 'a') + "]");
    // A value copied into itself, and one moved.
    copy_value(a, a);
    EXPECT_EQ(to_string(a), "other");
    tvalue moved = std::move(a);
    EXPECT_EQ(a.typ, value_undef); // NOLINT(bugprone-use-after-move): a moved value is undefined
    EXPECT_EQ(to_string(moved), "other");
    // A joined string is a new one; the parts stay as they were.
    tvalue left;
    copy_value(left, moved);
    set_string(left, join_strings(strtomystr(to_string(left)), strtomystr("!")));
    EXPECT_EQ(to_string(left), "other!");
    EXPECT_EQ(to_string(moved), "other");
}

// A value keeps its number or its string or list storage in one shared word: a holder that
// takes each kind after each other kind, while a second holder shares what it held, leaves the
// second holder its value and reads back exactly what it was given, whether it was given a copy
// or had the value moved in.
TEST(ValuesSharing, HolderChangesKindWhileShared) {
    struct Kind {
        tvalue (*make)();
        const char* text;
        double real;
    };
    const std::vector<Kind> kinds = {
        {[] { return tvalue{}; }, "", 0.0},
        {[] { return I(-7); }, "-7", -7.0},
        {[] { return R(2.5); }, "2.5", 2.5},
        {[] {
             tvalue v;
             set_address(v, addr_global, 3);
             return v;
         },
         "GLOBAL: 3", 3.0},
        {[] { return S("abc"); }, "abc", 3.0},
        {[] { return List(I(1), S("x")); }, "[1,x]", 2.0},
    };
    for (const Kind& from : kinds)
        for (const Kind& to : kinds)
            for (const bool moved : {false, true}) {
                tvalue holder = from.make();
                tvalue witness;
                copy_value(witness, holder);
                tvalue given = to.make();
                if (moved) {
                    holder = std::move(given);
                } else {
                    copy_value(holder, given);
                    finalize_var(given);
                }
                const std::string where = std::string(from.text) + " -> " + to.text;
                EXPECT_EQ(to_string(holder), to.text) << where;
                EXPECT_EQ(to_real(holder), to.real) << where;
                EXPECT_EQ(to_string(witness), from.text) << where;
                EXPECT_EQ(to_real(witness), from.real) << where;
                // And the witness, last holder of the first value, lets it go.
                finalize_var(witness);
                EXPECT_EQ(to_string(holder), to.text) << where;
            }
}

// A string held by many values lives until the last of them lets go, in any order, and a
// copy of its text is a new string of its own.
TEST(ValuesSharing, StringSharedByValuesInListsAndVariables) {
    for (int32_t last = 0; last < 3; ++last) {
        tvalue holders[3];
        set_string(holders[0], std::string(100, 'q'));
        copy_value(holders[1], holders[0]);
        empty_list(holders[2]);
        add_item_at_end(holders[2], holders[0]);
        add_item_at_end(holders[2], holders[1]);
        for (int32_t k = 0; k < 3; ++k)
            if (k != last) finalize_var(holders[k]);
        const std::string expected =
            last == 2 ? "[" + std::string(100, 'q') + "," + std::string(100, 'q') + "]"
                      : std::string(100, 'q');
        EXPECT_EQ(to_string(holders[last]), expected) << last;
    }
    tvalue a;
    set_string(a, "shared");
    tvalue b;
    copy_value(b, a);
    std::unique_ptr<tmystring> own;
    copy_string(own, a.text());
    own->chars += "!";
    set_string(a, std::move(own));
    EXPECT_EQ(to_string(a), "shared!");
    EXPECT_EQ(to_string(b), "shared");
}

} // namespace
} // namespace kelm

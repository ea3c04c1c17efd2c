// The step-counted pattern matcher; see lua_patterns.h. Lua raises its errors with a long jump,
// so the frames of the matcher hold nothing that needs a destructor.
#include "lua/lua_patterns.h"

#include <cctype>
#include <cstddef>
#include <cstring>
#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>

namespace kelm {

namespace {

constexpr int kMaxCaptures = 32;
constexpr int kMaxCalls = 200; // nesting of the matcher, as the library allows
// Both markers are negative so that no real capture length, which is zero or more, can be mistaken
// for them.
constexpr ptrdiff_t kCapUnfinished = -1;
constexpr ptrdiff_t kCapPosition = -2;
constexpr char kEsc = '%';
// A pattern with none of these goes to the library's plain search. A lone ")" or "]" is not in the
// list, so find takes "a)" as plain text, while match reads it as a pattern and raises an error.
constexpr const char* kSpecials = "^$*+?.([%-";

// The state of one library call, shared by its nested matcher calls. Entries of capture below
// level are in use; depth counts down the nesting still allowed, and steps counts up over all
// start positions tried, because Prepare clears it once per call and not once per attempt.
struct TMatchState {
    const char* srcInit;
    const char* srcEnd;
    const char* pEnd;
    lua_State* L;
    int level;
    int depth;
    int64_t steps;
    struct {
        const char* init;
        ptrdiff_t len;
    } capture[kMaxCaptures];
};

unsigned char Uchar(char c) {
    return static_cast<unsigned char>(c);
}

// The instruction budget's count hook fires between virtual machine instructions, so it cannot
// interrupt a long match inside one native call; this count bounds that work instead. luaL_error
// does not return, here or elsewhere in the matcher, so code after a check may rely on the check
// having passed.
void Step(TMatchState* ms) {
    if (++ms->steps > kPatternStepLimit) luaL_error(ms->L, "pattern too complex");
}

const char* Match(TMatchState* ms, const char* s, const char* p);

// Turns the digit of a back reference into a capture index: "%1" gives 0, while "%0" gives -1 and
// is refused. A capture still open is refused too, as in "(a%1)", since it has no length yet.
int CheckCapture(TMatchState* ms, int l) {
    l -= '1';
    if (l < 0 || l >= ms->level || ms->capture[l].len == kCapUnfinished)
        return luaL_error(ms->L, "invalid capture index %%%d", l + 1);
    return l;
}

// Finds the innermost open capture by searching down from the newest, passing over closed and
// position captures. In "((a)b)" the first ")" closes index 1 and the second closes index 0.
int CaptureToClose(TMatchState* ms) {
    for (int level = ms->level - 1; level >= 0; --level)
        if (ms->capture[level].len == kCapUnfinished) return level;
    return luaL_error(ms->L, "invalid pattern capture");
}

// Returns the position just past one single-character item, where a quantifier would stand. It
// also checks the item's form, so the class matchers can run without end checks of their own.
const char* ClassEnd(TMatchState* ms, const char* p) {
    switch (*p++) {
    case kEsc:
        if (p == ms->pEnd) luaL_error(ms->L, "malformed pattern (ends with '%%')");
        return p + 1;
    case '[':
        if (*p == '^') ++p;
        // The body runs before the first test for "]", so a "]" directly after "[" or "[^" is an
        // ordinary member: the set "[]]" ends at its second bracket.
        do { // up to the closing "]"; an escaped one does not close
            if (p == ms->pEnd) luaL_error(ms->L, "malformed pattern (missing ']')");
            if (*(p++) == kEsc && p < ms->pEnd) ++p;
        } while (*p != ']');
        return p + 1;
    default:
        return p;
    }
}

// The lower-case letter selects the class and an upper-case one inverts the result, so "%D"
// accepts whatever "%d" rejects. Any other character after the escape stands for itself and
// returns before the inversion, as in "%.".
bool MatchClass(int c, int cl) {
    bool res = false;
    switch (std::tolower(cl)) {
    case 'a':
        res = std::isalpha(c);
        break;
    case 'c':
        res = std::iscntrl(c);
        break;
    case 'd':
        res = std::isdigit(c);
        break;
    case 'g':
        res = std::isgraph(c);
        break;
    case 'l':
        res = std::islower(c);
        break;
    case 'p':
        res = std::ispunct(c);
        break;
    case 's':
        res = std::isspace(c);
        break;
    case 'u':
        res = std::isupper(c);
        break;
    case 'w':
        res = std::isalnum(c);
        break;
    case 'x':
        res = std::isxdigit(c);
        break;
    case 'z':
        res = c == 0;
        break;
    default:
        return cl == c;
    }
    return std::islower(cl) ? res : !res;
}

// p at the "[", ec at the closing "]".
bool MatchBracketClass(int c, const char* p, const char* ec) {
    // The result for a member of the set; a leading "^" flips it, and falling out of the loop
    // gives the opposite.
    bool sig = true;
    if (*(p + 1) == '^') {
        sig = false;
        ++p;
    }
    // A "-" forms a range only with a character on both sides inside the set. "[a-c]" compares
    // against 'a' and 'c', but in "[a-]" the position after the "-" is ec, so 'a' and '-' are two
    // plain members.
    while (++p < ec) {
        if (*p == kEsc) {
            ++p;
            if (MatchClass(c, Uchar(*p))) return sig;
        } else if (*(p + 1) == '-' && p + 2 < ec) {
            p += 2;
            if (Uchar(*(p - 2)) <= c && c <= Uchar(*p)) return sig;
        } else if (Uchar(*p) == c) {
            return sig;
        }
    }
    return !sig;
}

// Tests one subject character against the item from p to ep. The step is counted before the end
// test, so failed tests use up the limit too; at the end of the subject no item matches, not even
// ".".
bool SingleMatch(TMatchState* ms, const char* s, const char* p, const char* ep) {
    Step(ms);
    if (s >= ms->srcEnd) return false;
    const int c = Uchar(*s);
    switch (*p) {
    case '.':
        return true;
    case kEsc:
        return MatchClass(c, Uchar(*(p + 1)));
    case '[':
        return MatchBracketClass(c, p, ep - 1);
    default:
        return Uchar(*p) == c;
    }
}

// p is at the two delimiters after "%b". With "()" and the subject "(a(b)c)d" the count goes 1, 2,
// 1, 0 and the result points at the "d".
const char* MatchBalance(TMatchState* ms, const char* s, const char* p) {
    if (p >= ms->pEnd - 1) luaL_error(ms->L, "malformed pattern (missing arguments to '%%b')");
    if (s >= ms->srcEnd || *s != *p) return nullptr;
    const char b = *p, e = *(p + 1);
    int open = 1;
    while (++s < ms->srcEnd) {
        Step(ms);
        // The closing character is tested first, so when both delimiters are the same the next
        // occurrence closes the run instead of nesting deeper.
        if (*s == e) {
            if (--open == 0) return s + 1;
        } else if (*s == b) {
            ++open;
        }
    }
    return nullptr;
}

// Takes as many repetitions as possible, then gives them back one at a time until the rest of the
// pattern, after the quantifier at ep, matches. For ".*b" on "abc" it counts 3, fails with 3 and
// 2, and succeeds with 1.
const char* MaxExpand(TMatchState* ms, const char* s, const char* p, const char* ep) {
    ptrdiff_t i = 0;
    while (SingleMatch(ms, s + i, p, ep))
        ++i;
    for (; i >= 0; --i)
        if (const char* res = Match(ms, s + i, ep + 1)) return res;
    return nullptr;
}

// The reverse of MaxExpand: the rest of the pattern is tried first, and one more character is
// taken only when that fails.
const char* MinExpand(TMatchState* ms, const char* s, const char* p, const char* ep) {
    for (;;) {
        if (const char* res = Match(ms, s, ep + 1)) return res;
        if (!SingleMatch(ms, s, p, ep)) return nullptr;
        ++s;
    }
}

// Opens a capture and matches the rest of the pattern within this call, so on failure the level
// can be taken back before the caller tries another way.
const char* StartCapture(TMatchState* ms, const char* s, const char* p, ptrdiff_t what) {
    const int level = ms->level;
    if (level >= kMaxCaptures) luaL_error(ms->L, "too many captures");
    ms->capture[level].init = s;
    ms->capture[level].len = what;
    ms->level = level + 1;
    const char* res = Match(ms, s, p);
    if (!res) --ms->level;
    return res;
}

const char* EndCapture(TMatchState* ms, const char* s, const char* p) {
    const int l = CaptureToClose(ms);
    ms->capture[l].len = s - ms->capture[l].init;
    const char* res = Match(ms, s, p);
    // Reopened on failure, so that backtracking can close the same capture at another position.
    if (!res) ms->capture[l].len = kCapUnfinished;
    return res;
}

const char* MatchCapture(TMatchState* ms, const char* s, int l) {
    l = CheckCapture(ms, l);
    // A position capture's length of -2 becomes a huge size_t here, so the length test fails and a
    // back reference to it does not match.
    const auto len = size_t(ms->capture[l].len);
    if (size_t(ms->srcEnd - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0)
        return s + len;
    return nullptr;
}

// Matches the pattern from p on at s and returns the end of the match, or null. Plain items
// advance in the loop without nesting; captures and quantifiers call back into Match for the rest
// of the pattern, which is how backtracking works.
const char* Match(TMatchState* ms, const char* s, const char* p) {
    // With depth starting at 200, the 201st nested call finds 0 and raises the error. The exits
    // below therefore leave the loop with break instead of returning, so that the count is
    // restored at the end.
    if (ms->depth-- == 0) luaL_error(ms->L, "pattern too complex");
    Step(ms);
    for (;;) {
        if (p == ms->pEnd) break;
        if (*p == '(') {
            s = *(p + 1) == ')' ? StartCapture(ms, s, p + 2, kCapPosition)
                                : StartCapture(ms, s, p + 1, kCapUnfinished);
            break;
        }
        if (*p == ')') {
            s = EndCapture(ms, s, p + 1);
            break;
        }
        if (*p == '$' && p + 1 == ms->pEnd) {
            if (s != ms->srcEnd) s = nullptr;
            break;
        }
        // Reading p + 1 is valid even at the last pattern character, because Lua ends its strings
        // with a zero byte.
        if (*p == kEsc && *(p + 1) == 'b') {
            s = MatchBalance(ms, s, p + 2);
            if (!s) break;
            // Skips "%b" and its two delimiters.
            p += 4;
            continue;
        }
        if (*p == kEsc && *(p + 1) == 'f') {
            p += 2;
            if (*p != '[') luaL_error(ms->L, "missing '[' after '%%f' in pattern");
            const char* ep = ClassEnd(ms, p);
            // Both ends of the subject count as a zero byte. srcInit is the start of the whole
            // string, so a search begun further in still sees the character before it. In "1 ab",
            // "%f[%a]" matches before the "a", between a non-letter and a letter.
            const char previous = s == ms->srcInit ? '\0' : *(s - 1);
            const char current = s < ms->srcEnd ? *s : '\0';
            if (!MatchBracketClass(Uchar(previous), p, ep - 1) &&
                MatchBracketClass(Uchar(current), p, ep - 1)) {
                p = ep;
                continue;
            }
            s = nullptr;
            break;
        }
        if (*p == kEsc && std::isdigit(Uchar(*(p + 1)))) {
            s = MatchCapture(ms, s, Uchar(*(p + 1)));
            if (!s) break;
            p += 2;
            continue;
        }
        // A single-character class with its quantifier, if any.
        const char* ep = ClassEnd(ms, p);
        const char q = ep < ms->pEnd ? *ep : '\0';
        if (!SingleMatch(ms, s, p, ep)) {
            // These three quantifiers accept zero repetitions, so the item is skipped along with
            // its quantifier; without one, or with "+", the attempt fails.
            if (q == '*' || q == '?' || q == '-') {
                p = ep + 1;
                continue;
            }
            s = nullptr;
            break;
        }
        if (q == '?') {
            // Tries with the optional character first; only if the rest then fails does the loop
            // go on without it, from the same s.
            if (const char* res = Match(ms, s + 1, ep + 1)) {
                s = res;
                break;
            }
            p = ep + 1;
            continue;
        }
        if (q == '+') {
            // One character has already matched, so the expansion starts after it and may give
            // back all it takes.
            s = MaxExpand(ms, s + 1, p, ep);
            break;
        }
        if (q == '*') {
            s = MaxExpand(ms, s, p, ep);
            break;
        }
        if (q == '-') {
            s = MinExpand(ms, s, p, ep);
            break;
        }
        ++s;
        p = ep;
    }
    ++ms->depth;
    return s;
}

// Index 0 of a pattern without captures stands for the whole match, from s to e. That makes "%1"
// in a replacement string usable without captures, while "%2" is an error.
void PushOneCapture(TMatchState* ms, int i, const char* s, const char* e) {
    if (i >= ms->level) {
        if (i == 0)
            lua_pushlstring(ms->L, s, size_t(e - s)); // the whole match
        else
            luaL_error(ms->L, "invalid capture index");
        return;
    }
    const ptrdiff_t l = ms->capture[i].len;
    if (l == kCapUnfinished) luaL_error(ms->L, "unfinished capture");
    // Counted from the start of the whole subject and one-based, as script positions are.
    if (l == kCapPosition)
        lua_pushinteger(ms->L, lua_Integer(ms->capture[i].init - ms->srcInit) + 1);
    else
        lua_pushlstring(ms->L, ms->capture[i].init, size_t(l));
}

int PushCaptures(TMatchState* ms, const char* s, const char* e) {
    // find passes a null s because it has already pushed the positions, so a pattern without
    // captures adds nothing; match, gmatch and gsub then get the whole match as one value.
    const int n = ms->level == 0 && s ? 1 : ms->level;
    // Up to 32 captures can exceed the stack slots Lua guarantees a native function.
    luaL_checkstack(ms->L, n, "too many captures");
    for (int i = 0; i < n; ++i)
        PushOneCapture(ms, i, s, e);
    return n;
}

// strpbrk stops at a zero byte, so each zero-separated piece is searched in turn. For "a", a zero
// byte and ".", the second pass starts at offset 2 and finds the ".".
bool NoSpecials(const char* p, size_t l) {
    size_t upto = 0;
    do {
        if (std::strpbrk(p + upto, kSpecials)) return false;
        upto += std::strlen(p + upto) + 1; // a zero byte inside: look past it
    } while (upto <= l);
    return true;
}

void Prepare(TMatchState* ms, lua_State* L, const char* s, size_t ls, const char* p, size_t lp) {
    ms->L = L;
    ms->depth = kMaxCalls;
    ms->steps = 0;
    ms->srcInit = s;
    ms->srcEnd = s + ls;
    ms->pEnd = p + lp;
    ms->level = 0;
}

// Negative positions count from the end: -2 in a string of 5 gives 4. One reaching before the
// start gives 0, which the caller raises to 1. Negating as size_t avoids overflow for the smallest
// integer.
size_t RelativePosition(lua_Integer pos, size_t len) {
    if (pos >= 0) return size_t(pos);
    if (size_t(0) - size_t(pos) > len) return 0;
    return len + size_t(pos) + 1;
}

// string.find and string.match; upvalue 1 is the library's string.find for plain searches.
int FindAux(lua_State* L, bool find) {
    size_t ls = 0, lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    size_t init = RelativePosition(luaL_optinteger(L, 3, 1), ls);
    if (init < 1) {
        init = 1;
    } else if (init > ls + 1) {
        lua_pushnil(L);
        return 1;
    }
    // The test of find comes first because only Find is bound with the library function as its
    // upvalue; MatchFn has none.
    if (find && (lua_toboolean(L, 4) || NoSpecials(p, lp))) {
        // No pattern: the library's plain search, which takes no steps of ours.
        const int args = lua_gettop(L);
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_insert(L, 1);
        lua_call(L, args, LUA_MULTRET);
        return lua_gettop(L);
    }
    TMatchState ms;
    const char* s1 = s + init - 1;
    const bool anchor = *p == '^';
    if (anchor) {
        ++p;
        --lp;
    }
    Prepare(&ms, L, s, ls, p, lp);
    do {
        ms.level = 0;
        if (const char* res = Match(&ms, s1, p)) {
            if (find) {
                lua_pushinteger(L, lua_Integer(s1 - s) + 1);
                // The offset just past the match equals the one-based position of its last
                // character: "l+" in "hello" spans offsets 2 to 4 and is reported as 3 and 4.
                lua_pushinteger(L, lua_Integer(res - s));
                return PushCaptures(&ms, nullptr, nullptr) + 2;
            }
            return PushCaptures(&ms, s1, res);
        }
    } while (s1++ < ms.srcEnd && !anchor);
    lua_pushnil(L);
    return 1;
}

int Find(lua_State* L) {
    return FindAux(L, true);
}

int MatchFn(lua_State* L) {
    return FindAux(L, false);
}

// One round of the gmatch iterator. The upvalues hold the subject, the pattern and the offset to
// resume from; each round counts its steps afresh. A leading "^" is not treated as an anchor here
// but matched as a literal character.
int GmatchAux(lua_State* L) {
    size_t ls = 0, lp = 0;
    const char* s = lua_tolstring(L, lua_upvalueindex(1), &ls);
    const char* p = lua_tolstring(L, lua_upvalueindex(2), &lp);
    TMatchState ms;
    Prepare(&ms, L, s, ls, p, lp);
    for (const char* src = s + size_t(lua_tointeger(L, lua_upvalueindex(3))); src <= ms.srcEnd;
         ++src) {
        ms.level = 0;
        if (const char* e = Match(&ms, src, p)) {
            lua_Integer next = e - s;
            // Without this step an empty match would be found at the same place forever.
            if (e == src) ++next; // an empty match moves on by one
            lua_pushinteger(L, next);
            lua_replace(L, lua_upvalueindex(3));
            return PushCaptures(&ms, src, e);
        }
    }
    return 0;
}

int Gmatch(lua_State* L) {
    // These checks also turn a number argument into a string in place, so the iterator's upvalues
    // are strings, and settop leaves just those two below the offset.
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, GmatchAux, 3);
    return 1;
}

// Expands the replacement string at argument 3: "%0" is the whole match, "%1" to "%9" a capture
// and "%%" a percent sign. A lone "%" at the end reads the closing zero byte and ends in the
// error.
void AddString(TMatchState* ms, luaL_Buffer* b, const char* s, const char* e) {
    size_t l = 0;
    const char* news = lua_tolstring(ms->L, 3, &l);
    for (size_t i = 0; i < l; ++i) {
        if (news[i] != kEsc) {
            luaL_addchar(b, news[i]);
            continue;
        }
        ++i; // the escape
        if (!std::isdigit(Uchar(news[i]))) {
            if (news[i] != kEsc)
                luaL_error(ms->L, "invalid use of '%c' in replacement string", kEsc);
            luaL_addchar(b, news[i]);
        } else if (news[i] == '0') {
            luaL_addlstring(b, s, size_t(e - s));
        } else {
            PushOneCapture(ms, news[i] - '1', s, e);
            luaL_addvalue(b);
        }
    }
}

// Appends the replacement for one match. A function receives the captures, a table is looked up by
// the first capture or, without captures, by the whole match. Either way one value is left on top,
// which luaL_addvalue takes off, as the buffer needs the stack balanced between its operations.
void AddValue(TMatchState* ms, luaL_Buffer* b, const char* s, const char* e, int tr) {
    lua_State* L = ms->L;
    switch (tr) {
    case LUA_TFUNCTION: {
        lua_pushvalue(L, 3);
        const int n = PushCaptures(ms, s, e);
        lua_call(L, n, 1);
        break;
    }
    case LUA_TTABLE:
        PushOneCapture(ms, 0, s, e);
        lua_gettable(L, 3);
        break;
    default:
        AddString(ms, b, s, e);
        return;
    }
    if (!lua_toboolean(L, -1)) { // nil or false keeps the original text
        lua_pop(L, 1);
        lua_pushlstring(L, s, size_t(e - s));
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(b);
}

int Gsub(lua_State* L) {
    size_t srcl = 0, lp = 0;
    const char* src = luaL_checklstring(L, 1, &srcl);
    const char* p = luaL_checklstring(L, 2, &lp);
    const int tr = lua_type(L, 3);
    // The default allows a match at each character and one at the end, the most an empty pattern
    // can give.
    const auto maxS = size_t(luaL_optinteger(L, 4, lua_Integer(srcl) + 1));
    const bool anchor = *p == '^';
    luaL_argcheck(L,
                  tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE,
                  3, "string/function/table expected");
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    if (anchor) {
        ++p;
        --lp;
    }
    TMatchState ms;
    Prepare(&ms, L, src, srcl, p, lp);
    size_t n = 0;
    while (n < maxS) {
        ms.level = 0;
        const char* e = Match(&ms, src, p);
        if (e) {
            ++n;
            AddValue(&ms, &b, src, e, tr);
        }
        // An empty match copies one character and moves on, so the loop always ends. gsub("ab",
        // "x*", "-") matches at offsets 0, 1 and 2 and gives "-a-b-" with a count of 3.
        if (e && e > src)
            src = e;
        else if (src < ms.srcEnd)
            luaL_addchar(&b, *src++);
        else
            break;
        if (anchor) break;
    }
    luaL_addlstring(&b, src, size_t(ms.srcEnd - src));
    luaL_pushresult(&b);
    lua_pushinteger(L, lua_Integer(n));
    return 2;
}

} // namespace

// Replaces the entries within the existing string table, which is also where method calls such as
// s:find look, so both forms reach the bounded versions. The string library must be open already;
// without its table nothing is changed.
void BoundPatternMatching(lua_State* L) {
    lua_getglobal(L, "string");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_getfield(L, -1, "find"); // the library's plain search stays with the new find
    lua_pushcclosure(L, Find, 1);
    lua_setfield(L, -2, "find");
    const luaL_Reg bounded[] = {{"match", MatchFn}, {"gmatch", Gmatch}, {"gsub", Gsub}};
    for (const luaL_Reg& r : bounded) {
        lua_pushcfunction(L, r.func);
        lua_setfield(L, -2, r.name);
    }
    lua_pop(L, 1);
}

} // namespace kelm

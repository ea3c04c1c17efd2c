// The order message codec: the command table, the writer and the strict reader driven by the
// same layouts, the splitting of long unit lists, and the field readers of order texts.
#include "session/orders/order_format.h"

#include "core/diag/debug_log.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace kelm {

namespace {

// The numeric fields of a layout, by where they live in TOrderMsg.
enum class F : uint8_t {
    x,
    y,
    target,
    param,
    building,
    direction,
    chassis,
    engine,
    control,
    weapon,
    option,
    value,
    // Handled apart from the others: TOrderMsg::flag is a bool, so field() has no int32_t to hand
    // out for it, and both the writer and the reader test for F::flag before they call field().
    flag
};

// One step of a layout: either a literal or a numeric field, told apart by whether literal is
// null. EncodeOrder and DecodeOrder walk the same token list, so a change to a list changes the
// written and the read form together, and peers or replay files using the former shape no longer
// match.
struct TTok {
    const char* literal; // a label or separator written as it stands and skipped by its length
    F field;
    int8_t width; // 0 for a literal
};

// The F::x here only fills the slot; nobody reads the field of a token whose literal is set.
constexpr TTok L(const char* s) {
    return {s, F::x, 0};
}
// A width of 4 allows 0 to 9999, which is the range of nearly every field after the unit list; the
// place flag is the one that asks for 1.
constexpr TTok N(F f, int8_t width = 4) {
    return {nullptr, f, width};
}

// Maps a field to its member by reference, so one function serves both directions: the reader
// assigns through it and the writer reads through it.
int32_t& field(TOrderMsg& m, F f) {
    switch (f) {
    case F::x:
        return m.x;
    case F::y:
        return m.y;
    case F::target:
        return m.target;
    case F::param:
        return m.param;
    case F::building:
        return m.building;
    case F::direction:
        return m.direction;
    case F::chassis:
        return m.chassis;
    case F::engine:
        return m.engine;
    case F::control:
        return m.control;
    case F::weapon:
        return m.weapon;
    case F::option:
        return m.option;
    case F::value:
        return m.value;
    case F::flag:
        break;
    }
    // Reached by F::flag only, and just to give the function a return value; callers must sort the
    // flag out first, or they would touch param.
    return m.param;
}

// The tokens after the unit list; the label of "par" is filled in per command.
std::vector<TTok> tokens(const TCommandSpec& spec) {
    // Layouts without tokens (none, and those EncodeOrder and DecodeOrder treat in their own
    // cases) fall to the default and give an empty list. The blanks inside the literals count,
    // since the reader advances by their exact length: "  par:" has two leading blanks and is 6
    // characters.
    switch (spec.layout) {
    case TOrderLayout::hex:
        return {L(" to:"), N(F::x), L(","), N(F::y), L(" ")};
    case TOrderLayout::unit:
        return {L(" unit:"), N(F::target), L(" ")};
    case TOrderLayout::unit_par:
        return {L(" unit:"), N(F::target), L("  par:"), N(F::param), L(" ")};
    case TOrderLayout::unit_hex:
        return {L(" unit:"), N(F::target), L("  to:"), N(F::x), L(","), N(F::y), L(" ")};
    case TOrderLayout::hex_par:
        return {L(" to:"), N(F::x), L(","), N(F::y), L("  par:"), N(F::param), L(" ")};
    case TOrderLayout::par:
        // The label length differs by command (" par:" is 5 characters, " tech:" 6, " a_type:" 8),
        // so it has to come from the table entry. The token keeps the bare pointer, which works
        // because the labels are string literals.
        return {L(spec.label), N(F::param), L(" ")};
    case TOrderLayout::par_bare:
        return {N(F::param)};
    case TOrderLayout::build:
        return {L(" to:"),      N(F::x), L(","),          N(F::y), L(" unitcr:"),
                N(F::building), L(","),  N(F::direction), L(" ")};
    case TOrderLayout::construct:
        return {L(" comb:"),   N(F::chassis), L(" "),       N(F::engine), L(" "),
                N(F::control), L(" "),        N(F::weapon), L(" ")};
    case TOrderLayout::option:
        return {L(" op:"), N(F::option), L(","), N(F::value), L(" ")};
    case TOrderLayout::place:
        return {L(" unit:"), N(F::target), L("  x:"),     N(F::x), L("  y:"),
                N(F::y),     L(" "),       N(F::flag, 1), L(" ")};
    default:
        return {};
    }
}

// Builds the table by groups of commands sharing a layout. Each character must appear in one group
// only, because FindCommand returns a single entry for it. A new command needs an entry here
// before it can be written or read.
std::vector<TCommandSpec> build_table() {
    std::vector<TCommandSpec> t;
    // The codes arrive as int so that letters and values above 127 can stand in one list; the cast
    // to uint8_t then avoids the negative values a signed char would give.
    auto add = [&t](std::initializer_list<int> chars, TOrderLayout l, const char* label = "") {
        for (int c : chars)
            t.push_back({static_cast<uint8_t>(c), l, label});
    };
    using enum TOrderLayout;
    add({'*', '2', '3', '4', 'C', 'F', 'H', 'I', 'J', 'K', 'S', 'U', 'W',
         'Z', '_', 'n', 'u', 'x', 'y', 'z', '~', '@', '#', 141, 142, 144},
        none);
    add({'%', '&', '/', 'G', 'M', 'N', 'a', 'c', 'd', 'g', '|'}, hex);
    add({'6', 'A', 'D', 'E', 'L', 'O', 'Q', 'R', 'Y', '\\', ']', 'h', 'l', 'm',
         'r', 't', 'v', 130, 132, 134, 135, 136, 137, 138,  139, 143, 'k'},
        unit);
    add({'5', '<'}, unit_par);
    add({'T'}, unit_hex);
    add({'7', 'V', 'X', 'e', 'q', 140, 161}, hex_par);
    add({'0', '1', '8', '9', 160}, par, " par:");
    add({'P'}, par, " prof:");
    add({'i'}, par, " tech:");
    add({'s'}, par, " wait:");
    add({';'}, par, " sail:");
    add({'b'}, par, " unitcr:");
    add({'w'}, par, " weapon:");
    add({'-', 164}, par, " a_type:");
    // No label and no separator: for unit 5 and parameter 12 the list and the parameter read
    // "0001:00050012", and only the fixed widths tell them apart.
    add({162}, par_bare);
    add({'B'}, build);
    add({'j'}, construct);
    add({'o'}, option);
    add({'p'}, place);
    add({'f'}, formation);
    add({':'}, checksum);
    add({'+', 157}, attitude);
    add({149}, game_option);
    add({155, 158, 159, 163}, script);
    add({156}, ignored);
    // FindCommand searches by halving, so the order by command code is required, not cosmetic.
    std::sort(t.begin(), t.end(),
              [](const TCommandSpec& a, const TCommandSpec& b) { return a.command < b.command; });
    return t;
}

// The first value that no longer fits in width digits: 10000 for 4. It is 64-bit because the
// checksum's 10 digits need 10000000000, beyond 32 bits.
int64_t pow10(int width) {
    int64_t p = 1;
    while (width-- > 0)
        p *= 10;
    return p;
}

// Pads on the left and never cuts: 42 in width 4 gives "0042", 12345 stays "12345". A negative
// value is written as 0, so callers that must refuse it check the range themselves, as num in
// EncodeOrder does.
std::string pad(int64_t value, int width) {
    std::string s = std::to_string(value < 0 ? 0 : value);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
    return s;
}

void log_order(const std::string& text) {
    DebugLog(LOG_ENGINE, "Orders: " + text);
}

// Strict reading of an order text, position 0-based.
class TReader {
public:
    // Holds a view, not a copy, so the text has to outlive the reader. A failed read leaves the
    // position where it was, and the position never passes the end of the text.
    explicit TReader(std::string_view text) : text_(text) {}
    bool at_end() const { return pos_ >= text_.size(); }
    size_t pos() const { return pos_; }
    std::string_view rest() const { return at_end() ? std::string_view{} : text_.substr(pos_); }
    // Checks only that n characters remain, not what they are; separators and labels are passed
    // over by length.
    bool skip(size_t n) {
        if (pos_ + n > text_.size()) return false;
        pos_ += n;
        return true;
    }
    std::optional<char> ch() {
        if (at_end()) return std::nullopt;
        return text_[pos_++];
    }
    // Exactly `width` digits.
    std::optional<int64_t> digits(int width) {
        // The length is tested before the first digit is read, so a field cut off by the end of
        // the text is refused instead of being read short.
        if (pos_ + static_cast<size_t>(width) > text_.size()) return std::nullopt;
        int64_t v = 0;
        for (int i = 0; i < width; ++i) {
            const char c = text_[pos_ + static_cast<size_t>(i)];
            if (c < '0' || c > '9') return std::nullopt;
            v = v * 10 + (c - '0');
        }
        // The position moves only after every character proved to be a digit.
        pos_ += static_cast<size_t>(width);
        return v;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

bool blank_only(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

} // namespace

const std::vector<TCommandSpec>& CommandTable() {
    // Built once, at the first call, and constant afterwards, so the pointers FindCommand returns
    // stay valid for the rest of the program.
    static const std::vector<TCommandSpec> table = build_table();
    return table;
}

const TCommandSpec* FindCommand(uint8_t command) {
    const auto& t = CommandTable();
    // lower_bound gives the first entry not below the command, which for an unknown code is its
    // next higher neighbour or the end; hence the test for equality below.
    auto it = std::lower_bound(t.begin(), t.end(), command,
                               [](const TCommandSpec& s, uint8_t c) { return s.command < c; });
    return it != t.end() && it->command == command ? &*it : nullptr;
}

std::string t2s(int64_t value) {
    return pad(value, 6);
}
std::string w2s(int64_t value) {
    return pad(value, 4);
}
std::string i2s(int64_t value) {
    return pad(value, 10);
}

// The numbers have no fixed width, so the ";" ends each one: {3, 12} gives "3;12; ". An empty list
// gives a single blank.
std::string script_order_body(std::initializer_list<int32_t> numbers) {
    std::string body;
    for (int32_t n : numbers)
        body += std::to_string(n) + ";";
    return body + " ";
}

// Builds the text field by field and judges it at the end. Example: tick 120, replace, 'M', units
// 5 and 12, hex 30,7 gives "000120>M0002:0005,0012 to:0030,0007 ".
std::optional<std::string> EncodeOrder(const TOrderMsg& m) {
    std::string s = t2s(m.tick);
    bool ok = m.tick >= 0;
    // A value out of range is still appended, so the text in the log shows the whole order; ok
    // stays false and the order is refused after the last field.
    auto num = [&](int64_t v, int width) {
        if (v < 0 || v >= pow10(width)) ok = false;
        s += pad(v, width);
    };
    s += m.type;
    // Global orders and pings carry free text instead of a command, so they bypass the table; the
    // length limit below still applies to them.
    if (m.type == order_global) {
        s += m.letter;
        s += m.body;
    } else if (m.type == order_pings) {
        s += m.body;
    } else {
        const TCommandSpec* spec = FindCommand(m.command);
        if (!spec) {
            log_order("no layout for command " + std::to_string(m.command));
            return std::nullopt;
        }
        s += static_cast<char>(m.command);
        switch (spec->layout) {
        case TOrderLayout::formation: {
            num(static_cast<int64_t>(m.formation.size()), 4);
            s += ':';
            for (size_t i = 0; i < m.formation.size(); ++i) {
                if (i) s += ',';
                num(m.formation[i].unit, 4);
                s += '(';
                num(m.formation[i].x, 4);
                s += ',';
                num(m.formation[i].y, 4);
                s += ')';
            }
            break;
        }
        case TOrderLayout::checksum:
            num(m.crc_tick, 6);
            s += ',';
            num(m.position, 4);
            s += ',';
            num(m.checksum, 10);
            break;
        case TOrderLayout::attitude:
            num(m.side1, 4);
            s += ' ';
            num(m.side2, 4);
            s += ' ';
            num(m.state, 4);
            s += ' ';
            break;
        case TOrderLayout::game_option:
            // The option goes out as one raw character, not as digits, and the reader takes it
            // back with ch().
            s += static_cast<char>(m.option);
            num(m.side1, 4);
            s += ' ';
            num(m.value, 4);
            s += ' ';
            break;
        case TOrderLayout::ignored:
            break;
        default: {
            // Bad numbers are removed before the count is written, because the count must equal
            // the entries that follow. If nothing remains, the list is "0000" without a colon, and
            // the order is still written.
            std::vector<int32_t> units;
            for (int32_t u : m.units)
                if (u >= 1 && u <= kMaxOrderUnit)
                    units.push_back(u);
                else
                    log_order("unit number " + std::to_string(u) + " cannot be written; left out");
            num(static_cast<int64_t>(units.size()), 4);
            for (size_t i = 0; i < units.size(); ++i) {
                s += i ? ',' : ':';
                s += pad(units[i], 4);
            }
            // The script number is a checked field, but the body is taken as it stands and must
            // come last, since nothing marks its end.
            if (spec->layout == TOrderLayout::script) {
                s += " s:";
                num(m.script, 4);
                s += " c:";
                s += m.body;
                break;
            }
            for (const TTok& t : tokens(*spec))
                if (t.literal)
                    s += t.literal;
                else if (t.field == F::flag)
                    s += m.flag ? '1' : '0';
                else
                    num(field(const_cast<TOrderMsg&>(m), t.field), t.width);
        }
        }
    }
    if (!ok) {
        log_order("a field of the order does not fit its width: " + s);
        return std::nullopt;
    }
    // Tested on the finished text, so it covers the free bodies too. Callers with long unit lists
    // divide them first with the Split functions.
    if (s.size() > kMaxOrderLength) {
        log_order("order longer than 255 characters: " + s.substr(0, 60) + "...");
        return std::nullopt;
    }
    return s;
}

// Reads into a local message and moves it into the result only on success, so a refused order
// never exposes fields read halfway; order is then empty and error holds the reason.
TOrderDecode DecodeOrder(std::string_view text) {
    TOrderDecode out;
    auto fail = [&out](std::string why) {
        out.error = std::move(why);
        return out;
    };
    if (text.size() > kMaxOrderLength) return fail("order longer than 255 characters");
    TReader r(text);
    TOrderMsg m;
    int64_t due_tick = 0;
    int n = 0;
    while (!r.at_end() && text[r.pos()] >= '0' && text[r.pos()] <= '9') {
        // Nine digits reach 999999999 at most, which fits int32_t. The tick may be longer than the
        // writer's 6 padded digits, as the first non-digit, the order type, ends it. A text with
        // no digits has tick 0.
        if (++n > 9) return fail("due tick too long");
        due_tick = due_tick * 10 + (text[r.pos()] - '0');
        r.skip(1);
    }
    m.tick = static_cast<int32_t>(due_tick);
    const auto type = r.ch();
    if (!type) return fail("no order type");
    // The place decides the meaning, not the character: '+' here means append, while '+' as the
    // command is an attitude order, and likewise 'P' is pings here and a command there.
    m.type = *type;
    if (m.type == order_global) {
        const auto letter = r.ch();
        if (!letter) return fail("global order without a letter");
        m.letter = *letter;
        m.body = std::string(r.rest());
        out.order = std::move(m);
        return out;
    }
    if (m.type == order_pings) {
        m.body = std::string(r.rest());
        out.order = std::move(m);
        return out;
    }
    if (m.type != order_replace && m.type != order_append)
        return fail(std::string("unknown order type '") + m.type + "'");
    const auto command = r.ch();
    if (!command) return fail("no command");
    // Without the cast a command such as 130 would be negative where char is signed.
    m.command = static_cast<uint8_t>(*command);
    const TCommandSpec* spec = FindCommand(m.command);
    if (!spec) return fail("unknown command " + std::to_string(m.command));

    auto count_field = [&]() -> std::optional<int32_t> {
        const auto c = r.digits(4);
        // The bound comes from the executor's buffer. A count that passes may still exceed the
        // entries present; the loops below find that out when the text runs short.
        if (!c || *c > maxselected) return std::nullopt;
        return static_cast<int32_t>(*c);
    };
    switch (spec->layout) {
    // Returns at once, so whatever follows the command character is accepted unread.
    case TOrderLayout::ignored:
        out.order = std::move(m);
        return out;
    case TOrderLayout::formation: {
        const auto count = count_field();
        if (!count) return fail("bad formation count");
        if (!r.skip(1)) return fail("formation ends early");
        for (int32_t i = 0; i < *count; ++i) {
            if (i && !r.skip(1)) return fail("formation ends early");
            TFormationEntry e;
            const auto u = r.digits(4);
            const bool open = r.skip(1);
            const auto x = r.digits(4);
            const bool sep = r.skip(1);
            const auto y = r.digits(4);
            // Every part is read first and judged together here; failed reads do not advance, so
            // carrying on after one does no harm. The last skip takes the closing bracket.
            if (!u || !open || !x || !sep || !y || !r.skip(1))
                return fail("bad formation entry " + std::to_string(i + 1));
            e.unit = static_cast<int32_t>(*u);
            e.x = static_cast<int32_t>(*x);
            e.y = static_cast<int32_t>(*y);
            m.formation.push_back(e);
        }
        break;
    }
    case TOrderLayout::checksum: {
        const auto t = r.digits(6);
        const bool s1 = r.skip(1);
        const auto p = r.digits(4);
        const bool s2 = r.skip(1);
        const auto c = r.digits(10);
        // Ten digits can reach 9999999999, more than a uint32_t holds, so the value is compared
        // with 4294967295 before it is narrowed.
        if (!t || !s1 || !p || !s2 || !c || *c > std::numeric_limits<uint32_t>::max())
            return fail("bad checksum order");
        m.crc_tick = static_cast<int32_t>(*t);
        m.position = static_cast<int32_t>(*p);
        m.checksum = static_cast<uint32_t>(*c);
        break;
    }
    case TOrderLayout::attitude: {
        const auto a = r.digits(4);
        const bool s1 = r.skip(1);
        const auto b = r.digits(4);
        const bool s2 = r.skip(1);
        const auto st = r.digits(4);
        if (!a || !s1 || !b || !s2 || !st) return fail("bad sides or state");
        // Four digits could name a side up to 9999; the range is enforced here, before the value
        // reaches any table of sides.
        if (*a > 9 || *b > 9) return fail("side outside 0..9");
        if (*st > 3) return fail("state outside 0..3");
        m.side1 = static_cast<int32_t>(*a);
        m.side2 = static_cast<int32_t>(*b);
        m.state = static_cast<int32_t>(*st);
        break;
    }
    case TOrderLayout::game_option: {
        const auto o = r.ch();
        const auto side = r.digits(4);
        const bool s1 = r.skip(1);
        const auto v = r.digits(4);
        if (!o || !side || !s1 || !v) return fail("bad game option");
        if (*side > 9) return fail("side outside 0..9");
        m.option = static_cast<uint8_t>(*o);
        m.side1 = static_cast<int32_t>(*side);
        m.value = static_cast<int32_t>(*v);
        break;
    }
    default: {
        const auto count = count_field();
        if (!count) return fail("bad unit count");
        // A count that disagrees with the list is caught by the fixed widths. With "0003:0005,0012
        // to:0030", the third round skips the blank and finds "to:0" where digits must be. With a
        // count of 1 for the same list, the label skip eats ",001" and the field read meets "2
        // to".
        for (int32_t i = 0; i < *count; ++i) {
            if (!r.skip(1)) return fail("unit list shorter than its count");
            const auto u = r.digits(4);
            // 0 names a slot that never holds a unit: the executor skips it like any empty
            // slot, so script lists holding a 0 still reach their other units.
            if (!u) return fail("bad unit number in the unit list");
            m.units.push_back(static_cast<int32_t>(*u));
        }
        if (spec->layout == TOrderLayout::script) {
            if (!r.skip(3)) return fail("script order ends early");
            const auto s = r.digits(4);
            if (!s || !r.skip(3)) return fail("bad script order head");
            m.script = static_cast<int32_t>(*s);
            m.body = std::string(r.rest());
            out.order = std::move(m);
            // Leaves before the check for trailing text, because the rest of the message is the
            // body and may hold anything.
            return out;
        }
        const std::vector<TTok> toks = tokens(*spec);
        for (size_t i = 0; i < toks.size(); ++i) {
            const TTok& t = toks[i];
            if (t.literal) {
                // A literal missing at the end is forgiven if no field comes after it, so an order
                // that lost its closing blank is still read; one that ends before a field is
                // refused.
                const bool fields_follow =
                    std::any_of(toks.begin() + static_cast<long>(i) + 1, toks.end(),
                                [](const TTok& k) { return !k.literal; });
                if (!r.skip(std::char_traits<char>::length(t.literal))) {
                    if (fields_follow) return fail("order ends early");
                    break;
                }
                continue;
            }
            const auto v = r.digits(t.width);
            if (!v) return fail("a field is not all digits");
            if (t.field == F::flag) {
                // One digit allows 0 to 9, but only 0 and 1 have a meaning.
                if (*v > 1) return fail("bad place flag");
                m.flag = *v == 1;
            } else {
                field(m, t.field) = static_cast<int32_t>(*v);
            }
        }
        break;
    }
    }
    // Extra blanks at the end are accepted, which also covers the closing blank that the attitude
    // and game option cases leave unread.
    if (!blank_only(r.rest())) return fail("text after the order's fields");
    out.order = std::move(m);
    return out;
}

namespace {

// The head and unit list of a message with n units: tick, type, command, count and the units.
size_t head_length(const TOrderMsg& order, size_t n) {
    // The 2 is the type and the command character, the 4 the count, and each unit takes 5: its
    // separator and 4 digits. With a 6-digit tick, 40 units give 6 + 2 + 4 + 200 = 212.
    return t2s(order.tick).size() + 2 + 4 + 5 * n;
}

// Cuts the list in its given order; every part repeats the tick, type and parameters. A max_text
// of 0 turns the text limit off. An order without a writable unit yields no message at all, so
// orders that need no units must go through EncodeOrder directly.
std::vector<std::string> split(const TOrderMsg& order, size_t max_units, size_t max_text) {
    std::vector<std::string> out;
    TOrderMsg part = order;
    part.units.clear();
    auto emit = [&]() {
        // A part that cannot be written is left out while the next ones are still tried.
        if (auto s = EncodeOrder(part)) out.push_back(*s);
        part.units.clear();
    };
    for (int32_t u : order.units) {
        if (u < 1 || u > kMaxOrderUnit) {
            log_order("unit number " + std::to_string(u) + " cannot be written; left out");
            continue;
        }
        part.units.push_back(u);
        // Tested after adding, so the unit that reaches a limit still belongs to this part, and
        // the next one opens a new message.
        if (part.units.size() >= max_units ||
            (max_text && head_length(part, part.units.size()) >= max_text))
            emit();
    }
    if (!part.units.empty()) emit();
    return out;
}

} // namespace

std::vector<std::string> SplitInterfaceOrder(const TOrderMsg& order) {
    // At 40 units and a 6-digit tick the head is 212 characters. The longest tail, that of a build
    // order, adds 31, so the message has 243 and stays within 255.
    return split(order, 40, 220);
}

std::vector<std::string> SplitScriptOrder(const TOrderMsg& order) {
    // 31 units need 167 characters with a 6-digit tick, which leaves 88 for the parameters or a
    // script body; a longer body makes EncodeOrder refuse the part.
    return split(order, 31, 0);
}

// Formation entries carry their own unit numbers, so the units list plays no part here. An empty
// formation gives no messages.
std::vector<std::string> SplitFormationOrder(const TOrderMsg& order) {
    std::vector<std::string> out;
    TOrderMsg part = order;
    part.formation.clear();
    for (const TFormationEntry& e : order.formation) {
        part.formation.push_back(e);
        // An entry such as "0005(0030,0007)" takes 15 characters plus a comma between entries: 13
        // for the head, 210 for 14 entries and 13 commas make 236 with a 6-digit tick.
        if (part.formation.size() == 14) {
            if (auto s = EncodeOrder(part)) out.push_back(*s);
            part.formation.clear();
        }
    }
    if (!part.formation.empty())
        if (auto s = EncodeOrder(part)) out.push_back(*s);
    return out;
}

namespace {
// Positions count from 1, so 0 and anything past the end both answer with a blank, and the readers
// built on it need no bounds checks.
char at(std::string_view text, size_t pos) {
    return pos >= 1 && pos <= text.size() ? text[pos - 1] : ' ';
}
} // namespace

bool NotNumber(char c) {
    return c < '0' || c > '9';
}

// Always advances by width, even past the end, where each blank counts as 32 - 48 = -16. "12" read
// with width 4 goes 1, 12, 104, 1024, so callers that need a checked number use ParseOrderNumber
// or TReader instead.
int64_t vezmi_z_prikazu_integer(std::string_view text, size_t& pos, int32_t width) {
    int64_t v = 0;
    for (int32_t i = 0; i < width; ++i)
        v = v * 10 + (at(text, pos++) - '0');
    return v;
}

int64_t vezmi_z_prikazu_integerV(std::string_view text, size_t& pos) {
    int64_t v = 0;
    // Stopping once the value reaches 2^40 keeps the next multiplication far inside int64_t;
    // further digits then stay unread and pos points at them. With no digit at pos the result is 0
    // and pos does not move.
    while (pos <= text.size() && !NotNumber(at(text, pos)) && v < (int64_t{1} << 40))
        v = v * 10 + (at(text, pos++) - '0');
    return v;
}

int32_t vezmi_z_prikazu_cas(std::string_view text, size_t& pos) {
    return static_cast<int32_t>(vezmi_z_prikazu_integerV(text, pos));
}

int32_t vezmi_z_prikazu_cislo(std::string_view text, size_t& pos) {
    return static_cast<int32_t>(vezmi_z_prikazu_integer(text, pos, 4));
}

char vezmi_z_prikazu_znak(std::string_view text, size_t& pos) {
    return at(text, pos++);
}

// Consumes the text from the front, so repeated calls read successive fields. The characters go
// even when they are no number: "00a1" gives 0 and is removed, and a shorter text such as "12"
// gives 12 and leaves nothing.
int32_t GetInt4(std::string& text) {
    const std::string head = text.substr(0, 4);
    text.erase(0, std::min<size_t>(4, text.size()));
    const auto v = ParseOrderNumber(head, 0, 9999);
    return v ? static_cast<int32_t>(*v) : 0;
}

std::optional<int64_t> ParseOrderNumber(std::string_view text, int64_t low, int64_t high) {
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // Catches an empty text and a lone "-" alike. At most 18 digits keep the value below 10^18, so
    // the loop cannot overflow; leading zeros count towards the 18.
    if (text.empty() || text.size() > 18) return std::nullopt;
    int64_t v = 0;
    for (char c : text) {
        if (NotNumber(c)) return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (negative) v = -v;
    // The bounds are inclusive and apply after the sign, so "-5" with bounds 0 to 9999 gives none.
    if (v < low || v > high) return std::nullopt;
    return v;
}

} // namespace kelm

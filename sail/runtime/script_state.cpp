// The script state file.
#include "sail/runtime/script_state.h"

#include "core/text/file_hooks.h"
#include "core/text/number_words.h"
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "sail/runtime/code.h"
#include "sail/runtime/qv_variables.h"
#include "sail/runtime/tags.h"
#include "sail/runtime/threads.h"
#include "sail/runtime/triggers.h"
#include "sail/runtime/values.h"

#include <cstdint>
#include <map>
#include <vector>

namespace kelm {

// Saves the script's run-time state as lines of text and restores it from them. SAIL_state_text
// passes variables, checksums, trigger marks, running threads and tags through a TStateWriter;
// SAIL_load_state_text finds the same sections by keyword and applies each one to the global state
// as TStateReader reads it. The compiled script must already be in place, since saved names,
// trigger numbers and checksums are matched against it. The instruction checksum has to come
// before the threads, because it decides whether they are restored. Any change to the layout must
// be made on both sides.
const char* const kSailScriptChangedText =
    "Saved game will load, but mission script will NOT RUN. Reason: this version of the game "
    "contains different mission script, incompatible with your saved game.";

namespace {

// ---- writing ------------------------------------------------------------------------------

class TStateWriter {
public:
    void line(const std::string& text) {
        out_ += text;
        out_ += "\r\n";
    }
    // The first character of a line gives the value's kind, and the rest is its content. A list
    // writes its count, then its items recursively, then a bracket: the list of 5 and ab becomes
    // the four lines l2, i5, "ab and ]. A string has only an opening quote, since it runs to the
    // end of its line.
    void value(const tvalue& v) {
        switch (v.typ) {
        case value_undef:
            line("-");
            return;
        case value_int:
            line("i" + std::to_string(v.intval));
            return;
        case value_real:
            line("r" + real_word(v.realval()));
            return;
        case value_addr:
            // A frame variable's address keeps the frame it was taken in (interpreter.h), which
            // a third number gives; without it the address would name a slot of whatever frame
            // runs when it is used.
            line("a" + std::to_string(v.addrtype) + " " + std::to_string(v.addrval()) +
                 (v.addrtype >= 0 && v.addrbase >= 0 ? " " + std::to_string(v.addrbase) : ""));
            return;
        case value_string: {
            const std::string& chars = v.text().chars;
            // A string without line breaks is written raw, backslashes included, and the reader
            // unescapes only the other form.
            if (chars.find_first_of("\r\n") == std::string::npos) {
                line("\"" + chars);
                return;
            }
            // A line break would end the line inside the string and the rest would be read as
            // lines of their own: such a string is written escaped, under a mark of its own.
            line("e" + escape_line_breaks(chars));
            return;
        }
        case value_list: {
            const auto items = list_items(v);
            line("l" + std::to_string(items.size()));
            for (const tvalue& item : items)
                value(item);
            line("]");
            return;
        }
        }
    }
    // Each variable takes a name line followed by its value. A variable without a name gets an
    // empty line, so that names and values stay paired for read_variables.
    void variables(const char* keyword, const std::vector<tvalue>& vars,
                   const std::vector<std::string>& names) {
        line(keyword);
        line(std::to_string(vars.size()));
        for (size_t i = 0; i < vars.size(); ++i) {
            line(i < names.size() ? names[i] : std::string());
            value(vars[i]);
        }
    }
    std::string& text() { return out_; }

    // The real as the state file keeps it: the text the decimal writer gives, without the ".0"
    // it appends to a mantissa in exponent form (1E20, not 1.0E20).
    static std::string real_word(double v) {
        std::string s = FloatToStr_DOT(v);
        const size_t e = s.find('E');
        // With 1.0E20 the E is at index 3, so the two characters from index 1 go and 1E20 remains;
        // 1.5E20 is untouched. The test on e keeps e - 2 from wrapping below zero.
        if (e != std::string::npos && e >= 2 && s.compare(e - 2, 2, ".0") == 0) s.erase(e - 2, 2);
        return s;
    }

private:
    std::string out_;
};

// The handler of event n is -2 - n: its thread's "enable", "disable" and "mark" reach the
// handler again after a load (a file that gives 0 there leaves such a thread without one).
constexpr int32_t kFirstHandlerNumber = -3;

// Turns a trigger pointer into a number that still means something after a load: 0 for none, -1
// and -2 for the starting and final blocks, and 1 upwards for the position in triggers. The null
// test must come first, because an empty block or handler slot also holds null and would match.
// read_thread holds the inverse, so the two must change together.
int32_t trigger_number(const ttrigger* t) {
    if (!t) return 0;
    if (t == finalblock.get()) return -2;
    if (t == startingblock.get()) return -1;
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].get() == t) return static_cast<int32_t>(i) + 1;
    for (int32_t n = 1; n <= kSailEvents; ++n)
        if (event_triggers[static_cast<size_t>(n)].get() == t) return kFirstHandlerNumber + 1 - n;
    return 0;
}

void write_thread(TStateWriter& w, const tmythread& t) {
    w.line("THREAD");
    if (breaked == &t) w.line("BREAKED");
    // The thread that holds exclusive control (dialogues, in-game sequences) holds it again after
    // a load.
    if (exclusive_thread == &t) w.line("EXCLUSIVE");
    // The reader sizes the three stacks from the counts in this section, so it must stay ahead of
    // them.
    w.line("REG");
    w.value(t.A);
    w.line(std::to_string(t.counter) + " " + std::to_string(t.psp) + " " + std::to_string(t.esp) +
           " " + std::to_string(t.csp));
    w.line("PSTACK");
    for (int32_t i = 0; i < t.psp && i < t.pstack.made(); ++i)
        w.value(t.pstack[static_cast<size_t>(i)]);
    w.line("ESTACK");
    for (int32_t i = 0; i < t.esp && i < t.estack.made(); ++i)
        w.value(t.estack[static_cast<size_t>(i)]);
    w.line("CSTACK");
    // An empty control stack writes the keyword with no line after it, and the reader skips the
    // line under the same condition. Otherwise the entries share one line, whose leading blank
    // integers() passes over.
    if (t.csp >= 1) {
        std::string s;
        for (int32_t i = 0; i < t.csp && i < t.cstack.made(); ++i)
            s += " " + std::to_string(t.cstack[static_cast<size_t>(i)]);
        w.line(s);
    }
    w.line(t.sync ? "SYNC" : "ASYNC");
    w.line("TRIGGER");
    w.line(std::to_string(trigger_number(t.trigger)));
    w.line("WAITING");
    w.line(std::to_string(t.waiting.typ));
    switch (t.waiting.typ) {
    case event_waiting:
        w.line(std::to_string(t.waiting.time));
        break;
    case event_sound:
        w.line(std::to_string(t.waiting.soundid));
        break;
    case event_waiting_and_sound:
        w.line(std::to_string(t.waiting.time) + " " + std::to_string(t.waiting.soundid));
        break;
    // The macro waited for and the ticks left of a dialogue pause: without them a loaded thread
    // would stop waiting at once.
    case event_mc_finish:
        w.line(std::to_string(t.waiting.soundid));
        break;
    case event_dialogue_waiting:
        w.line(std::to_string(t.waiting.time));
        break;
    default:
        break;
    }
}

// The order is length, first checksum, second checksum, and crc_matches compares by those
// positions.
std::string crc_line(bool instr_only) {
    int32_t c1 = 0, c2 = 0, len = 0;
    get_crc(c1, c2, len, instr_only);
    return std::to_string(len) + " " + std::to_string(c1) + " " + std::to_string(c2);
}

// ---- reading ------------------------------------------------------------------------------

class TStateReader {
public:
    // Splits at line feeds and drops one carriage return before each, so both line-ending styles
    // load. Empty lines in the middle are kept, since an unnamed variable has one, but a final
    // line break adds no extra line.
    explicit TStateReader(const std::string& text) {
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            std::string l = text.substr(at, end - at);
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines_.push_back(std::move(l));
            at = end + 1;
        }
    }
    bool done() const { return next_ >= lines_.size(); }
    // Needs done() to be false; unlike line(), it does not check.
    const std::string& peek() const { return lines_[next_]; }
    // The reference stays valid while further lines are read, because lines_ does not change after
    // construction.
    const std::string& line() {
        if (done()) fail("the file ends too early");
        return lines_[next_++];
    }
    [[noreturn]] void fail(const std::string& what) const {
        // next_ has already moved past the line last read, so it equals that line's number counted
        // from 1.
        throw ESailStateError("Script state: " + what + " at line " + std::to_string(next_));
    }
    // The integers of one line, at least `count` of them.
    std::vector<int32_t> integers(size_t count) {
        const std::string& l = line();
        std::vector<int32_t> v;
        size_t at = 0;
        while (at < l.size()) {
            while (at < l.size() && l[at] == ' ')
                ++at;
            if (at >= l.size()) break;
            size_t end = l.find(' ', at);
            if (end == std::string::npos) end = l.size();
            int32_t n = 0;
            if (!TryStrToInt(std::string_view(l).substr(at, end - at), n))
                fail("a number expected");
            v.push_back(n);
            at = end;
        }
        // Extra numbers are accepted and returned; callers use only the positions they asked for.
        if (v.size() < count) fail("a number expected");
        return v;
    }
    int32_t integer() { return integers(1)[0]; }
    // The next line when it is one integer (a line that files written without it leave out: a
    // keyword follows there instead).
    bool optional_integer(int32_t& n) {
        // On failure nothing is consumed, so the keyword found there is still next for
        // read_thread's loop.
        if (done() || !TryStrToInt(peek(), n)) return false;
        ++next_;
        return true;
    }
    // A count bounded by the lines left (each entry takes at least one) and by `limit`.
    int32_t count(int64_t limit) {
        const int32_t n = integer();
        // next_ never passes the number of lines, so the subtraction cannot wrap. A damaged count
        // stops here instead of driving a long loop.
        if (n < 0 || n > limit || static_cast<size_t>(n) > lines_.size() - next_)
            fail("a count out of range");
        return n;
    }

    void value(tvalue& out, int32_t depth = 0) {
        const std::string& l = line();
        // The target is reset before parsing, so the undefined mark needs no further work, and one
        // tvalue can be reused for successive reads.
        finalize_var(out);
        if (l.empty()) fail("a value expected");
        const std::string rest = l.substr(1);
        switch (l[0]) {
        case '-':
            return;
        case 'i': {
            int32_t n = 0;
            if (!TryStrToInt(rest, n)) fail("an integer expected");
            set_int(out, n);
            return;
        }
        case 'r': {
            double d = 0;
            if (!TryStrToFloatDot(rest, d)) fail("a real expected");
            set_real(out, d);
            return;
        }
        case 'a': {
            // The kind and the number, and for a frame variable the frame base it was taken in
            // when it has one.
            const size_t blank = rest.find(' ');
            // For the line a3 12 40, rest is "3 12 40", with blanks at 1 and 4, giving kind 3,
            // number 12 and base 40. Without a third number blank2 is npos, the length computed
            // below becomes huge, and substr clips it to the end of the text.
            const size_t blank2 =
                blank == std::string::npos ? std::string::npos : rest.find(' ', blank + 1);
            int32_t kind = 0, number = 0, base = -1;
            if (blank == std::string::npos || !TryStrToInt(rest.substr(0, blank), kind) ||
                !TryStrToInt(rest.substr(blank + 1, blank2 - blank - 1), number) ||
                (blank2 != std::string::npos && !TryStrToInt(rest.substr(blank2 + 1), base)) ||
                kind < -128 || kind > 127)
                fail("an address expected");
            // The range test above makes the narrowing to int8_t exact. A base is kept only for a
            // kind of zero or more, the same condition under which the writer emits one; otherwise
            // it is -1.
            set_address(out, static_cast<int8_t>(kind), number, kind >= 0 && base >= 0 ? base : -1);
            return;
        }
        case '"':
            if (rest.size() > static_cast<size_t>(kMaxStringBytes)) fail("a string too long");
            set_string(out, rest);
            return;
        case 'e': {
            std::string chars;
            if (!unescape_line_breaks(rest, chars)) fail("a string expected");
            // The limit applies to the unescaped text, as the escaped line may be up to twice as
            // long.
            if (chars.size() > static_cast<size_t>(kMaxStringBytes)) fail("a string too long");
            set_string(out, std::move(chars));
            return;
        }
        case 'l': {
            int32_t n = 0;
            if (!TryStrToInt(rest, n) || n < 0 || n > kMaxListCount ||
                static_cast<size_t>(n) > lines_.size() - next_)
                fail("a list count out of range");
            // value() calls itself for each item, so this bounds how deep a file can drive the
            // recursion.
            if (depth >= kMaxListDepth) fail("lists nested too deep");
            empty_list(out);
            tvalue item;
            for (int32_t i = 0; i < n; ++i) {
                value(item, depth + 1);
                try {
                    // A thread error raised while appending is turned into a state error with the
                    // line number, so the loader's caller sees the same exception type as for
                    // other malformed content.
                    add_item_at_end(out, item);
                } catch (const ESailThreadError& e) {
                    fail(e.Message());
                }
            }
            // The closing bracket checks the count: if a list holds more or fewer items than it
            // declared, reading stops here or earlier instead of drifting into the next record.
            if (line() != "]") fail("\"]\" expected");
            return;
        }
        default:
            fail("a value expected");
        }
    }

private:
    std::vector<std::string> lines_;
    size_t next_ = 0;
};

void read_variables(TStateReader& r, std::vector<tvalue>& vars,
                    const std::vector<std::string>& names) {
    const int32_t n = r.count(1 << 24);
    // The first variable of each name, letter case ignored: looked up once per saved variable,
    // so a file of many names against a script of many costs no more than reading them.
    std::map<std::string, size_t> first;
    // Bounded by both sizes, because the stored index is later used on vars. emplace keeps the
    // entry already present, so a repeated name maps to its first variable.
    for (size_t k = 0; k < names.size() && k < vars.size(); ++k)
        first.emplace(platform::AsciiUpper(names[k]), k);
    tvalue v;
    for (int32_t i = 0; i < n; ++i) {
        const std::string name = platform::AsciiUpper(r.line());
        // Read even when the script has no variable of that name, so the next name line is found.
        // A script variable missing from the file keeps the value it had.
        r.value(v);
        if (const auto it = first.find(name); it != first.end()) copy_value(vars[it->second], v);
    }
}

bool crc_matches(TStateReader& r, bool instr_only) {
    // The line is consumed whatever the outcome, and all three numbers must agree for a match.
    const std::vector<int32_t> v = r.integers(3);
    int32_t c1 = 0, c2 = 0, len = 0;
    get_crc(c1, c2, len, instr_only);
    return v[0] == len && v[1] == c1 && v[2] == c2;
}

// Reads one thread's keyword lines into a thread of its own; appended only when whole.
void read_thread(TStateReader& r) {
    auto t = std::make_unique<tmythread>();
    init_thread(*t);
    bool is_breaked = false, is_exclusive = false;
    // Stops in front of the next thread or the end mark without consuming it, since the caller's
    // loop reads that line. A line that is no known keyword is passed over.
    while (!r.done() && r.peek() != "THREAD" && r.peek() != "END_OF_THREADS") {
        const std::string key = r.line();
        if (key == "BREAKED") {
            is_breaked = true;
        } else if (key == "EXCLUSIVE") {
            is_exclusive = true;
        } else if (key == "REG") {
            r.value(t->A);
            const std::vector<int32_t> v = r.integers(4);
            if (v[0] < 0 || v[0] >= addrp) r.fail("a code position outside the code");
            // A size equal to kSailStackSize is allowed: it is a full stack, whose last index is
            // one less.
            for (int k = 1; k < 4; ++k)
                if (v[static_cast<size_t>(k)] < 0 || v[static_cast<size_t>(k)] > kSailStackSize)
                    r.fail("a stack size out of range");
            t->counter = v[0];
            t->psp = v[1];
            t->esp = v[2];
            t->csp = v[3];
        } else if (key == "PSTACK") {
            // The entries must exist before they are indexed, so reach() comes ahead of the loop;
            // the same holds for the other two stacks.
            t->pstack.reach(t->psp);
            for (int32_t i = 0; i < t->psp; ++i)
                r.value(t->pstack[static_cast<size_t>(i)]);
        } else if (key == "ESTACK") {
            t->estack.reach(t->esp);
            for (int32_t i = 0; i < t->esp; ++i)
                r.value(t->estack[static_cast<size_t>(i)]);
        } else if (key == "CSTACK") {
            if (t->csp >= 1) {
                const std::vector<int32_t> v = r.integers(static_cast<size_t>(t->csp));
                t->cstack.reach(t->csp);
                for (int32_t i = 0; i < t->csp; ++i)
                    t->cstack[static_cast<size_t>(i)] = v[static_cast<size_t>(i)];
            }
        } else if (key == "SYNC" || key == "ASYNC") {
            t->sync = key == "SYNC";
        } else if (key == "TRIGGER") {
            // The inverse of trigger_number. For handlers, -3 gives event 1 and -4 gives event 2,
            // down to -2 - kSailEvents for the last. A number that fits no trigger leaves the
            // thread with none.
            const int32_t n = r.integer();
            if (n == -1)
                t->trigger = startingblock.get();
            else if (n == -2)
                t->trigger = finalblock.get();
            else if (n >= 1 && static_cast<size_t>(n) <= triggers.size())
                t->trigger = triggers[static_cast<size_t>(n) - 1].get();
            else if (n <= kFirstHandlerNumber && n > kFirstHandlerNumber - kSailEvents)
                t->trigger = event_triggers[static_cast<size_t>(kFirstHandlerNumber + 1 - n)].get();
            else
                t->trigger = nullptr;
        } else if (key == "WAITING") {
            // The kind is stored in a uint8_t, so the range is checked before the cast. Kinds not
            // listed below carry no further data, matching the writer's default case.
            const int32_t kind = r.integer();
            if (kind < 0 || kind > 255) r.fail("a wait kind out of range");
            t->waiting.typ = static_cast<uint8_t>(kind);
            if (kind == event_waiting) t->waiting.time = r.integer();
            if (kind == event_sound) t->waiting.soundid = r.integer();
            if (kind == event_waiting_and_sound) {
                const std::vector<int32_t> v = r.integers(2);
                t->waiting.time = v[0];
                t->waiting.soundid = v[1];
            }
            if (kind == event_mc_finish) r.optional_integer(t->waiting.soundid);
            if (kind == event_dialogue_waiting) r.optional_integer(t->waiting.time);
        }
    }
    // A record that leaves out a stack's entries gets them undefined (0 on the control stack):
    // every entry below a stack's size must exist for the interpreter.
    t->pstack.reach(t->psp);
    t->estack.reach(t->esp);
    t->cstack.reach(t->csp);
    // The frame base is not saved but derived: 0 with an empty control stack, -1 with a single
    // entry, otherwise the entry just below the top. With entries 12, 0, 57, 8 it is 57. This must
    // follow reach(), so that the entry exists.
    t->fbase = t->csp == 0 ? 0 : t->csp >= 2 ? t->cstack[static_cast<size_t>(t->csp - 2)] : -1;
    // Only running threads are written, so the file needs no mark for it.
    t->running = true;
    // Set only once the whole record has been read. Had it been done at the keyword, a later
    // failure would destroy the thread and leave these pointers dangling.
    if (is_breaked) breaked = t.get();
    if (is_exclusive) exclusive_thread = t.get();
    threads.push_back(std::move(t));
}

} // namespace

std::string escape_line_breaks(const std::string& chars) {
    std::string escaped;
    escaped.reserve(chars.size() + 16);
    // The backslash is escaped too, so that a backslash followed by the letter n in the original
    // text is not read back as a line break.
    for (const char c : chars)
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else
            escaped += c;
    return escaped;
}

bool unescape_line_breaks(const std::string& escaped, std::string& chars) {
    chars.clear();
    chars.reserve(escaped.size());
    for (size_t k = 0; k < escaped.size(); ++k) {
        if (escaped[k] != '\\') {
            chars += escaped[k];
            continue;
        }
        // A lone backslash at the end yields a zero character, which matches no escape and so
        // returns false. On false, chars holds the part decoded so far.
        const char c = ++k < escaped.size() ? escaped[k] : '\0';
        if (c == '\\')
            chars += '\\';
        else if (c == 'n')
            chars += '\n';
        else if (c == 'r')
            chars += '\r';
        else
            return false;
    }
    return true;
}

std::string SAIL_state_text() {
    TStateWriter w;
    if (!compiled) {
        w.line("NOT_COMPILED");
        return std::move(w.text());
    }
    w.variables("GLOBAL", globvars, loaded_names[0]);
    w.variables("EXPORT", expvars, loaded_names[1]);
    w.variables("LOCAL", locvars, loaded_names[2]);
    w.line("QV_VAR");
    tvalue v;
    // These values are written without names or numbers, and the loader walks the same numbers
    // under the same test. Changing a read-only mark or the number of variables therefore shifts
    // every later value in existing files.
    for (int32_t n = 1; n <= kSailVariables; ++n)
        if (!svar_readonly[n]) {
            read_sail_variable(n, v);
            w.value(v);
        }
    w.line("INST");
    w.line(crc_line(true));
    w.line("CODE");
    w.line(crc_line(false));
    w.line("TRIGGERS");
    std::string states;
    // One character per trigger in list order: on, off, on becomes +-+.
    for (const auto& t : triggers)
        states += t->enabled ? '+' : '-';
    w.line(states);
    w.line("EVENT_TRIGGERS");
    std::string events;
    for (int32_t n = 1; n <= kSailEvents; ++n)
        events += !event_triggers[static_cast<size_t>(n)]           ? 'X'
                  : event_triggers[static_cast<size_t>(n)]->enabled ? '+'
                                                                    : '-';
    w.line(events);
    w.line("THREADS");
    for (const auto& t : threads)
        if (t->running) write_thread(w, *t);
    w.line("END_OF_THREADS");
    w.line("TAGS");
    for (const auto& [index, value] : tags)
        if (value != 0) {
            w.line(std::to_string(value));
            w.line(std::to_string(index));
        }
    w.line("0");
    return std::move(w.text());
}

void SAIL_save_state(const std::string& file) {
    // The full text is built before the write begins, so an exception while collecting the state
    // leaves the existing file as it was.
    platform::WriteFileAtomically(file, SAIL_state_text());
}

TSailStateLoad SAIL_load_state_text(const std::string& text) {
    TSailStateLoad result;
    TStateReader r(text);
    // Cleared up front, so it ends up set only if a thread in the file carries the mark.
    breaked = nullptr;
    bool inst_ok = true;
    // The writer ends every file of a compiled script with its tags: a file that stops before
    // them was cut short.
    bool complete = false;
    while (!r.done()) {
        const std::string key = r.line();
        // Returns ahead of the completeness test, since such a file has no tags section.
        if (key == "NOT_COMPILED") {
            compiled = false;
            return result;
        }
        if (key == "GLOBAL") {
            read_variables(r, globvars, loaded_names[0]);
        } else if (key == "EXPORT") {
            read_variables(r, expvars, loaded_names[1]);
        } else if (key == "LOCAL") {
            read_variables(r, locvars, loaded_names[2]);
        } else if (key == "QV_VAR") {
            tvalue v;
            for (int32_t n = 1; n <= kSailVariables; ++n)
                if (!svar_readonly[n]) {
                    r.value(v);
                    write_sail_variable(n, v);
                }
        } else if (key == "INST") {
            inst_ok = crc_matches(r, true);
        } else if (key == "CODE") {
            crc_matches(r, false);
        } else if (key == "TRIGGERS") {
            const std::string& l = r.line();
            // A line whose length differs from the number of triggers cannot be matched by
            // position, so all triggers are enabled. Testing whole first also keeps l[i] within
            // the line.
            const bool whole = l.size() == triggers.size();
            for (size_t i = 0; i < triggers.size(); ++i)
                triggers[i]->enabled = !whole || l[i] == '+';
        } else if (key == "EVENT_TRIGGERS") {
            const std::string& l = r.line();
            // Only a plus enables a handler; one whose position lies beyond the end of the line is
            // disabled.
            for (int32_t n = 1; n <= kSailEvents; ++n)
                if (auto& t = event_triggers[static_cast<size_t>(n)])
                    t->enabled = static_cast<size_t>(n) <= l.size() && l[n - 1] == '+';
        } else if (key == "THREADS") {
            if (!inst_ok) {
                result.threads_restored = false;
                result.notice = kSailScriptChangedText;
                // The skipped lines are compared as plain text. No value can be mistaken for the
                // end mark, because a string line begins with a quote or a lowercase e. If the
                // mark is absent, line() fails at the end of the file, so the loop terminates.
                while (r.line() != "END_OF_THREADS") {
                }
                continue;
            }
            for (;;) {
                const std::string& next = r.line();
                if (next == "END_OF_THREADS") break;
                if (next != "THREAD") r.fail("\"THREAD\" expected");
                read_thread(r);
            }
        } else if (key == "TAGS") {
            // The file lists only non-zero tags, so the old ones must be cleared or they would
            // survive the load.
            ResetTags();
            for (;;) {
                const int32_t value = r.integer();
                if (value == 0) break;
                SetTag(r.integer(), value);
            }
            complete = true;
        }
    }
    // Catches a file cut off between sections; one cut inside a section already fails in line().
    if (!complete) r.fail("the file ends too early");
    // The file holds no enabled mark for the starting block, so it is switched off here whatever
    // its earlier state.
    if (startingblock) startingblock->enabled = false;
    return result;
}

TSailStateLoad SAIL_load_state(const std::string& file) {
    std::vector<uint8_t> bytes;
    const bool found = GameFileHooks.ReadFile ? GameFileHooks.ReadFile(file, false, bytes)
                                              : ReadDiskFile(file, bytes);
    if (!found) throw ESailStateError("Cannot open " + file);
    return SAIL_load_state_text(std::string(bytes.begin(), bytes.end()));
}

} // namespace kelm

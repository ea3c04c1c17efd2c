// Script values: conversions, comparison and the list library.
#include "sail/runtime/values.h"

#include "core/text/number_words.h"

#include <cmath>
#include <new>
#include <utility>

namespace kelm {

int64_t SailWork = 0;

namespace {

int32_t depth_of(const tvalue& v) {
    return v.typ == value_list ? v.listdepth : 0;
}

// The nesting depth of a list that gets an element of the given value.
uint16_t deeper(uint16_t current, const tvalue& element) {
    const int32_t d = depth_of(element) + 1;
    if (d > kMaxListDepth) throw ESailThreadError("lists nested too deep");
    return static_cast<uint16_t>(d > current ? d : current);
}

// Counts the elements a list gets (it is to hold count elements, addedBytes more than now) into
// its size, or raises the size error; every list builder comes here, so the work of the elements
// added is charged here too.
void grow_list(tvalue& list, int64_t count, int64_t addedBytes) {
    const int64_t bytes = int64_t{list.listbytes} + addedBytes;
    check_list_count(count);
    if (bytes > kMaxListBytes)
        throw ESailThreadError("list larger than " + std::to_string(kMaxListBytes) + " bytes");
    list.listbytes = static_cast<uint32_t>(bytes);
    SailWork += count - list.intval;
}

inline void release(tvalue& v) {
    if (v.typ == value_string)
        v.stringval.reset();
    else if (v.typ == value_list)
        v.listval.reset();
    v.typ = value_undef;
    v.addrtype = 0;
    v.listdepth = 0;
    v.intval = 0;
    v.addrbase = -1;
    v.listbytes = 0;
    v.realval = 0;
}

// Deep copy into a target that owns nothing.
void copy_into(tvalue& target, const tvalue& source) {
    target.typ = source.typ;
    switch (source.typ) {
    case value_int:
        target.intval = source.intval;
        break;
    case value_real:
        target.realval = source.realval;
        break;
    case value_addr:
        target.addrtype = source.addrtype;
        target.intval = source.intval;
        target.addrbase = source.addrbase;
        break;
    case value_string:
        target.stringval = source.stringval;
        break;
    case value_list: {
        target.intval = source.intval;
        target.listdepth = source.listdepth;
        target.listbytes = source.listbytes;
        SailWork += source.intval;
        std::unique_ptr<tlist>* tail = &target.listval;
        for (const tlist* e = source.listval.get(); e; e = e->next.get()) {
            *tail = std::make_unique<tlist>();
            copy_into((*tail)->value, e->value);
            tail = &(*tail)->next;
        }
        break;
    }
    case value_undef:
        break;
    }
}

int32_t sign_of(double d) {
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

template <typename T> int32_t compare3(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

void append_text(const tvalue& v, std::string& out, ValueText style) {
    switch (v.typ) {
    case value_undef:
        if (style == ValueText::debug) out += "---";
        break;
    case value_int:
        out += std::to_string(v.intval);
        break;
    case value_real:
        out += real_text(v.realval);
        break;
    case value_addr:
        out += address_label(v.addrtype);
        out += style == ValueText::debug ? " " : ": ";
        out += std::to_string(v.intval);
        break;
    case value_string:
        if (style == ValueText::debug) out += '"';
        out += v.stringval->chars;
        if (style == ValueText::debug) out += '"';
        break;
    case value_list:
        out += '[';
        for (const tlist* e = v.listval.get(); e; e = e->next.get()) {
            if (e != v.listval.get()) out += ',';
            append_text(e->value, out, style);
        }
        out += ']';
        break;
    }
}

tlist* last_element(tlist* from) {
    while (from && from->next)
        from = from->next.get();
    return from;
}

} // namespace

tvalue::tvalue(tvalue&& other) noexcept
    : typ(other.typ), addrtype(other.addrtype), listdepth(other.listdepth), intval(other.intval),
      addrbase(other.addrbase), listbytes(other.listbytes), realval(other.realval),
      stringval(std::move(other.stringval)), listval(std::move(other.listval)) {
    other.typ = value_undef;
}

tvalue& tvalue::operator=(tvalue&& other) noexcept {
    if (this != &other) {
        release(*this);
        typ = other.typ;
        addrtype = other.addrtype;
        listdepth = other.listdepth;
        intval = other.intval;
        addrbase = other.addrbase;
        listbytes = other.listbytes;
        realval = other.realval;
        stringval = std::move(other.stringval);
        listval = std::move(other.listval);
        other.typ = value_undef;
    }
    return *this;
}

tvalue::~tvalue() = default;

namespace {

// Released list elements of this thread, linked through their first word.
struct NodeCache {
    void* head = nullptr;
    int32_t count = 0;
    bool registered = false;
    bool closed = false;
};
constexpr int32_t kCachedNodes = 4096;
constinit thread_local NodeCache node_cache;

void drain_node_cache() {
    NodeCache& cache = node_cache;
    while (cache.head) {
        void* next = *static_cast<void**>(cache.head);
        ::operator delete(cache.head);
        cache.head = next;
    }
    cache.count = 0;
}

// Gives the cached memory back when the thread ends; elements released after that (by
// objects destroyed later) go straight to the allocator.
struct NodeCacheCloser {
    ~NodeCacheCloser() {
        drain_node_cache();
        node_cache.closed = true;
    }
};

} // namespace

void* tlist::operator new(size_t size) {
    NodeCache& cache = node_cache;
    if (cache.head && size == sizeof(tlist)) {
        void* p = cache.head;
        cache.head = *static_cast<void**>(p);
        --cache.count;
        return p;
    }
    return ::operator new(size);
}

void tlist::operator delete(void* p, size_t size) noexcept {
    NodeCache& cache = node_cache;
    if (size == sizeof(tlist) && !cache.closed && cache.count < kCachedNodes) {
        if (!cache.registered) {
            cache.registered = true;
            static thread_local NodeCacheCloser closer;
            (void)closer;
        }
        *static_cast<void**>(p) = cache.head;
        cache.head = p;
        ++cache.count;
        return;
    }
    ::operator delete(p);
}

tlist::~tlist() {
    std::unique_ptr<tlist> rest = std::move(next);
    while (rest) {
        std::unique_ptr<tlist> after = std::move(rest->next);
        rest.reset();
        rest = std::move(after);
    }
}

// Strings.

std::unique_ptr<tmystring> empty_string() {
    return std::make_unique<tmystring>();
}

std::unique_ptr<tmystring> strtomystr(const std::string& text) {
    auto s = std::make_unique<tmystring>();
    s->chars = text;
    return s;
}

std::string mystrtostr(const tmystring* s) {
    return s ? s->chars : std::string();
}

std::unique_ptr<tmystring> inttomystr(int32_t value) {
    return strtomystr(std::to_string(value));
}

std::string real_text(double value) {
    std::string text;
    if (std::isnan(value))
        text = "NAN";
    else if (std::isinf(value))
        text = value < 0 ? "-INF" : "INF";
    else
        text = GeneralFormat(value, 15);
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

std::unique_ptr<tmystring> floattomystr(double value) {
    return strtomystr(real_text(value));
}

void copy_string(std::unique_ptr<tmystring>& target, const tmystring& source) {
    target = std::make_unique<tmystring>(source);
}

int64_t value_bytes(const tvalue& v) {
    if (v.typ == value_string) return static_cast<int64_t>(v.stringval->chars.size());
    if (v.typ == value_list) return v.listbytes;
    return 0;
}

void check_string_size(size_t bytes) {
    if (bytes > static_cast<size_t>(kMaxStringBytes))
        throw ESailThreadError("string longer than " + std::to_string(kMaxStringBytes) + " bytes");
}

void check_list_count(int64_t count) {
    if (count > kMaxListCount)
        throw ESailThreadError("list longer than " + std::to_string(kMaxListCount) + " elements");
}

std::unique_ptr<tmystring> join_strings(std::unique_ptr<tmystring> first,
                                        std::unique_ptr<tmystring> second) {
    if (!first) first = empty_string();
    if (second) {
        check_string_size(first->chars.size() + second->chars.size());
        SailWork += static_cast<int64_t>((first->chars.size() + second->chars.size()) / 64);
    }
    if (second) first->chars += second->chars;
    return first;
}

bool same_strings(const tmystring& first, const tmystring& second) {
    return first.chars == second.chars;
}

void destroy_string(std::unique_ptr<tmystring>& s) {
    s.reset();
}

// Values.

void SetupEmpty_var(tvalue& v) {
    // The holder owns nothing yet; whatever it pointed to belongs to someone else.
    ::new (&v.stringval) std::shared_ptr<const tmystring>();
    (void)v.listval.release();
    release(v);
}

void finalize_var(tvalue& v) {
    release(v);
}

void copy_value(tvalue& target, const tvalue& source) {
    if (&target == &source) return;
    if (source.typ <= value_real) {
        // Plain numbers: no ownership on either side to take care of.
        release(target);
        target.typ = source.typ;
        target.intval = source.intval;
        target.realval = source.realval;
        return;
    }
    tvalue copy;
    copy_into(copy, source);
    target = std::move(copy);
}

void copy_value_without_finalizing(tvalue& target, const tvalue& source) {
    SetupEmpty_var(target);
    copy_into(target, source);
}

void set_int(tvalue& v, int32_t value) {
    release(v);
    v.typ = value_int;
    v.intval = value;
}

void set_bool(tvalue& v, bool value) {
    set_int(v, value ? 1 : 0);
}

void set_real(tvalue& v, double value) {
    release(v);
    v.typ = value_real;
    v.realval = value;
}

void set_string(tvalue& v, std::unique_ptr<tmystring> s) {
    if (s) check_string_size(s->chars.size());
    release(v);
    v.typ = value_string;
    v.stringval = s ? std::move(s) : empty_string();
}

void set_string(tvalue& v, const std::string& text) {
    set_string(v, strtomystr(text));
}

void set_string(tvalue& v, std::string&& text) {
    check_string_size(text.size());
    SailWork += static_cast<int64_t>(text.size() / 64);
    auto s = std::make_unique<tmystring>();
    s->chars = std::move(text);
    set_string(v, std::move(s));
}

void set_address(tvalue& v, int8_t kind, int32_t number, int32_t base) {
    release(v);
    v.typ = value_addr;
    v.addrtype = kind;
    v.intval = number;
    v.addrbase = base;
}

int32_t round_real(double value) {
    if (!(std::fabs(value) < 9.2e18)) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(std::nearbyint(value))));
}

int32_t trunc_real(double value) {
    if (!(std::fabs(value) < 9.2e18)) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(std::trunc(value))));
}

int32_t to_int_slow(const tvalue& v) {
    switch (v.typ) {
    case value_int:
    case value_addr:
    case value_list:
        return v.intval;
    case value_real:
        return round_real(v.realval);
    case value_string:
        return v.stringval->length();
    case value_undef:
        break;
    }
    return 0;
}

bool to_bool(const tvalue& v) {
    if (v.typ == value_real) return v.realval != 0.0;
    return to_int(v) != 0;
}

double to_real(const tvalue& v) {
    if (v.typ == value_real) return v.realval;
    return to_int(v);
}

std::string address_label(int8_t kind) {
    switch (kind) {
    case addr_qvvar:
        return "QV";
    case addr_global:
        return "GLOBAL";
    case addr_export:
        return "EXPORT";
    case addr_module:
        return "MODULE";
    default:
        return "VAR[" + std::to_string(kind) + "]";
    }
}

void append_value_text(const tvalue& v, std::string& out, ValueText style) {
    append_text(v, out, style);
}

void to_string(const tvalue& v, std::string& out) {
    out.clear();
    append_text(v, out, ValueText::plain);
}

std::string to_string(const tvalue& v) {
    std::string out;
    append_text(v, out, ValueText::plain);
    return out;
}

std::unique_ptr<tmystring> to_mystring(const tvalue& v) {
    return strtomystr(to_string(v));
}

// Lists.

tlist* to_list(tvalue& v) {
    if (v.typ == value_list) return v.listval.get();
    if (v.typ == value_undef) {
        empty_list(v);
        return nullptr;
    }
    return force_list(v);
}

tlist* force_list(tvalue& v) {
    auto element = std::make_unique<tlist>();
    const uint16_t depth = deeper(0, v);
    const int64_t bytes = kListElementBytes + value_bytes(v);
    element->value = std::move(v);
    v.typ = value_list;
    v.intval = 1;
    v.listdepth = depth;
    grow_list(v, 1, bytes);
    v.listval = std::move(element);
    return v.listval.get();
}

void empty_list(tvalue& v) {
    release(v);
    v.typ = value_list;
    v.listdepth = 1;
}

void add_int_at_begin(tvalue& v, int32_t value) {
    to_list(v);
    grow_list(v, int64_t{v.intval} + 1, kListElementBytes);
    auto element = std::make_unique<tlist>();
    set_int(element->value, value);
    element->next = std::move(v.listval);
    v.listval = std::move(element);
    ++v.intval;
}

void add_item_at_begin(tvalue& v, const tvalue& item) {
    to_list(v);
    const uint16_t depth = deeper(v.listdepth, item);
    grow_list(v, int64_t{v.intval} + 1, kListElementBytes + value_bytes(item));
    auto element = std::make_unique<tlist>();
    copy_into(element->value, item);
    element->next = std::move(v.listval);
    v.listval = std::move(element);
    v.listdepth = depth;
    ++v.intval;
}

namespace {

tlist* append(tvalue& v, tlist*& cursor, std::unique_ptr<tlist> element) {
    tlist* last = last_element(cursor ? cursor : v.listval.get());
    tlist* added = element.get();
    if (last)
        last->next = std::move(element);
    else
        v.listval = std::move(element);
    ++v.intval;
    cursor = last ? last : added;
    return added;
}

} // namespace

void add_int_at_end(tvalue& v, tlist*& cursor, int32_t value) {
    to_list(v);
    grow_list(v, int64_t{v.intval} + 1, kListElementBytes);
    auto element = std::make_unique<tlist>();
    set_int(element->value, value);
    append(v, cursor, std::move(element));
}

void add_item_at_end(tvalue& v, tlist*& cursor, const tvalue& item) {
    to_list(v);
    const uint16_t depth = deeper(v.listdepth, item);
    grow_list(v, int64_t{v.intval} + 1, kListElementBytes + value_bytes(item));
    auto element = std::make_unique<tlist>();
    copy_into(element->value, item);
    append(v, cursor, std::move(element));
    v.listdepth = depth;
}

void join_lists(tvalue& target, tvalue& donor) {
    to_list(target);
    to_list(donor);
    grow_list(target, int64_t{target.intval} + donor.intval, donor.listbytes);
    if (donor.listdepth > target.listdepth) target.listdepth = donor.listdepth;
    tlist* last = last_element(donor.listval.get());
    if (last) {
        last->next = std::move(target.listval);
        target.listval = std::move(donor.listval);
        target.intval += donor.intval;
    }
    donor.intval = 0;
}

bool is_in_list(const tvalue& element, const tvalue& collection) {
    if (collection.typ != value_list) return is_the_same(element, collection);
    for (const tlist* e = collection.listval.get(); e; e = e->next.get()) {
        ++SailWork;
        if (is_the_same(e->value, element)) return true;
    }
    return false;
}

namespace {

enum class SetOp { isect, diff, unite };

void set_operation(tvalue& first, tvalue& second, SetOp op) {
    to_list(first);
    if (op == SetOp::unite) to_list(second);
    tvalue result;
    empty_list(result);
    tlist* cursor = nullptr;
    for (const tlist* e = first.listval.get(); e; e = e->next.get()) {
        bool take = !is_in_list(e->value, result);
        if (take && op == SetOp::isect) take = is_in_list(e->value, second);
        if (take && op == SetOp::diff) take = !is_in_list(e->value, second);
        if (take) add_item_at_end(result, cursor, e->value);
    }
    if (op == SetOp::unite)
        for (const tlist* e = second.listval.get(); e; e = e->next.get())
            if (!is_in_list(e->value, result)) add_item_at_end(result, cursor, e->value);
    second = std::move(result);
}

} // namespace

void list_isect(tvalue& first, tvalue& second) {
    set_operation(first, second, SetOp::isect);
}
void list_diff(tvalue& first, tvalue& second) {
    set_operation(first, second, SetOp::diff);
}
void list_union(tvalue& first, tvalue& second) {
    set_operation(first, second, SetOp::unite);
}

// Comparison.

bool comparable_types(ValueKind first, ValueKind second) {
    return first == second || (first == value_int && second == value_real) ||
           (first == value_real && second == value_int);
}

int32_t less_equal_greater(const tvalue& first, const tvalue& second) {
    switch (first.typ) {
    case value_int:
        if (second.typ == value_int) return compare3(first.intval, second.intval);
        return sign_of(static_cast<double>(first.intval) - to_real(second));
    case value_real:
        return compare3(first.realval, to_real(second));
    case value_addr:
        if (first.addrtype != second.addrtype) return compare3(first.addrtype, second.addrtype);
        return compare3(first.intval, second.intval);
    case value_string: {
        const std::string& a = first.stringval->chars;
        const std::string b = second.typ == value_string ? second.stringval->chars : std::string();
        const int c = a.compare(b); // std::string compares bytes as unsigned
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case value_list: {
        const int32_t other = second.typ == value_list ? second.intval : to_int(second);
        if (first.intval != other) return first.intval < other ? -1 : 1;
        if (second.typ != value_list) return 0;
        const tlist* a = first.listval.get();
        const tlist* b = second.listval.get();
        for (; a && b; a = a->next.get(), b = b->next.get())
            if (int32_t r = less_equal_greater(a->value, b->value)) return r;
        return 0;
    }
    case value_undef:
        break;
    }
    return 0;
}

bool is_the_same(const tvalue& first, const tvalue& second) {
    if (first.typ != second.typ) return false;
    switch (first.typ) {
    case value_int:
        return first.intval == second.intval;
    case value_real:
        return first.realval == second.realval;
    case value_addr:
        return first.addrtype == second.addrtype && first.intval == second.intval;
    case value_string:
        return same_strings(*first.stringval, *second.stringval);
    case value_list: {
        if (first.intval != second.intval) return false;
        const tlist* a = first.listval.get();
        const tlist* b = second.listval.get();
        for (; a && b; a = a->next.get(), b = b->next.get())
            if (!is_the_same(a->value, b->value)) return false;
        return true;
    }
    case value_undef:
        break;
    }
    return true;
}

} // namespace kelm

// Script values: every datum a SAIL script handles is a tvalue - undefined, an integer, a real,
// a variable address, a byte string or a list of values. Lists and strings are values to the
// script, but copies share their storage: string bytes never change once made, and a list's
// elements are copied only when a holder changes a list whose storage another holder shares
// (copy on write), so assigning and reading by index cost the same whatever the length.
// Releasing (finalize_var) leaves a value undefined.
//
// Lists nest at most kMaxListDepth deep: copying, printing and releasing recurse over the
// nesting, and scripts come from strangers, so an operation that would nest deeper raises
// ESailThreadError instead of letting a script exhaust the process stack.
#pragma once

#include "core/diag/exception.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace kelm {

// The kind of a value; the numbers are stored in saved games. (The names are used unqualified
// throughout; a switch over a kind without one of them warns.)
enum class ValueKind : uint8_t {
    value_undef = 0,
    value_int = 1,
    value_real = 2,
    value_addr = 3,
    value_string = 4,
    value_list = 5,
};
using enum ValueKind;
constexpr uint8_t kValueKinds = 6;

// Address kinds of a value_addr value; 0 and above is a frame variable at that static level.
enum : int8_t {
    addr_qvvar = -4,
    addr_global = -3,
    addr_export = -2,
    addr_module = -1,
};

constexpr int32_t kMaxListDepth = 400;

// Scripts come from downloaded maps, so a value has a bounded size: a string holds at most
// kMaxStringBytes bytes, a list at most kMaxListCount elements and kMaxListBytes bytes counted
// over everything it holds (kListElementBytes for each element, a string's bytes, nested lists
// whole). An operation that would make a larger value raises ESailThreadError, which ends the
// thread with a run-time error. (So a length is never negative, and no script makes the game
// allocate without end.)
constexpr int32_t kMaxStringBytes = 16 * 1024 * 1024;
constexpr int32_t kMaxListCount = 1024 * 1024;
constexpr int64_t kMaxListBytes = 64 * 1024 * 1024;
constexpr int64_t kListElementBytes = 48;

// The work value operations have done, in the units of the interpreter's step budget: one per
// list element copied or compared, one per 64 bytes of text made. The interpreter charges it to
// the tick's budget (threads.h, SailStepLimit), so a loop that copies large values ends as soon
// as one that only jumps.
extern int64_t SailWork;

// A run-time fault that ends the script thread that ran into it (stack overflow, an address or
// code index outside its area, lists nested too deep); the scheduler reports it as a run-time
// error and goes on with the other threads.
class ESailThreadError : public Exception {
public:
    using Exception::Exception;
};

// A string value's bytes. Every value holding the string shares it and counts itself in refs
// (0 while the string is still being made, before a value takes it). A copy of the string is a
// new, unshared string.
struct tmystring {
    std::string chars; // the bytes, no terminator, no character-set conversion
    // The values holding this string. (Not atomic: script values live on the one thread that
    // runs the scripts.)
    mutable int32_t refs = 0;

    tmystring() = default;
    tmystring(const tmystring& other) : chars(other.chars) {}
    tmystring& operator=(const tmystring& other) {
        chars = other.chars;
        return *this;
    }
    ~tmystring() = default;
    int32_t length() const { return static_cast<int32_t>(chars.size()); }
};

struct tlistdata;

// The one word a value keeps beside its integer fields: the real, or the string or list storage
// it holds a count in; the value's kind says which member is the live one (an integer, an
// address and an undefined value keep the real 0 here). Only plain members, so the payload is
// copied whole by its bytes whichever member is live.
union tpayload {
    double realval;
    const tmystring* stringval;
    tlistdata* listval;
};
static_assert(std::is_trivially_copyable_v<tpayload>);

// A value is relocatable by its bytes: it holds plain fields and pointers to counted storage
// elsewhere, never a pointer into itself, and the counts live in that storage, not in the value.
// Moving a value's bytes to new memory (ListItems grows with realloc) and no longer using the
// old bytes moves the value: nothing else needs to learn of the move.
struct tvalue {
    ValueKind typ = value_undef;
    int8_t addrtype = 0;
    // Nesting depth of a list value (1 for a list of plain values).
    uint16_t listdepth = 0;
    int32_t intval = 0; // the integer, the address number, or the list's count
    union {
        // For an address of a frame variable: the parameter-stack index of the frame it was
        // taken in, so that it names the same variable wherever it travels; -1 when it is to be
        // resolved against the frames of the thread that uses it (addresses read from old saved
        // games).
        int32_t addrbase = -1;
        // For a list: where its first element stands in the shared storage (a loop over a list
        // takes its elements from the front without copying the rest).
        int32_t listfirst;
    };
    // The bytes a list value holds, as its size bound counts them.
    uint32_t listbytes = 0;
    // A string's bytes never change once made, so copies of a string value share them: copying
    // costs nothing whatever the length, and the value semantics hold as if each had its own.
    // The list's elements are payload.listval->items[listfirst .. listfirst + intval - 1]; an
    // empty list may have no storage (a null listval).
    tpayload payload{0.0};

    tvalue() = default;
    tvalue(const tvalue&) = delete;
    tvalue& operator=(const tvalue&) = delete;
    // Moving leaves the source undefined.
    tvalue(tvalue&& other) noexcept;
    tvalue& operator=(tvalue&& other) noexcept;
    ~tvalue();

    int32_t addrval() const { return intval; }
    int32_t listcount() const { return intval; }
    // The live member of the payload, for a value of the matching kind.
    double realval() const { return payload.realval; }
    const tmystring& text() const { return *payload.stringval; }
    tlistdata* list_storage() const { return payload.listval; }
};
// The stacks and long lists touch every value: the value stays three words.
static_assert(sizeof(tvalue) <= 24);

// The elements in a list's storage. The block grows by doubling with realloc, the way a long
// list grows without touching fresh memory for every element it already has: the allocator moves
// a large block's pages (or extends the block in place) instead of copying the elements into a
// new block, whose first touch the system would make the script pay for page by page. Values are
// relocatable by their bytes (see tvalue), so moving the block moves the elements; their
// destructors run only where they end.
class ListItems {
public:
    ListItems() = default;
    ListItems(const ListItems&) = delete;
    ListItems& operator=(const ListItems&) = delete;
    ~ListItems();

    tvalue* data() { return data_; }
    const tvalue* data() const { return data_; }
    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    tvalue* begin() { return data_; }
    tvalue* end() { return data_ + size_; }
    tvalue& front() { return data_[0]; }
    tvalue& back() { return data_[size_ - 1]; }
    // Room for at least count elements (exactly count when it grows).
    void reserve(size_t count);
    // A new undefined element at the end (the block doubles when full).
    tvalue& emplace_back();
    void push_back(tvalue&& v) { emplace_back() = std::move(v); }
    // A new undefined element in front of the others.
    tvalue& emplace_front();

private:
    void grow_to(size_t count);

    tvalue* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// The storage of list elements and the number of list values that share it (not atomic, as a
// string's count).
struct tlistdata {
    ListItems items;
    int32_t refs = 1;
};

// Whether no other value shares the list storage of the list value v.
inline bool owns_list_storage(const tvalue& v) {
    return v.payload.listval && v.payload.listval->refs == 1;
}

// The elements of a list value (none for any other value).
inline std::span<const tvalue> list_items(const tvalue& v) {
    if (v.typ != value_list || !v.payload.listval || v.intval <= 0) return {};
    return {v.payload.listval->items.data() + v.listfirst, static_cast<size_t>(v.intval)};
}

// Undefined values, numbers and addresses own nothing: they are copied field by field.
inline bool owns_nothing(const tvalue& v) {
    return v.typ <= value_addr;
}
// Copies a value that owns nothing into a holder that owns nothing.
// (Field by field at the fields' own widths: a wider load over a narrower store just made
// stalls the processor.)
inline void copy_plain(tvalue& target, const tvalue& source) {
    target.typ = source.typ;
    target.intval = source.intval;
    target.payload = source.payload;
    if (source.typ == value_addr) {
        target.addrtype = source.addrtype;
        target.addrbase = source.addrbase;
    }
}

// The bytes a value counts for inside a list (its element record not included).
int64_t value_bytes(const tvalue& v);
// Raises the size error when a string of that many bytes would be made.
void check_string_size(size_t bytes);
// Raises the size error when a list of that many elements would be made.
void check_list_count(int64_t count);

// Strings.
std::unique_ptr<tmystring> empty_string();
std::unique_ptr<tmystring> strtomystr(const std::string& text);
std::string mystrtostr(const tmystring* s);
std::unique_ptr<tmystring> inttomystr(int32_t value);
std::unique_ptr<tmystring> floattomystr(double value);
void copy_string(std::unique_ptr<tmystring>& target, const tmystring& source);
std::unique_ptr<tmystring> join_strings(std::unique_ptr<tmystring> first,
                                        std::unique_ptr<tmystring> second);
bool same_strings(const tmystring& first, const tmystring& second);
void destroy_string(std::unique_ptr<tmystring>& s);
// The text of a real as scripts see it: general format, 15 digits, "." and ".0" appended when
// the text holds no ".".
std::string real_text(double value);

// Values.
void SetupEmpty_var(tvalue& v);
// The out-of-line halves of finalize_var and copy_value, for values that own storage.
void finalize_owned(tvalue& v);
void copy_value_owned(tvalue& target, const tvalue& source);
// Leaves a value that owns nothing undefined, every field as a fresh value has it.
inline void clear_plain(tvalue& v) {
    v.typ = value_undef;
    v.addrtype = 0;
    v.listdepth = 0;
    v.intval = 0;
    v.addrbase = -1;
    v.listbytes = 0;
    v.payload.realval = 0;
}
// Releases what the value owns and leaves it undefined. (Numbers and addresses, which own
// nothing, are the interpreter's everyday values: they are cleared in place without a call.)
inline void finalize_var(tvalue& v) {
    if (owns_nothing(v))
        clear_plain(v);
    else
        finalize_owned(v);
}
// Makes target a copy of source (lists and strings share their storage, copied on write).
// (An undefined value, an integer or a real is its kind, its integer and its payload word: the
// other fields mean something only to addresses and lists, which set them all when made.)
inline void copy_value(tvalue& target, const tvalue& source) {
    if (source.typ <= value_real && owns_nothing(target)) {
        target.typ = source.typ;
        target.intval = source.intval;
        target.payload = source.payload;
        return;
    }
    copy_value_owned(target, source);
}
void copy_value_without_finalizing(tvalue& target, const tvalue& source);
// Moves the value of source into target; source is left undefined, ready to be written again.
inline void move_value(tvalue& target, tvalue& source) {
    target = std::move(source);
}
// (Moves are the interpreter's everyday traffic between its stacks and variables: inline, and
// without touching the storage pointers of values that own nothing.)
inline tvalue::tvalue(tvalue&& other) noexcept
    : typ(other.typ), addrtype(other.addrtype), listdepth(other.listdepth), intval(other.intval),
      addrbase(other.addrbase), listbytes(other.listbytes), payload(other.payload) {
    // The count the source held passes to this value.
    other.typ = value_undef;
}
inline tvalue& tvalue::operator=(tvalue&& other) noexcept {
    if (this != &other) {
        if (!owns_nothing(*this)) finalize_owned(*this);
        typ = other.typ;
        addrtype = other.addrtype;
        listdepth = other.listdepth;
        intval = other.intval;
        addrbase = other.addrbase;
        listbytes = other.listbytes;
        payload = other.payload;
        other.typ = value_undef;
    }
    return *this;
}
inline tvalue::~tvalue() {
    if (!owns_nothing(*this)) finalize_owned(*this);
}
void set_int(tvalue& v, int32_t value);
void set_bool(tvalue& v, bool value);
void set_real(tvalue& v, double value);
void set_string(tvalue& v, std::unique_ptr<tmystring> s);
void set_string(tvalue& v, const std::string& text);
void set_string(tvalue& v, std::string&& text);
void set_address(tvalue& v, int8_t kind, int32_t number, int32_t base = -1);
int32_t to_int_slow(const tvalue& v);
inline int32_t to_int(const tvalue& v) {
    return v.typ == value_int ? v.intval : to_int_slow(v);
}
bool to_bool(const tvalue& v);
double to_real(const tvalue& v);
std::unique_ptr<tmystring> to_mystring(const tvalue& v);
void to_string(const tvalue& v, std::string& out);
std::string to_string(const tvalue& v);
// How a value reads as text: plain is what scripts see (to_string); debug is the script log's
// form (DebugLog), where strings stand in double quotes, an undefined value is "---" and an
// address reads "<label> <number>".
enum class ValueText { plain, debug };
void append_value_text(const tvalue& v, std::string& out, ValueText style);
// The label of an address kind: "QV", "GLOBAL", "EXPORT", "MODULE" or "VAR[level]".
std::string address_label(int8_t kind);
// Rounds halves to the even neighbour; reals outside the 64-bit range (and NaN) give 0, and
// the result keeps the low 32 bits of the 64-bit one.
int32_t round_real(double value);
// The integer part; the same range rule as round_real.
int32_t trunc_real(double value);

// Lists. (An undefined value becomes the empty list; any other value a list of itself.)
void to_list(tvalue& v);
void force_list(tvalue& v);
void empty_list(tvalue& v);
void add_int_at_begin(tvalue& v, int32_t value);
void add_int_at_end(tvalue& v, int32_t value);
void add_item_at_end(tvalue& v, const tvalue& item);
// Puts a copy of item in front of the list in v.
void add_item_at_begin(tvalue& v, const tvalue& item);
// Whether add_item_at_end(list, item) would succeed for this list value: the result keeps
// within the nesting and size bounds.
bool can_append_item(const tvalue& list, const tvalue& item);
// list ^ [item] in list, for a list value that can_append_item accepts: the item moves in (it
// is left undefined), and the work is charged as that join charges it.
void append_item_moved(tvalue& list, tvalue& item);
// Whether replace_item(list, index, item) would succeed: index 1..count of the list value, and
// the result keeps within the nesting and size bounds.
bool can_replace_item(const tvalue& list, int32_t index, const tvalue& item);
// Replace(list, index, item) in list itself, for a list value that can_replace_item accepts:
// the element at index (from 1) becomes a copy of item, and the work is charged as the copying
// Replace charges it (one per element of the result).
void replace_item(tvalue& list, int32_t index, const tvalue& item);
// The same with the item moved in (it is left undefined): no count taken in its storage only to
// be given back when the holder the item came from is released.
void replace_item_moved(tvalue& list, int32_t index, tvalue& item);
// The list [items[0], ..., items[count - 1]] in v, as an empty list and that many elements put
// in front of it one by one would make it: the items move in (they are left undefined), and the
// work is charged alike. False, with nothing changed, when the list would break the nesting or
// size bounds.
bool make_list_moved(tvalue& v, tvalue* items, int32_t count);
// The list donor followed by the list target, in target; donor is left the empty list.
void join_lists(tvalue& target, tvalue& donor);
// Leaves the list in v the only holder of its storage and returns its elements to change in
// place (the caller keeps the value's count, depth and size in step).
ListItems& own_list_items(tvalue& v);
bool is_in_list(const tvalue& element, const tvalue& collection);
void list_isect(tvalue& first, tvalue& second);
void list_diff(tvalue& first, tvalue& second);
void list_union(tvalue& first, tvalue& second);

// Comparison.
bool comparable_types(ValueKind first, ValueKind second);
int32_t less_equal_greater(const tvalue& first, const tvalue& second);
bool is_the_same(const tvalue& first, const tvalue& second);

} // namespace kelm

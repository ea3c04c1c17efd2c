// Script values: conversions, comparison and the list library.
#include "sail/runtime/values.h"

#include "core/text/number_words.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace kelm {

// A running total that this code only ever adds to. Divisions by 64 round down, so making a text
// shorter than 64 bytes adds nothing.
int64_t SailWork = 0;

namespace {

int32_t depth_of(const tvalue& v) {
    return v.typ == value_list ? v.listdepth : 0;
}

// The nesting depth of a list that gets an element of the given value.
uint16_t deeper(uint16_t current, const tvalue& element) {
    // A plain element has depth 0 and so needs a list of depth 1. Putting a list of depth 2 into a
    // list of depth 1 gives d = 3, and the result is 3; an element already at depth 400 would need
    // 401 and raises the error.
    const int32_t d = depth_of(element) + 1;
    if (d > kMaxListDepth) throw ESailThreadError("lists nested too deep");
    return static_cast<uint16_t>(d > current ? d : current);
}

// Counts the elements a list gets (it is to hold count elements, addedBytes more than now) into
// its size, or raises the size error; every list builder comes here, so the work of the elements
// added is charged here too.
void grow_list(tvalue& list, int64_t count, int64_t addedBytes) {
    // The sum is made in 64 bits, so it cannot wrap before it is compared with the bound. Both
    // checks come before the first write, so a refused growth leaves the list's fields and
    // SailWork unchanged.
    const int64_t bytes = int64_t{list.listbytes} + addedBytes;
    check_list_count(count);
    if (bytes > kMaxListBytes)
        throw ESailThreadError("list larger than " + std::to_string(kMaxListBytes) + " bytes");
    list.listbytes = static_cast<uint32_t>(bytes);
    // list.intval must still be the old count here, which is why the add functions raise it only
    // afterwards: going from 4 to 5 elements charges 1.
    SailWork += count - list.intval;
}

// Lets go of the value's count in its string or list storage (the last holder frees it).
inline void drop_storage(tvalue& v) {
    // A string value must have storage, as no null is expected here, whereas an empty list may
    // have none. The payload still points at the storage afterwards, so the caller has to
    // overwrite or clear it.
    if (v.typ == value_string) {
        const tmystring* s = v.payload.stringval;
        if (--s->refs == 0) delete s;
    } else if (v.typ == value_list) {
        tlistdata* list = v.payload.listval;
        if (list && --list->refs == 0) delete list;
    }
}

// Deleting list storage destroys its elements, which come back here through finalize_owned. The
// recursion goes as deep as the lists nest, which is what kMaxListDepth bounds.
inline void release(tvalue& v) {
    drop_storage(v);
    clear_plain(v);
}

// Makes fresh (unshared, counted once) storage the list value's storage.
void take_list_storage(tvalue& v, std::unique_ptr<tlistdata> fresh) {
    // fresh arrives with refs at 1, which becomes this value's count. The old storage loses its
    // count only after the new pointer is in place; other holders of it keep it alive.
    tlistdata* old = v.payload.listval;
    v.payload.listval = fresh.release();
    if (old && --old->refs == 0) delete old;
}

// Makes s a string value's storage: the value counts itself in it.
void take_string(tvalue& v, std::unique_ptr<tmystring> s) {
    // The previous payload is overwritten without being released, so the value must have let go of
    // its old storage first, as set_string does.
    s->refs = 1;
    v.payload.stringval = s.release();
}

// Deep copy into a target that owns nothing.
void copy_into(tvalue& target, const tvalue& source) {
    // Only the fields that matter to the source's kind are written. The others keep what the
    // target had, so the target should be freshly made or cleared. Strings and lists are shared by
    // adding to their count rather than duplicated.
    target.typ = source.typ;
    switch (source.typ) {
    case value_int:
        target.intval = source.intval;
        break;
    case value_real:
        target.payload.realval = source.payload.realval;
        break;
    case value_addr:
        target.addrtype = source.addrtype;
        target.intval = source.intval;
        target.addrbase = source.addrbase;
        break;
    case value_string:
        // refs is mutable, so the count can rise through a const source. Each increment here is
        // matched by one drop_storage when the target is released.
        ++source.payload.stringval->refs;
        target.payload.stringval = source.payload.stringval;
        break;
    case value_list:
        // The copy shares the elements; whichever holder changes them first copies them.
        target.intval = source.intval;
        target.listdepth = source.listdepth;
        target.listbytes = source.listbytes;
        target.listfirst = source.listfirst;
        if (source.payload.listval) ++source.payload.listval->refs;
        target.payload.listval = source.payload.listval;
        break;
    case value_undef:
        break;
    }
}

int32_t sign_of(double d) {
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// When either side is a NaN both tests fail and the result is 0.
template <typename T> int32_t compare3(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Appends to out without clearing it, so nested lists can write into the same text. In plain style
// an undefined element adds nothing: the list of 1, undefined and 2 reads "[1,,2]", while debug
// gives "[1,---,2]". Strings inside a plain list carry no quotes.
void append_text(const tvalue& v, std::string& out, ValueText style) {
    switch (v.typ) {
    case value_undef:
        if (style == ValueText::debug) out += "---";
        break;
    case value_int:
        out += std::to_string(v.intval);
        break;
    case value_real:
        out += real_text(v.payload.realval);
        break;
    case value_addr:
        out += address_label(v.addrtype);
        out += style == ValueText::debug ? " " : ": ";
        out += std::to_string(v.intval);
        break;
    case value_string:
        if (style == ValueText::debug) out += '"';
        out += v.text().chars;
        if (style == ValueText::debug) out += '"';
        break;
    case value_list: {
        out += '[';
        bool first = true;
        for (const tvalue& e : list_items(v)) {
            if (!first) out += ',';
            first = false;
            append_text(e, out, style);
        }
        out += ']';
        break;
    }
    }
}

} // namespace

// Only the first size_ slots hold constructed values; the rest of the block is raw memory. The
// block comes from realloc, so it has to go back through free, not delete.
ListItems::~ListItems() {
    for (size_t i = 0; i < size_; ++i)
        data_[i].~tvalue();
    std::free(data_);
}

void ListItems::grow_to(size_t count) {
    // (The bytes move with the block: see the class comment.)
    void* block = std::realloc(static_cast<void*>(data_), count * sizeof(tvalue));
    // A failed realloc leaves the old block valid. data_ and capacity_ are still unchanged at this
    // point, so the elements survive the exception.
    if (!block) throw std::bad_alloc();
    data_ = static_cast<tvalue*>(block);
    capacity_ = count;
}

void ListItems::reserve(size_t count) {
    if (count > capacity_) grow_to(count);
}

tvalue& ListItems::emplace_back() {
    // An empty list starts with room for 4 and then doubles to 8, 16 and so on. Growth may move
    // the block, so references, pointers and spans into it taken earlier must not be used
    // afterwards.
    if (size_ == capacity_) grow_to(capacity_ < 4 ? 4 : capacity_ * 2);
    tvalue* added = new (data_ + size_) tvalue;
    ++size_;
    return *added;
}

tvalue& ListItems::emplace_front() {
    if (size_ == capacity_) grow_to(capacity_ < 4 ? 4 : capacity_ * 2);
    // The ranges overlap, hence memmove. Slot 0 still holds the bytes of the element that moved to
    // slot 1, so a new value is constructed over them without running a destructor, which would
    // give back a count that the moved element still holds. Every call shifts the whole list.
    std::memmove(static_cast<void*>(data_ + 1), static_cast<const void*>(data_),
                 size_ * sizeof(tvalue));
    tvalue* added = new (data_) tvalue;
    ++size_;
    return *added;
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
    // This applies to the special texts too: NaN reads "NAN.0" and negative infinity "-INF.0".
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

std::unique_ptr<tmystring> floattomystr(double value) {
    return strtomystr(real_text(value));
}

void copy_string(std::unique_ptr<tmystring>& target, const tmystring& source) {
    target = std::make_unique<tmystring>(source);
}

// A list's total is kept in listbytes, so no nested elements are walked. For ["ab", [7]] the list
// counts 48 + 2 for the string and 48 + 48 for the inner list, 146 in all.
int64_t value_bytes(const tvalue& v) {
    if (v.typ == value_string) return static_cast<int64_t>(v.text().chars.size());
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

// Appends to first's own bytes, which is allowed because a string held by a unique_ptr is not yet
// shared by values. Null stands for the empty string on either side. The size check precedes the
// append; joining 100 and 50 bytes charges 150 / 64 = 2.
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
    clear_plain(v);
}

void finalize_owned(tvalue& v) {
    release(v);
}

void copy_value_owned(tvalue& target, const tvalue& source) {
    // Releasing the target first would destroy the very value to be copied.
    if (&target == &source) return;
    if (source.typ <= value_real) {
        // Plain numbers: no ownership on the source's side to take care of.
        release(target);
        target.typ = source.typ;
        target.intval = source.intval;
        target.payload = source.payload;
        return;
    }
    // The copy takes its count before the target lets go of its old storage. So a string or nested
    // list that is reached only through the target, such as an element of its own list, survives
    // the assignment.
    tvalue copy;
    copy_into(copy, source);
    target = std::move(copy);
}

// Whatever the target held is forgotten, not released. Calling this on a value that still counts
// itself in some storage would leave that count too high for good.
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
    v.payload.realval = value;
}

void set_string(tvalue& v, std::unique_ptr<tmystring> s) {
    // Checked before release, so a string that is too long raises the error while v still has its
    // old value.
    if (s) check_string_size(s->chars.size());
    // text() dereferences the pointer without a test, so a string value must never hold null; a
    // missing string becomes an empty one.
    if (!s) s = empty_string();
    release(v);
    v.typ = value_string;
    take_string(v, std::move(s));
}

void set_string(tvalue& v, const std::string& text) {
    set_string(v, strtomystr(text));
}

void set_string(tvalue& v, std::string&& text) {
    check_string_size(text.size());
    // The size must be read before the text is moved away.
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
    // Written as a negated comparison so that NaN, for which every comparison is false, also gives
    // 0. The limit lies just below 2^63, which keeps the conversion to int64_t defined.
    if (!(std::fabs(value) < 9.2e18)) return 0;
    // 2.5 gives 2 and 3.5 gives 4 in the default rounding mode. Going through uint32_t keeps the
    // low 32 bits: 4294967301.0, which is 2^32 + 5, gives 5.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(std::nearbyint(value))));
}

int32_t trunc_real(double value) {
    if (!(std::fabs(value) < 9.2e18)) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(std::trunc(value))));
}

// A list counts as its number of elements, a string as its length in bytes and an address as its
// number; string contents are not parsed, so "12" gives 2.
int32_t to_int_slow(const tvalue& v) {
    switch (v.typ) {
    case value_int:
    case value_addr:
    case value_list:
        return v.intval;
    case value_real:
        return round_real(v.payload.realval);
    case value_string:
        return v.text().length();
    case value_undef:
        break;
    }
    return 0;
}

bool to_bool(const tvalue& v) {
    // Reals are tested directly because to_int would round 0.4 to 0 and make it false. For strings
    // and lists the length decides, so "0" and [0] are both true.
    if (v.typ == value_real) return v.payload.realval != 0.0;
    return to_int(v) != 0;
}

double to_real(const tvalue& v) {
    if (v.typ == value_real) return v.payload.realval;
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

void to_list(tvalue& v) {
    if (v.typ == value_list) return;
    if (v.typ == value_undef)
        empty_list(v);
    else
        force_list(v);
}

// Wraps even a value that is already a list, so [1,2] becomes [[1,2]]; to_list is the one that
// leaves lists alone. The depth and size checks run before v is moved from, so an error leaves v
// as it was.
void force_list(tvalue& v) {
    tvalue list;
    empty_list(list);
    list.listdepth = deeper(0, v);
    list.intval = 1;
    grow_list(list, 1, kListElementBytes + value_bytes(v));
    auto store = std::make_unique<tlistdata>();
    store->items.push_back(std::move(v));
    take_list_storage(list, std::move(store));
    v = std::move(list);
}

void empty_list(tvalue& v) {
    release(v);
    v.typ = value_list;
    v.listdepth = 1;
    // listfirst shares its word with addrbase, which release has just set to -1. Without this line
    // the elements would be looked up one place before the storage.
    v.listfirst = 0;
    v.payload.listval = nullptr;
}

// Storage is reused only if v is its sole holder and it contains exactly v's elements. A value
// with listfirst 2 and intval 3 over 5 stored elements therefore gets new storage holding just its
// 3. Nested lists and strings in the copy remain shared. The returned reference is good only while
// v keeps this storage.
ListItems& own_list_items(tvalue& v) {
    to_list(v);
    if (owns_list_storage(v) && v.listfirst == 0 &&
        v.payload.listval->items.size() == static_cast<size_t>(v.intval))
        return v.payload.listval->items;
    // (The copy is not charged as work: whether storage is shared depends on what happened to
    // hold it, and the budget must come out the same however a script is run. The operations
    // that change lists charge the elements they add.)
    auto store = std::make_unique<tlistdata>();
    const std::span<const tvalue> items = list_items(v);
    store->items.reserve(items.size());
    for (const tvalue& e : items)
        copy_into(store->items.emplace_back(), e);
    // The span read in the loop points into the old storage, so v must keep its count there until
    // the last element is copied.
    take_list_storage(v, std::move(store));
    v.listfirst = 0;
    return v.payload.listval->items;
}

void add_int_at_begin(tvalue& v, int32_t value) {
    to_list(v);
    grow_list(v, int64_t{v.intval} + 1, kListElementBytes);
    set_int(own_list_items(v).emplace_front(), value);
    // The count rises last: own_list_items compares it with the number of stored elements and uses
    // it to read them, so raising it earlier would make it read one element too many.
    ++v.intval;
}

void add_item_at_begin(tvalue& v, const tvalue& item) {
    to_list(v);
    // The depth check comes before grow_list has changed listbytes, so nesting too deep leaves the
    // list's bookkeeping intact. The new depth is stored only once the element is in.
    const uint16_t depth = deeper(v.listdepth, item);
    grow_list(v, int64_t{v.intval} + 1, kListElementBytes + value_bytes(item));
    // Taken before the storage is touched, because item may be an element of v itself and growing
    // or shifting the block would move it.
    tvalue copy;
    copy_into(copy, item);
    own_list_items(v).emplace_front() = std::move(copy);
    v.listdepth = depth;
    ++v.intval;
}

void add_int_at_end(tvalue& v, int32_t value) {
    to_list(v);
    grow_list(v, int64_t{v.intval} + 1, kListElementBytes);
    set_int(own_list_items(v).emplace_back(), value);
    ++v.intval;
}

void add_item_at_end(tvalue& v, const tvalue& item) {
    to_list(v);
    const uint16_t depth = deeper(v.listdepth, item);
    grow_list(v, int64_t{v.intval} + 1, kListElementBytes + value_bytes(item));
    tvalue copy;
    copy_into(copy, item);
    own_list_items(v).push_back(std::move(copy));
    v.listdepth = depth;
    ++v.intval;
}

// Repeats the limits of deeper and grow_list without raising anything, and must be kept in step
// with them. An element of depth 399 still fits, since the list around it has depth 400.
bool can_append_item(const tvalue& list, const tvalue& item) {
    return list.typ == value_list && depth_of(item) < kMaxListDepth &&
           list.intval < kMaxListCount &&
           int64_t{list.listbytes} + kListElementBytes + value_bytes(item) <= kMaxListBytes;
}

bool can_replace_item(const tvalue& list, int32_t index, const tvalue& item) {
    if (list.typ != value_list || index < 1 || index > list.intval ||
        depth_of(item) >= kMaxListDepth)
        return false;
    const tvalue& old = list_items(list)[static_cast<size_t>(index - 1)];
    // The element count stays the same, so kListElementBytes drops out and only the difference
    // between the two values matters.
    return int64_t{list.listbytes} - value_bytes(old) + value_bytes(item) <= kMaxListBytes;
}

void replace_item(tvalue& list, int32_t index, const tvalue& item) {
    // item may stand in the list being changed, and it must keep its value for the caller, so a
    // counted copy is what gets moved in.
    tvalue copy;
    copy_into(copy, item);
    replace_item_moved(list, index, copy);
}

void replace_item_moved(tvalue& list, int32_t index, tvalue& item) {
    ListItems& items = own_list_items(list);
    // The index is not checked here; one outside 1..count reaches beyond the elements. Index 1 is
    // the first.
    tvalue& at = items.data()[index - 1];
    // Computed before the move, which releases the old element and leaves item undefined.
    const int64_t bytes = int64_t{list.listbytes} - value_bytes(at) + value_bytes(item);
    // Tells whether the old element could be the one that gave the list its depth. Only then, and
    // only if the new element is shallower, must all elements be scanned again. Replacing element
    // 1 of [[1],5] by 7 takes the depth from 2 to 1 by such a scan.
    const bool was_deepest = depth_of(at) + 1 == list.listdepth;
    at = std::move(item);
    list.listbytes = static_cast<uint32_t>(bytes);
    if (depth_of(at) + 1 >= list.listdepth) {
        list.listdepth = static_cast<uint16_t>(depth_of(at) + 1);
    } else if (was_deepest) {
        uint16_t depth = 1;
        for (const tvalue& e : items)
            depth = std::max(depth, static_cast<uint16_t>(depth_of(e) + 1));
        list.listdepth = depth;
    }
    SailWork += list.intval;
}

// Appending to a list of 4 charges 4 here and 1 in grow_list, 5 in all, although only one element
// moves when the list owns its storage.
void append_item_moved(tvalue& list, tvalue& item) {
    const uint16_t depth = deeper(list.listdepth, item);
    // The join charges the elements it puts in front of the one-element list's (grow_list
    // charges that one).
    SailWork += list.intval;
    grow_list(list, int64_t{list.intval} + 1, kListElementBytes + value_bytes(item));
    own_list_items(list).push_back(std::move(item));
    list.listdepth = depth;
    ++list.intval;
}

bool make_list_moved(tvalue& v, tvalue* items, int32_t count) {
    if (count < 0 || count > kMaxListCount) return false;
    // 64 bits are ample: at most 2^20 items of at most 2^26 bytes each are added before the
    // comparison with the limit.
    int64_t bytes = int64_t{count} * kListElementBytes;
    int32_t depth = 1;
    // This pass only reads, so every refusal comes before the first item is moved. For 7, "abc"
    // and [1] it finds 3 * 48 + 3 + 48 = 195 bytes and depth 2.
    for (int32_t k = 0; k < count; ++k) {
        const int32_t d = depth_of(items[k]) + 1;
        if (d > kMaxListDepth) return false;
        depth = std::max(depth, d);
        bytes += value_bytes(items[k]);
    }
    if (bytes > kMaxListBytes) return false;
    auto store = std::make_unique<tlistdata>();
    store->items.reserve(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k)
        store->items.push_back(std::move(items[k]));
    release(v);
    v.typ = value_list;
    v.listdepth = static_cast<uint16_t>(depth);
    v.intval = count;
    v.listfirst = 0;
    v.listbytes = static_cast<uint32_t>(bytes);
    v.payload.listval = store.release();
    SailWork += count;
    return true;
}

namespace {

// Whether the list's storage holds just its elements and no other value shares it.
bool owns_whole(const tvalue& v) {
    return owns_list_storage(v) && v.listfirst == 0 &&
           v.payload.listval->items.size() == static_cast<size_t>(v.intval);
}

// Appends copies of the elements (moves, when nothing else holds them) to items.
void append_elements(ListItems& items, tvalue& from) {
    const bool movable = owns_whole(from);
    const std::span<const tvalue> source = list_items(from);
    const size_t needed = items.size() + source.size();
    // Room for everything is made at once. Growing to at least twice the old capacity keeps the
    // cost low when small lists are appended again and again: a full block of 4 that needs 5 goes
    // to 8.
    if (needed > items.capacity()) items.reserve(std::max(needed, items.capacity() * 2));
    for (const tvalue& e : source) {
        tvalue& added = items.emplace_back();
        // Moving leaves the source's elements undefined while its count still covers them, so the
        // caller must drop or replace the source's storage afterwards. With shared storage the
        // other holders would see that change, hence the copy.
        if (movable)
            added = std::move(const_cast<tvalue&>(e));
        else
            copy_into(added, e);
    }
}

} // namespace

// With [3,4] in target and [1,2] in donor, target becomes [1,2,3,4]. When donor owns its storage
// only target's elements are handled, so putting a short target behind a long donor is cheap.
void join_lists(tvalue& target, tvalue& donor) {
    to_list(target);
    to_list(donor);
    grow_list(target, int64_t{target.intval} + donor.intval, donor.listbytes);
    const uint16_t depth = std::max(target.listdepth, donor.listdepth);
    const int32_t count = target.intval + donor.intval;
    // grow_list has already added the donor's bytes, so this is the joined total. Depth, count and
    // bytes are saved now because moving the donor into target overwrites target's fields.
    const uint32_t bytes = target.listbytes;
    if (target.intval == 0) {
        // The donor's elements as they are: its storage is shared, not copied.
        target = std::move(donor);
    } else if (donor.intval > 0) {
        if (owns_whole(donor)) {
            // Appends the target's elements to the donor's storage, which nothing else holds.
            // (The target's storage stays counted until its elements are copied out of it.)
            append_elements(donor.payload.listval->items, target);
            tlistdata* taken = donor.payload.listval;
            // The storage now belongs to target. Without the null, empty_list below would give
            // back a count that donor no longer holds.
            donor.payload.listval = nullptr;
            take_list_storage(target, std::unique_ptr<tlistdata>(taken));
        } else {
            auto store = std::make_unique<tlistdata>();
            store->items.reserve(static_cast<size_t>(count));
            append_elements(store->items, donor);
            append_elements(store->items, target);
            take_list_storage(target, std::move(store));
        }
        // Both branches above leave storage that begins with the first element. This is not done
        // for the other cases: there target keeps its own window, or takes over the donor's along
        // with its storage.
        target.listfirst = 0;
    }
    target.typ = value_list;
    target.intval = count;
    target.listdepth = depth;
    target.listbytes = bytes;
    empty_list(donor);
}

// A collection that is not a list is treated as a single element. Each comparison charges one
// unit, even if the elements are long lists, and the search stops at the first match. Kinds must
// match, so 1 is not found in [1.0].
bool is_in_list(const tvalue& element, const tvalue& collection) {
    if (collection.typ != value_list) return is_the_same(element, collection);
    for (const tvalue& e : list_items(collection)) {
        ++SailWork;
        if (is_the_same(e, element)) return true;
    }
    return false;
}

namespace {

enum class SetOp { isect, diff, unite };

// The result replaces second, without duplicates and in order of first appearance. From [3,1,3]
// and [3,2], isect gives [3], diff gives [1] and unite gives [3,1,2]. Looking up each element in
// the growing result makes the cost quadratic, and is_in_list charges it to SailWork.
void set_operation(tvalue& first, tvalue& second, SetOp op) {
    to_list(first);
    // Only unite walks second's elements; the other two just ask is_in_list, which accepts a value
    // that is not a list.
    if (op == SetOp::unite) to_list(second);
    tvalue result;
    empty_list(result);
    for (const tvalue& e : list_items(first)) {
        bool take = !is_in_list(e, result);
        if (take && op == SetOp::isect) take = is_in_list(e, second);
        if (take && op == SetOp::diff) take = !is_in_list(e, second);
        if (take) add_item_at_end(result, e);
    }
    if (op == SetOp::unite)
        for (const tvalue& e : list_items(second))
            if (!is_in_list(e, result)) add_item_at_end(result, e);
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

// The first value's kind picks the rule, so swapping the arguments need not flip the sign: 3
// against "abc" compares 3 with the length and gives 0, while "abc" against 3 compares with an
// empty text and gives 1.
int32_t less_equal_greater(const tvalue& first, const tvalue& second) {
    switch (first.typ) {
    case value_int:
        if (second.typ == value_int) return compare3(first.intval, second.intval);
        return sign_of(static_cast<double>(first.intval) - to_real(second));
    case value_real:
        return compare3(first.payload.realval, to_real(second));
    case value_addr:
        if (first.addrtype != second.addrtype) return compare3(first.addrtype, second.addrtype);
        return compare3(first.intval, second.intval);
    case value_string: {
        const std::string& a = first.text().chars;
        const std::string b = second.typ == value_string ? second.text().chars : std::string();
        const int c = a.compare(b); // std::string compares bytes as unsigned
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case value_list: {
        const int32_t other = second.typ == value_list ? second.intval : to_int(second);
        // The count decides before the elements do: [1,9] is greater than [2], but [1,9] is less
        // than [2,0], where the counts agree and the first unequal pair settles it.
        if (first.intval != other) return first.intval < other ? -1 : 1;
        if (second.typ != value_list) return 0;
        const std::span<const tvalue> a = list_items(first), b = list_items(second);
        for (size_t k = 0; k < a.size() && k < b.size(); ++k)
            if (int32_t r = less_equal_greater(a[k], b[k])) return r;
        return 0;
    }
    case value_undef:
        break;
    }
    return 0;
}

bool is_the_same(const tvalue& first, const tvalue& second) {
    // Stricter than less_equal_greater, which gives 0 for 1 and 1.0; here different kinds are
    // never the same. Two undefined values are the same, and a NaN is not the same as itself.
    if (first.typ != second.typ) return false;
    switch (first.typ) {
    case value_int:
        return first.intval == second.intval;
    case value_real:
        return first.payload.realval == second.payload.realval;
    case value_addr:
        return first.addrtype == second.addrtype && first.intval == second.intval;
    case value_string:
        return same_strings(first.text(), second.text());
    case value_list: {
        if (first.intval != second.intval) return false;
        const std::span<const tvalue> a = list_items(first), b = list_items(second);
        for (size_t k = 0; k < a.size() && k < b.size(); ++k)
            if (!is_the_same(a[k], b[k])) return false;
        return true;
    }
    case value_undef:
        break;
    }
    return true;
}

} // namespace kelm

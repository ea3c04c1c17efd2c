// Registry option trees over the platform registry (see reg_tree.h).
#include "core/startup/reg_tree.h"

#include "platform/registry.h"

#include <cstdint>
#include <exception>
#include <optional>

namespace kelm {

// Keeps options as text values under one registry key per tree. Integers and booleans are
// converted to and from strings, so reads pass through QueryText and writes through SetText. A key
// that can't be opened, a missing value or a thrown registry error never reaches the caller: reads
// return the default and writes do nothing.
std::unique_ptr<TRegTree> CommonOpt;
std::unique_ptr<TRegTree> GameOpt;
std::unique_ptr<TRegTree> EditorOpt;

namespace {

const std::u16string kRoot = u"Software\\Mirel\\";

// The value's text as the registry query would hand it to a text read; nothing when the value
// is missing.
std::optional<std::u16string> QueryText(const TRegTree& tree, const std::u16string& name) {
    // RegKey is false when the constructor could not create the key.
    if (!tree.RegKey) return std::nullopt;
    auto v = platform::RegQueryValue(tree.LastKey, name);
    if (!v) return std::nullopt;
    switch (v->kind) {
    case platform::RegKind::String:
        return v->text;
    case platform::RegKind::Integer:
        // A value typed in by hand as a number still reads as its digits.
        return RegWiden(std::to_string(v->number));
    // Bytes widen one to one up to the first zero: 41 42 00 43 reads as "AB".
    case platform::RegKind::Binary: {
        std::u16string out;
        for (uint8_t b : v->data) {
            if (b == 0) break;
            out += char16_t(b);
        }
        return out;
    }
    }
    return std::nullopt;
}

void SetText(TRegTree& tree, const std::u16string& name, const std::u16string& text) {
    if (!tree.RegKey) return;
    platform::RegValue v;
    v.kind = platform::RegKind::String;
    v.text = text;
    platform::RegSetValue(tree.LastKey, name, v);
}

// Up to the first zero, as the zero-filled read buffer gives it.
std::u16string CutAtZero(std::u16string s) {
    size_t z = s.find(u'\0');
    if (z != std::u16string::npos) s.resize(z);
    return s;
}

// Takes an optional sign and then digits only, so blanks, a lone "-" or "12a" fail; out is written
// only on success.
bool ParseDecimal(const std::string& s, int32_t& out) {
    size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    if (i >= s.size()) return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        // The limit is one above INT32_MAX so that "-2147483648" gets through; without the minus
        // the same digits fail the range test below. Stopping here also keeps v from overflowing
        // on long input.
        if (v > int64_t(INT32_MAX) + 1) return false;
    }
    if (neg) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = int32_t(v);
    return true;
}

} // namespace

// Each byte becomes the character of the same number, with no code page involved, so RegNarrow
// gives back exactly the same bytes.
std::u16string RegWiden(const std::string& s) {
    std::u16string out;
    out.reserve(s.size());
    for (unsigned char c : s)
        out += char16_t(c);
    return out;
}

// Characters from 0x100 up have no single byte here and turn into "?", so such text survives only
// through the wide methods.
std::string RegNarrow(const std::u16string& s) {
    std::string out;
    out.reserve(s.size());
    for (char16_t c : s)
        out += c < 0x100 ? char(c) : '?';
    return out;
}

// A failure to create the key is caught, which leaves a usable object whose reads give defaults.
TRegTree::TRegTree(const std::u16string& subkey) : LastKey(kRoot + subkey), SubKey(subkey) {
    try {
        RegKey = platform::RegCreateKey(LastKey);
    } catch (const std::exception&) {
        RegKey = false;
    }
}

std::string TRegTree::ReadString(const std::string& name, const std::string& def) const {
    try {
        auto t = QueryText(*this, RegWiden(name));
        if (!t) return def;
        std::string narrow = RegNarrow(*t);
        // Measured before the cut at the first zero, so characters behind a zero count towards the
        // limit too.
        if (narrow.size() > REGTREE_MAX_CHARS) return def;
        size_t z = narrow.find('\0');
        if (z != std::string::npos) narrow.resize(z);
        return narrow;
    } catch (const std::exception&) {
        return def;
    }
}

std::u16string TRegTree::ReadWideString(const std::u16string& name,
                                        const std::u16string& def) const {
    try {
        auto t = QueryText(*this, name);
        if (!t || t->size() > REGTREE_MAX_WIDE_CHARS) return def;
        return CutAtZero(*t);
    } catch (const std::exception&) {
        return def;
    }
}

void TRegTree::WriteString(const std::string& name, const std::string& value) {
    try {
        SetText(*this, RegWiden(name), RegWiden(value));
    } catch (const std::exception&) {
    }
}

void TRegTree::WriteWideString(const std::u16string& name, const std::u16string& value) {
    try {
        SetText(*this, name, value);
    } catch (const std::exception&) {
    }
}

bool TRegTree::ReadBool(const std::string& name, bool def) const {
    // Only the exact text "1" is true. A stored "yes" or "01" reads as false whatever def is,
    // since def stands in only when ReadString falls back to it.
    return ReadString(name, def ? "1" : "0") == "1";
}

void TRegTree::WriteBool(const std::string& name, bool value) {
    WriteString(name, value ? "1" : "0");
}

int32_t TRegTree::ReadInt(const std::string& name, int32_t def) const {
    // The default goes in as text and is parsed back, so a missing value and an unparsable one
    // both end in def.
    std::string s = ReadString(name, std::to_string(def));
    int32_t v = 0;
    return ParseDecimal(s, v) ? v : def;
}

void TRegTree::WriteInt(const std::string& name, int32_t value) {
    WriteString(name, std::to_string(value));
}

void InitRegTree(std::unique_ptr<TRegTree>& tree, const std::u16string& subkey) {
    // The new tree is built before the old one is released, so a held tree is replaced, not
    // reused.
    tree = std::make_unique<TRegTree>(subkey);
}

void InitCommonOpt() {
    InitRegTree(CommonOpt, REGTREE_PRODUCT_KEY);
}

void DoneRegTrees() {
    GameOpt.reset();
    EditorOpt.reset();
    CommonOpt.reset();
}

} // namespace kelm

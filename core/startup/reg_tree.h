// Registry option trees: one key below "Software\Mirel\" with named values read and written as
// text, every read with a default. The game keeps three: the common tree of the product
// (`CommonOpt`), the current profile's tree (`GameOpt`, replaced on every profile switch) and the
// editor's (`EditorOpt`).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kelm {

class TRegTree {
public:
    // Opens "Software\Mirel\" + subkey below the user's registry, creating it and its parents.
    explicit TRegTree(const std::u16string& subkey);

    // Texts longer than the read buffer (250 bytes: 250 8-bit or 125 wide characters) read as
    // the default, as do missing values and a key that could not be opened.
    std::string ReadString(const std::string& name, const std::string& def) const;
    std::u16string ReadWideString(const std::u16string& name, const std::u16string& def) const;
    void WriteString(const std::string& name, const std::string& value);
    void WriteWideString(const std::u16string& name, const std::u16string& value);
    // True only when the stored text is exactly "1".
    bool ReadBool(const std::string& name, bool def) const;
    void WriteBool(const std::string& name, bool value);
    // The default when the stored text is missing or not a decimal integer.
    int32_t ReadInt(const std::string& name, int32_t def) const;
    void WriteInt(const std::string& name, int32_t value);

    bool RegKey = false; // the key is open (exists)
    std::u16string LastKey;
    std::u16string SubKey;
};

// Sizes of the read buffer: texts longer than this read as the default.
constexpr size_t REGTREE_MAX_CHARS = 250;
constexpr size_t REGTREE_MAX_WIDE_CHARS = 125;

// The common subkey of the product; `GameOpt` lives below it.
inline const std::u16string REGTREE_PRODUCT_KEY = u"Kelmfront";

void InitRegTree(std::unique_ptr<TRegTree>& tree, const std::u16string& subkey);
// The options module's start: `CommonOpt` over "Kelmfront". Called before everything else of
// the game (and by tests that need the tree).
void InitCommonOpt();
// The options module's end: frees the three trees.
void DoneRegTrees();

extern std::unique_ptr<TRegTree> CommonOpt;
extern std::unique_ptr<TRegTree> GameOpt;
extern std::unique_ptr<TRegTree> EditorOpt;

// 8-bit text as the registry's wide form and back (one byte per character; characters the
// 8-bit form cannot hold become "?", as the ANSI registry calls do).
std::u16string RegWiden(const std::string& s);
std::string RegNarrow(const std::u16string& s);

} // namespace kelm

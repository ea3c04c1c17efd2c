// The per-user registry file: parsing, writing and the key/value operations (see registry.h).
#include "platform/registry.h"

#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/utf.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelm::platform {

namespace {

// Maps the registry calls onto one cached Tree, which Parse builds from the text file and
// Serialise turns back into text. Readers lock the State's mutex, let Refresh reload the file if
// its stat data changed, and search the tree. Changes go through Modify, which adds a lock file,
// rereads, runs a callback on the tree and writes the whole file back. The mutex is not recursive,
// so a callback must not call the public functions. Matching folds case, but paths and names keep
// the spelling they were stored with.
struct Key {
    std::u16string path;
    // In line order; names are unique under SameName because Parse and RegSetValue overwrite a
    // match instead of appending.
    std::vector<std::pair<std::u16string, RegValue>> values;
};

// The list is flat: a parent and its sub-key are separate entries, related only by their path
// text. A pointer to a Key is good only until the vector grows or is replaced.
struct Tree {
    std::vector<Key> keys;
};

// Windows folds case in key and value names; the letters our names can hold are covered here.
char16_t FoldChar(char16_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
    // U+00D7 is the multiplication sign; without the exclusion it would fold to U+00F7, the
    // division sign, and two different names would compare equal.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return char16_t(c + 32);
    if (c == 0x178) return 0xFF;
    // Latin Extended-A pairs capital and small letter, but the capital is even in some runs and
    // odd in others; the dotted and dotless i and the letters without a partner stay as they are.
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c & 1) ? c : char16_t(c + 1);
    // In these runs the capital is odd, so the test is reversed: U+0139 becomes U+013A, and U+013A
    // stays.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? char16_t(c + 1) : c;
    if (c >= 0x410 && c <= 0x42F) return char16_t(c + 32);
    // These capitals have their small letters 80 places on, U+0401 at U+0451 for one, not 32 as in
    // the run above.
    if (c >= 0x400 && c <= 0x40F) return char16_t(c + 80);
    return c;
}

// Folding maps one unit to one unit, so names of different length never match. RegDeleteKey and
// RegSubKeyNames rely on this when they cut a path to the length of its prefix before comparing.
bool SameName(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldChar(a[i]) != FoldChar(b[i])) return false;
    return true;
}

// Doubled, leading and trailing separators do not make empty key names.
std::u16string NormalisePath(const std::u16string& path) {
    std::u16string out;
    for (char16_t c : path) {
        if (c == u'/') c = u'\\';
        // Skipping a separator at the start or after another one turns "/Software//Mirel/" into
        // "Software\Mirel\"; the loop below takes off the last one.
        if (c == u'\\' && (out.empty() || out.back() == u'\\')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == u'\\')
        out.pop_back();
    return out;
}

// --- text form -------------------------------------------------------------------------------

// Escapes what the line format needs (and lone surrogates, which UTF-8 cannot carry).
std::string Escape(const std::u16string& s, bool inName) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c == u'\\') {
            out += "\\\\";
        } else if (c == u'\n') {
            out += "\\n";
        } else if (c == u'\r') {
            out += "\\r";
        } else if (c == u'\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F || (inName && (c == u'=' || c == u'[' || c == u']'))) {
            // Names also hide "=", "[" and "]", which Parse uses to cut lines: "=" becomes "\x3d".
            // The unit is below 0x80 here, so two digits are enough.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
                   s[i + 1] <= 0xDFFF) {
            // Joins the pair into one code point: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600. The second unit is then skipped.
            AppendUtf8(out, 0x10000 + ((uint32_t(c) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            out += "\\u";
            for (int sh = 12; sh >= 0; sh -= 4)
                out += hex[(c >> sh) & 15];
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The inverse of Escape. A damaged byte sequence (hand-edited file) reads as U+FFFD rather than
// failing the whole file.
std::u16string Unescape(const std::string& s) {
    std::u16string out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = s[i];
        if (c == '\\' && i + 1 < s.size()) {
            char e = s[i + 1];
            if (e == '\\') {
                out += u'\\';
                i += 2;
                continue;
            }
            if (e == 'n' || e == 'r' || e == 't') {
                out += e == 'n' ? u'\n' : e == 'r' ? u'\r' : u'\t';
                i += 2;
                continue;
            }
            int digits = e == 'x' ? 2 : e == 'u' ? 4 : 0;
            // All digits must be present: for "\x3d" alone the check is 0 + 2 + 2 <= 4, and the
            // value is 3 * 16 + 13 = 61, which is "=".
            if (digits && i + 2 + digits <= s.size()) {
                uint32_t v = 0;
                bool ok = true;
                for (int k = 0; k < digits; ++k) {
                    int d = HexDigit(s[i + 2 + k]);
                    if (d < 0) ok = false;
                    v = v * 16 + uint32_t(d < 0 ? 0 : d);
                }
                if (ok) {
                    out += char16_t(v);
                    i += 2 + digits;
                    continue;
                }
            }
            // An unknown or broken escape keeps its backslash as text. Only that character is
            // consumed, so the rest is read as usual.
            out += u'\\';
            ++i;
            continue;
        }
        char32_t cp;
        size_t length;
        DecodeUtf8(s, i, cp, length);
        AppendUtf16(out, cp);
        i += length;
    }
    return out;
}

std::string Serialise(const Tree& tree) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "; Kelmfront registry (HKEY_CURRENT_USER). Written by the game.\n";
    for (const Key& key : tree.keys) {
        // "/" between key names keeps the headers readable; names cannot hold either separator.
        std::u16string shown = key.path;
        for (char16_t& c : shown)
            if (c == u'\\') c = u'/';
        // The separators are already "/" here, so Escape does not double them; Parse turns them
        // back through NormalisePath.
        out += "[" + Escape(shown, true) + "]\n";
        for (const auto& [name, value] : key.values) {
            out += Escape(name, true) + "=";
            switch (value.kind) {
            case RegKind::String:
                out += "sz:" + Escape(value.text, false);
                break;
            case RegKind::Integer:
                out += "dword:" + std::to_string(value.number);
                break;
            case RegKind::Binary:
                out += "hex:";
                for (uint8_t b : value.data) {
                    out += hex[b >> 4];
                    out += hex[b & 15];
                }
                break;
            }
            out += "\n";
        }
    }
    return out;
}

// Lines that do not parse are skipped: a hand-damaged line loses only its own value.
Tree Parse(const std::string& text) {
    Tree tree;
    // Points into tree.keys, whose elements can move when the vector grows, so it is set anew
    // after each push_back. While it is null, value lines are dropped: before the first header,
    // and after a broken one.
    Key* current = nullptr;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            size_t end = line.rfind(']');
            if (end == std::string::npos || end == 0) {
                current = nullptr;
                continue;
            }
            std::u16string path = NormalisePath(Unescape(line.substr(1, end - 1)));
            current = nullptr;
            // A header that repeats an earlier key, in whatever case, continues that key, so no
            // two entries match the same path.
            for (Key& k : tree.keys)
                if (SameName(k.path, path)) current = &k;
            if (!current) {
                tree.keys.push_back(Key{path, {}});
                current = &tree.keys.back();
            }
            continue;
        }
        if (!current) continue;
        // The first "=" is the divider, since Escape hides that sign in names; later ones belong
        // to the value.
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::u16string name = Unescape(line.substr(0, eq));
        std::string rest = line.substr(eq + 1);
        RegValue v;
        if (rest.rfind("sz:", 0) == 0) {
            v.kind = RegKind::String;
            v.text = Unescape(rest.substr(3));
        } else if (rest.rfind("dword:", 0) == 0) {
            v.kind = RegKind::Integer;
            char* endp = nullptr;
            std::string num = rest.substr(6);
            // strtoull reports overflow through errno and does not clear it on success, so an old
            // error would otherwise reject a good number.
            errno = 0;
            unsigned long long n = std::strtoull(num.c_str(), &endp, 10);
            // The whole rest must be one number that fits 32 bits: "12x" stops at the "x", and
            // 4294967296 is one too large.
            if (num.empty() || *endp != 0 || errno != 0 || n > 0xFFFFFFFFull) continue;
            v.number = uint32_t(n);
        } else if (rest.rfind("hex:", 0) == 0) {
            v.kind = RegKind::Binary;
            std::string h = rest.substr(4);
            if (h.size() % 2) continue;
            bool ok = true;
            for (size_t k = 0; k < h.size(); k += 2) {
                int a = HexDigit(h[k]), b = HexDigit(h[k + 1]);
                if (a < 0 || b < 0) ok = false;
                // A bad digit makes a meaningless byte here, but ok is then false and the whole
                // value is dropped. Good input goes in pairs: "0a1b" gives 0x0a and 0x1b.
                v.data.push_back(uint8_t((a << 4) | (b & 15)));
            }
            if (!ok) continue;
        } else {
            continue;
        }
        bool replaced = false;
        // A repeated name keeps its first place and spelling and takes the last value.
        for (auto& nv : current->values)
            if (SameName(nv.first, name)) {
                nv.second = v;
                replaced = true;
            }
        if (!replaced) current->values.emplace_back(name, v);
    }
    return tree;
}

// --- the file and its cache ------------------------------------------------------------------

struct State {
    // Guards the fields below between the threads of this process; other processes are held off by
    // the file lock in Modify.
    std::mutex mutex;
    std::string overridePath;
    Tree tree;
    // When false, the next Refresh reads the file even if its stat data is unchanged.
    bool loaded = false;
    std::string loadedPath;
    struct stat loadedStat {};
    bool loadedExists = false;
    // The file is there but could not be read: writing now would replace it with only the new
    // value and lose everything else in it.
    bool unreadable = false;
    RegistryFileReader reader;
};

State& GetState() {
    static State state;
    return state;
}

// The caller holds the mutex, because overridePath is read here. The path is worked out on each
// call, so Refresh notices a changed environment variable.
std::string PathLocked(State& st) {
    if (!st.overridePath.empty()) return st.overridePath;
    if (const char* env = std::getenv("KELM_REGISTRY"); env && *env) return env;
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') {
        base = x;
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        base = std::string(h) + "/.config";
    } else {
        base = ".config";
    }
    return base + "/kelmfront/registry.ini";
}

bool SameStat(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Reads the file again when another program (or another of our processes) replaced it.
void Refresh(State& st) {
    std::string path = PathLocked(st);
    struct stat s {};
    // Taken before the read: if the file is replaced in between, the older stat data is what gets
    // stored, and the next Refresh sees a difference and reads again.
    bool exists = ::stat(path.c_str(), &s) == 0;
    if (st.loaded && st.loadedPath == path && exists == st.loadedExists &&
        (!exists || SameStat(s, st.loadedStat)))
        return;
    st.tree = Tree{};
    st.unreadable = false;
    if (exists) {
        const std::optional<std::string> text = st.reader ? st.reader(path) : ReadWholeFile(path);
        // Fewer bytes than stat reported also count as unreadable. Readers still get what could be
        // parsed, but Modify refuses to write that part over the whole file.
        st.unreadable = !text || text->size() < size_t(s.st_size);
        if (text) st.tree = Parse(*text);
    }
    st.loaded = true;
    st.loadedPath = path;
    st.loadedExists = exists;
    st.loadedStat = s;
}

// Works upwards until it meets an existing folder, then creates the missing ones on the way back.
// A path with no slash, or whose only slash is the first character, needs nothing made.
bool MakeParents(const std::string& file) {
    size_t slash = file.rfind('/');
    if (slash == std::string::npos || slash == 0) return true;
    std::string dir = file.substr(0, slash);
    struct stat s {};
    if (::stat(dir.c_str(), &s) == 0) return S_ISDIR(s.st_mode);
    if (!MakeParents(dir)) return false;
    // EEXIST means that another process made the folder after the stat above, which serves just as
    // well.
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// One change: under the user-wide lock, read the newest file, apply, write a temporary file
// beside it and rename it over the old one.
template <class F> bool Modify(F&& change) {
    // The change returns whether it altered the tree. On false nothing is written and the result
    // is still true, so a caller that must tell "done" from "nothing found" keeps a flag of its
    // own.
    State& st = GetState();
    std::lock_guard guard(st.mutex);
    std::string path = PathLocked(st);
    if (!MakeParents(path)) return false;
    // The lock sits on a separate file because the rename puts a new inode in the registry's
    // place; a lock on the old inode would not stop a process that opens the new one.
    std::string lockName = path + ".lock";
    int lockFd = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0) return false;
    while (::flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // Read again under the lock whatever the stat data says, so that the change builds on the last
    // writer's result.
    st.loaded = false;
    Refresh(st);
    bool ok = false;
    if (st.unreadable) {
        st.loaded = false;
    } else if (change(st.tree)) {
        try {
            WriteFileAtomically(path, Serialise(st.tree), 0600);
            ok = true;
        } catch (const FileWriteError&) {
            // The old file stays; the caller is told the change did not land.
        }
        st.loaded = false; // the next access reads what is really on disk
    } else {
        ok = true;
    }
    ::flock(lockFd, LOCK_UN);
    ::close(lockFd);
    return ok;
}

// The pointer may be used only while the mutex is held and no key is added or removed.
Key* FindKey(Tree& tree, const std::u16string& path) {
    for (Key& k : tree.keys)
        if (SameName(k.path, path)) return &k;
    return nullptr;
}

} // namespace

std::string RegistryFile() {
    State& st = GetState();
    std::lock_guard guard(st.mutex);
    return PathLocked(st);
}

RegistryFileReader SetRegistryFileReader(RegistryFileReader reader) {
    State& st = GetState();
    std::lock_guard guard(st.mutex);
    std::swap(st.reader, reader);
    // The file itself has not changed, so without this Refresh would go on serving what the
    // previous reader delivered.
    st.loaded = false;
    return reader;
}

void SetRegistryFile(const std::string& path) {
    State& st = GetState();
    std::lock_guard guard(st.mutex);
    st.overridePath = path;
    st.loaded = false;
    st.tree = Tree{};
}

bool RegKeyExists(const std::u16string& path) {
    std::u16string p = NormalisePath(path);
    State& st = GetState();
    std::lock_guard guard(st.mutex);
    Refresh(st);
    return FindKey(st.tree, p) != nullptr;
}

bool RegCreateKey(const std::u16string& path) {
    std::u16string p = NormalisePath(path);
    if (p.empty()) return false;
    // Spares the lock and the write in the common case. The mutex is free again before Modify
    // takes it, and the callback looks once more, as another process may have acted in between.
    if (RegKeyExists(p)) return true;
    return Modify([&](Tree& tree) {
        bool changed = false;
        // Parents first, so that listing sub-keys finds every level.
        size_t pos = 0;
        while (true) {
            // For "Software\Mirel\Kelmfront" the parts tried are "Software", "Software\Mirel" and
            // the full path. NormalisePath has removed empty parts, so each step names a real
            // level.
            size_t next = p.find(u'\\', pos);
            std::u16string part = next == std::u16string::npos ? p : p.substr(0, next);
            if (!FindKey(tree, part)) {
                tree.keys.push_back(Key{part, {}});
                changed = true;
            }
            if (next == std::u16string::npos) break;
            pos = next + 1;
        }
        return changed;
    });
}

bool RegDeleteKey(const std::u16string& path) {
    std::u16string p = NormalisePath(path);
    if (!RegKeyExists(p)) return false;
    return Modify([&](Tree& tree) {
        std::vector<Key> kept;
        bool changed = false;
        for (Key& k : tree.keys) {
            // The separator must follow the prefix directly: with "Software\Mirel", 14 units long,
            // "Software\Mirel\Kelmfront" has it at index 14 and goes, while "Software\Mirelle" has
            // an "l" there and stays.
            bool below = k.path.size() > p.size() && k.path[p.size()] == u'\\' &&
                         SameName(k.path.substr(0, p.size()), p);
            if (SameName(k.path, p) || below) {
                changed = true;
            } else {
                kept.push_back(std::move(k));
            }
        }
        // Needed even when nothing matched, because the loop has moved the keys out of the old
        // vector.
        tree.keys = std::move(kept);
        return changed;
    });
}

std::optional<RegValue> RegQueryValue(const std::u16string& path, const std::u16string& name) {
    std::u16string p = NormalisePath(path);
    State& st = GetState();
    std::lock_guard guard(st.mutex);
    Refresh(st);
    Key* key = FindKey(st.tree, p);
    if (!key) return std::nullopt;
    for (const auto& [n, v] : key->values)
        if (SameName(n, name)) return v;
    return std::nullopt;
}

bool RegSetValue(const std::u16string& path, const std::u16string& name, const RegValue& value) {
    std::u16string p = NormalisePath(path);
    if (!RegKeyExists(p)) return false;
    bool keyGone = false;
    bool ok = Modify([&](Tree& tree) {
        Key* key = FindKey(tree, p);
        if (!key) {
            // The key can vanish between the check above and the lock. Modify reports true for a
            // change that did nothing, so this flag turns that into a failure.
            keyGone = true;
            return false;
        }
        for (auto& nv : key->values)
            if (SameName(nv.first, name)) {
                nv.second = value;
                return true;
            }
        key->values.emplace_back(name, value);
        return true;
    });
    return ok && !keyGone;
}

bool RegDeleteValue(const std::u16string& path, const std::u16string& name) {
    std::u16string p = NormalisePath(path);
    bool found = false;
    bool ok = Modify([&](Tree& tree) {
        Key* key = FindKey(tree, p);
        if (!key) return false;
        for (size_t i = 0; i < key->values.size(); ++i)
            if (SameName(key->values[i].first, name)) {
                key->values.erase(key->values.begin() + long(i));
                // Separates a removed value from a missing key or name, for which Modify also
                // returns true.
                found = true;
                return true;
            }
        return false;
    });
    return ok && found;
}

std::vector<std::u16string> RegValueNames(const std::u16string& path) {
    std::u16string p = NormalisePath(path);
    State& st = GetState();
    std::lock_guard guard(st.mutex);
    Refresh(st);
    std::vector<std::u16string> names;
    if (Key* key = FindKey(st.tree, p))
        for (const auto& nv : key->values)
            names.push_back(nv.first);
    return names;
}

std::vector<std::u16string> RegSubKeyNames(const std::u16string& path) {
    std::u16string p = NormalisePath(path);
    State& st = GetState();
    std::lock_guard guard(st.mutex);
    Refresh(st);
    std::vector<std::u16string> names;
    for (const Key& k : st.tree.keys) {
        // The empty path stands for the root, whose direct children are the paths without a
        // separator.
        if (p.empty()) {
            if (k.path.find(u'\\') == std::u16string::npos) names.push_back(k.path);
            continue;
        }
        // For "Software", the path "Software\Mirel" yields "Mirel"; "Software\Mirel\Kelmfront" has
        // a further separator and is left out, being a level deeper.
        if (k.path.size() > p.size() + 1 && k.path[p.size()] == u'\\' &&
            SameName(k.path.substr(0, p.size()), p) &&
            k.path.find(u'\\', p.size() + 1) == std::u16string::npos)
            names.push_back(k.path.substr(p.size() + 1));
    }
    return names;
}

} // namespace kelm::platform

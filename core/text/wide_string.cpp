// UTF-16 helpers.
#include "core/text/wide_string.h"

#include "core/text/errors.h"
#include "platform/path.h"
#include "platform/utf.h"

#include <array>
#include <cctype>
#include <clocale>
#include <cstring>
#include <ctime>
#include <cwctype>
#include <iconv.h>
#include <locale.h>
#include <sys/stat.h>

namespace kelm {

namespace {

// Windows-1252 at 0x80..0x9F; the five places it leaves empty map to the same code, as the
// system's conversion does. The rest of the code page is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

using HighHalf = std::array<char16_t, 128>;

// Entry i holds the character for byte 0x80 + i: entry 0 is 0x20AC from the table above, and entry
// 0x69 is 0xE9, equal to its byte.
constexpr HighHalf Cp1252HighHalf() {
    HighHalf h{};
    for (int i = 0; i < 128; ++i)
        h[size_t(i)] = i < 32 ? kCp1252High[i] : char16_t(0x80 + i);
    return h;
}

// Windows-1250 from the C library's converter; a byte it leaves undefined maps to the same code,
// as in 1252.
HighHalf Cp1250HighHalf() {
    HighHalf h{};
    // Naming the byte order keeps iconv from writing a byte-order mark and fixes how the two
    // output bytes are joined below.
    iconv_t cd = iconv_open("UTF-16LE", "CP1250");
    for (int i = 0; i < 128; ++i) {
        // The fallback is stored first, so it stands when the converter is unavailable or rejects
        // the byte.
        h[size_t(i)] = char16_t(0x80 + i);
        if (cd == reinterpret_cast<iconv_t>(-1)) continue;
        char in = char(0x80 + i);
        unsigned char out[4] = {};
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t inLeft = 1, outLeft = sizeof out;
        // Two of the four output bytes left over means that exactly one UTF-16 unit was written.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) && outLeft == 2)
            h[size_t(i)] = char16_t(out[0] | (out[1] << 8));
        // Resets the converter so that a rejected byte cannot affect the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    return h;
}

// This number and gHighHalf describe the same code page and must change together, as
// SetAnsiCodePage does.
int32_t gAnsiCodePage = 1252;
constexpr HighHalf kCp1252HighHalf = Cp1252HighHalf();
// Points at a table that lives until the program ends and is never null. Nothing locks it, so the
// code page must not be switched while another thread converts text.
const HighHalf* gHighHalf = &kCp1252HighHalf;

const HighHalf& ActiveHighHalf() {
    return *gHighHalf;
}

// Finds the byte for a character by searching the active upper half. On false, byte is left unset
// and must not be used.
bool AnsiByte(char16_t c, unsigned char& byte) {
    if (c < 0x80) {
        byte = static_cast<unsigned char>(c);
        return true;
    }
    const HighHalf& high = ActiveHighHalf();
    for (size_t i = 0; i < high.size(); ++i) {
        if (high[i] == c) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

// The Unicode character tables of the C library, independent of the process locale.
locale_t UnicodeLocale() {
    // Created on first use and kept for the life of the process. It is null when neither locale
    // name exists, so each user needs a fallback.
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (!l) l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
        return l;
    }();
    return loc;
}

bool IsDelimiter(char16_t c) {
    return c == u'\\' || c == u'/';
}

std::string NativePath(const std::u16string& path) {
    return platform::ResolvePath(Utf16ToUtf8(path));
}

// Case-blind match of a name against a pattern with "*" and "?"; "*.*" matches every name.
bool MatchPattern(const std::u16string& pattern, const std::u16string& name) {
    // The general loop would demand a dot for "*.*", and a name such as README would not match.
    if (pattern == u"*.*" || pattern == u"*") return true;
    const std::u16string p = Tnt_WideUpperCase(pattern);
    const std::u16string n = Tnt_WideUpperCase(name);
    // star is the place of the last "*" in the pattern, and mark is where the name resumes after
    // the part that star has swallowed. On a mismatch the star takes one more character and
    // matching restarts behind it. With "*.sav" and "a.b.sav" the first dot matches, "b" fails
    // against "s", and the retries go on until the second dot fits.
    size_t pi = 0, ni = 0, star = std::u16string::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == u'?' || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == u'*') {
            star = pi++;
            mark = ni;
        } else if (star != std::u16string::npos) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    // Stars left at the end match nothing, so "abc*" accepts "abc".
    while (pi < p.size() && p[pi] == u'*')
        ++pi;
    return pi == p.size();
}

// Packs a Unix time into the DOS form in local time, date in the high 16 bits and time in the low.
// Years count from 1980; an earlier or unconvertible time gives 0.
int32_t DosTime(int64_t unixTime) {
    time_t t = static_cast<time_t>(unixTime);
    tm local{};
    if (!localtime_r(&t, &local) || local.tm_year < 80) return 0;
    uint32_t date =
        static_cast<uint32_t>((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    // Five bits remain for the seconds, so they are stored halved: 12:30:10 becomes 12 << 11 | 30
    // << 5 | 5 = 25541.
    uint32_t time =
        static_cast<uint32_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    return static_cast<int32_t>(date << 16 | time);
}

// Derives Windows-style attributes from the file's mode and name. stat follows symbolic links, so
// a link without a target counts as nonexistent. Read-only reflects the owner's write bit, not
// what the current user may do.
uint32_t AttributesOf(const std::string& nativePath, const std::string& name) {
    struct stat st {};
    if (stat(nativePath.c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
    uint32_t attr = S_ISDIR(st.st_mode) ? faDirectory : faArchive;
    if ((st.st_mode & S_IWUSR) == 0) attr |= faReadOnly;
    if (!name.empty() && name[0] == '.') attr |= faHidden;
    return attr;
}

// Moves rec to the next listed entry from FindIndex on; false when none is left.
bool SelectEntry(TSearchRecW& rec) {
    while (rec.FindIndex < rec.FindNames.size()) {
        // The index moves on before the filter is applied, so a skipped entry is not looked at
        // again.
        size_t i = rec.FindIndex++;
        if (rec.FindAttrs[i] & rec.ExcludeAttr) continue;
        rec.Name = rec.FindNames[i];
        rec.Attr = rec.FindAttrs[i];
        rec.Size = rec.FindSizes[i];
        rec.Time = rec.FindTimes[i];
        return true;
    }
    return false;
}

} // namespace

std::u16string Utf8ToUtf16(const std::string& utf8) {
    return platform::Utf8ToUtf16(utf8);
}

std::string Utf16ToUtf8(const std::u16string& text) {
    return platform::Utf16ToUtf8(text);
}

int32_t AnsiCodePage() {
    return gAnsiCodePage;
}

void SetAnsiCodePage(int32_t codePage) {
    // Built on the first call, whichever page is asked for. Being static, it outlives the call,
    // which lets gHighHalf point to it.
    static const HighHalf cp1250 = Cp1250HighHalf();
    if (codePage == 1252) {
        gHighHalf = &kCp1252HighHalf;
    } else if (codePage == 1250) {
        gHighHalf = &cp1250;
    } else {
        // An unsupported code page changes nothing; the previous one stays active.
        return;
    }
    gAnsiCodePage = codePage;
}

int32_t StartupCodePage(const std::string& localeName) {
    // Linux has no system code page: a Japanese locale stands for the Japanese system (locale
    // 1041, code page 932), whose texts the game shows through 1250.
    const bool japanese = localeName.size() >= 2 &&
                          std::tolower((unsigned char)localeName[0]) == 'j' &&
                          std::tolower((unsigned char)localeName[1]) == 'a' &&
                          (localeName.size() == 2 || localeName[2] == '_' || localeName[2] == '.' ||
                           localeName[2] == '@' || localeName[2] == '-');
    return japanese ? 1250 : 1252;
}

std::u16string AnsiToWide(const std::string& text) {
    const HighHalf& high = ActiveHighHalf();
    std::u16string out;
    out.reserve(text.size());
    for (char ch : text) {
        unsigned char b = static_cast<unsigned char>(ch);
        // Under 1252, byte 0x80 takes entry 0 and becomes 0x20AC; bytes below 0x80 keep their
        // value.
        out += b >= 0x80 ? high[b - 0x80] : static_cast<char16_t>(b);
    }
    return out;
}

std::string WideToAnsi(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        unsigned char b;
        // A character outside the code page becomes "?". A surrogate pair gives two, as its halves
        // are looked up separately.
        out += AnsiByte(c, b) ? static_cast<char>(b) : '?';
    }
    return out;
}

std::u16string WideTrimLeft(const std::u16string& s) {
    size_t b = 0;
    // Codes below 33 are the blank and the control characters, zero included.
    while (b < s.size() && s[b] < 33)
        ++b;
    return s.substr(b);
}

std::u16string WideTrimRight(const std::u16string& s) {
    size_t e = s.size();
    while (e > 0 && s[e - 1] < 33)
        --e;
    return s.substr(0, e);
}

std::u16string WideTrim(const std::u16string& s) {
    return WideTrimLeft(WideTrimRight(s));
}

bool WideIsPathDelimiter(const std::u16string& s, int32_t index) {
    // The index counts from 1, as in Pascal strings; one outside the text gives false.
    return index >= 1 && static_cast<size_t>(index) <= s.size() && IsDelimiter(s[index - 1]);
}

std::u16string WideExcludeTrailingBackslash(const std::u16string& s) {
    // Only one delimiter is removed, so the root "/" becomes an empty text.
    if (!s.empty() && IsDelimiter(s.back())) return s.substr(0, s.size() - 1);
    return s;
}

int32_t WideLastDelimiter(const std::u16string& delimiters, const std::u16string& s) {
    // The result counts from 1, with 0 for none, so it is also the length of the part up to and
    // including the delimiter. For data\maps\a.map it is 10.
    for (size_t i = s.size(); i > 0; --i)
        if (delimiters.find(s[i - 1]) != std::u16string::npos) return static_cast<int32_t>(i);
    return 0;
}

std::u16string WideExtractFilePath(const std::u16string& s) {
    return s.substr(0, static_cast<size_t>(WideLastDelimiter(u"\\/:", s)));
}

uint32_t WideFileGetAttr(const std::u16string& path) {
    std::u16string name = path.substr(static_cast<size_t>(WideLastDelimiter(u"\\/:", path)));
    return AttributesOf(NativePath(WideExcludeTrailingBackslash(path)), Utf16ToUtf8(name));
}

bool WideDirectoryExists(const std::u16string& path) {
    uint32_t attr = WideFileGetAttr(path);
    // The failure value must be ruled out first, because its bits do not stand for attributes.
    return attr != INVALID_FILE_ATTRIBUTES && (attr & faDirectory);
}

bool WideForceDirectories(const std::u16string& dir) {
    if (dir.empty()) throw EInOutError("ForceDirectories failed");
    const std::u16string d = WideExcludeTrailingBackslash(dir);
    // The short forms that need nothing made are the root and a drive ("C:"); a short relative
    // name is a folder like any other and must really be there.
    if (d.empty() || (d.size() == 2 && d[1] == u':') || WideDirectoryExists(d)) return true;
    // The folder is looked up again after creation, so true means that it is really there.
    return platform::CreateDirectories(NativePath(d)) && WideDirectoryExists(d);
}

int32_t WideFindFirst(const std::u16string& path, uint32_t attr, TSearchRecW& rec) {
    // Drops the results of an earlier search, so that a reused record does not mix two listings.
    WideFindClose(rec);
    const uint32_t special = faHidden | faSysFile | faVolumeID | faDirectory;
    // Collects the special kinds the caller did not ask for. With attr = faDirectory, folders are
    // listed but hidden entries are left out; plain files pass whatever attr holds.
    rec.ExcludeAttr = ~attr & special;
    const std::u16string folder = WideExtractFilePath(path);
    const std::u16string pattern = path.substr(folder.size());
    const std::string nativeFolder = folder.empty() ? std::string(".") : NativePath(folder);
    if (!platform::DirectoryExists(nativeFolder)) return ERROR_PATH_NOT_FOUND;
    // The whole folder is read now, so WideFindNext works from this snapshot and does not see
    // later changes on disk.
    for (const platform::DirEntry& e : platform::ListDirectory(nativeFolder)) {
        const std::u16string name = Utf8ToUtf16(e.Name);
        // A path ending in a delimiter has an empty pattern and finds nothing.
        if (pattern.empty() || !MatchPattern(pattern, name)) continue;
        uint32_t a = AttributesOf(nativeFolder + "/" + e.Name, e.Name);
        // An entry that vanished since the listing, or a link without a target, is skipped.
        if (a == INVALID_FILE_ATTRIBUTES) continue;
        // The four arrays run in parallel under one FindIndex, so each entry must be added to all
        // of them.
        rec.FindNames.push_back(name);
        rec.FindAttrs.push_back(a);
        rec.FindSizes.push_back(e.IsDirectory ? 0 : e.Size);
        rec.FindTimes.push_back(DosTime(e.ModTime));
    }
    if (!SelectEntry(rec)) {
        WideFindClose(rec);
        return ERROR_FILE_NOT_FOUND;
    }
    return 0;
}

int32_t WideFindNext(TSearchRecW& rec) {
    // After WideFindClose the arrays are empty, so this reports that no more files are left.
    return SelectEntry(rec) ? 0 : ERROR_NO_MORE_FILES;
}

void WideFindClose(TSearchRecW& rec) {
    // Name, Attr, Size and Time keep the values of the last entry found.
    rec.FindNames.clear();
    rec.FindAttrs.clear();
    rec.FindSizes.clear();
    rec.FindTimes.clear();
    rec.FindIndex = 0;
}

std::u16string Tnt_WideUpperCase(const std::u16string& s) {
    // Each character is replaced in place, so the length never changes. WideStringReplace relies
    // on this to use positions from the upper-case copy in the original text.
    std::u16string out = s;
    locale_t loc = UnicodeLocale();
    for (char16_t& c : out) {
        // Half of a surrogate pair is not a character by itself and passes through unchanged.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        if (loc)
            c = static_cast<char16_t>(towupper_l(static_cast<wint_t>(c), loc));
        else if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
    }
    return out;
}

std::u16string WideLowerCase(const std::u16string& s) {
    std::u16string out = s;
    locale_t loc = UnicodeLocale();
    for (char16_t& c : out) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        if (loc)
            c = static_cast<char16_t>(towlower_l(static_cast<wint_t>(c), loc));
        else if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
    }
    return out;
}

bool IsWideCharSpace(char16_t c) {
    locale_t loc = UnicodeLocale();
    // Without the locale only the blank and codes 9 to 13 count as space.
    return loc ? iswspace_l(static_cast<wint_t>(c), loc) != 0 : (c == u' ' || (c >= 9 && c <= 13));
}

bool IsWideCharPunct(char16_t c) {
    locale_t loc = UnicodeLocale();
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    // The fallback is limited to ASCII because ispunct is undefined for values that do not fit an
    // unsigned char.
    return loc ? iswpunct_l(static_cast<wint_t>(c), loc) != 0
               : (c < 0x80 && std::ispunct(static_cast<int>(c)));
}

bool IsWideCharMappableToAnsi(char16_t c) {
    unsigned char b;
    return AnsiByte(c, b);
}

char16_t WideLastChar(const std::u16string& s) {
    // Zero for an empty text lets WideStringReplace treat the start of the text as a word
    // boundary.
    return s.empty() ? 0 : s.back();
}
char16_t TntWideLastChar(const std::u16string& s) {
    return WideLastChar(s);
}

std::u16string WideStringReplace(const std::u16string& s, const std::u16string& oldPattern,
                                 const std::u16string& newPattern, uint32_t flags, bool wholeWord) {
    // An empty pattern would be found at position 0 again and again, and the loop would not end.
    if (oldPattern.empty()) return s;
    const bool ignoreCase = flags & rfIgnoreCase;
    // search is what gets matched and rest is what gets copied, so the result keeps the original
    // letter case. Both are cut by the same amount on each round to keep positions valid in both.
    std::u16string search = ignoreCase ? Tnt_WideUpperCase(s) : s;
    const std::u16string patt = ignoreCase ? Tnt_WideUpperCase(oldPattern) : oldPattern;
    std::u16string rest = s;
    std::u16string result;
    auto separator = [](char16_t c) { return c == 0 || c == u' ' || IsWideCharPunct(c); };
    while (!search.empty()) {
        const size_t at = search.find(patt);
        if (at == std::u16string::npos) {
            result += rest;
            break;
        }
        const size_t len = oldPattern.size();
        if (wholeWord) {
            // For a match at the start of rest, the character before it has already moved to
            // result and is taken from there. Zero stands for either edge of the text and counts
            // as a separator.
            const char16_t prev = at == 0 ? TntWideLastChar(result) : rest[at - 1];
            const char16_t next = at + len < rest.size() ? rest[at + len] : 0;
            if (!separator(prev) || !separator(next)) {
                // A match inside a longer word is copied unchanged and the search goes on behind
                // it: replacing "cat" in "cats cat" changes only the second.
                result += rest.substr(0, at + len);
                rest.erase(0, at + len);
                search.erase(0, at + patt.size());
                continue;
            }
        }
        result += rest.substr(0, at);
        result += newPattern;
        rest.erase(0, at + len);
        // Without rfReplaceAll the remainder is copied as it is after the first replacement.
        if (!(flags & rfReplaceAll)) {
            result += rest;
            break;
        }
        search.erase(0, at + patt.size());
    }
    return result;
}

char16_t* WStrLCopy(char16_t* dest, const char16_t* source, size_t maxLen) {
    // maxLen does not count the closing zero, so dest needs room for maxLen + 1 characters. A null
    // source gives an empty text.
    size_t i = 0;
    if (source)
        for (; i < maxLen && source[i]; ++i)
            dest[i] = source[i];
    dest[i] = 0;
    return dest;
}

char16_t* WStrPLCopy(char16_t* dest, const std::u16string& source, size_t maxLen) {
    return WStrLCopy(dest, source.c_str(), maxLen);
}

char16_t* WStrPCopy(char16_t* dest, const std::u16string& source) {
    // The limit comes from the source alone, so the caller must provide room for source.size() + 1
    // characters.
    return WStrLCopy(dest, source.c_str(), source.size());
}

std::u16string _WStr(const char16_t* buffer) {
    return buffer ? std::u16string(buffer) : u"";
}
std::u16string WCToWS(const char16_t* buffer) {
    return _WStr(buffer);
}

// These buffers are handed to interfaces that keep a raw pointer, so they are raw by design.
int32_t AllocatePWideChar(const std::u16string& source, char16_t*& dest) {
    // The old buffer is freed first, so dest must be null or come from an earlier call; an
    // uninitialised pointer would be deleted. An empty source leaves it null and returns 0.
    FreePWideChar(dest);
    if (source.empty()) return 0;
    // The count includes the closing zero and is in characters, not bytes: "abc" returns 4, while
    // 8 bytes are copied.
    const size_t n = source.size() + 1;
    dest = new char16_t[n];
    std::memcpy(dest, source.c_str(), n * sizeof(char16_t));
    return static_cast<int32_t>(n);
}

void FreePWideChar(char16_t*& dest) {
    delete[] dest;
    // Setting the pointer to null makes a second call harmless, since delete[] ignores null.
    dest = nullptr;
}

int32_t AllocatePAnsiChar(const std::string& source, char*& dest) {
    // The rules of AllocatePWideChar hold here too: dest must be null or an earlier buffer, and
    // the result counts the closing zero.
    FreePAnsiChar(dest);
    if (source.empty()) return 0;
    const size_t n = source.size() + 1;
    dest = new char[n];
    std::memcpy(dest, source.c_str(), n);
    return static_cast<int32_t>(n);
}

void FreePAnsiChar(char*& dest) {
    // The buffer must come from new[], as AllocatePAnsiChar makes it; one from malloc may not be
    // passed.
    delete[] dest;
    dest = nullptr;
}

} // namespace kelm

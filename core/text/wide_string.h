// UTF-16 texts ("wide strings", std::u16string) and the helpers the game uses on them: UTF-8 and
// 8-bit conversion, trimming, paths with "\" delimiters, folder creation and listing, case and
// character classes, replacing, and copies into separately allocated zero-terminated buffers.
//
// Paths: the game writes "\"; Linux paths use "/". Both count as delimiters here, and paths are
// resolved case-blind on disk through platform/path. Positions are 1-based where they are
// positions in the game's sense (WideIsPathDelimiter, WideLastDelimiter).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

// UTF-8 <-> UTF-16. Malformed input becomes U+FFFD; a lone surrogate becomes U+FFFD in UTF-8.
std::u16string Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const std::u16string& text);

// The 8-bit code page of the program's texts: Windows-1252, or 1250 on a Japanese system (the
// start-up switches it, see StartupCodePage).
int32_t AnsiCodePage();
// 1250 or 1252; any other value is ignored. Call before other threads convert texts.
void SetAnsiCodePage(int32_t codePage);
// The code page the start-up chooses for a locale name such as the value of LANG:
// 1250 for Japanese ("ja", "ja_JP.UTF-8", ...), 1252 otherwise.
int32_t StartupCodePage(const std::string& localeName);
// 8-bit text in the program's code page <-> UTF-16. Characters the code page lacks become "?".
std::u16string AnsiToWide(const std::string& text);
std::string WideToAnsi(const std::u16string& text);

std::u16string WideTrimLeft(const std::u16string& s);
std::u16string WideTrimRight(const std::u16string& s);
std::u16string WideTrim(const std::u16string& s);

// Character i (1-based) is a path delimiter.
bool WideIsPathDelimiter(const std::u16string& s, int32_t index);
std::u16string WideExcludeTrailingBackslash(const std::u16string& s);
// Position (1-based) of the last character of s that is one of the delimiters; 0 when none.
int32_t WideLastDelimiter(const std::u16string& delimiters, const std::u16string& s);
// The text up to and including the last delimiter or ":"; empty when there is none.
std::u16string WideExtractFilePath(const std::u16string& s);

// File attribute bits, as the game tests them.
constexpr uint32_t faReadOnly = 0x01;
constexpr uint32_t faHidden = 0x02; // names starting with "."
constexpr uint32_t faSysFile = 0x04;
constexpr uint32_t faVolumeID = 0x08;
constexpr uint32_t faDirectory = 0x10;
constexpr uint32_t faArchive = 0x20; // every plain file
constexpr uint32_t faAnyFile = 0x3F;
constexpr uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// The attributes of a path; INVALID_FILE_ATTRIBUTES when it does not exist.
uint32_t WideFileGetAttr(const std::u16string& path);
bool WideDirectoryExists(const std::u16string& path);
// Creates the folder and its missing parents. The root, a drive ("C:") or an existing folder is
// success; an empty path raises EInOutError "ForceDirectories failed".
bool WideForceDirectories(const std::u16string& dir);

// Folder listing. Error codes as the game tests them.
constexpr int32_t ERROR_FILE_NOT_FOUND = 2;
constexpr int32_t ERROR_PATH_NOT_FOUND = 3;
constexpr int32_t ERROR_NO_MORE_FILES = 18;

struct TSearchRecW {
    int32_t Time = 0; // modification time in the DOS date-and-time form
    int64_t Size = 0;
    uint32_t Attr = 0;
    std::u16string Name;
    uint32_t ExcludeAttr = 0;
    // The listing being walked.
    std::vector<std::u16string> FindNames;
    std::vector<uint32_t> FindAttrs;
    std::vector<int64_t> FindSizes;
    std::vector<int32_t> FindTimes;
    size_t FindIndex = 0;
};

// path is a folder and a name pattern with "*" and "?" ("Saves\*.sav"), matched case-blind.
// Entries holding hidden, system, volume or folder bits that attr does not ask for are skipped.
// 0 for success with the first entry in rec, else the error code.
int32_t WideFindFirst(const std::u16string& path, uint32_t attr, TSearchRecW& rec);
// 0 with the next entry in rec, else ERROR_NO_MORE_FILES.
int32_t WideFindNext(TSearchRecW& rec);
void WideFindClose(TSearchRecW& rec);

// Upper case by the Unicode case tables.
std::u16string Tnt_WideUpperCase(const std::u16string& s);
// Lower case by the same tables.
std::u16string WideLowerCase(const std::u16string& s);
bool IsWideCharSpace(char16_t c);
bool IsWideCharPunct(char16_t c);
// The character has a place in the program's 8-bit code page.
bool IsWideCharMappableToAnsi(char16_t c);

// The last character; 0 for an empty text.
char16_t WideLastChar(const std::u16string& s);
char16_t TntWideLastChar(const std::u16string& s);

constexpr uint32_t rfReplaceAll = 1;
constexpr uint32_t rfIgnoreCase = 2;
// Replaces Old by New in S: the first match, or every match with rfReplaceAll; case-blind with
// rfIgnoreCase. With wholeWord a match counts only between word separators (code 0, a space or
// a punctuation character).
std::u16string WideStringReplace(const std::u16string& s, const std::u16string& oldPattern,
                                 const std::u16string& newPattern, uint32_t flags, bool wholeWord);

// Copies at most maxLen characters of the zero-terminated source and a terminating zero into
// dest (room for maxLen + 1 characters); returns dest.
char16_t* WStrLCopy(char16_t* dest, const char16_t* source, size_t maxLen);
char16_t* WStrPLCopy(char16_t* dest, const std::u16string& source, size_t maxLen);
// dest must have room for the whole text and its zero.
char16_t* WStrPCopy(char16_t* dest, const std::u16string& source);
// The text of a zero-terminated buffer; empty for none.
std::u16string _WStr(const char16_t* buffer);
std::u16string WCToWS(const char16_t* buffer);

// Separately allocated zero-terminated copies, for interfaces that keep a pointer. Allocate
// frees what dest held, stores a new copy of source and returns its length including the zero;
// an empty source leaves dest empty (null) and returns 0. Free releases and empties the pointer.
int32_t AllocatePWideChar(const std::u16string& source, char16_t*& dest);
void FreePWideChar(char16_t*& dest);
int32_t AllocatePAnsiChar(const std::string& source, char*& dest);
void FreePAnsiChar(char*& dest);

} // namespace kelm

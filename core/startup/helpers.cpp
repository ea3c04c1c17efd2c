// The start-up's small process-wide services.
#include "core/startup/helpers.h"

#include "core/startup/command_line.h"
#include "core/startup/game_folders.h"
#include "core/startup/globals.h"
#include "core/startup/join_hooks.h"
#include "core/text/ascii_text.h"
#include "core/text/errors.h"
#include "core/text/number_words.h"
#include "platform/clock.h"
#include "platform/path.h"
#include "platform/process.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kelm {

namespace {

// A decimal game id; anything else is 0.
uint32_t GameId(const std::string& text) {
    // Leading blanks and one plus sign are accepted. A minus sign, a trailing blank or any other
    // character makes the whole id 0, which callers treat as "no game".
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && text[i] == '+') ++i;
    if (i >= text.size()) return 0;
    uint64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        v = v * 10 + static_cast<uint64_t>(text[i] - '0');
        // Testing after each digit keeps v within 32 bits before the next multiplication, so the
        // 64-bit value cannot overflow. 4294967295 passes, 4294967296 gives 0.
        if (v > 0xFFFFFFFFull) return 0;
    }
    return static_cast<uint32_t>(v);
}

} // namespace

// v has no start value and is read only when the conversion succeeded.
int32_t IntDef(const std::string& text, int32_t def) {
    int32_t v;
    return TryStrToInt(text, v) ? v : def;
}

// "1280X720" becomes "1280 720", the form that ExtractQVResolution splits at the first blank.
std::string NormalizeQVResolution(const std::string& text) {
    std::string s = text;
    s = AsciiLower(s);
    std::replace(s.begin(), s.end(), 'x', ' ');
    return TrimBlanks(s);
}

void ExtractQVResolution(int32_t& width, int32_t& height) {
    const std::string s = NormalizeQVResolution(QVResolution);
    // The defaults are stored first, so each early return leaves a usable size. A text without a
    // separator, such as "1920", gives 1024 x 768.
    width = 1024;
    height = 768;
    size_t blank = s.find(' ');
    if (blank == std::string::npos) return;
    int32_t w = IntDef(s.substr(0, blank), 1024);
    int32_t h = IntDef(s.substr(blank + 1), 768);
    // A size that is too small silently keeps the default. Only one above kMaxScreenSide can
    // therefore fail the next test and be reported.
    if (w < kMinScreenWidth || h < kMinScreenHeight) return;
    if (!ScreenSizeUsable(w, h))
        BadStartupValue("Resolution=" + QVResolution + " in the settings needs a size from " +
                        ScreenSizeRange());
    width = w;
    height = h;
}

bool ScreenSizeUsable(int32_t width, int32_t height) {
    return width >= kMinScreenWidth && height >= kMinScreenHeight && width <= kMaxScreenSide &&
           height <= kMaxScreenSide;
}

std::string ScreenSizeRange() {
    return std::to_string(kMinScreenWidth) + " x " + std::to_string(kMinScreenHeight) + " to " +
           std::to_string(kMaxScreenSide) + " x " + std::to_string(kMaxScreenSide);
}

void LoadForcedInstLang(const std::string& folder) {
    // Cleared first, so that a missing, oversized or malformed file leaves no language from an
    // earlier call.
    DefaultInstLang.clear();
    const std::string file = (std::filesystem::path(folder) / "language.dat").string();
    if (!platform::FileExists(file)) return;
    // Only a short head is read: a language code with blanks around it fits in it, and a larger
    // file is not one.
    constexpr size_t kMostBytes = 64;
    std::ifstream in(platform::ResolvePath(file), std::ios::binary);
    // One byte more than allowed is requested: receiving 65 bytes shows that the file is too long
    // without reading the rest.
    std::string text(kMostBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    if (text.size() > kMostBytes) return;
    text = TrimBlanks(text);
    if (text.size() != 3) return;
    for (char& c : text) {
        // Lower-case ASCII letters lie 32 above the capitals, so "cze" becomes "CZE".
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c < 'A' || c > 'Z') return; // a code is three letters, never a path or a number
    }
    DefaultInstLang = text;
}

void LoadForcedInstLang() {
    LoadForcedInstLang(GameDir());
}

// Signs and separators vanish as well: "-1,024" gives "1024", and a text without digits gives an
// empty one.
std::string CleanNumStr(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

// Expects "<id on server 0>-<id on server 1>". MSMPJOIN can only be kept or cleared here, so the
// caller must have set it beforehand. "17-0" keeps it; "0-0" still hands both zeros to the hook,
// then clears it.
void ProcessMPJoin(const std::string& text) {
    size_t dash = text.find('-');
    if (dash == std::string::npos) {
        MSMPJOIN = false;
        return;
    }
    const uint32_t onServer0 = GameId(text.substr(0, dash));
    const uint32_t onServer1 = GameId(text.substr(dash + 1));
    if (JoinHooks().SetMasterServerGameIds)
        JoinHooks().SetMasterServerGameIds(onServer0, onServer1);
    MSMPJOIN = MSMPJOIN && (onServer0 > 0 || onServer1 > 0);
}

// Counts the set bits from 0 and returns the chosen one as a mask: core 1 in binary 1010 gives
// 1000. A negative or too large ordinal gives 0.
uint32_t GetMask(int32_t core, uint32_t mask) {
    int32_t count = 0;
    for (int bit = 0; bit < 32; ++bit) {
        if (mask & (uint32_t{1} << bit)) {
            if (count == core) return uint32_t{1} << bit;
            ++count;
        }
    }
    return 0;
}

// Never returns 0. With ordinal 1 on a machine with one processor, GetMask finds nothing and the
// lowest available of the first 16 is taken; failing that, processor 0.
uint32_t SingleCoreMask(int32_t core, uint32_t systemMask) {
    uint32_t mask = GetMask(core, systemMask);
    if (mask != 0) return mask;
    for (int bit = 0; bit < 16; ++bit)
        if (systemMask & (uint32_t{1} << bit)) return uint32_t{1} << bit;
    return 1;
}

void SetAffinity(uint32_t mask) {
    platform::SetProcessAffinityMask(mask);
}

void ForceSingleCore() {
    // Starting from zero means that a query which fills in nothing ends in mask 1. The cast below
    // limits the choice to the first 32 processors.
    uint64_t processMask = 0, systemMask = 0;
    platform::GetProcessAffinityMask(processMask, systemMask);
    SetAffinity(SingleCoreMask(SingleCore_Core, static_cast<uint32_t>(systemMask)));
}

std::string RemoveExt(const std::string& Filename) {
    return platform::ChangeFileExtension(Filename, "");
}

void CauseWait(uint32_t milliseconds) {
    platform::Sleep(milliseconds);
}

} // namespace kelm

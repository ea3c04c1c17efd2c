// A mission's own numbered texts for its interface scripts ("locallang.wri" in the mission's
// folder), apart from the game's language table: up to 40001 texts, numbers 0..40000.
//
// The file is UTF-16 little-endian behind a two-byte byte-order mark. Lines end with CR; LF code
// units are dropped wherever they stand, and a last line without CR counts too. A line, trimmed
// of blanks and control characters at both ends, is a number, "=" and the text: the number is
// what comes before the first "=" (blanks on its right dropped), a decimal integer 0..40000; the
// text is everything after the first "=", blanks on its left dropped. Other lines are skipped,
// and a later line of a number replaces the earlier text.
//
// Files come from strangers: a file shorter than its byte-order mark or larger than
// MaxLocalLangFileSize is refused and the table kept, so nothing a file says is allocated
// beyond its own size.
#pragma once

#include "core/text/stream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelm {

constexpr int64_t MaxLocalLangId = 40000;
constexpr size_t MaxLocalLangFileSize = size_t(16) << 20;

// Sets every entry to nothing (unit start-up) and frees every entry (shutdown, before a load).
void InitLocalLang();
void FreeLocalLangs();

// Replaces entry ID with a copy of the text; numbers outside 0..40000 are ignored.
void SetLocalLangs(int64_t ID, std::u16string_view text);
// The entry's text; empty for a number outside 0..40000 or an entry with nothing.
std::u16string GetLocalLang(int64_t ID);

// Stores one line of the file when it is valid.
void LoadLocalLang_ProcessLine(std::u16string_view line);
// Empties the table, then stores the stream's valid lines. False, table unchanged, when the
// stream is shorter than the byte-order mark or larger than MaxLocalLangFileSize.
bool LoadLocalLang(TStream& stream);
// Opens Name through CustomFileLoader and loads it. A missing file (or no loader) keeps the
// table, so the texts of the mission loaded before stay; false then and for a refused file.
bool LoadLocalLangFile(const std::string& Name);

} // namespace kelm

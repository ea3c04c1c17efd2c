// TUniClipboard over the platform clipboard, converting between UTF-16 and UTF-8.
#include "core/text/uni_clipboard.h"

#include "core/text/wide_string.h"
#include "platform/clipboard.h"

namespace kelm {

std::u16string TUniClipboard::GetAsWideString() const {
    if (!platform::ClipboardHasText()) return std::u16string();
    return Utf8ToUtf16(platform::GetClipboardText());
}

void TUniClipboard::SetAsWideString(const std::u16string& text) {
    // A zero inside the text ends it, as it ends the zero-terminated clipboard text.
    platform::SetClipboardText(Utf16ToUtf8(text.substr(0, text.find(u'\0'))));
}

} // namespace kelm

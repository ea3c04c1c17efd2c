// TUniClipboard: the clipboard with wide (UTF-16) text.
#pragma once

#include <string>

namespace kelm {

class TUniClipboard {
public:
    // The clipboard's text; empty when it holds none.
    std::u16string GetAsWideString() const;
    void SetAsWideString(const std::u16string& text);
};

} // namespace kelm

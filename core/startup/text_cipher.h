// TENDE: the keyed text cipher that keeps the service addresses out of plain sight in the
// program file. Each key is a text of decimal digits; enciphering shifts every printable
// character (codes 32 to 126) forward by the key's digits in turn, wrapping within those 95
// characters; deciphering shifts back. A reversed key walks the text from its last character.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

struct TKEY {
    std::string Name; // the key: decimal digits
    bool Reversed = false;
};

class TENDE {
public:
    TENDE() = default;

    void ClearKeys() { FKeys.clear(); }
    void AddKey(const std::string& key, bool reversed) { FKeys.push_back(TKEY{key, reversed}); }
    // Way +1 enciphers, -1 deciphers; every key in turn transforms the whole text.
    std::string DoEnDe(const std::string& text, int32_t way) const;
    std::string DecryptText(const std::string& text) const { return DoEnDe(text, -1); }
    std::string EncryptText(const std::string& text) const { return DoEnDe(text, 1); }

    std::vector<TKEY> FKeys;
};

// Deciphers with the program's cipher ENDE; the text unchanged while ENDE does not exist.
std::string DecryptText(const std::string& text);

// Makes a cipher holding the program's two keys (the second reversed).
TENDE MakeProgramCipher();

} // namespace kelm

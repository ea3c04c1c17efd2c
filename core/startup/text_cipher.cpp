// The keyed text cipher and the program's two keys.
#include "core/startup/text_cipher.h"

#include "core/startup/globals.h"

namespace kelm {

namespace {

// Any digits serve; the stored service addresses are enciphered with exactly these.
const char* const kKey1 =
    "0114017389452096323151174545121225028545124526745554504441289476930886473823485056849813"
    "1426280548217570025714214347543296164052627862216271642368255625926949490271958733770676"
    "848424184568504177599306";
const char* const kKey2 =
    "4509879825647691598180801472655997759730686965963265503641116064015933401208750764247990"
    "0077844245159532477259951113587067891065846425076557694295618619011127438381762112391558"
    "585758615826544480462360";

} // namespace

std::string TENDE::DoEnDe(const std::string& text, int32_t way) const {
    std::string result = text;
    const int32_t n = static_cast<int32_t>(result.size());
    for (const TKEY& key : FKeys) {
        if (key.Name.empty()) continue;
        size_t pos = 0;
        for (int32_t k = 0; k < n; ++k) {
            int32_t i = key.Reversed ? n - 1 - k : k;
            int32_t c = static_cast<unsigned char>(result[i]);
            char d = key.Name[pos];
            int32_t digit = (d >= '0' && d <= '9') ? d - '0' : 0;
            // Only the printable characters move; the others keep their place in the key walk.
            if (c >= 32 && c <= 126) {
                int32_t shifted = (c - 32 + way * digit) % 95;
                if (shifted < 0) shifted += 95;
                result[i] = static_cast<char>(shifted + 32);
            }
            pos = (pos + 1) % key.Name.size();
        }
    }
    return result;
}

std::string DecryptText(const std::string& text) {
    if (!ENDE) return text;
    return ENDE->DecryptText(text);
}

TENDE MakeProgramCipher() {
    TENDE cipher;
    cipher.AddKey(kKey1, false);
    cipher.AddKey(kKey2, true);
    return cipher;
}

} // namespace kelm

// The password cipher of archive trailers.
#include "core/archive/pak_cipher.h"

namespace kelm {

std::string RemoveDotsAndZeros(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c >= '1' && c <= '9') out.push_back(c);
    return out;
}

std::string BrennKeyOf(uint8_t num) {
    // A fixed mixing of the parameter; the product is never 0, so the key is never empty.
    const uint64_t value = (uint64_t(num) + 7u) * 2654435761u;
    std::string key = RemoveDotsAndZeros(std::to_string(value));
    return key.empty() ? std::string("7") : key;
}

std::string TEncryptionType::EncryptText2(const std::string& key, const std::string& text,
                                          bool reverse) {
    std::string out(text.size(), '\0');
    if (key.empty()) return text;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const uint8_t digit = uint8_t(key[i % key.size()] - '0');
        const uint8_t in = uint8_t(reverse ? text[n - 1 - i] : text[i]);
        out[i] = char(uint8_t(in + digit));
    }
    return out;
}

std::string TEncryptionType::DecryptText2(const std::string& key, const std::string& text,
                                          bool reverse) {
    std::string out(text.size(), '\0');
    if (key.empty()) return text;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const uint8_t digit = uint8_t(key[i % key.size()] - '0');
        const char plain = char(uint8_t(uint8_t(text[i]) - digit));
        // The reversed pass put character n-1-i at i: each result goes in front of the others.
        out[reverse ? n - 1 - i : i] = plain;
    }
    return out;
}

TBrennEncryptionType::TBrennEncryptionType() : Num1(BrennDefaultNum1), Num2(BrennDefaultNum2) {}

std::string TBrennEncryptionType::GetBrennKey(bool first) const {
    return BrennKeyOf(first ? Num1 : Num2);
}

std::string TBrennEncryptionType::Encrypt(const std::string& text) {
    return EncryptWithBrenn(text, Num1, Num2);
}

std::string TBrennEncryptionType::Decrypt(const std::string& text) {
    return DecryptWithBrenn(text, Num1, Num2);
}

std::string EncryptWithBrenn(const std::string& text, uint8_t num1, uint8_t num2) {
    std::string pass1 = TEncryptionType::EncryptText2(BrennKeyOf(num1), text, false);
    return TEncryptionType::EncryptText2(BrennKeyOf(num2), pass1, true);
}

std::string DecryptWithBrenn(const std::string& text, uint8_t num1, uint8_t num2) {
    std::string pass1 = TEncryptionType::DecryptText2(BrennKeyOf(num2), text, true);
    return TEncryptionType::DecryptText2(BrennKeyOf(num1), pass1, false);
}

} // namespace kelm

// The small cipher of an archive's password record ("QVP3" trailer). Two byte parameters each
// give a key of decimal digits 1 to 9; one pass shifts every character up by the key's digits in
// turn, forwards or from the last character to the first. Enciphering is a forward pass with the
// first key then a reversed pass with the second; deciphering undoes both. It hides a password
// from a casual look at the file, nothing more.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// The cipher base class: Encrypt and Decrypt in this order, and the one-pass helpers.
class TEncryptionType {
public:
    virtual ~TEncryptionType() = default;
    virtual std::string Encrypt(const std::string& text) = 0;
    virtual std::string Decrypt(const std::string& text) = 0;

    // One pass with a key of digits: character i gets digit k added (k cycling through the
    // key); reversed takes the input from the last character to the first.
    static std::string EncryptText2(const std::string& key, const std::string& text, bool reverse);
    // Undoes EncryptText2 with the same key and direction.
    static std::string DecryptText2(const std::string& key, const std::string& text, bool reverse);
};

class TBrennEncryptionType : public TEncryptionType {
public:
    TBrennEncryptionType();
    std::string Encrypt(const std::string& text) override;
    std::string Decrypt(const std::string& text) override;
    std::string GetBrennKey(bool first) const;

    uint8_t Num1;
    uint8_t Num2;
};

// Default parameters of a new cipher object.
constexpr uint8_t BrennDefaultNum1 = 3;
constexpr uint8_t BrennDefaultNum2 = 5;

// The digit key of one parameter: never empty, digits 1 to 9 only.
std::string BrennKeyOf(uint8_t num);
// The text without every character other than the digits 1 to 9.
std::string RemoveDotsAndZeros(const std::string& text);
std::string EncryptWithBrenn(const std::string& text, uint8_t num1, uint8_t num2);
std::string DecryptWithBrenn(const std::string& text, uint8_t num1, uint8_t num2);

} // namespace kelm

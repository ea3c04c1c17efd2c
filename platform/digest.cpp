// SHA-256 digests; see digest.h.
#include "platform/digest.h"

#include <array>
#include <cstdio>
#include <memory>
#include <openssl/evp.h>

namespace kelm::platform {

namespace {

// Frees the context however the owning object ends; unique_ptr does not call it for a null
// pointer.
struct ContextDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// One digest from start to finish. ok_ keeps the first failure, so later steps are skipped and the
// result is an empty string, not a wrong digest.
class Sha256 {
public:
    Sha256() : context_(EVP_MD_CTX_new()) {
        ok_ = context_ && EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) == 1;
    }
    void Add(const void* data, size_t size) {
        ok_ = ok_ && EVP_DigestUpdate(context_.get(), data, size) == 1;
    }
    // Empty when the library failed.
    std::string Hex() {
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned size = 0;
        if (!ok_ || EVP_DigestFinal_ex(context_.get(), digest.data(), &size) != 1) return {};
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string hex;
        for (unsigned i = 0; i < size; ++i) {
            // High half first: the byte 0xAF gives 'a' (10) and then 'f' (15).
            hex += kDigits[digest[i] >> 4];
            hex += kDigits[digest[i] & 15];
        }
        return hex;
    }

private:
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> context_;
    bool ok_ = false;
};

} // namespace

std::string Sha256Hex(std::string_view bytes) {
    Sha256 sha;
    sha.Add(bytes.data(), bytes.size());
    return sha.Hex();
}

bool Sha256HexOfFile(const std::string& fileName, std::string& hex) {
    std::unique_ptr<FILE, FileCloser> f(std::fopen(fileName.c_str(), "rb"));
    if (!f) return false;
    Sha256 sha;
    std::array<char, 65536> block{};
    size_t got = 0;
    while ((got = std::fread(block.data(), 1, block.size(), f.get())) > 0)
        sha.Add(block.data(), got);
    // fread returns 0 at the end of the file and on an error alike; without this test a file that
    // broke off halfway would get the digest of its first part. hex is still untouched here.
    if (std::ferror(f.get())) return false;
    hex = sha.Hex();
    return !hex.empty();
}

} // namespace kelm::platform

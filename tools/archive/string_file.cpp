// Reading language string files.
#include "tools/archive/string_file.h"

#include "core/text/errors.h"
#include "core/text/little_endian.h"
#include "core/text/wide_string.h"
#include "platform/dialog.h"
#include "platform/file.h"
#include "platform/path.h"

#include <cstring>

namespace kelm {

namespace {

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t Left() const { return size_ - pos_; }
    const uint8_t* Take(size_t n) {
        if (n > Left()) throw EInOutError("Read beyond end of file");
        const uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    uint16_t Word() { return Get16(Take(2)); }
    uint32_t DWord() { return Get32(Take(4)); }
    void WideString(std::u16string& target) {
        uint16_t n = Word();
        target.clear();
        const uint8_t* p = Take(size_t(n) * 2);
        target.resize(n);
        for (size_t i = 0; i < n; ++i)
            target[i] = char16_t(Get16(p + 2 * i));
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

} // namespace

TStringFile::TStringFile() {
    std::memset(Magic, ' ', sizeof Magic);
}

void TStringFile::LoadFromFile(const std::string& fileName) {
    if (!platform::FileExists(fileName))
        throw EInOutError("Cannot open file \"" + fileName + "\". File not found");
    const std::optional<std::string> bytes = platform::ReadWholeFile(fileName);
    if (!bytes) throw EInOutError("Cannot read file \"" + fileName + "\"");
    LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
}

void TStringFile::LoadFromBytes(const uint8_t* data, size_t size) {
    Reader in(data, size);
    std::memset(Magic, ' ', sizeof Magic);
    const uint8_t* head = in.Take(6);
    std::memcpy(Magic, head, 4);
    LanguageCount = Get16(head + 4);
    if (std::memcmp(Magic, "QVSF", 4) != 0) {
        LanguageCount = 0;
        Languages.clear();
        platform::MessageBox("File is not a Kelmfront String File", "Header Incorrect",
                             platform::MB_OK);
        return;
    }
    Languages.assign(LanguageCount, TStringFile_Language{});
    for (TStringFile_Language& lang : Languages) {
        in.WideString(lang.Name);
        in.WideString(lang.ShortName);
        uint32_t lines = in.DWord();
        // Each text takes at least its 2-byte count.
        if (lines > in.Left() / 2) throw EInOutError("Read beyond end of file");
        lang.Lines.resize(lines);
        for (std::u16string& line : lang.Lines)
            in.WideString(line);
    }
}

int32_t TStringFile::LanguageIndex(const std::u16string& code) const {
    const std::u16string wanted = WideLowerCase(code);
    for (size_t k = 0; k < Languages.size(); ++k)
        if (WideLowerCase(Languages[k].ShortName) == wanted) return int32_t(k);
    return 0;
}

} // namespace kelm

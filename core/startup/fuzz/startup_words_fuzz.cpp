// Fuzzes the start-up's readers of outside text: the version block, real numbers and the string
// list's comma text. The first byte picks the reader. The join address is read by the
// multiplayer layer and fuzzed there (fuzz_zone_address).
#include "core/startup/version_block.h"
#include "core/text/errors.h"
#include "core/text/number_words.h"
#include "core/text/string_list.h"
#include "platform/process.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Ended {};
void ThrowingHook(int, const std::string&) {
    throw Ended{};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    kelm::platform::SetProcessEndHook(ThrowingHook);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0:
        kelm::ReadVersionFromBlock(text);
        break;
    case 1: {
        double value = 0;
        if (text.size() >= sizeof(value)) {
            std::memcpy(&value, text.data(), sizeof(value));
            if (!std::isnan(value) && kelm::StrToFloat_DOT(kelm::FloatToStr_DOT(value)) != value)
                std::abort();
        }
        try {
            kelm::StrToFloat_DOT(text);
            kelm::StrToFloat_DOT_Strip(text);
        } catch (const kelm::EConvertError&) {
        }
        break;
    }
    case 2: {
        kelm::TStringList a, b;
        a.SetCommaText(text);
        b.SetCommaText(a.CommaText());
        if (b.Text() != a.Text())
            std::abort(); // the comma text of a list must give the same list back
        break;
    }
    }
    kelm::platform::SetProcessEndHook(nullptr);
    return 0;
}

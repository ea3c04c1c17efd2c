// Language string files from strangers: any bytes load or fail with the input/output error.
#include "tools/archive/string_file.h"

#include "core/text/errors.h"
#include "platform/dialog.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::platform::ScopedDialogScript boxes;
    kelm::TStringFile sf;
    try {
        sf.LoadFromBytes(data, size);
        if (sf.Languages.size() != sf.LanguageCount) __builtin_trap();
        (void)sf.LanguageIndex(u"ENG");
    } catch (const kelm::EInOutError&) {
    }
    return 0;
}

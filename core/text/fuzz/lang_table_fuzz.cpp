// Fuzzes the language table and the override files, which mods may bring: the first input byte
// picks the form. A table is either refused or every text of it reads inside the file; an
// override file gives entries or nothing. The texts then go through the markers, the parameter
// form and the ostrite step.
#include "core/diag/exception.h"
#include "core/text/lang_texts.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string Body(reinterpret_cast<const char*>(data) + 1, size - 1);
    kelm::ForceKelm2Ostr = true;
    kelm::MultiLangSibCap = u"Kelmite";
    kelm::MultiLangSibLow = u"kelmite";
    kelm::Lang.LangData.clear();
    if (data[0] & 1) {
        kelm::TSUnicodeStringList Lines;
        Lines.LoadFromStream(Body);
        kelm::LangParseOverrides(kelm::Lang, Lines);
        kelm::LangSetTable({});
    } else if (kelm::LangSetTable(Body)) {
        (void)kelm::LangBinTxtData();
    }
    for (int32_t ID = 0; ID <= 20; ++ID) {
        (void)kelm::LangGetString(ID);
        try {
            (void)kelm::LangGetString(ID, {7, "text"});
        } catch (const kelm::Exception&) {
        }
    }
    return 0;
}

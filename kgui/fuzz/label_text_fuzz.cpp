// Label texts come from scripts, mods and players: any UTF-16 text must split into lines, lose
// its colour codes into runs of at most 255 characters that cover each coded line exactly, and
// come back with its codes, without reading outside the text.
#include "kgui/kgui_label.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    TKGUI_Label label(nullptr, false);
    label.FColourFlows = size % 2 == 1;
    label.SetText(text);
    for (size_t i = 0; i < label.FTexts.size(); ++i) {
        const std::string& f = label.FFormat[i];
        if (f.size() % 5 != 0) std::abort();
        size_t covered = 0;
        for (size_t r = 0; r < f.size(); r += 5)
            covered += static_cast<uint8_t>(f[r]);
        if (!f.empty() && covered != label.FTexts[i].size()) std::abort();
    }
    const std::u16string back = label.GetText();
    label.SetText(back);
    label.AddText(u"#C0000FFx");
    label.DeleteLine(0);
    std::string format = label.FFormat.empty() ? std::string() : label.FFormat[0];
    MakeFormat(format, 3);
    return 0;
}

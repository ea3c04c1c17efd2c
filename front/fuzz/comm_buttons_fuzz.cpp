// Fuzzes the reader of the command panel's definition file and the page layouts it gives: any
// bytes give the records or a refusal in the system's words, and every page's layout is built
// through its base pages (chains that turn back on themselves included) without a crash or hang.
#include "front/comm_panel.h"
#include "session/panel/comm_buttons_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    static TCommButtonMenu menu;
    std::string error;
    if (!ReadCommButtons(std::string_view(reinterpret_cast<const char*>(data), size), menu.Pages,
                         menu.Buttons, error))
        return 0;
    TCommButtons layout{};
    for (const TCommButtonPage& page : menu.Pages) {
        menu.BuildButtons(page, layout);
        for (const auto& nation : layout)
            for (const auto& slot : nation)
                (void)menu.GetButton(slot[0] - 1);
        (void)menu.LookupPage(page.ID);
    }
    return 0;
}

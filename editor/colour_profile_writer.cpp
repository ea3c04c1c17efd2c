// Writing colour profiles.
#include "editor/colour_profile_writer.h"

#include "core/text/soubor.h"
#include "editor/mission_writer.h"

#include <cstdio>
#include <filesystem>

namespace kelm {

namespace {

// Turns a profile in memory into its text form, one line per condition or action between begin and
// end, with new between rules. write_coldef writes the mark and the name of an entry, then
// write_value_words adds the words its type carries, or none for types without values.
// save_mission_coldef sends the active mission profile down the same path.
void write_value_words(tsoubor& s, const tcolorcom& c) {
    switch (c.typ) {
    case CC_TYPE:
        zapis_slovo(s, c.param1 >= 0 && c.param1 <= 10 ? paltypename[c.param1] : "");
        break;
    case CC_SUBTYPE:
    case CC_INDEX:
    case CC_ALL:
    case CC_HUE:
    case CC_SAT:
    case CC_CONTR:
        zapis_integer(s, c.param1);
        break;
    case CC_INIDENT:
    case CC_IDENT:
        zapis_slovo(s, c.params1);
        break;
    case CC_RGB:
        zapis_integer(s, c.param1);
        zapis_integer(s, c.param2);
        zapis_integer(s, c.param3);
        break;
    case CC_ADD:
        zapis_integer(s, c.param1);
        zapis_slovo(s, color_to_hex6(uint32_t(c.param2)));
        break;
    default:
        break;
    }
}

} // namespace

std::string color_to_hex6(uint32_t value) {
    char text[16];
    // Six is a minimum width: 255 gives 0000FF, while a value above FFFFFF keeps up to eight
    // digits, which still fit the buffer.
    std::snprintf(text, sizeof text, "%06X", value);
    return text;
}

void write_coldef(const tcolorproc* profile, const std::string& file) {
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    tsoubor s;
    otevri_soubor_pro_zapis(s, file);
    try {
        zapis_radek(s, "begin");
        const size_t rules = profile ? profile->rules.size() : 0;
        for (size_t r = 0; r < rules; ++r) {
            const tcolorrule& rule = profile->rules[r];
            // A skipped rule gets no separator either, so three rules with an empty middle one are
            // written with a single new.
            if (rule.conditions.empty() && rule.commands.empty()) continue;
            if (r > 0) zapis_radek(s, "new");
            // Conditions without actions would select palettes for nothing: they are dropped.
            if (!rule.commands.empty())
                for (const tcolorcom& c : rule.conditions) {
                    zapis_slovo(s, "?");
                    if (c.neg) zapis_slovo(s, "not");
                    zapis_slovo(s, ccomname(c.typ));
                    write_value_words(s, c);
                    ukonci_radek(s);
                }
            odsad(s, 1);
            for (const tcolorcom& c : rule.commands) {
                zapis_slovo(s, "!");
                zapis_slovo(s, ccomname(c.typ));
                write_value_words(s, c);
                ukonci_radek(s);
            }
            prisad(s, 1);
        }
        zapis_radek(s, "end");
        // An error while closing must also reach the handler, which abandons the file and passes
        // the error on.
        zavri_soubor(s);
    } catch (...) {
        s.txt.Abandon();
        throw;
    }
}

void save_mission_coldef(const std::string& mission) {
    // Without a mission profile, a colors.txt already in the folder is left untouched.
    if (!colorproc_local) return;
    write_coldef(colorproc_local, mission_folder(mission) + "colors.txt");
}

} // namespace kelm

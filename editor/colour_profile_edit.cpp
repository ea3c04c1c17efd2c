// Colour profile editing helpers.
#include "editor/colour_profile_edit.h"

#include "core/archive/pak_globals.h"
#include "core/text/soubor.h"
#include "drawing/unit_recolour.h"
#include "editor/colour_profile_writer.h"
#include "editor/draw_switches.h"
#include "editor/mission_writer.h"
#include "platform/path.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kelm {

namespace {

// Backs the editing of colour profiles in memory and on disk. Profiles and single entries are
// copied by value, while the text functions turn an entry's type and parameters into what a list
// shows. Slot names pass through the word reader and writer, with array index 0 left unused, and
// the version listing scans a folder to find which numbered file matches the current one. After an
// edit, apply_colour_profiles carries the change to the palettes and then requests the repaint.
constexpr size_t kMaxVersions = 1001;

std::string upper(std::string s) {
    // toupper is undefined for negative values, and a char above 127 may be negative, hence the
    // cast through unsigned char.
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

PColorProc copy_coldef(const tcolorproc* profile) {
    if (!profile) return nullptr;
    auto copy = std::make_unique<tcolorproc>();
    for (const tcolorrule& rule : profile->rules) {
        // The reference holds until the next emplace_back on the rules, so a rule is filled
        // completely before another is added.
        tcolorrule& r = copy->rules.emplace_back();
        for (const tcolorcom& c : rule.conditions)
            copy_colorcom(&c, &r.conditions.emplace_back());
        for (const tcolorcom& c : rule.commands)
            copy_colorcom(&c, &r.commands.emplace_back());
    }
    return copy;
}

void copy_colorcom(const tcolorcom* source, tcolorcom* destination) {
    if (!source || !destination || source == destination) return;
    *destination = *source;
}

void swap_colorcom(tcolorcom* a, tcolorcom* b) {
    if (!a || !b || a == b) return;
    tcolorcom t;
    copy_colorcom(a, &t);
    copy_colorcom(b, a);
    copy_colorcom(&t, b);
}

std::string condition_value_text(const tcolorcom& c) {
    switch (c.typ) {
    case CC_TYPE:
        // The index is checked against the eleven palette kind words, so a param1 of 11 or -1
        // shows as an empty text.
        return c.param1 >= 0 && c.param1 <= 10 ? paltypename[c.param1] : "";
    case CC_SUBTYPE:
    case CC_INDEX:
        return std::to_string(c.param1);
    default:
        return c.params1;
    }
}

std::string action_value_text(const tcolorcom& c) {
    switch (c.typ) {
    case CC_RGB:
        return std::to_string(c.param1) + ", " + std::to_string(c.param2) + ", " +
               std::to_string(c.param3);
    case CC_ADD:
        // With param1 3 and param2 255 this gives 3, 0000FF.
        return std::to_string(c.param1) + ", " + color_to_hex6(uint32_t(c.param2));
    default:
        return std::to_string(c.param1);
    }
}

std::string rule_list_text(const tcolorrule& rule) {
    if (rule.conditions.empty()) return rule.commands.empty() ? "empty" : "conditionless";
    std::string text;
    for (const tcolorcom& c : rule.conditions)
        text += ccomdescr(c.typ) + " " + condition_value_text(c) + " ";
    return text;
}

TProfileNames read_profile_names(const std::vector<uint8_t>& bytes) {
    TProfileNames names;
    tsoubor f;
    otevri_soubor_z_pameti(f, "colors_profile_names.txt", bytes);
    try {
        for (;;) {
            const std::string word = cti_slovo(f);
            if (word == ENDOFFILE_WORD) break;
            if (word != "Profile") continue;
            const int32_t slot = cti_integer(f);
            const std::string name = cti_slovo(f);
            // A file that ends after the slot number leaves that slot without a name.
            if (name == ENDOFFILE_WORD) break;
            // A slot listed twice keeps the later name; the range check also protects the
            // eleven-entry array.
            if (slot >= 1 && slot <= 10) names[size_t(slot)] = name;
        }
    } catch (...) {
        zavri_soubor(f);
        throw;
    }
    zavri_soubor(f);
    return names;
}

TProfileNames load_profile_names(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    return read_profile_names(bytes);
}

void write_profile_names(const std::string& file, const TProfileNames& names) {
    tsoubor s;
    otevri_soubor_pro_zapis(s, file);
    try {
        for (int32_t slot = 1; slot <= 10; ++slot) {
            // Unnamed slots get no line, and reading the file back leaves them empty.
            if (names[size_t(slot)].empty()) continue;
            zapis_slovo(s, "Profile");
            zapis_integer(s, slot);
            zapis_slovo(s, names[size_t(slot)]);
            ukonci_radek(s);
        }
        // Closing sits inside the try so that an error in it also reaches the Abandon below.
        zavri_soubor(s);
    } catch (...) {
        s.txt.Abandon();
        throw;
    }
}

std::string mission_profile_folder(const std::string& mission) {
    return mission_folder(mission);
}

std::string global_profile_folder() {
    return ExeDir + "data/GlobalColorProfile/";
}

std::string mission_profile_name(const std::string& mission, const std::string& file) {
    return "Missions\\" + mission + "\\" + file;
}

std::string profile_slot_file(int32_t slot) {
    return "colors" + std::to_string(slot) + ".txt";
}

std::string colour_version_file(int32_t number) {
    std::string digits = std::to_string(number);
    // 7 gives Colors.07 and 123 gives Colors.123.
    if (number >= 0 && number < 10) digits = "0" + digits;
    return "Colors." + digits;
}

TColourVersions list_colour_versions(const std::string& folder) {
    TColourVersions v;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(platform::ResolvePath(folder), ec))
        if (e.is_regular_file(ec)) files.push_back(e.path());
    // Directory order is unspecified, so the names are sorted without regard to case. This is text
    // order, not number order: Colors.10 comes before Colors.9, and the search for the current
    // version follows it.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return upper(a.filename().string()) < upper(b.filename().string());
    });
    uintmax_t colours_size = 0;
    bool have_colours = false;
    std::vector<uintmax_t> sizes;
    for (const auto& path : files) {
        const std::string name = upper(path.filename().string());
        if (name == "COLORS.TXT") {
            colours_size = std::filesystem::file_size(path, ec);
            have_colours = !ec;
            continue;
        }
        if (name.size() < 8 || name.compare(0, 7, "COLORS.") != 0) continue;
        const std::string ext = name.substr(7);
        // Ten digits at most keep stoll within 64 bits; values above INT32_MAX are dropped below.
        if (ext.size() > 10 ||
            !std::all_of(ext.begin(), ext.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        if (v.numbers.size() >= kMaxVersions) continue;
        const int64_t n = std::stoll(ext);
        if (n > INT32_MAX) continue;
        v.numbers.push_back(int32_t(n));
        // sizes grows in step with numbers, so one index serves both.
        sizes.push_back(std::filesystem::file_size(path, ec));
        v.highest = std::max(v.highest, int32_t(n));
    }
    // The match is by size alone, without comparing contents. With sizes 120, 98, 98 and a
    // colors.txt of 98 bytes, current becomes 1; with no match or no colors.txt it stays -1.
    if (have_colours)
        for (size_t i = 0; i < sizes.size(); ++i)
            if (sizes[i] == colours_size) {
                v.current = int32_t(i);
                break;
            }
    return v;
}

void apply_colour_profiles() {
    colors_was_changed();
    priprav_paletu_travy();
    draw_repaint();
}

} // namespace kelm

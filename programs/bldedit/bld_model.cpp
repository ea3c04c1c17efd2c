/*
 * Builds picture file names from the rules' building table and loads the sets and palettes behind
 * them. TakeRules copies the table into parallel vectors, and the naming, filtering and loading
 * methods read those, so it has to run first. Building numbers start at 1 while the vectors start
 * at 0, hence the b - 1 throughout. LoadBuilding records its outcome in pictures and in the
 * animation table, from which StatusTexts later counts what is ready. The mod list and the effects
 * list are read by free functions that need no model.
 */
#include "programs/bldedit/bld_model.h"

#include "core/archive/pak_stacks.h"
#include "core/text/ini_file.h"
#include "rules/building_rules.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <filesystem>

namespace kelm {

namespace fs = std::filesystem;

// A missing "mods" folder only sets ec and gives an empty list.
std::vector<TModEntry> ListMods(const std::string& programFolder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(programFolder + "mods", ec)) {
        const std::string name = e.path().filename().string();
        std::string ext = e.path().extension().string();
        for (char& c : ext)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (e.is_regular_file() && ext == ".ini") files.push_back(name);
    }
    // The folder is walked in no fixed order; sorting keeps the list and the numbers in the "MOD "
    // names steady between runs.
    std::sort(files.begin(), files.end());
    std::vector<TModEntry> mods;
    for (const std::string& f : files) {
        TModEntry m;
        m.Folder = f.substr(0, f.size() - 4);
        if (m.Folder.empty()) continue;
        m.Name = TIniFile(programFolder + "mods/" + f).ReadString("main", "mod", "");
        // Numbered by the mods already taken, from 0: a nameless third file becomes "MOD 2".
        if (m.Name.empty()) m.Name = "MOD " + std::to_string(mods.size());
        mods.push_back(std::move(m));
    }
    return mods;
}

bool LoadEffects(std::vector<TEffect>& effects, std::string& failed) {
    effects.clear();
    const std::string name = "data\\gameinit\\buildings_efects.txt";
    const std::optional<std::vector<uint8_t>> bytes = GamePakGetMemAndReadFile(name);
    // A list file that is not found reaches the parser as empty bytes.
    for (content::TBaEffectEntry& entry :
         content::ParseBuildingEffects(bytes ? *bytes : std::vector<uint8_t>{}, name)) {
        TEffect e;
        e.Name = std::move(entry.Name);
        e.Mode = entry.Mode;
        e.Set = std::make_unique<TPicSet>("buildings\\efects\\" + e.Name + ".gma");
        // An empty src_filename is the sign of a set that did not load. The effects before it stay
        // in the list.
        if (e.Set->src_filename.empty()) {
            failed = e.Name;
            return false;
        }
        effects.push_back(std::move(e));
    }
    return true;
}

// Reads the global rules table, so the rules must be loaded before this call.
void TBldModel::TakeRules() {
    names.clear();
    idents.clear();
    nations.clear();
    single.clear();
    for (int32_t b = 1; b <= nbuildings; ++b) {
        const tdefbuilding& d = defbuildings.buildings[size_t(b)];
        names.push_back(d.NAME);
        idents.push_back(d.ident);
        nations.push_back(d.nation);
        single.push_back(d.SingleDirection);
    }
    anim.SetBuildings(names);
    // Emptied before resizing, because resize alone would keep pictures of the former rules.
    pictures.clear();
    pictures.resize(names.size());
}

// The nation numbers 1, 2 and 3 are the ones Folder turns into "Us", "Ar" and "Ru". An unknown
// argument leaves every building in.
void TBldModel::SetFilter(const std::string& arg) {
    filter = TLoadFilter::All;
    if (arg == "u" || arg == "a" || arg == "r") {
        filter = TLoadFilter::Nation;
        filterNation = arg == "u" ? 1 : arg == "a" ? 2 : 3;
    } else if (arg == "1") {
        filter = TLoadFilter::FirstThree;
    }
}

bool TBldModel::Skipped(int32_t b) const {
    if (filter == TLoadFilter::Nation) return nations[size_t(b - 1)] != filterNation;
    if (filter == TLoadFilter::FirstThree) return b > 3;
    return false;
}

std::string TBldModel::Folder(int32_t b) const {
    const uint8_t n = nations[size_t(b - 1)];
    const std::string nation = n == 1 ? "Us\\" : n == 2 ? "Ar\\" : n == 3 ? "Ru\\" : "";
    return "buildings\\" + nation + "b-" + idents[size_t(b - 1)] + "\\";
}

// The 0 holds the place of the direction digit, which LoadBuilding overwrites; a single-direction
// building has none.
std::string TBldModel::SetName(int32_t b) const {
    return Folder(b) + "b-" + idents[size_t(b - 1)] + (single[size_t(b - 1)] ? ".gmz" : "_0.gmz");
}

// The X stands for the animation set's number, fifth from the end in "_X.gmz" and seventh in
// "_X_0.gmz".
std::string TBldModel::AnimName(int32_t b) const {
    return Folder(b) + "a-" + idents[size_t(b - 1)] +
           (single[size_t(b - 1)] ? "_X.gmz" : "_X_0.gmz");
}

std::string TBldModel::PlaceName(int32_t b) const {
    return "buildings\\place\\b-" + idents[size_t(b - 1)];
}

// Cuts ".gmz" (4 characters) or "_0.gmz" (6).
std::string TBldModel::BaseName(int32_t b) const {
    const std::string s = SetName(b);
    return s.substr(0, s.size() - (single[size_t(b - 1)] ? 4 : 6));
}

namespace {

// Swaps the last three characters, so the name must end in a three-letter extension.
std::string WithEnding(const std::string& name, const std::string& ending) {
    return name.substr(0, name.size() - 3) + ending;
}

// Counts from 1 at the last character: with back 5, "_0.gmz" has its 0 replaced.
void SetCharFromEnd(std::string& name, size_t back, char c) {
    if (name.size() >= back) name[name.size() - back] = c;
}

// Turns a failed load into null, so callers can test the pointer alone.
std::unique_ptr<TPicSet> LoadSet(const std::string& name) {
    auto set = std::make_unique<TPicSet>(name);
    if (set->src_filename.empty()) return nullptr;
    return set;
}

} // namespace

// A building counts as loaded when all six directions have a set and a palette, with equal picture
// counts above zero. Shadows, animation sets and place pictures may be absent without failing it.
bool TBldModel::LoadBuilding(int32_t b) {
    TBldPictures& p = pictures[size_t(b - 1)];
    p = TBldPictures{};
    const bool one = single[size_t(b - 1)];
    std::string s = SetName(b), a = AnimName(b);
    const std::string place = PlaceName(b);
    p.PlaceSet = LoadSet(place + ".gmx");
    p.PlacePal = TPICSET_load_palfile(place + ".p16");
    // Judged apart from the building itself: a failure below leaves the place pictures and this
    // flag as they are.
    p.PlaceReady = p.PlaceSet && p.PlacePal && p.PlaceSet->GetPics_count() == 6;
    bool ok = true;
    int32_t count = -1;
    for (int32_t d = 0; d < 6; ++d) {
        // With a single direction the names stay unchanged, so all six slots load the same files.
        if (!one) {
            SetCharFromEnd(s, 5, char('0' + d));
            SetCharFromEnd(a, 5, char('0' + d));
        }
        p.Sets[size_t(d)] = LoadSet(s);
        p.Pals[size_t(d)] = TPICSET_load_palfile(WithEnding(s, "p16"));
        p.Shadows[size_t(d)] = LoadSet(WithEnding(s, "gms"));
        for (int32_t k = 0; k <= 4; ++k) {
            std::string ak = a;
            SetCharFromEnd(ak, one ? 5 : 7, char('0' + k));
            p.AnimSets[size_t(k)][size_t(d)] = LoadSet(ak);
            p.AnimPals[size_t(k)][size_t(d)] = TPICSET_load_palfile(WithEnding(ak, "p16"));
        }
        if (!p.Sets[size_t(d)] || !p.Pals[size_t(d)]) {
            ok = false;
            continue;
        }
        const int32_t n = p.Sets[size_t(d)]->GetPics_count();
        // Direction 0 sets the count the others must match. If it is missing, ok is already false.
        if (d == 0) count = n;
        if (n != count) ok = false;
    }
    p.BaseName = BaseName(b);
    if (!ok || count <= 0) {
        for (int32_t d = 0; d < 6; ++d) {
            p.Sets[size_t(d)].reset();
            p.Pals[size_t(d)].reset();
        }
        anim.Building(b).last_phase = -1;
        return false;
    }
    p.Loaded = true;
    // Index of the last phase, capped by the table's size; -1 above marks a building without
    // pictures.
    anim.Building(b).last_phase = std::min(count, content::BaMaxPhases) - 1;
    return true;
}

std::string TBldModel::ListEntry(int32_t b, bool loaded) const {
    const std::string& name = names[size_t(b - 1)];
    if (loaded) return name;
    // "**" marks a building the nation filter left out. Any other unloaded one gets "##",
    // including those beyond the first three.
    return (filter == TLoadFilter::Nation && Skipped(b) ? "**" : "##") + name;
}

std::array<std::string, 3> TBldModel::StatusTexts(int32_t done, int32_t missing) const {
    const int32_t total = Count();
    int32_t ready = 0, place = 0;
    for (int32_t b = 1; b <= total; ++b) {
        ready += pictures[size_t(b - 1)].Loaded && anim.Ready(b);
        place += pictures[size_t(b - 1)].PlaceReady;
    }
    // Rounds down, 2 of 3 giving 66, and an empty table gives 0 instead of dividing by zero.
    auto pct = [total](int32_t n) { return std::to_string(total ? n * 100 / total : 0); };
    std::string first = std::to_string(done) + " of " + std::to_string(total) +
                        " buildings done, " + pct(done) + "% ;-)) ";
    if (done > 0) {
        // The moment all would be done at the pace since the project's start.
        const QDateTime start(QDate(2000, 3, 10), QTime(10, 10));
        const QDateTime now = QDateTime::currentDateTime();
        const qint64 spent = start.secsTo(now);
        // Average seconds per finished building times those missing: 1000 s spent, 4 done and 2
        // missing put the end 500 s from now.
        const QDateTime end = now.addSecs(spent / done * missing);
        const QLocale locale;
        first += locale.toString(end.date(), QLocale::ShortFormat).toStdString() + " " +
                 locale.toString(end.time(), QLocale::LongFormat).toStdString();
    }
    return {first,
            std::to_string(ready) + " of " + std::to_string(total) + " buildings ready, " +
                pct(ready) + "%",
            std::to_string(place) + " of " + std::to_string(total) + " place buildings ready, " +
                pct(place) + "%"};
}

} // namespace kelm

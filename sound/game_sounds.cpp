// What the game plays besides its music; see game_sounds.h.
#include "sound/game_sounds.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/pak_vfs.h"
#include "core/diag/error_system.h"
#include "core/diag/exception.h"
#include "core/sound/sound_system.h"
#include "core/startup/language_choice.h"
#include "core/text/stream.h"
#include "core/text/wide_string.h"
#include "map/grass.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/sectors.h"
#include "map/unit_placement.h"
#include "map/view_rect.h"
#include "pictures/view_geometry.h"
#include "rules/env_rules.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "sound/game_music.h"
#include "sound/unit_sounds.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace kelm {

// Plays game sounds through a sound system that may be absent, so calls test for it before use.
// Unit sounds live in handles on the unit, where a negative value means no sound; starting one
// stops the one before, and a step moves running sounds with their units. Environment sounds need
// their table loaded first; after that the game tick decides how many random hexes near the view
// are tried. Speech resolves a file name through the archives, plays or simulates it, and leaves
// the subtitle in shared title variables. Map coordinates are divided by 10 before they reach the
// sound system.
int32_t last_unit_say_sail = 0;
bool stop_talking = false;
int32_t cinnost_aktivni_budovy = 0;
tesounds esounds;
std::vector<TAmbientSound> AmbientSounds;
std::function<int32_t(int32_t area)> GetAreaDistHook;
// The default does nothing for a unit that as_building does not turn into a building.
std::function<void(TQVUnit& building)> BuildingWorkSoundHook = [](TQVUnit& building) {
    if (TQVBuilding* b = as_building(&building)) aktualizuj_zvuk_budovy(*b);
};
std::function<void(const TQVUnit& speaker, const std::u16string& line)> SpeechSubtitleHook;

namespace {

// The most an environment table may hold; a larger file is not an environment table.
constexpr size_t kEnvFileLimit = 1 << 20;
// With at most 20 entries a kind, the weights add up to 20,000,000 at most, which keeps the sum
// nsndp well inside 32 bits.
constexpr int32_t kEnvWeightLimit = 1'000'000;

// Integer division cuts towards zero, so 57 gives 5 and -15 gives -1.
int32_t Pixels10(int32_t v) {
    return v / 10;
}

// Tells whether two texts are equal without regard to case; neither text is changed. The
// characters pass through unsigned char because toupper is undefined for negative values.
bool Upper(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::toupper(x) == std::toupper(y);
           });
}

// The next white-space separated word; empty at the end.
std::string NextWord(const std::string& text, size_t& pos) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    const size_t start = pos;
    while (pos < text.size() && !std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    return text.substr(start, pos - start);
}

// The next word as a whole number; a word that is none counts as 0, one out of range is cut
// to the 32-bit range.
int32_t NextInt(const std::string& text, size_t& pos) {
    // At the end of the text the word is empty and the result is 0, the same as for a real zero; a
    // caller that must tell them apart compares pos before and after.
    const std::string word = NextWord(text, pos);
    size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) negative = word[i++] == '-';
    int64_t v = 0;
    // Reading stops at the first character that is no digit, so "12ab" gives 12. The cap at 2^32
    // is applied after every digit, so v * 10 cannot overflow 64 bits however long the word is,
    // and the value is still large enough for the clamp below to see it as out of range.
    for (; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])); ++i)
        v = std::min<int64_t>(v * 10 + (word[i] - '0'), int64_t(1) << 32);
    v = negative ? -v : v;
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The result is null while no sound system exists.
TSoundSystem* Snd() {
    return Sound.get();
}

} // namespace

// ---- Unit channels ----

int32_t balance_x(const TQVUnit& obj) {
    return Pixels10(obj.draw_x);
}

int32_t balance_y(const TQVUnit& obj) {
    return Pixels10(obj.draw_y);
}

// Starts a file below "Effects\" at the unit's position and stores its id in the handle. A sound
// already in that handle is ended first, through StopLoop and not Stop; otherwise its id would be
// overwritten and nothing here could reach it again.
void zapni_zvuk_jednotce(const TQVUnit& obj, int32_t& handle, const std::string& s, bool rep,
                         bool FadeIn) {
    if (handle >= 0) vypni_zvuk_jednotce(handle, false);
    handle = Snd() ? Snd()->PlayXY("Effects\\" + s, balance_x(obj), balance_y(obj), rep,
                                   VolumeEffects, FadeIn)
                   : 0;
}

// TotalStop chooses Stop, otherwise StopLoop is used. The handle becomes -1 even without a sound
// system, so a second call does nothing.
void vypni_zvuk_jednotce(int32_t& handle, bool TotalStop) {
    if (handle < 0) return;
    if (Snd()) {
        if (TotalStop)
            Snd()->Stop(handle);
        else
            Snd()->StopLoop(handle);
    }
    handle = -1;
}

void zabij_zvuk_jednotce(int32_t& handle) {
    if (handle < 0) return;
    if (Snd()) Snd()->Stop(handle);
    handle = -1;
}

// Moves a running sound to where the unit is drawn now. The id is passed on unchecked, so callers
// test for a negative handle first, as unit_sound_step does.
void aktualizuj_zvuk_jednotky(const TQVUnit& obj, int32_t czvuku) {
    if (Snd()) Snd()->ZmenaPoz(czvuku, balance_x(obj), balance_y(obj));
}

// Stops all four channels of the unit and leaves each at -1. An exception on the way is thrown
// again with this procedure's name in front of its text, and the channels after the failing one
// are then not handled.
void zrus_zvuky_jednotky(TQVUnit& obj) {
    try {
        zabij_zvuk_jednotce(obj.zvuk);
        zabij_zvuk_jednotce(obj.zvukstrelby);
        zabij_zvuk_jednotce(obj.zvukSpec);
        zabij_zvuk_jednotce(obj.zvukSpec2);
    } catch (const std::exception& e) {
        IgnoreNextErrorStack = true;
        throw Exception(std::string("procedure zrus_zvuky_jednotky(obj:PQVUnit); ") + e.what());
    }
}

std::string dir_narod(int32_t narod) {
    switch (narod) {
    case 1:
        return "am\\";
    case 2:
        return "ar\\";
    case 3:
        return "ru\\";
    default:
        return "";
    }
}

// These sounds share the channel zvukSpec, so a new one replaces the one before it, and each plays
// once at the unit's position.
void Zapni_jednotce_spec_zvuk(TQVUnit& Obj, TUnitSpecZvuk Typ) {
    const char* file = nullptr;
    switch (Typ) {
    case TUnitSpecZvuk::MakeInvisible:
        file = "People\\Weapons\\MakeInvisible.wav";
        break;
    case TUnitSpecZvuk::Teleportation:
        file = "People\\Weapons\\Teleportation.wav";
        break;
    case TUnitSpecZvuk::LimTeleportation:
        file = "People\\Weapons\\Teleportation2.wav";
        break;
    case TUnitSpecZvuk::ApemanAttack:
        file = "Nature\\ApeAttack.wav";
        break;
    case TUnitSpecZvuk::TigerSelect:
        file = "Nature\\tiger\\selekce.wav";
        break;
    case TUnitSpecZvuk::TigerAttack:
        file = "Nature\\TigerAttack.wav";
        break;
    case TUnitSpecZvuk::VakomysSelect:
        file = "Nature\\Vakomys\\selekce.wav";
        break;
    case TUnitSpecZvuk::VakomysDeath:
        file = "Nature\\Vakomys\\death.wav";
        break;
    case TUnitSpecZvuk::MastodontAttack:
        file = "Nature\\MastodontAttack.wav";
        break;
    case TUnitSpecZvuk::EonSelect:
        file = "Buildings\\select\\EON.wav";
        break;
    case TUnitSpecZvuk::EonWork:
        file = "Buildings\\work\\EON.wav";
        break;
    // No file belongs to this case: the pointer stays null, nothing starts, and a sound already in
    // zvukSpec goes on.
    case TUnitSpecZvuk::NobleAttack:
        break;
    }
    if (file) zapni_zvuk_jednotce(Obj, Obj.zvukSpec, file, false, false);
}

// Handles the prediction sound alone, without a position and at the speech volume; other types are
// ignored here.
void Zapni_spec_zvuk(TSpecSound Typ) {
    if (Typ == TSpecSound::ss_Prediction && Snd())
        Snd()->Play("Effects\\Explosions\\Detection\\Detection.wav", false, VolumeSpeech, false);
}

void Zapni_spec_zvuk_xy(const TQVUnit& obj, TSpecSound Typ) {
    if (Typ == TSpecSound::ss_ApemanYell && Snd())
        Snd()->PlayXY("Effects\\Nature\\ApemanYell.wav", balance_x(obj), balance_y(obj), false,
                      VolumeEffects, false);
}

// ---- Effects ----

void PlayEffect(const std::string& s) {
    if (Snd()) Snd()->Play(s, false, VolumeEffects, false);
}

int32_t soundeffect_at_pos(int32_t x, int32_t y, const std::string& s, bool Loop) {
    return Snd() ? Snd()->PlayXY(s, Pixels10(x), Pixels10(y), Loop, VolumeEffects, false) : 0;
}

int32_t prehrej_demo_zvuk(const std::string& s, int32_t x, int32_t y, bool Loop) {
    // An x of exactly -100 means "no position": y is then ignored and the sound plays unplaced.
    // Any other x, also a negative one, is a map position.
    if (x == -100) return Snd() ? Snd()->Play(s, Loop, VolumeEffects, false) : 0;
    return soundeffect_at_pos(x, y, s, Loop);
}

// Uses StopLoop, unlike zabij_zvuk_jednotce, which uses Stop.
void StopSound(int32_t ID) {
    if (Snd()) Snd()->StopLoop(ID);
}

void zvuk_vybuchu(const std::string& s, int32_t x, int32_t y, bool hasposition) {
    if (!Snd()) return;
    const std::string name = "Effects\\Explosions\\" + s;
    if (hasposition)
        Snd()->PlayXY(name, Pixels10(x), Pixels10(y), false, VolumeEffects, false);
    else
        Snd()->Play(name, false, VolumeEffects, false);
}

// ---- Map ambience ----

void init_map_sound() {
    AmbientSounds.clear();
    const int32_t count = std::clamp<int32_t>(nareas, 0, maxarea);
    for (int32_t a = 1; a <= count; ++a) {
        const tarea* area = areas[size_t(a)].get();
        // The prefix is compared without regard to case, and the rest of the name is the file:
        // "#snd#wind.wav" loops "Effects\Nature\wind.wav".
        if (!area || area->name.size() < 5 || !Upper(area->name.substr(0, 5), "#SND#")) continue;
        // The loop starts at -10000, which is silence, because its volume depends on the distance
        // to the view and is set later by the sound step.
        const int32_t id =
            Snd() ? Snd()->Play("Effects\\Nature\\" + area->name.substr(5), true, -10000, true) : 0;
        AmbientSounds.push_back({id, a});
    }
}

void Close_Map_Sound() {
    for (const TAmbientSound& a : AmbientSounds)
        if (Snd()) Snd()->Stop(a.id);
    AmbientSounds.clear();
}

// Returns the smallest hex distance from the middle of the view to a marked hex of the area. The
// result 9999 stands for "no distance": a bad area number, an area without a selection, or one
// with no marked valid hex.
int32_t GetAreaDist(int32_t Area) {
    int32_t r = 9999;
    if (Area < 1 || Area > maxarea || !areas[size_t(Area)] || !areas[size_t(Area)]->sel) return r;
    const int32_t cx = mvr.x + mvr.dx / 2;
    const int32_t cy = mvr.y + mvr.dy / 2;
    uint16_t hx = 0, hy = 0;
    sectors_find_hex(cx, cy, hx, hy);
    const tselection& sel = *areas[size_t(Area)]->sel;
    // The cells are stored row by row, so data must hold dx * dy of them before the loops may
    // index it.
    if (sel.dx <= 0 || sel.dy <= 0 || sel.data.size() < size_t(sel.dx) * size_t(sel.dy)) return r;
    for (int32_t k = 0; k < sel.dy; ++k)
        for (int32_t j = 0; j < sel.dx; ++j) {
            const int32_t x = sel.x0 + j, y = sel.y0 + k;
            // Bit 0 marks a hex as part of the area. With dx = 10, column 3 of row 2 is cell 2 *
            // 10 + 3 = 23 and stands for the hex (x0 + 3, y0 + 2).
            if ((sel.data[size_t(k) * size_t(sel.dx) + size_t(j)] & 1) && valid_hex(x, y))
                r = std::min(r, vzdalenost(hx, hy, x, y));
        }
    return r;
}

void unit_sound_step() {
    // Units are numbered from 1, and the count is clamped to maxjednotky before it is used as an
    // index.
    const int32_t count = std::clamp<int32_t>(njednotek, 0, maxjednotky);
    for (int32_t i = 1; i <= count; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u || !u->placed) continue;
        // The new activity is not stored here, so the hook is called again on every step until
        // cinnost_aktivni_budovy matches; whatever replaces the hook has to take care of that
        // variable.
        if (u == ActiveUnit && u->Typ() == jednbudova && u->Activity() != cinnost_aktivni_budovy &&
            BuildingWorkSoundHook)
            BuildingWorkSoundHook(*u);
        // Only the channels zvuk and zvukstrelby follow the unit; the special sounds stay where
        // they were started.
        if (u->zvuk >= 0) aktualizuj_zvuk_jednotky(*u, u->zvuk);
        if (u->zvukstrelby >= 0) aktualizuj_zvuk_jednotky(*u, u->zvukstrelby);
    }
}

// ---- Environment sounds ----

void read_env_sounds(TStream& stream, const std::string& ident) {
    // The old table is dropped before the search, so a map without a section ends with per_10_sec
    // = 0 and do_env_sounds stays quiet.
    esounds = tesounds{};
    const std::string text = ReadToEnd(stream, kEnvFileLimit);
    size_t pos = 0;
    for (;;) {
        const std::string word = NextWord(text, pos);
        if (word.empty()) return;
        // Key words must be in capitals, while the map's name after MAP is compared without regard
        // to case.
        if (word != "MAP") continue;
        const size_t save = pos;
        if (Upper(NextWord(text, pos), ident)) break;
        // Going back lets the word after MAP be examined again as a possible key word.
        pos = save;
    }
    for (;;) {
        const size_t save = pos;
        const std::string word = NextWord(text, pos);
        if (word.empty()) return;
        // The next MAP ends this map's section.
        if (word == "MAP") {
            pos = save;
            return;
        }
        if (word == "PER_10_SEC") {
            // A negative rate becomes 0, which turns the environment sounds off.
            esounds.per_10_sec = std::max(NextInt(text, pos), 0);
            continue;
        }
        int32_t kind = 0;
        if (word == "WATER") kind = 1;
        if (word == "SWAMP") kind = 2;
        if (word == "GRASS") kind = 3;
        if (word == "TREE") kind = 4;
        // Unknown words are skipped one at a time. Kind 0 is never filled, which keeps the table's
        // indices equal to the kinds 1 to 4.
        if (kind == 0) continue;
        tenvsound& env = esounds.envs[size_t(kind)];
        env.prob = NextInt(text, pos);
        // After the first number come pairs of weight and file name, closed by a negative weight.
        // In "WATER 5 10 wave 30 gull -1" the pairs are (10, wave) and (30, gull). The closing
        // number is needed: a word that is no number reads as weight 0, so without it the next key
        // word would be taken into a pair.
        for (;;) {
            const size_t before = pos;
            const int32_t weight = NextInt(text, pos);
            if (weight < 0 || pos == before || pos >= text.size()) break;
            const std::string name = NextWord(text, pos);
            if (name.empty()) break;
            // Pairs beyond the twentieth are still read, so that the position stays in step with
            // the file, but they are dropped.
            if (env.nsnd < kEnvEntries) {
                ++env.nsnd;
                env.snds[size_t(env.nsnd)] = name;
                env.sndp[size_t(env.nsnd)] = std::min(weight, kEnvWeightLimit);
                env.nsndp += std::min(weight, kEnvWeightLimit);
            }
        }
    }
}

void prepare_env_sounds(const std::string& ident) {
    // Clearing first means that an empty name or a missing file leaves no sounds of the previous
    // map behind.
    esounds = tesounds{};
    if (ident.empty()) return;
    std::optional<std::vector<uint8_t>> bytes = GamePakGetMemAndReadFile("data\\env_sounds.txt");
    if (!bytes) return;
    TMemoryStream stream(std::move(*bytes));
    read_env_sounds(stream, ident);
}

std::string check_sound(int32_t est) {
    if (est < 1 || est > kEnvKinds) return {};
    const tenvsound& env = esounds.envs[size_t(est)];
    // With no weight there is nothing to choose from, and no number is drawn from the sound
    // stream.
    if (env.nsndp < 1) return {};
    int32_t p = rand_sound(env.nsndp);
    // Walks the weights, taking each from the drawn number until it falls inside one. With weights
    // 10 and 30 the sum is 40; a draw of 25 is not below 10, becomes 15, and 15 is below 30, so
    // the second name wins. An entry of weight 0 is never chosen.
    for (int32_t i = 1; i <= env.nsnd; ++i) {
        if (p < env.sndp[size_t(i)]) return env.snds[size_t(i)];
        p -= env.sndp[size_t(i)];
    }
    return {};
}

std::string check_hex_for_env_sounds(int32_t x, int32_t y) {
    // The row comes first in the index: hexes[y][x].
    if (!valid_hex(x, y) || !hexes) return {};
    const thex& h = hexes[y][x];
    if (h.prek) {
        const int32_t set = h.prek->sada;
        // An obstacle whose set has the destroy flag decides for the tree sounds at once. If that
        // table is empty the answer is empty, and the terrain below it is not asked.
        if (set >= 1 && set <= maxenviroments && defenviroments.enviroments[size_t(set)].destroy)
            return check_sound(4);
    }
    if (h.teren == 4 || h.teren == 5) return check_sound(1);
    if (h.teren == 8) return check_sound(2);
    const int32_t g = kolik_travy(x, y);
    // Grass of 27 or less is silent and draws no number. Above that the draw is compared with the
    // amount, so denser grass passes more often.
    if (g > 27 && rand_sound(405) < g) return check_sound(3);
    return {};
}

// Draws one hex from the view and its border and gives its sound. False means that the hex lies
// off the map or has no sound this time; x and y are changed even then. It also refreshes the hex
// fields of the shared view mvr.
bool env_sound(int32_t& x, int32_t& y, std::string& s) {
    mvr.hx = mvr.x / 28;
    mvr.hy = mvr.y / 18;
    mvr.hdx = mvr.dx / 28 + 1;
    mvr.hdy = mvr.dy / 18 + 1;
    y = mvr.hy + rand_sound(mvr.hdy + 1);
    // Hex columns shift by one for every two rows, so y has to be drawn before x: in row 5 the
    // first column moves by (5 + 1) / 2 = 3.
    x = mvr.hx + (y + 1) / 2 + rand_sound(mvr.hdx + 1);
    if (!valid_hex(x, y)) return false;
    s = check_hex_for_env_sounds(x, y);
    return !s.empty();
}

void do_env_sounds() {
    if (esounds.per_10_sec == 0) return;
    const int64_t per = esounds.per_10_sec;
    // The difference of two rounded-down totals spreads the sounds evenly without keeping a
    // remainder: any 350 ticks in a row give exactly per_10_sec attempts. With 7, tick 49 gives
    // 350 / 350 - 343 / 350 = 1 - 0 = 1, and the next 49 ticks give 0. The 64-bit product keeps a
    // large tick from overflowing.
    const int64_t due = per * (int64_t(tick) + 1) / 350 - per * int64_t(tick) / 350;
    for (int64_t i = 0; i < due; ++i) {
        int32_t x = 0, y = 0;
        std::string s;
        // A failed attempt is not repeated, so the rate counts attempts and not sounds heard.
        if (!env_sound(x, y, s)) continue;
        int32_t px = 0, py = 0;
        hex_coordinates(x, y, px, py);
        soundeffect_at_pos(px, py, "Effects\\Environment\\" + s + ".wav", false);
    }
}

// ---- Sound file look-up ----

bool GetSndExistsEXT(TPak* VFS, std::string& Name, const std::string& Start,
                     const std::string& EXT) {
    if (!VFS || !VFS->VFS) return false;
    for (const std::string& tried :
         {Start + LangDirExt + Name, Start + LangDirExt2 + Name, Start + "\\" + Name}) {
        if (VFS->VFS->FileExists(tried + EXT)) {
            Name = tried;
            return true;
        }
    }
    return false;
}

bool GetSndExists(TPak* VFS, std::string& Name, const std::string& Start) {
    return GetSndExistsEXT(VFS, Name, Start, ".wav");
}

// Looks in the store SoundPak_Dir before SoundPak, so a file there takes precedence over one of
// the same name in the archive.
bool GetSndExists2(std::string& Name) {
    TPak* dir = SoundPak_Dir.get();
    return GetSndExists(dir, Name, "Dialogs") || GetSndExists(dir, Name, "Sound\\Dialogs") ||
           GetSndExists(SoundPak.get(), Name, "Dialogs") ||
           GetSndExists(SoundPak.get(), Name, "Sound\\Dialogs");
}

bool GetSndExists3(const std::string& Start, const std::string& Name) {
    // The search works on a copy because a hit rewrites the name; the caller gets only the answer.
    std::string n = Name;
    TPak* dir = SoundPak_Dir.get();
    return GetSndExists(dir, n, Start) || GetSndExists(dir, n, "Sound\\" + Start) ||
           GetSndExists(SoundPak.get(), n, Start) ||
           GetSndExists(SoundPak.get(), n, "Sound\\" + Start);
}

// Looks for the file in the folder Orig first, then in the plain folder and in am, ar and ru, in
// this order. If none has it, the path with Orig is returned all the same, so a result does not
// prove that the file exists.
std::string GetWaveName(const std::string& Dir, const std::string& Name, const std::string& Orig) {
    if (GetSndExists3("Effects\\" + Dir + Orig, Name)) return Dir + Orig + Name;
    for (int32_t n = 0; n <= 3; ++n)
        if (GetSndExists3("Effects\\" + Dir + dir_narod(n), Name)) return Dir + dir_narod(n) + Name;
    return Dir + Orig + Name;
}

bool SoundFileExists(const std::string& name) {
    const std::string file = name + ".wav";
    return (SoundPak && SoundPak->VFS && SoundPak->VFS->FileExists(file)) ||
           (SoundPak_Dir && SoundPak_Dir->VFS && SoundPak_Dir->VFS->FileExists(file));
}

// ---- Speech ----

void nahrad_zavorky_mezerou(std::u16string& s) {
    // Spoken texts come from mission scripts: the brackets are matched with a list of the
    // closers awaited rather than by recursion, and every step is one pass, so that a long or
    // deeply bracketed text costs neither the stack nor time.
    std::u16string text;
    text.reserve(s.size());
    std::vector<char16_t> awaited;
    size_t pos = 0;
    for (;;) {
        // Each round copies the text before an outer bracket and puts one space in place of the
        // whole bracket: "Go (to [x]) now" becomes "Go   now", and the last pass joins the spaces
        // to "Go now".
        const size_t open = s.find_first_of(u"([", pos);
        if (open == std::u16string::npos) break;
        // The closer of the bracket at `open`, skipping nested pairs of either kind.
        awaited.assign(1, s[open] == u'(' ? u')' : u']');
        size_t close = open + 1;
        for (; close < s.size(); ++close) {
            const char16_t c = s[close];
            if (c == u'(' || c == u'[') {
                awaited.push_back(c == u'(' ? u')' : u']');
            } else if (c == awaited.back()) {
                awaited.pop_back();
                if (awaited.empty()) break;
            }
        }
        // A bracket that is never closed stays in the text, together with everything after it.
        if (close >= s.size()) break;
        text.append(s, pos, open - pos);
        text += u' ';
        pos = close + 1;
    }
    text.append(s, pos, std::u16string::npos);

    std::u16string unstarred;
    unstarred.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // Three stars become one space; of four stars the last one stays.
        if (text.compare(i, 3, u"***") == 0) {
            unstarred += u' ';
            i += 3;
        } else {
            unstarred += text[i++];
        }
    }
    const size_t first = unstarred.find_first_not_of(u' ');
    if (first == std::u16string::npos) {
        s.clear();
        return;
    }
    const size_t last = unstarred.find_last_not_of(u' ');
    std::u16string out;
    out.reserve(last - first + 1);
    // Runs of spaces shrink to one. The first character copied is no space, so out is never empty
    // when back() is called.
    for (size_t i = first; i <= last; ++i)
        if (!(unstarred[i] == u' ' && out.back() == u' ')) out += unstarred[i];
    s = std::move(out);
}

// Plays the radio signal only when the line has a recording. The name is a copy, since the look-up
// turns it into the full path that SoundFileExists expects.
void vysilacka(std::string name) {
    GetSndExists2(name);
    if (name != "?" && SoundFileExists(name) && Snd())
        Snd()->Play("Effects\\People\\Radio.wav", false, VolumeSpeech, false);
}

// Speaks a line for a unit and returns the sound id, which also goes into the unit's channel zvuk
// and so takes the place of its engine or work sound.
int32_t rekni(TQVUnit& obj, std::string name, const std::u16string& Msg, bool FromSail, bool Face,
              bool UseName) {
    GetSndExists2(name);
    if (obj.zvuk >= 0 && Snd() && Snd()->Playing(obj.zvuk)) Snd()->Stop(obj.zvuk);
    int32_t id = 0;
    if (Snd()) {
        if (name != "?" && SoundFileExists(name))
            id = Snd()->Play(name + ".wav", false, VolumeSpeech, false);
        else
            id = Snd()->SimulateSound(int32_t(std::min<size_t>(Msg.size(), 1'000'000)) * 70 + 1000);
    }
    obj.zvuk = id;
    last_title_ident = id;
    last_title_unit = obj.cislo;
    last_title = Msg;
    last_title_radio = false;
    last_title_face = Face;
    last_title_name = UseName;
    // The title must be set and cleaned before the hook below runs, because getXichtText takes no
    // arguments and builds the caption from this shared state.
    nahrad_zavorky_mezerou(last_title);
    if (FromSail) {
        last_unit_say_sail = obj.cislo;
        if (SpeechSubtitleHook) SpeechSubtitleHook(obj, getXichtText());
    }
    return id;
}

} // namespace kelm

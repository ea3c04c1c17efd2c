// The face types: their containers, components, colours and draw order, read from the five
// definition files of a type, and the part pictures read from the face archive.
#include "faces/face_types.h"

#include "core/archive/pak_stacks.h"
#include "core/text/number_words.h"
#include "pictures/colour_formats.h"
#include "pictures/layer.h"

#include <algorithm>

namespace kelm {

// Index 0 is a blank filler in each of these tables, so a kind number 1..C_NComp indexes them all
// directly. The order must stay the same in all of them: OCI is 5 here, "oci" is at 5 below, and
// its frame limit is at 5 in C_NAnim.
const std::array<const char*, C_NComp + 1> C_Slova = {
    "",    "POZADI", "KRKY",  "OBLICEJE", "TVARE", "OCI",   "NOSY",   "PUSY",
    "USI", "OBOCI",  "VLASY", "VOUSY",    "SATY",  "BRYLE", "POPREDI"};
const std::array<const char*, C_NComp + 1> C_Zkratky = {"",    "poz", "krk", "obl", "lic",
                                                        "oci", "nos", "pus", "uch", "obo",
                                                        "vla", "vou", "sat", "bry", "pop"};
const std::array<const char*, C_NComp + 1> C_Nazvy = {
    "",     "Backgrounds", "Necks", "Faces",  "Cheeks",   "Eyes",    "Noses",     "Mouths",
    "Ears", "Eyebrows",    "Hair",  "Beards", "Clothing", "Glasses", "Foreground"};
// The highest frame number a kind may have, inclusive: 4 for OCI admits frames 0..4, 2 for OBOCI
// admits 0..2, and 0 still admits frame 0. NactiAnimace uses n as an index into Animace after
// checking it against this table alone, so no entry may exceed C_AnimMaxPoc.
const std::array<int32_t, C_NComp + 1> C_NAnim = {0, 0, 0, 3, 3, 4, 0, 4, 0, 2, 0, 4, 0, 0, 0};
const std::array<const char*, C_NVlast + 1> C_Vlast = {"",        "American", "Arabian",
                                                       "Russian", "Strength", "Age"};
// Each name serves both as the word AddXichtPak looks up and, with a backslash added, as the
// type's folder in the archive.
const std::array<const char*, C_MaxXichtPaks + 1> C_XichtPakFiles = {"", "male", "female", "ape"};

// Set when AddXichtPak gets an unknown name and emptied by FreeXichtPaks. A later successful
// AddXichtPak leaves the old text in place, so test the returned pointer, not this string.
std::string ErrTXT;

// Does not return. The readers below count on that: they index arrays straight after a failed
// check would have called it.
void xicht_error(const std::string& text) {
    throw EXichtError("Xicht ERROR: " + text);
}

// The match is exact and case-sensitive. The search starts at 1, so an empty word gives -1 rather
// than the filler entry 0.
int32_t KompBySlovo(const std::string& word) {
    for (int32_t k = 1; k <= C_NComp; ++k)
        if (word == C_Slova[static_cast<size_t>(k)]) return k;
    return -1;
}

namespace {

// A number of the file in lo..hi, else the error naming what it is.
int32_t read_in(tsoubor& f, int32_t lo, int32_t hi, const std::string& what) {
    // Taken as a word first, so that the error can quote the text just as it stood in the file.
    const std::string w = cti_slovo(f);
    const int32_t v = StrToInt(w);
    if (v < lo || v > hi)
        xicht_error(what + " " + w + " outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return v;
}

// Coordinates, weights, properties and white shares are kept to ranges in which the composition's
// sums and powers stay finite and in range, whatever the file says.
constexpr int32_t kMaxCoord = 4096;

// Out-of-range values are pulled to the nearest limit without an error, unlike in read_in: 5000
// becomes 4096 and -5000 becomes -4096.
int32_t read_coord(tsoubor& f) {
    return std::clamp(cti_integer(f), -kMaxCoord, kMaxCoord);
}

int32_t read_weight(tsoubor& f) {
    return std::clamp(cti_integer(f), 0, C_NormInt);
}

int32_t read_property(tsoubor& f) {
    return std::clamp(cti_integer(f), 0, 100);
}

int32_t read_white(tsoubor& f) {
    return std::clamp(cti_integer(f), 0, 255);
}

// Low byte first: the bytes 0x40 0x01 give 0x0140, which is 320. The caller must have checked that
// at + 1 lies inside the vector.
uint16_t u16_at(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

} // namespace

// Gives code outside this file the same clamp as the definition files get, since read_coord itself
// is local to this file.
int32_t xicht_read_coord(tsoubor& f) {
    return read_coord(f);
}

int32_t xicht_read_white(tsoubor& f) {
    return read_white(f);
}

// The layout is one byte of colour depth, two of width, two of height, then the pixels row data
// without padding in the count. Every check comes before the fields of sub are filled, so a
// rejected picture leaves it empty with zero size.
void decode_xicht_picture(const std::vector<uint8_t>& bytes, const std::string& path,
                          TXichtSubKomp& sub) {
    // Clears the old picture first, because only one of data8 and data16 is filled below and the
    // other must not keep pixels of an earlier depth.
    sub.ZapomenData();
    // The five header bytes must exist before bytes[0] and the two sizes, the last of which reads
    // bytes[4], are touched.
    if (bytes.size() < 5) xicht_error("Picture too short: " + path);
    const uint8_t bits = bytes[0];
    if (bits != 8 && bits != 16)
        xicht_error("Picture of " + std::to_string(bits) + " bits: " + path);
    const uint16_t dx = u16_at(bytes, 1);
    const uint16_t dy = u16_at(bytes, 3);
    // Both sides may be 65,535: the product is taken in 64 bits before the limit cuts it.
    const int64_t pixels = int64_t{dx} * int64_t{dy};
    // This limit also keeps the narrowing to int32_t below from losing anything. A side of 0
    // passes and yields a picture without pixels.
    if (pixels > C_MaxPicPixels)
        throw EXichtError("Picture 4x bigger than size of the window: " + path + " " +
                          std::to_string(pixels));
    const auto count = static_cast<int32_t>(pixels);
    // For example, 80 x 100 at 16 bits needs 5 + 8000 * 2 = 16005 bytes. Bytes beyond that are
    // ignored; fewer are an error.
    const size_t need = 5 + static_cast<size_t>(count) * (bits / 8);
    if (bytes.size() < need) xicht_error("Picture too short: " + path);
    if (bits == 8) {
        sub.data8.assign(bytes.begin() + 5, bytes.begin() + static_cast<ptrdiff_t>(need));
    } else {
        sub.data16.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            sub.data16[static_cast<size_t>(i)] = u16_at(bytes, 5 + 2 * static_cast<size_t>(i));
        // The archive's 16-bit pixels are in 5-6-5 form. They are converted once, at loading, so
        // PixForm565 must have its final value before any picture is read.
        if (!PixForm565) cnvmem565_555(sub.data16.data(), count);
    }
    sub.dx = dx;
    sub.dy = dy;
    sub.bits = bits;
}

// A missing picture is tolerated, but one that is present and malformed throws EXichtError from
// the decoder.
void TXichtSubKomp::NactiSe(const std::string& path) {
    // A picture missing from the archive stays unloaded; the composition skips it.
    if (auto bytes = FacePakGetMemAndReadFile_WE(path)) decode_xicht_picture(*bytes, path, *this);
}

// Drops only what decoding produced. FileName, Ref and Orezat come from the definition file and
// stay, so the same object can be loaded again.
void TXichtSubKomp::ZapomenData() {
    data8 = {};
    data16 = {};
    dx = dy = 0;
    bits = 0;
}

// Falls back to the component itself when the number is out of range or no such frame was
// declared, so the caller never gets null and a component without animation simply stays still.
// The result belongs to its container, not to the caller.
TXichtKomp* TXichtKomp::VratAnimaci(int32_t pos) {
    if (pos < 0 || pos > C_AnimMaxPoc) return this;
    TXichtKomp* a = Animace[static_cast<size_t>(pos)];
    return a ? a : this;
}

// PicRead counts the users of all this component's pictures together: the first call reads them,
// later calls only add one. Each call is to be paired with one ZapomenData.
void TXichtKomp::NactiData() {
    if (PicRead > 0) {
        // The count stops at 65,535, since wrapping to 0 would make loaded pictures look unloaded.
        if (PicRead < UINT16_MAX) ++PicRead;
        return;
    }
    for (int32_t s = 1; s <= C_NSubComp; ++s)
        if (auto& p = Pic[static_cast<size_t>(s)])
            p->NactiSe(Parent->Adresar + Parent->KompPath + "\\" + p->FileName);
    // Set only after every picture has been read: if one throws, the count stays 0 and the next
    // call reads them all again.
    PicRead = 1;
}

// After two loads the first release takes the count from 2 to 1 and keeps the pictures; the second
// drops them. A release without a load is ignored, so the count can't go below 0.
void TXichtKomp::ZapomenData() {
    if (PicRead == 0) return;
    if (--PicRead > 0) return;
    for (auto& p : Pic)
        if (p) p->ZapomenData();
}

// Returns a position counted from 1, as komp() is called with, or -1. If two components share a
// name, the earlier one is found.
int32_t TXichtKompKontejner::KompByName(const std::string& name) const {
    for (size_t i = 0; i < Komp.size(); ++i)
        if (Komp[i]->Nazev == name) return static_cast<int32_t>(i) + 1;
    return -1;
}

void TXichtKompKontejner::NactiData() {
    for (auto& k : Komp)
        k->NactiData();
}

// Must run before Nacti, whose readers store into the containers and colour kinds made here. The
// folder has to end with its separator, because file names are appended to it directly. Calling it
// again replaces them all, along with every component they own.
void TXichtTyp::Init(const std::string& folder) {
    Adresar = folder;
    for (int32_t k = 1; k <= C_NComp; ++k) {
        auto c = std::make_unique<TXichtKompKontejner>();
        const auto i = static_cast<size_t>(k);
        c->Typ = k;
        c->Adresar = folder;
        c->Slovo = C_Slova[i];
        c->Zkratka = C_Zkratky[i];
        c->Nazev = C_Nazvy[i];
        Typ[i] = std::move(c);
    }
    for (int32_t k = 1; k <= C_NColorTypes; ++k) {
        DruhyBarev[static_cast<size_t>(k)] = std::make_unique<TDruhBarvy>();
        DruhyBarev[static_cast<size_t>(k)]->Typ = k;
    }
    PoradiKresleni.clear();
    NeznamaBarva = TDefBarva{};
    NeznamaBarva.Barva = 0x808080;
    NeznamaBarva.ProcBile = 85;
    NeznamaBarva.Cetnost = 100;
}

// The "cmp" file must come before "ani", which refers to components by name; the other blocks
// depend only on what Init made. The "ani" file is optional, and without it VratAnimaci returns
// the component itself.
void TXichtTyp::Nacti() {
    otevri_soubor_face(ConfigFile, Adresar + "dro");
    NactiPoradiKresleni(ConfigFile);
    otevri_soubor_face(ConfigFile, Adresar + "dep");
    NactiZavislosti(ConfigFile);
    otevri_soubor_face(ConfigFile, Adresar + "cmp");
    NactiKomp(ConfigFile);
    otevri_soubor_face(ConfigFile, Adresar + "col");
    NactiBarvy(ConfigFile);
    if (DoesFacePakFileExist(Adresar + "ani")) {
        otevri_soubor_face(ConfigFile, Adresar + "ani");
        NactiAnimace(ConfigFile);
    }
    zavri_soubor(ConfigFile);
}

// Adds one use to every component of the type, on top of those held by others.
void TXichtTyp::NactiData() {
    for (int32_t k = 1; k <= C_NComp; ++k)
        kont(k).NactiData();
}

void TXichtTyp::NactiPoradiKresleni(tsoubor& f) {
    if (cti_slovo(f) != "DRAWORDER")
        throw EXichtError("TXichtTyp.NactiPoradiKresleni: not draworder " + Adresar + "dro");
    for (;;) {
        const std::string w = cti_slovo(f);
        if (w == "END_OF_DRAWORDER") return;
        // The test for an empty word must stay first, since the others look at w[0].
        if (w.empty() || (w[0] != 'C' && w[0] != 'N' && w[0] != 'O' && w[0] != 'M'))
            xicht_error("END_OF_DRAWORDER expected instead of " + w);
        if (PoradiKresleniCount() >= C_MaxDrawOrder)
            xicht_error("More than " + std::to_string(C_MaxDrawOrder) + " draw order items");
        TDrawOrderItem item;
        item.Co = w[0];
        // An unknown word gives -1, which is raised to 1, so the item is kept and refers to POZADI
        // instead of stopping the load.
        item.Komp = std::max(KompBySlovo(cti_slovo(f)), 1);
        item.SubKomp = cti_integer(f);
        PoradiKresleni.push_back(item);
    }
}

void TXichtTyp::NactiZavislosti(tsoubor& f) {
    if (cti_slovo(f) != "DEPENDENCIES")
        throw EXichtError("TXichtTyp.NactiZavislosti: not deps " + Adresar + "dep");
    for (;;) {
        const std::string a = cti_slovo(f);
        if (a == "END_OF_DEPENDENCIES") return;
        const std::string b = cti_slovo(f);
        const int32_t ka = KompBySlovo(a), kb = KompBySlovo(b);
        if (ka < 1 || kb < 1) xicht_error("Unknown DEPENDENCY " + a + ":" + b);
        if (static_cast<int32_t>(kont(ka).Zavislost.size()) >= C_MaxDepend)
            xicht_error("More than " + std::to_string(C_MaxDepend) + " dependencies of " + a);
        // The line "OBLICEJE OCI" adds 5 to the list of kind 3 and sets the reverse link of kind 5
        // to 3. A kind has just one reverse link, so the last line naming it second wins.
        kont(ka).Zavislost.push_back(kb);
        kont(kb).OpacnaZavislost = ka;
    }
}

void TXichtTyp::NactiKomp(tsoubor& f) {
    if (cti_slovo(f) != "COMPONENTS")
        throw EXichtError("TXichtTyp.NactiKomp: no components in " + Adresar + "cmp" +
                          ", giving up");
    for (;;) {
        const std::string w = cti_slovo(f);
        if (w == "END_OF_COMPONENTS") break;
        if (w != "TYP") xicht_error("END_OF_COMPONENTS expected instead of " + w);
        const std::string kw = cti_slovo(f);
        const int32_t kind = KompBySlovo(kw);
        if (kind < 1) xicht_error("Unknown TYP " + kw);
        NactiKontejner(f, kont(kind));
    }
    // A kind that got no component receives a placeholder without pictures, so every kind has at
    // least a component 1 and can be loaded and released like the rest.
    for (int32_t k = 1; k <= C_NComp; ++k) {
        TXichtKompKontejner& c = kont(k);
        if (c.KompCount() > 0) continue;
        c.Bits = 16;
        c.KompPath = c.Zkratka;
        auto none = std::make_unique<TXichtKomp>();
        none->Typ = k;
        none->Parent = &c;
        none->Nazev = "NONE! check color depth";
        none->Cetnost = 100;
        c.Komp.push_back(std::move(none));
    }
}

// Keywords may come in any order, except that BODY must precede the COMP blocks that list points,
// as those are checked against its count. A second TYP block for the same kind adds to the same
// container.
void TXichtTyp::NactiKontejner(tsoubor& f, TXichtKompKontejner& k) {
    for (;;) {
        const std::string w = cti_slovo(f);
        if (w == "END_OF_TYP") return;
        if (w == "COMP") {
            if (k.KompCount() >= C_MaxKomp)
                xicht_error("More than " + std::to_string(C_MaxKomp) + " components of " + k.Slovo);
            auto c = std::make_unique<TXichtKomp>();
            c->Typ = k.Typ;
            c->Parent = &k;
            NactiKomponentu(f, k, *c);
            // Added only once its block has been read to the end, so a component cannot find
            // itself by name while it is being read.
            k.Komp.push_back(std::move(c));
        } else if (w == "PATH") {
            k.KompPath = cti_slovo(f);
        } else if (w == "SOURCE") {
            k.Source = cti_slovo(f);
        } else if (w == "BITS") {
            k.Bits = cti_integer(f);
        } else if (w == "USUAL") {
            k.Usual = cti_integer(f);
        } else if (w == "SMASKOU") {
            k.SMaskou = true;
        } else if (w == "INVMSK") {
            k.InverzniMaska = true;
        } else if (w == "SCOLMASKOU") {
            k.SColMaskou = true;
        } else if (w == "SROZESUNEM") {
            k.SRozesunem = true;
        } else if (w == "BARVY") {
            for (int32_t s = 1; s <= C_NColorsComp; ++s) {
                const std::string c = cti_slovo(f);
                int32_t v = -1;
                // 0 is accepted here although colour types are numbered from 1: it marks a slot
                // with no colour type, and DruhyBarev has no entry for it.
                if (!TryStrToInt(c, v) || v < 0 || v > C_NColorTypes)
                    xicht_error("TYP: Unknown COLOR type " + c);
                k.Barvy[static_cast<size_t>(s)] = v;
            }
        } else if (w == "BODY") {
            const int32_t n = read_in(f, 0, C_MaxUmistBodu, "BODY count");
            for (int32_t i = 0; i < n; ++i) {
                const std::string kw = cti_slovo(f);
                const int32_t kind = KompBySlovo(kw);
                if (kind < 1) xicht_error("Unknown component " + kw);
                // The count above limits one BODY line; this limits the sum, since several lines
                // add up.
                if (k.TypUmistBoduCount >= C_MaxUmistBodu)
                    xicht_error("More than " + std::to_string(C_MaxUmistBodu) +
                                " placement points of " + k.Slovo);
                // Points are numbered from 1 and recorded both ways. "BODY 2 OCI NOSY" gives point
                // 1 kind 5 and point 2 kind 6, and in reverse kind 5 point 1 and kind 6 point 2.
                const int32_t p = ++k.TypUmistBoduCount;
                k.TypUmistBodu[static_cast<size_t>(p)] = kind;
                k.TypNaUmBod[static_cast<size_t>(kind)] = p;
            }
        } else if (w == "STIN") {
            k.StinSubKomp = cti_integer(f);
        } else {
            xicht_error("END_OF_TYP expected instead of " + w);
        }
    }
}

// PICFILE must come before the OREZAT and REF lines with the same number, as those alter the
// picture it creates. A repeated PICFILE starts a fresh picture and loses both settings.
void TXichtTyp::NactiKomponentu(tsoubor& f, TXichtKompKontejner& k, TXichtKomp& c) {
    c.Nazev = cti_slovo(f);
    for (;;) {
        const std::string w = cti_slovo(f);
        if (w == "END_OF_COMP") return;
        if (w == "SOURCE") {
            c.Source = cti_slovo(f);
        } else if (w == "ANIMACE") {
            c.JeAnimace = true;
        } else if (w == "PICFILE") {
            const int32_t n = cti_integer(f);
            const std::string file = cti_slovo(f);
            // Both values are read before the number is judged, so an unused number is skipped
            // without the reader losing its place. REF and VL work the same way.
            if (n >= 1 && n <= C_NSubComp) {
                auto sub = std::make_unique<TXichtSubKomp>();
                sub->FileName = file;
                c.Pic[static_cast<size_t>(n)] = std::move(sub);
            }
        } else if (w == "CETNOST") {
            c.Cetnost = read_weight(f);
        } else if (w == "DRUH") {
            c.Druh = cti_integer(f);
        } else if (w == "SIG") {
            c.Signatura = cti_slovo(f);
        } else if (w == "OREZAT") {
            const int32_t n = cti_integer(f);
            if (n < 1 || n > C_NSubComp || !c.Pic[static_cast<size_t>(n)])
                xicht_error("OREZAT of a picture not declared in " + c.Nazev);
            c.Pic[static_cast<size_t>(n)]->Orezat = true;
        } else if (w == "REF") {
            const int32_t n = cti_integer(f);
            const int32_t x = read_coord(f);
            const int32_t y = read_coord(f);
            if (n >= 1 && n <= C_NSubComp && c.Pic[static_cast<size_t>(n)])
                c.Pic[static_cast<size_t>(n)]->Ref = {x, y};
        } else if (w == "VL") {
            const int32_t i = cti_integer(f);
            const int32_t v = read_property(f);
            if (i >= 1 && i <= C_NVlast) c.Vlastnosti[static_cast<size_t>(i)] = v;
        } else if (w == "BODY") {
            const int32_t n = cti_integer(f);
            // Equality with the kind's count also bounds n, which is used as a size just below.
            if (n != k.TypUmistBoduCount)
                xicht_error("Wrong number of snapping points in " + c.Nazev);
            c.UmistBody.assign(static_cast<size_t>(n), TBod{});
            // Entry 0 here belongs to the kind's point 1, entry 1 to point 2, and so on. Each
            // takes ten numbers: x and y, then four limits for the shift and four for the spread,
            // with both x limits before the y limits.
            for (TBod& b : c.UmistBody) {
                b.Pozice.x = read_coord(f);
                b.Pozice.y = read_coord(f);
                for (TXichtRange* r : {&b.MaxPosun, &b.MaxRozesun}) {
                    r->xmin = read_coord(f);
                    r->xmax = read_coord(f);
                    r->ymin = read_coord(f);
                    r->ymax = read_coord(f);
                }
            }
        } else {
            xicht_error("END_OF_COMP expected instead of " + w);
        }
    }
}

void TXichtTyp::NactiBarvy(tsoubor& f) {
    if (cti_slovo(f) != "COLORS")
        throw EXichtError("TXichtTyp.NactiBarvy: not colors " + Adresar + "col");
    for (;;) {
        const std::string w = cti_slovo(f);
        if (w == "END_OF_COLORS") return;
        if (w != "COLOR_TYPE") xicht_error("END_OF_COLORS expected instead of " + w);
        const std::string nw = cti_slovo(f);
        int32_t n = 0;
        if (!TryStrToInt(nw, n) || n < 1 || n > C_NColorTypes)
            xicht_error("COLORS: Unknown COLOR type" + nw);
        NactiDruhBarvy(f, *DruhyBarev[static_cast<size_t>(n)]);
    }
}

void TXichtTyp::NactiDruhBarvy(tsoubor& f, TDruhBarvy& d) {
    d.Nazev = cti_slovo(f);
    for (;;) {
        const std::string w = cti_slovo(f);
        if (w == "END_OF_COLOR_TYPE") return;
        if (w != "COUNT") xicht_error("END_OF_COLOR_TYPE expected instead of" + w);
        const int32_t n = read_in(f, 0, C_MaxBarev, "COUNT");
        d.Aktivni = cti_integer(f);
        d.Defaultni = cti_integer(f);
        // Exactly n COLOR blocks must follow. A second COUNT discards the colours of the first.
        d.Barva.assign(static_cast<size_t>(n), TDefBarva{});
        for (TDefBarva& b : d.Barva) {
            const std::string c = cti_slovo(f);
            // These two are plain exceptions, without the error prefix of the other texts.
            if (c != "COLOR") throw EXichtError("COLOR expected instead of " + c);
            b.Barva = cti_hexa(f);
            // The attributes may come in any order. One left out keeps the default of TDefBarva,
            // and one given twice takes the later value.
            for (;;) {
                const std::string p = cti_slovo(f);
                if (p == "END_OF_COLOR") break;
                if (p == "KONT") {
                    b.ProcBile = read_white(f);
                } else if (p == "CETN") {
                    b.Cetnost = read_weight(f);
                } else if (p == "VL") {
                    const int32_t i = cti_integer(f);
                    const int32_t v = read_property(f);
                    if (i >= 1 && i <= C_NVlast) b.Vlastnosti[static_cast<size_t>(i)] = v;
                } else {
                    throw EXichtError("END_OF_COLOR expected instead of " + p);
                }
            }
        }
    }
}

// Links components to their frames, which are ordinary components of the same kind found by name.
// Hence both names must already have been read from "cmp".
void TXichtTyp::NactiAnimace(tsoubor& f) {
    if (cti_slovo(f) != "ANIMACE")
        throw EXichtError("TXichtTyp.NactiAnimace: not animations " + Adresar + "ani");
    for (;;) {
        const std::string w = cti_slovo(f);
        if (w == "END_OF_ANIMACE") return;
        if (w != "TYP") xicht_error("END_OF_ANIMACE expected instead of " + w);
        const std::string kw = cti_slovo(f);
        const int32_t kind = KompBySlovo(kw);
        if (kind < 1) xicht_error("NactiAnimace: Unknown TYP " + kw);
        TXichtKompKontejner& k = kont(kind);
        for (;;) {
            const std::string t = cti_slovo(f);
            if (t == "END_OF_TYP") break;
            if (t != "COMP") xicht_error("END_OF_TYP expected instead of " + t);
            const std::string name = cti_slovo(f);
            const int32_t i = k.KompByName(name);
            if (i < 1)
                throw EXichtError("TXichtKompKontejner: NactiAnimace: no kompbyname " + name);
            TXichtKomp& c = k.komp(i);
            for (;;) {
                const std::string a = cti_slovo(f);
                if (a == "END_OF_COMP") break;
                if (a != "ANIM") xicht_error("END_OF_COMP expected instead of " + a);
                const int32_t n = cti_integer(f);
                const std::string name2 = cti_slovo(f);
                if (n < 0 || n > C_NAnim[static_cast<size_t>(kind)])
                    throw EXichtError("TXichtKompKontejner: NactiAnimace: too many anims");
                const int32_t j = k.KompByName(name2);
                if (j < 1)
                    throw EXichtError("TXichtKompKontejner: NactiAnimace: no kompbyname " + name2);
                // A plain pointer to a component owned by this same container. Each component is
                // allocated separately, so the address holds when the list grows but not when the
                // container is replaced.
                c.Animace[static_cast<size_t>(n)] = &k.komp(j);
            }
        }
    }
}

namespace {
// Owns the loaded types, one slot for each name in C_XichtPakFiles, with slot 0 unused.
std::array<std::unique_ptr<TXichtTyp>, C_MaxXichtPaks + 1> XichtPaks;
} // namespace

// Reads a type on its first use and returns the same object afterwards; the caller must not delete
// it. Null means only that the name is unknown, while a known type with bad files throws.
TXichtTyp* AddXichtPak(const std::string& name) {
    for (int32_t t = 1; t <= C_MaxXichtPaks; ++t) {
        if (name != C_XichtPakFiles[static_cast<size_t>(t)]) continue;
        auto& slot = XichtPaks[static_cast<size_t>(t)];
        if (!slot) {
            // A type whose files do not read is not registered: the next use reads it anew.
            auto typ = std::make_unique<TXichtTyp>();
            typ->Init(name + "\\");
            typ->Nacti();
            slot = std::move(typ);
        }
        return slot.get();
    }
    ErrTXT = "XichtPortret: Unavailable facetype " + name;
    return nullptr;
}

// Destroys every type with its components, so all pointers to them, such as XichtTyp and AktKomp
// in a portrait, are invalid afterwards and must not be used.
void FreeXichtPaks() {
    for (auto& t : XichtPaks)
        t.reset();
    ErrTXT.clear();
}

} // namespace kelm

// The text block of one portrait: its face type, voice, name and, for every component kind,
// the component, the four colours with their white shares, the offset and the spread.
#include "core/diag/assertion.h"
#include "faces/face_portrait.h"

namespace kelm {

namespace {

// Reads and writes a portrait as a sequence of keywords and values, with NactiSe taking back the
// block that UlozSe writes. The face type comes first, because component names are looked up in
// it; the kinds follow, each closed by its own end word. Kinds and colours count from 1 and
// index_of keeps that number, so element 0 of the arrays is not used here. Kinds the text leaves
// without a component are filled in after the last end word.
size_t index_of(int32_t i) {
    return static_cast<size_t>(i);
}

// The last element of a folder path ("faces\male\" gives "male").
std::string last_element(std::string folder) {
    // Trailing separators go first; otherwise the cut would fall at the very end and give an empty
    // name.
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    const size_t cut = folder.find_last_of("\\/");
    return cut == std::string::npos ? folder : folder.substr(cut + 1);
}

} // namespace

// With single the opening PORTRET is read here; without it the caller has already taken that word.
// False means the face type could not be had, and the rest of the block is then still unread in f.
bool TXichtPortret::NactiSe(tsoubor& f, bool single) {
    if (single && cti_slovo(f) != "PORTRET")
        xicht_error("XichtPortret: PORTRET expected, expect a crash !");
    if (cti_slovo(f) != "PAK") xicht_error("XichtPortret: PAK expected, expect a crash ;) ");
    XichtTyp = AddXichtPak(last_element(cti_slovo(f)));
    editable = false;
    if (!XichtTyp) return false;
    std::string w = cti_slovo(f);
    // VOICE is optional, so the word is read first and judged afterwards; once it is used up, the
    // next one must be fetched for the check below. Without it Voice keeps the value it had.
    if (w == "VOICE") {
        Voice = static_cast<uint8_t>(cti_integer(f));
        w = cti_slovo(f);
    }
    if (w != "PORT_COMPONENTS")
        xicht_error("XichtPortret: PORT_COMPONENTS expected instead of " + w);
    for (;;) {
        w = cti_slovo(f);
        if (w == "END_OF_PORT_COMPONENTS") break;
        if (w == "NAZEV") {
            Nazev = cti_slovo(f);
            continue;
        }
        if (w != "TYP")
            xicht_error("XichtPortret: END_OF_PORT_COMPONENTS expected instead of " + w);
        const int32_t kind = KompBySlovo(cti_slovo(f));
        for (;;) {
            const std::string t = cti_slovo(f);
            if (t == "END_OF_TYP") break;
            // KompBySlovo gives -1 for an unknown keyword. The words are then passed over up to
            // END_OF_TYP, and the end-of-file word has to stop the loop, or a cut-off file would
            // never leave it.
            if (kind < 1) {
                // A kind this type does not know is skipped whole.
                if (t == ENDOFFILE_WORD)
                    xicht_error("XichtPortret: END_OF_TYP expected instead of " + t);
                continue;
            }
            if (t == "COMP") {
                const std::string name = cti_slovo(f);
                TXichtKompKontejner& k = XichtTyp->kont(kind);
                int32_t i = k.KompByName(name);
                // A name the face type does not have is replaced by a random component of the same
                // kind, so the portrait still reads.
                if (i < 1) i = NahodnaKomponenta(kind);
                // Points into the face type's own components, which must therefore outlive the
                // portrait.
                AktKomp[index_of(kind)] = &k.komp(i);
            } else if (t == "BARVY") {
                for (int32_t s = 1; s <= C_NColorsComp; ++s) {
                    TDefBarva& b = AktivBarvy[index_of(kind)][index_of(s)];
                    b.Barva = cti_hexa(f);
                    b.ProcBile = xicht_read_white(f);
                    // The text holds only the colour and its white share, so the frequency is set
                    // here rather than left over from an earlier colour.
                    b.Cetnost = 0;
                }
            } else if (t == "POSUN") {
                Posun[index_of(kind)].x = xicht_read_coord(f);
                Posun[index_of(kind)].y = xicht_read_coord(f);
            } else if (t == "ROZESUN") {
                Rozesun[index_of(kind)].x = xicht_read_coord(f);
                Rozesun[index_of(kind)].y = xicht_read_coord(f);
            } else {
                xicht_error("XichtPortret: END_OF_TYP expected instead of " + t);
            }
        }
    }
    if (cti_slovo(f) != "END_OF_PORTRET")
        xicht_error("XichtPortret: END_OF_PORTRET expected, expect a crash !");
    // Gives every kind still without a component the first one of its type, so after a true return
    // no kind from 1 to C_NComp holds a null pointer.
    for (int32_t k = 1; k <= C_NComp; ++k) {
        if (AktKomp[index_of(k)]) continue;
        TXichtKompKontejner& c = XichtTyp->kont(k);
        if (c.KompCount() < 1)
            AssertionFailure("No components in component type", __FILE__, __LINE__);
        AktKomp[index_of(k)] = &c.komp(1);
    }
    return true;
}

void TXichtPortret::UlozSe(tsoubor& f) const {
    std::string folder = XichtTyp ? XichtTyp->Adresar : std::string();
    // The folder is written without its closing backslash; parent folders may stay in it, since
    // reading keeps the last element only.
    while (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    zapis_radek(f, "PORTRET");
    odsad(f, 2);
    zapis_slovo(f, "PAK");
    zapis_radek(f, folder);
    // Voice 0 is not written, which the reader accepts as a missing VOICE.
    if (Voice != 0) {
        zapis_slovo(f, "VOICE");
        zapis_integer(f, Voice);
        ukonci_radek(f);
    }
    zapis_radek(f, "PORT_COMPONENTS");
    odsad(f, 2);
    if (!Nazev.empty()) {
        zapis_slovo(f, "NAZEV");
        zapis_radek(f, Nazev);
    }
    for (int32_t k = 1; k <= C_NComp; ++k) {
        zapis_slovo(f, "TYP");
        zapis_radek(f, C_Slova[index_of(k)]);
        odsad(f, 2);
        zapis_slovo(f, "COMP");
        zapis_radek(f, AktKomp[index_of(k)] ? AktKomp[index_of(k)]->Nazev : std::string());
        zapis_slovo(f, "BARVY");
        for (int32_t s = 1; s <= C_NColorsComp; ++s) {
            const TDefBarva& b = AktivBarvy[index_of(k)][index_of(s)];
            // Drops whatever lies above the 24 colour bits, so the number fits six digits:
            // 0xFF201810 is written as 201810.
            zapis_hexa_format(f, static_cast<uint32_t>(b.Barva) & 0xFFFFFF, 6);
            zapis_integer(f, b.ProcBile);
        }
        ukonci_radek(f);
        zapis_slovo(f, "POSUN");
        zapis_integer(f, Posun[index_of(k)].x);
        zapis_integer(f, Posun[index_of(k)].y);
        ukonci_radek(f);
        zapis_slovo(f, "ROZESUN");
        zapis_integer(f, Rozesun[index_of(k)].x);
        zapis_integer(f, Rozesun[index_of(k)].y);
        ukonci_radek(f);
        // Each odsad(f, 2) has its prisad(f, 2) before the matching end word; an unpaired one
        // would shift all the lines after it.
        prisad(f, 2);
        zapis_radek(f, "END_OF_TYP");
    }
    prisad(f, 2);
    zapis_radek(f, "END_OF_PORT_COMPONENTS");
    prisad(f, 2);
    zapis_radek(f, "END_OF_PORTRET");
}

} // namespace kelm

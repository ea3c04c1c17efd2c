// Galleries and the faces of humans.
#include "faces/face_gallery.h"

#include "core/diag/assertion.h"
#include "core/startup/settings_files.h"
#include "core/text/errors.h"
#include "faces/gallery_memory.h"
#include "pictures/layer.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"

#include <algorithm>
#include <list>

namespace kelm {

// Indexed by interface group + 1: group 0 gives "us", group 1 "ru" and group 2 "ar".
const std::array<const char*, 4> sidestring = {"", "us", "ru", "ar"};

namespace {

// The list owns its galleries; std::list keeps them where they are while others come and go.
std::list<std::unique_ptr<TXichtGallery>> galerie;

// A class number outside the table gives the zero kind instead of reading past the array.
TClassType class_kind(int32_t cls) {
    if (cls < 1 || cls > maxclasses) return TClassType{};
    return defhumans.classes[static_cast<size_t>(cls)].class_type;
}

const char* critter_prefix(int32_t cls) {
    switch (cls) {
    case 13:
        return "vakm-";
    case 14:
        return "tygr-";
    case 18:
        return "phor-";
    case 19:
        return "frog-";
    case 20:
        return "ryba-";
    case 21:
        return "kun-";
    default:
        return "";
    }
}

} // namespace

// Numbers 1..9 repeat in threes; every other number, 11 for example, falls in group 0.
int32_t iface_group(int32_t iface) {
    if (iface == 2 || iface == 5 || iface == 8) return 1;
    if (iface == 3 || iface == 6 || iface == 9) return 2;
    return 0;
}

void TXichtGallery::init(const std::string& file_name, const std::string& name) {
    ConfigName = file_name;
    Name = name;
}

// Reads ConfigName into the portraits. A file that cannot be opened raises, while a portrait that
// fails to read only sets Err, so callers have to look at both.
void TXichtGallery::NactiSe() {
    if (isopen) zavri_soubor(ConfigFile);
    otevri_soubor(ConfigFile, ConfigName);
    if (ConfigFile.notloaded) throw EInOutError("File not found: \"" + ConfigName + "\"");
    isopen = true;
    // The guard closes the file and clears isopen on every way out, also when the reader raises.
    struct Close {
        TXichtGallery& g;
        ~Close() {
            zavri_soubor(g.ConfigFile);
            g.isopen = false;
        }
    } close{*this};
    NactiZeSouboru(ConfigFile);
}

// The text is a run of GALLERY ... END_OF_GALLERY blocks closed by END, each holding PORTRET
// entries. Portraits are appended to those already held and numbered on across blocks.
void TXichtGallery::NactiZeSouboru(tsoubor& f) {
    Err = false;
    for (;;) {
        const std::string w = cti_slovo(f);
        if (w == "END") break;
        if (w != "GALLERY") xicht_error("END expected instead of " + w);
        for (;;) {
            const std::string p = cti_slovo(f);
            if (p == "END_OF_GALLERY") break;
            if (p != "PORTRET") xicht_error("END_OF_GALLERY expected instead of " + p);
            if (PortretCount() >= C_MaxPortretu)
                xicht_error("More than " + std::to_string(C_MaxPortretu) + " portraits in " +
                            ConfigName);
            auto portrait = std::make_unique<TXichtPortret>();
            // The first portrait that fails ends the reading: those before it stay, the error text
            // is copied from the global one, and saved is not set.
            if (!portrait->NactiSe(f, false)) {
                Err = true;
                this->ErrTXT = kelm::ErrTXT;
                return;
            }
            PridejPortret(std::move(portrait));
        }
    }
    saved = true;
}

void TXichtGallery::PridejPortret(std::unique_ptr<TXichtPortret> portrait) {
    if (portrait) Portret.push_back(std::move(portrait));
}

// The caller gets its own portrait, so dressing or recolouring it leaves the gallery's one as it
// was.
std::unique_ptr<TXichtPortret> TXichtGallery::DejPortret(int32_t n) const {
    if (n < 1 || n > PortretCount() || !Portret[static_cast<size_t>(n - 1)]) return nullptr;
    return Portret[static_cast<size_t>(n - 1)]->VytvorKopii();
}

TXichtGallery* FindGallery(const std::string& name) {
    for (auto& g : galerie)
        if (g->Name == name) return g.get();
    return nullptr;
}

// A gallery already registered is returned without reading its file again.
TXichtGallery* AddGallery(const std::string& name) {
    if (TXichtGallery* g = FindGallery(name)) return g;
    auto g = std::make_unique<TXichtGallery>();
    g->init("Gallery\\" + name + ".xgl", name);
    // Read before it joins the list, so a file that raises leaves no half-made gallery registered.
    g->NactiSe();
    galerie.push_back(std::move(g));
    return galerie.back().get();
}

// Takes ownership. If the name is already registered, that gallery is returned and the one passed
// in is destroyed. Lookups compare the gallery's own Name, so the caller must have set it to the
// same name.
TXichtGallery* AddGallery2(const std::string& name, std::unique_ptr<TXichtGallery> gallery) {
    if (TXichtGallery* g = FindGallery(name)) return g;
    if (!gallery) return nullptr;
    galerie.push_back(std::move(gallery));
    return galerie.back().get();
}

// Destroys the gallery with its portraits, so pointers got from FindGallery or AddGallery for it
// become invalid.
void FreeGallery(const std::string& name) {
    galerie.remove_if([&](const auto& g) { return g->Name == name; });
}

void FreeGalleries() {
    galerie.clear();
}

std::vector<TXichtGallery*> Galleries() {
    std::vector<TXichtGallery*> out;
    for (auto& g : galerie)
        out.push_back(g.get());
    return out;
}

// Counts the full-size work pictures at two bytes a pixel; the reduced portraits and the talking
// frames are not included.
int64_t galleries_picture_bytes() {
    int64_t n = 0;
    for (const auto& g : galerie)
        for (const auto& p : g->Portret)
            if (p && p->layer) n += int64_t(p->layer->dx) * p->layer->dy * 2;
    return n;
}

// With nactidata the old background's data is released before the choice and the new one's loaded
// after it, since both calls act on the component chosen at that moment. If neither the named
// background nor "pozadi1" exists, the old choice stays.
void face_background_iface(TXichtPortret* p, bool dulezity, int32_t iface, bool nactidata) {
    if (!p) return;
    if (nactidata) p->ZapomenDataKomp(C_Pozadi);
    const std::string name =
        std::string(XichtBacks[static_cast<size_t>(iface_group(iface))]) + (dulezity ? "br" : "");
    if (!p->VyberKomponentu(C_Pozadi, name)) p->VyberKomponentu(C_Pozadi, "pozadi1");
    if (nactidata) p->NactiDataKomp(C_Pozadi);
}

// Tries the player's interface first and then each lower one until a foreground is found. Class 14
// with interface 6 tries "tygr-ar", then "tygr-ru" for 5 and "tygr-us" for 4, and so on down to 1.
void face_critter_iface(TXichtPortret* p, int32_t cls, int32_t iface, bool nactidata) {
    if (!p) return;
    for (;;) {
        if (nactidata) p->ZapomenDataKomp(C_Popredi);
        const std::string prefix = critter_prefix(cls);
        const std::string name =
            prefix.empty() ? "" : prefix + sidestring[static_cast<size_t>(iface_group(iface)) + 1];
        const bool found = p->VyberKomponentu(C_Popredi, name);
        if (nactidata) p->NactiDataKomp(C_Popredi);
        if (found || iface <= 1) return;
        // Every number above the last interface (9) falls in group 0: the one try stands for
        // them all, and the walk goes on at 9.
        iface = std::min(iface - 1, 9);
    }
}

std::unique_ptr<TXichtPortret> random_face(int32_t sex, int32_t, int32_t nation, int32_t cls,
                                           uint32_t side_colour, bool dulezity, int32_t iface) {
    if (sex < 1 || sex > 3)
        AssertionFailure("UXichty.random_face: invalid sex", __FILE__, __LINE__);
    const TClassType ct = class_kind(cls);
    int32_t type = sex;
    // These kinds use the ape face type whatever the sex.
    if (ct == clt_apeman || ct == clt_critter || ct == clt_tiger) type = C_Ape;
    TXichtTyp* typ = AddXichtPak(C_XichtPakFiles[static_cast<size_t>(type)]);
    if (!typ) return nullptr;
    auto p = std::make_unique<TXichtPortret>(typ);
    // The traits weigh every choice below, so they are set first.
    p->SetVlast(nation);
    p->VyberNahodneKomponentyVl();
    face_background_iface(p.get(), dulezity, iface, false);
    // The side colour must be set before the colours are chosen, because that step copies it into
    // the clothes. The clothes picked with the other components are replaced by ones that suit the
    // class.
    p->NastavBarvuStrany(side_colour);
    p->NahodneSatyVl(Getpov_fnames(cls));
    p->VyberNahodneBarvyPovVl();
    // Comes after the colour choice, which would overwrite these hair slots.
    if (cls == cl_noble) {
        p->VyberKomponentu(C_Vlasy, "noble1");
        p->NastavBarvuVlasu(0, 85, 1);
        p->NastavBarvuVlasu(static_cast<int32_t>(side_colour & 0xFFFFFF), 85, 4);
    }
    if (ct == clt_critter || ct == clt_tiger) face_critter_iface(p.get(), cls, iface, false);
    return p;
}

// The stored face keeps its features and colours; only the side colour, clothes and background are
// set anew. A bad number or empty slot gives nil, but a gallery file that cannot be opened raises
// from AddGallery.
std::unique_ptr<TXichtPortret> face_from_gallery(const std::string& gallery, int32_t face_number,
                                                 int32_t nation, int32_t cls, uint32_t side_colour,
                                                 bool dulezity, int32_t iface) {
    TXichtGallery* g = AddGallery(gallery);
    if (!g || face_number < 1 || face_number > g->PortretCount()) return nullptr;
    auto p = g->DejPortret(face_number);
    if (!p) return nullptr;
    p->NastavBarvuStrany(side_colour);
    // A copy does not carry the traits over, and the choice of clothes needs them.
    p->SetVlast(nation);
    p->NahodneSatyVl(Getpov_fnames(cls));
    face_background_iface(p.get(), dulezity, iface, false);
    return p;
}

} // namespace kelm

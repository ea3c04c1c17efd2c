// Face types: the parts from which character portraits are composed (backgrounds, necks, faces,
// eyes, mouths, hair, clothing, ...), their placement points, colour kinds and draw order, and the
// readers of the five definition files of a face type in the face archive ("male\dro", "dep",
// "cmp", "col" and "ani"). A face type is read once by name and lives until program end.
#pragma once

#include "core/diag/exception.h"
#include "core/text/soubor.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

// Component kinds.
constexpr int32_t C_Pozadi = 1;
constexpr int32_t C_Krk = 2;
constexpr int32_t C_Oblicej = 3;
constexpr int32_t C_Lice = 4;
constexpr int32_t C_Oci = 5;
constexpr int32_t C_Nos = 6;
constexpr int32_t C_Pusa = 7;
constexpr int32_t C_Ucho = 8;
constexpr int32_t C_Oboci = 9;
constexpr int32_t C_Vlasy = 10;
constexpr int32_t C_Vousy = 11;
constexpr int32_t C_Saty = 12;
constexpr int32_t C_Bryle = 13;
constexpr int32_t C_Popredi = 14;
constexpr int32_t C_NComp = 14;

extern const std::array<const char*, C_NComp + 1> C_Slova;
extern const std::array<const char*, C_NComp + 1> C_Zkratky;
extern const std::array<const char*, C_NComp + 1> C_Nazvy;
extern const std::array<int32_t, C_NComp + 1> C_NAnim;

// Colour kinds 1..11 (0: none).
constexpr int32_t C_NColorTypes = 11;
constexpr int32_t C_BarvaKuze = 2;
constexpr int32_t C_BarvaVlasu = 3;
constexpr int32_t C_BarvaStrany = 10;

// Properties.
constexpr int32_t C_NVlast = 5;
constexpr int32_t C_XAmerican = 1;
constexpr int32_t C_XArab = 2;
constexpr int32_t C_XRus = 3;
constexpr int32_t C_XSila = 4;
constexpr int32_t C_XStari = 5;
constexpr int32_t C_VlastDef = 50;
extern const std::array<const char*, C_NVlast + 1> C_Vlast;

// Face types.
constexpr int32_t C_Male = 1;
constexpr int32_t C_Female = 2;
constexpr int32_t C_Ape = 3;
constexpr int32_t C_MaxXichtPaks = 3;
extern const std::array<const char*, C_MaxXichtPaks + 1> C_XichtPakFiles;

// Limits.
constexpr int32_t C_MaxKomp = 200;
constexpr int32_t C_MaxBarev = 200;
constexpr int32_t C_MaxDrawOrder = 200;
constexpr int32_t C_MaxUmistBodu = 10;
constexpr int32_t C_MaxDepend = 50;
constexpr int32_t C_NSubComp = 4;
constexpr int32_t C_NColorsComp = 4;
constexpr int32_t C_MaxPortretu = 200;
constexpr int32_t C_DPX = 160;
constexpr int32_t C_DPY = 200;
constexpr int32_t C_ScaleDownFactor = 2;
constexpr int32_t C_NormInt = 1000000;
constexpr int32_t C_AnimMaxPoc = 4;
constexpr int32_t C_NPortAnim = 20;
// A part picture larger than this many pixels is refused (four times the work picture).
constexpr int32_t C_MaxPicPixels = 128000;

// Structural errors of the definition files and portraits.
class EXichtError : public Exception {
public:
    using Exception::Exception;
};

// The error texts of the face files: "Xicht ERROR: " + text.
[[noreturn]] void xicht_error(const std::string& text);

// Text left by the last failed AddXichtPak (cleared by FreeXichtPaks).
extern std::string ErrTXT;

// A coordinate and a white share of a face file, kept to their ranges.
int32_t xicht_read_coord(tsoubor& f);
int32_t xicht_read_white(tsoubor& f);

// The component kind of a keyword (exact), -1 for any other word.
int32_t KompBySlovo(const std::string& word);

struct TXichtPoint {
    int32_t x = 0, y = 0;
};
struct TXichtRange {
    int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

struct TBod {
    TXichtPoint Pozice;
    TXichtRange MaxPosun;
    TXichtRange MaxRozesun;
    TXichtPoint Nahod;
};

// One picture of a component: 8-bit shade indices (0 transparent) or 16-bit colours.
struct TXichtSubKomp {
    std::string FileName;
    TXichtPoint Ref;
    bool Orezat = false;
    std::vector<uint8_t> data8;
    std::vector<uint16_t> data16;
    uint16_t dx = 0, dy = 0;
    uint8_t bits = 0;
    bool Loaded() const { return bits != 0; }

    // Reads the picture at the face archive path.
    void NactiSe(const std::string& path);
    void ZapomenData();
};

// Decodes a part picture (bits, dx, dy, pixels) into sub; path names it in errors.
void decode_xicht_picture(const std::vector<uint8_t>& bytes, const std::string& path,
                          TXichtSubKomp& sub);

struct TDefBarva {
    int32_t Barva = 0;
    int32_t ProcBile = 0;
    int32_t Cetnost = 0;
    double Vaha = 0;
    std::array<int32_t, C_NVlast + 1> Vlastnosti{0, 50, 50, 50, 50, 50};
};

struct TDruhBarvy {
    int32_t Typ = 0;
    std::string Nazev;
    std::vector<TDefBarva> Barva; // Barva[i - 1] is colour i
    int32_t BarvaCount() const { return static_cast<int32_t>(Barva.size()); }
    int32_t Aktivni = 0;
    int32_t Defaultni = 0;
};

struct TDrawOrderItem {
    int32_t Komp = 0;
    int32_t SubKomp = 0;
    char Co = 'N';
};

struct TXichtKompKontejner;

struct TXichtKomp {
    int32_t Typ = 0;
    std::string Nazev;
    std::string Source;
    int32_t Cetnost = 0;
    int32_t Druh = 0;
    std::string Signatura;
    bool JeAnimace = false;
    std::array<TXichtKomp*, C_AnimMaxPoc + 1> Animace{};
    std::array<int32_t, C_NVlast + 1> Vlastnosti{0, 50, 50, 50, 50, 50};
    double Vaha = 0;
    TXichtKompKontejner* Parent = nullptr;
    uint16_t PicRead = 0;
    std::array<std::unique_ptr<TXichtSubKomp>, C_NSubComp + 1> Pic;
    std::vector<TBod> UmistBody; // UmistBody[k - 1] is point k
    int32_t UmistBodyCount() const { return static_cast<int32_t>(UmistBody.size()); }

    TXichtKomp* VratAnimaci(int32_t pos);
    void NactiData();
    void ZapomenData();
};

struct TXichtKompKontejner {
    int32_t Typ = 0;
    std::string Adresar, Source, Nazev, Zkratka, Slovo, KompPath;
    bool SRozesunem = false;
    int32_t Bits = 8;
    int32_t Usual = 1;
    bool SMaskou = false, InverzniMaska = false, SColMaskou = false;
    std::vector<std::unique_ptr<TXichtKomp>> Komp; // Komp[i - 1] is component i
    int32_t KompCount() const { return static_cast<int32_t>(Komp.size()); }
    TXichtKomp& komp(int32_t i) { return *Komp[static_cast<size_t>(i - 1)]; }
    std::array<int32_t, C_MaxUmistBodu + 1> TypUmistBodu{};
    int32_t TypUmistBoduCount = 0;
    std::array<int32_t, C_NComp + 1> TypNaUmBod{};
    std::vector<int32_t> Zavislost;
    int32_t OpacnaZavislost = 0;
    int32_t StinSubKomp = -1;
    std::array<int32_t, C_NColorsComp + 1> Barvy{};

    int32_t KompByName(const std::string& name) const;
    void NactiData();
};

struct TXichtTyp {
    std::string Adresar;
    tsoubor ConfigFile;
    std::array<std::unique_ptr<TXichtKompKontejner>, C_NComp + 1> Typ;
    std::array<std::unique_ptr<TDruhBarvy>, C_NColorTypes + 1> DruhyBarev;
    std::vector<TDrawOrderItem> PoradiKresleni;
    int32_t PoradiKresleniCount() const { return static_cast<int32_t>(PoradiKresleni.size()); }
    TDefBarva NeznamaBarva;

    TXichtKompKontejner& kont(int32_t kind) { return *Typ[static_cast<size_t>(kind)]; }
    const TXichtKompKontejner& kont(int32_t kind) const { return *Typ[static_cast<size_t>(kind)]; }

    void Init(const std::string& folder);
    // Reads the definition files: draw order, dependencies, components, colours, animations.
    void Nacti();
    void NactiData();

    // The readers of the single files, from an opened file.
    void NactiPoradiKresleni(tsoubor& f);
    void NactiZavislosti(tsoubor& f);
    void NactiKomp(tsoubor& f);
    void NactiBarvy(tsoubor& f);
    void NactiAnimace(tsoubor& f);

private:
    void NactiKontejner(tsoubor& f, TXichtKompKontejner& k);
    void NactiKomponentu(tsoubor& f, TXichtKompKontejner& k, TXichtKomp& c);
    void NactiDruhBarvy(tsoubor& f, TDruhBarvy& d);
};

// The registered face type of "male", "female" or "ape" (read on first use); nil with ErrTXT
// for another name.
TXichtTyp* AddXichtPak(const std::string& name);
void FreeXichtPaks();

} // namespace kelm

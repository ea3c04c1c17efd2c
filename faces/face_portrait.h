// A character's portrait (`TXichtPortret`): one component of each kind of a face type, four
// colours of each kind, offsets, spreads, a name and a voice. It chooses components and colours
// at random (plainly by frequency, weighted by nation, strength and age, or by profession for
// clothing), composes them in the face type's draw order into a 160 x 200 work picture with shade
// palettes, masks and shadows, halves that into the 80 x 100 portrait, and pre-draws the talking
// frames (five mouths, fifteen eye and eyebrow frames). It reads and writes its text block.
//
// The unit model holds portraits through the operations it calls; they are virtual, so that its
// tests can stand in a portrait whose answers they fix.
#pragma once

#include "faces/face_types.h"
#include "pictures/layer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace kelm {

// A picture with the point at which it is pasted.
struct TXichtRefLayer {
    PLayer layer;
    POGLLayer ogllayer;
    TXichtPoint ref;
};

struct TXichtPortret {
    explicit TXichtPortret(TXichtTyp* typ = nullptr);
    virtual ~TXichtPortret();
    TXichtPortret(const TXichtPortret&) = delete;
    TXichtPortret& operator=(const TXichtPortret&) = delete;

    TXichtTyp* XichtTyp = nullptr;
    std::array<TXichtKomp*, C_NComp + 1> AktKomp{};
    std::array<TXichtPoint, C_NComp + 1> Ref{};
    std::array<std::array<TDefBarva, C_NColorsComp + 1>, C_NComp + 1> AktivBarvy{};
    TDefBarva BarvaStrany;
    std::string Nazev;
    uint8_t Voice = 0;
    std::array<TXichtPoint, C_NComp + 1> Rozesun{};
    std::array<TXichtPoint, C_NComp + 1> Posun{};
    TRect ClipRect;
    bool clip = false;
    TRect rsrc, rdst;
    TXichtRefLayer Portret;
    std::array<std::array<TXichtRefLayer, 5>, 3> Vrsek;
    std::array<int32_t, 3> VrsekActive{};
    std::array<int32_t, 3> VrsekGen{};
    std::array<TXichtRefLayer, 5> Spodek;
    int32_t SpodekActive = 0, SpodekGen = 0;
    TRect VrsekMinMax, SpodekMinMax;
    std::array<TXichtKomp*, C_NComp + 1> tempkomp{};
    bool Dogenerovano = false;
    bool dead = false;
    PLayer layer;
    bool editable = true;
    std::array<uint16_t, 256> HPal{};
    std::vector<uint8_t> Maska;
    bool InverzniMaska = false;
    std::string Signatura;
    std::array<bool, C_NComp + 1> HideKomps{}, LockKomps{};
    std::array<bool, C_NColorTypes + 1> LockBarvy{};
    std::array<int32_t, C_NVlast + 1> Vlastnosti{0, 50, 50, 50, 50, 50};

    std::unique_ptr<TXichtPortret> VytvorKopii() const;
    void ZapomenLayer();

    // Loading and releasing the chosen components' pictures (use-counted).
    virtual void NactiData();
    virtual void NactiDataKomp(int32_t kind);
    virtual void NactiDataAnimaci();
    virtual void NactiDataAnimaciKomp(int32_t kind);
    virtual void ZapomenDataKomp(int32_t kind);
    virtual void ZapomenDataAnimaciKomp(int32_t kind);

    // Random choice.
    int32_t NahodnaKomponenta(int32_t kind);
    int32_t NahodnaKomponentaVl(int32_t kind);
    int32_t NahodnaKomponentaPovVl(int32_t kind, const std::string& profession);
    void VyberNahodneKomponenty();
    void VyberNahodneKomponentyVl();
    virtual void NahodneSatyVl(const std::string& profession);
    bool VyberKomponentu(int32_t kind, const std::string& name);
    void NahodnaAktivniBarva(int32_t colour_kind);
    void NahodnaAktivniBarvaVl(int32_t colour_kind);
    void VyberAktivniBarvy();
    void VyberAktivniBarvyPov();
    void VyberNahodneBarvy();
    void VyberNahodneBarvyPovVl();
    void SetDefVlast();
    virtual void SetVlast(int32_t nation);
    virtual void NastavBarvuStrany(uint32_t colour);
    void NastavBarvuVlasu(int32_t colour, int32_t white, int32_t slot);
    virtual uint32_t VratBarvuKuze(int32_t shade) const;
    virtual uint32_t VratBarvuVlasu(int32_t shade) const;
    virtual void PripravSignaturu();

    // Drawing.
    void VytvorPaletu(int32_t kind);
    void PrepoctiRefBody();
    void PripravPortret(bool with_clip);
    virtual void GenerujPortret();
    virtual void GenerujAnimace();
    void InitOrezXicht();
    void GenerujMinMax();
    void GenerujSpodek(int32_t m);
    void GenerujVrsek(int32_t b, int32_t e);
    void ZapomenOrezXichtData();
    void Kresli(tlayer* dest) const;
    void Pusa(int32_t n, tlayer* dest);
    void Oci(int32_t n, tlayer* dest);
    void Oboci(int32_t n, tlayer* dest);

    // The text block: false when the face type it names is unavailable (ErrTXT tells which).
    bool NactiSe(tsoubor& f, bool single);
    void UlozSe(tsoubor& f) const;

private:
    // The work-picture position of sub-component s of a kind, spread included.
    TXichtPoint SubPos(int32_t kind, int32_t s) const;
    // The kind shows frame n of its component saved in tempkomp.
    void UseFrame(int32_t kind, int32_t n);
    // The face and cheeks drawn with mouth frame m.
    void FaceForMouth(int32_t m);
    int32_t WeightedWalk(int32_t kind, const std::string* profession);
    void GenerujFrame(TXichtRefLayer& out, const TRect& rect, const char* name);
};

// The 24-bit colour (0xRRGGBB) of shade 0..63 of a colour with its white share.
uint32_t VratBarvu(int32_t colour, int32_t white, int32_t shade);
// The weight of a component or colour for the portrait's properties.
double xicht_weight(int32_t cetnost, const std::array<int32_t, C_NVlast + 1>& own,
                    const std::array<int32_t, C_NVlast + 1>& wanted);

} // namespace kelm

// The face portrait record (`TXichtPortret`) as the unit model uses it: a human's face, with its
// name, voice, signature and dead flag, made by the face generator when the human is created and
// recoloured when the human changes side. Composing the pictures (components, colours, the
// talking frames) is the face generator's; this record keeps what the unit model reads and
// writes, and the operations it calls are virtual so that the generator fills them in.
//
// This header is also how the unit model reaches the face generator and the name generator: the
// hooks below are set by the generator when it starts. Without it, humans are created without a
// portrait and without a generated name. Record and hooks sit with the unit creators that call
// them, so the creators need nothing of the drawing above them; the generator derives from the
// record.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kelm {

// The face component kind of clothing.
constexpr int32_t xicht_komp_saty = 12;

struct TXichtPortret {
    virtual ~TXichtPortret() = default;

    // The character's name and voice carried by the portrait (a gallery portrait brings both).
    std::string Jmeno;
    uint8_t Voice = 0;
    bool dead = false;
    // Prepared by PripravSignaturu: the hair kind in decimal, a blank, the hair and beard codes.
    std::string Signatura;
    uint32_t BarvaStrany = 0x808080;
    // Nation weights 1..3 (50 each by default; SetVlast gives the nation 100 and the others 0).
    std::array<int32_t, 4> Vlast{0, 50, 50, 50};

    virtual void NactiData() {}
    virtual void NactiDataAnimaci() {}
    virtual void NactiDataKomp(int32_t) {}
    virtual void NactiDataAnimaciKomp(int32_t) {}
    virtual void ZapomenDataKomp(int32_t) {}
    virtual void ZapomenDataAnimaciKomp(int32_t) {}
    virtual void GenerujPortret() {}
    virtual void GenerujAnimace() {}
    virtual void NastavBarvuStrany(uint32_t colour) { BarvaStrany = colour; }
    virtual void SetVlast(int32_t nation) {
        Vlast = {0, 50, 50, 50};
        if (nation >= 1 && nation <= 3) {
            Vlast = {0, 0, 0, 0};
            Vlast[static_cast<size_t>(nation)] = 100;
        }
    }
    virtual void NahodneSatyVl(const std::string&) {}
    // 24-bit colours of the skin and the hair at a shade index.
    virtual uint32_t VratBarvuKuze(int32_t) const { return 0; }
    virtual uint32_t VratBarvuVlasu(int32_t) const { return 0; }
    virtual void PripravSignaturu() {}
};

// What the face generator is asked for: sex 1..3, face number, nation, the interface side, the
// important flag, the side colour and the class.
struct TFaceRequest {
    int32_t sex = 0;
    int32_t face_number = 0;
    int32_t nation = 0;
    int32_t iface_side = 0;
    bool important = false;
    uint32_t side_colour = 0;
    int32_t class_number = 0;
    std::string gallery;
};

// A random face (random_face) or one from a gallery (face_from_gallery).
inline std::function<std::shared_ptr<TXichtPortret>(const TFaceRequest&)> random_face_hook;
inline std::function<std::shared_ptr<TXichtPortret>(const TFaceRequest&)> face_from_gallery_hook;
// Background of a portrait: by importance (face_background_iface) or by creature class
// (face_critter_iface), for the interface side.
inline std::function<void(TXichtPortret&, bool important, int32_t iface_side)>
    face_background_iface_hook;
inline std::function<void(TXichtPortret&, int32_t class_number, int32_t iface_side)>
    face_critter_iface_hook;
// Releases the interface portrait images of a unit number (DestroyFaceList).
inline std::function<void(int32_t unit_number)> DestroyFaceList_hook;
// A name from name table 1..4 for the sex (BioGetName with index 0: a random one).
inline std::function<std::string(int32_t table, int32_t sex, int32_t& index)> BioGetName_hook;

} // namespace kelm

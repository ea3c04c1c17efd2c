// How the unit model reaches the face generator and the name generator: the unit creators call
// the hooks below, which the programs' wiring points at the generator (faces/) and which tests may
// replace with portraits of their own. The portrait record itself is the generator's
// `TXichtPortret`; its operations that the unit model calls are virtual.
#pragma once

#include "faces/face_portrait.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kelm {

// The face component kind of clothing.
constexpr int32_t xicht_komp_saty = C_Saty;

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
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_MAP_FACE_PORTRAIT_SINGLE_HOOKS(X)                                                     \
    X(kelm, random_face_hook)                                                                      \
    X(kelm, face_from_gallery_hook)                                                                \
    X(kelm, face_background_iface_hook)                                                            \
    X(kelm, face_critter_iface_hook)                                                               \
    X(kelm, DestroyFaceList_hook)                                                                  \
    X(kelm, BioGetName_hook)

// The generators' answers in the shape of the hooks above, which the wiring binds. A face type
// whose files are missing or broken leaves the human without a portrait; the reason goes to the
// debug log.
std::shared_ptr<TXichtPortret> random_face_of(const TFaceRequest& q);
std::shared_ptr<TXichtPortret> face_from_gallery_of(const TFaceRequest& q);
void face_background_of(TXichtPortret& p, bool important, int32_t iface_side);
void face_critter_of(TXichtPortret& p, int32_t class_number, int32_t iface_side);
// A dead-unit record's portrait: a copy of the human's, marked dead (drawn grey) and drawn anew.
std::shared_ptr<TXichtPortret> dead_portrait_of(const TXichtPortret& portrait);

} // namespace kelm

// The unit creators' face and name hooks, pointed at the face generator and the name generator.
#include "core/diag/debug_log.h"
#include "faces/bio_names.h"
#include "faces/face_gallery.h"
#include "map/face_portrait.h"

namespace kelm {

namespace {

// A face type or gallery that cannot be read leaves the human without a portrait.
template <class Make> std::shared_ptr<TXichtPortret> guarded(Make make) {
    try {
        return std::shared_ptr<TXichtPortret>(make());
    } catch (const Exception& e) {
        DebugLog(LOG_ENGINE, "Face not made: " + e.Message());
        return nullptr;
    }
}

} // namespace

std::shared_ptr<TXichtPortret> random_face_of(const TFaceRequest& q) {
    return guarded([&] {
        return random_face(q.sex, q.face_number, q.nation, q.class_number, q.side_colour,
                           q.important, q.iface_side);
    });
}

std::shared_ptr<TXichtPortret> face_from_gallery_of(const TFaceRequest& q) {
    return guarded([&] {
        return face_from_gallery(q.gallery, q.face_number, q.nation, q.class_number, q.side_colour,
                                 q.important, q.iface_side);
    });
}

void face_background_of(TXichtPortret& p, bool important, int32_t iface) {
    face_background_iface(&p, important, iface, true);
}

void face_critter_of(TXichtPortret& p, int32_t cls, int32_t iface) {
    face_critter_iface(&p, cls, iface, true);
}

std::shared_ptr<TXichtPortret> dead_portrait_of(const TXichtPortret& portrait) {
    return guarded([&] {
        std::unique_ptr<TXichtPortret> copy = portrait.VytvorKopii();
        copy->dead = true;
        copy->NactiData();
        copy->GenerujPortret();
        return copy;
    });
}

} // namespace kelm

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

void InstallFaceHooks() {
    random_face_hook = [](const TFaceRequest& q) {
        return guarded([&] {
            return random_face(q.sex, q.face_number, q.nation, q.class_number, q.side_colour,
                               q.important, q.iface_side);
        });
    };
    face_from_gallery_hook = [](const TFaceRequest& q) {
        return guarded([&] {
            return face_from_gallery(q.gallery, q.face_number, q.nation, q.class_number,
                                     q.side_colour, q.important, q.iface_side);
        });
    };
    face_background_iface_hook = [](TXichtPortret& p, bool important, int32_t iface) {
        face_background_iface(&p, important, iface, true);
    };
    face_critter_iface_hook = [](TXichtPortret& p, int32_t cls, int32_t iface) {
        face_critter_iface(&p, cls, iface, true);
    };
    BioGetName_hook = [](int32_t table, int32_t sex, int32_t& nationality) {
        return BioGetName(table, sex, nationality);
    };
}

} // namespace kelm

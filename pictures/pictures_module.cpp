// The end of the pictures unit; see pictures_module.h.
#include "pictures/pictures_module.h"

#include "pictures/color_profile.h"
#include "pictures/layer.h"
#include "pictures/palette_registry.h"
#include "pictures/pic_registration.h"
#include "pictures/picset.h"

namespace kelm {

void PicturesModuleFinalization() {
    regpic_done();
    layers_done();
    picsets_done();
    destroy_coldefs();
    palette_registry_done();
}

} // namespace kelm

// Fuzzes the face definition readers. The input is split at bytes 0x01 into the five definition
// files of the face type "male" (draw order, dependencies, components, colours, animations), a
// gallery, and a part picture. Each file is read on its own, then the whole type with the gallery's
// portraits, which are composed with their talking frames: malformed data gives an exception,
// never a crash, a hang or an allocation the data asks for.
#include "core/text/file_hooks.h"
#include "faces/face_gallery.h"
#include "faces/face_types.h"
#include "pictures/layer.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, std::string> files;

void serve(kelm::TTextFile& txt, const std::string& name) {
    auto it = files.find(name);
    if (it != files.end())
        txt.AssignMemory(name, std::vector<uint8_t>(it->second.begin(), it->second.end()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    static const bool hooked = [] {
        GameFileHooks.FaceAssignTextFile = serve;
        GameFileHooks.AssignTextFile = serve;
        GameFileHooks.Exists = [](const std::string& name) { return files.count(name) > 0; };
        layers_init();
        return true;
    }();
    (void)hooked;
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 1 && parts.size() < 7)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    parts.resize(7);
    const char* names[] = {"male\\dro", "male\\dep", "male\\cmp",
                           "male\\col", "male\\ani", "Gallery\\fuzz.xgl"};
    files.clear();
    for (size_t i = 0; i < 6; ++i)
        files[names[i]] = parts[i];

    TXichtTyp single;
    single.Init("male\\");
    void (TXichtTyp::*readers[])(tsoubor&) = {&TXichtTyp::NactiPoradiKresleni,
                                              &TXichtTyp::NactiZavislosti, &TXichtTyp::NactiKomp,
                                              &TXichtTyp::NactiBarvy, &TXichtTyp::NactiAnimace};
    for (size_t i = 0; i < 5; ++i) {
        tsoubor f;
        try {
            otevri_soubor_face(f, names[i]);
            (single.*readers[i])(f);
        } catch (const Exception&) {
        }
    }
    try {
        TXichtGallery* g = AddGallery("fuzz");
        for (auto& p : g->Portret) {
            p->NactiData();
            p->GenerujPortret();
            p->GenerujAnimace();
        }
    } catch (const Exception&) {
    }
    TXichtSubKomp sub;
    try {
        decode_xicht_picture(std::vector<uint8_t>(parts[6].begin(), parts[6].end()), "fuzz", sub);
    } catch (const Exception&) {
    }
    FreeGalleries();
    FreeXichtPaks();
    return 0;
}

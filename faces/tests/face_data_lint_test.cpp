// The lint of the shipped face set: every face type reads with every picture it names, and every
// name that another file or the game gives it (backgrounds, the noble's hair, the professions'
// clothing, the animals' foregrounds, the gallery's components) is there.
#include "core/startup/settings_files.h"
#include "faces/face_gallery.h"
#include "faces/tests/demo_faces.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"

namespace kelm::test {
namespace {

bool has(TXichtTyp* t, int32_t kind, const std::string& name) {
    return t->kont(kind).KompByName(name) >= 1;
}

TEST_F(DemoFaces, ShippedFaceSetIsComplete) {
    for (int32_t type = 1; type <= C_MaxXichtPaks; ++type) {
        const std::string name = C_XichtPakFiles[static_cast<size_t>(type)];
        TXichtTyp* t = AddXichtPak(name);
        ASSERT_TRUE(t) << name;
        t->NactiData();
        for (int32_t k = 1; k <= C_NComp; ++k) {
            TXichtKompKontejner& c = t->kont(k);
            EXPECT_NE(c.Komp[0]->Nazev, "NONE! check color depth") << name << " " << c.Slovo;
            for (auto& komp : c.Komp)
                for (auto& pic : komp->Pic)
                    if (pic) {
                        EXPECT_TRUE(pic->Loaded())
                            << name << "\\" << c.KompPath << "\\" << pic->FileName;
                    }
        }
        for (const std::string& back : XichtBacks) {
            EXPECT_TRUE(has(t, C_Pozadi, back)) << name << " " << back;
            EXPECT_TRUE(has(t, C_Pozadi, back + "br")) << name << " " << back;
        }
        EXPECT_TRUE(has(t, C_Pozadi, "pozadi1")) << name;
        EXPECT_TRUE(has(t, C_Vlasy, "noble1")) << name;
    }
    // Every human class of the rules dresses in its profession's clothing; every animal class
    // has its foreground for each interface.
    for (int32_t cls = 1; cls <= maxclasses; ++cls) {
        const tdefclass& d = defhumans.classes[static_cast<size_t>(cls)];
        if (d.name.empty()) continue;
        if (d.class_type >= clt_soldier && d.class_type <= clt_noble) {
            for (const char* type : {"male", "female"}) {
                TXichtTyp* t = AddXichtPak(type);
                bool found = false;
                for (auto& k : t->kont(C_Saty).Komp)
                    found = found || k->Nazev.find(Getpov_fnames(cls)) != std::string::npos;
                EXPECT_TRUE(found) << type << " has no clothing for class " << cls;
            }
        }
        if (d.class_type == clt_critter || d.class_type == clt_tiger) {
            TXichtPortret p(AddXichtPak("ape"));
            for (int32_t iface = 1; iface <= 3; ++iface) {
                p.AktKomp[C_Popredi] = nullptr;
                face_critter_iface(&p, cls, iface, false);
                EXPECT_TRUE(p.AktKomp[C_Popredi]) << "class " << cls << " interface " << iface;
            }
        }
    }
}

TEST_F(DemoFaces, GalleryNamesComponentsThatExist) {
    tsoubor f;
    otevri_soubor(f, "Gallery\\demo.xgl");
    ASSERT_FALSE(f.notloaded);
    TXichtTyp* type = nullptr;
    int32_t kind = 0;
    int32_t checked = 0;
    for (std::string w = cti_slovo(f); w != ENDOFFILE_WORD; w = cti_slovo(f)) {
        if (w == "PAK") {
            type = AddXichtPak(cti_slovo(f));
            ASSERT_TRUE(type);
        } else if (w == "TYP") {
            kind = KompBySlovo(cti_slovo(f));
            ASSERT_GE(kind, 1);
        } else if (w == "COMP") {
            const std::string name = cti_slovo(f);
            ASSERT_TRUE(type);
            EXPECT_TRUE(has(type, kind, name)) << name;
            ++checked;
        }
    }
    zavri_soubor(f);
    EXPECT_GT(checked, 0);
}

} // namespace
} // namespace kelm::test

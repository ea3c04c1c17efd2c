// Galleries of named characters, portraits from them, and the name generator.
#include "core/diag/assertion.h"
#include "core/startup/globals.h"
#include "core/text/wide_string.h"
#include "faces/bio_names.h"
#include "faces/face_gallery.h"
#include "faces/tests/demo_faces.h"
#include "faces/tests/face_files.h"
#include "rules/bio_rules.h"
#include "rules/people_rules.h"

namespace kelm::test {
namespace {

// Copies the names in the order of the global list, so a comparison checks order and duplicates as
// well as content, and the result stays valid after the galleries are freed.
std::vector<std::string> names() {
    std::vector<std::string> out;
    for (TXichtGallery* g : Galleries())
        out.push_back(g->Name);
    return out;
}

TEST_F(DemoFaces, DemoGalleryGivesNamedCharacters) {
    // The gallery list is global, so it is emptied first; a "demo" already in it would be handed
    // back without being read.
    FreeGalleries();
    TXichtGallery* g = AddGallery("demo");
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->Err);
    EXPECT_TRUE(g->saved);
    ASSERT_EQ(g->PortretCount(), 4);
    EXPECT_EQ(g->Portret[0]->Nazev, "Ray Harlow");
    EXPECT_EQ(g->Portret[2]->Nazev, "June Brandt");
    EXPECT_EQ(g->Portret[2]->XichtTyp, AddXichtPak("female"));
    EXPECT_EQ(AddGallery("demo"), g) << "read once";

    // The number counts from 1 while Portret counts from 0: number 2 gives a copy of Portret[1],
    // and with four portraits the numbers 0, 5 and -1 below all give null.
    auto p = face_from_gallery("demo", 2, 3, cl_soldier, 0x0000FF, false, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Nazev, "Ilya Volkov");
    EXPECT_EQ(p->Voice, 11);
    EXPECT_EQ(p->AktKomp[C_Vousy]->Nazev, "full");
    EXPECT_EQ(p->AktKomp[C_Pozadi]->Nazev, "us-pozadi");
    EXPECT_EQ(p->AktKomp[C_Saty]->Nazev, "sol-ru");
    EXPECT_EQ(p->AktivBarvy[C_Saty][4].Barva, 0x0000FF);
    EXPECT_NE(p.get(), g->Portret[1].get()) << "a copy";
    p->NactiData();
    p->GenerujPortret();
    EXPECT_TRUE(p->Portret.layer);
    for (int32_t n : {0, 5, -1})
        EXPECT_FALSE(face_from_gallery("demo", n, 1, cl_soldier, 0, false, 1)) << n;
    EXPECT_THROW(AddGallery("nowhere"), EInOutError);
    EXPECT_EQ(names(), std::vector<std::string>{"demo"}) << "a failed reading registers nothing";
    FreeGalleries();
}

TEST_F(DemoFaces, GalleryListKeepsOrderAndOwnsWhatItIsGiven) {
    FreeGalleries();
    for (const char* n : {"a", "b", "c"}) {
        // These galleries are built in memory and hold no portraits, so the list is tested apart
        // from the reader.
        auto g = std::make_unique<TXichtGallery>();
        g->init("", n);
        AddGallery2(n, std::move(g));
    }
    auto second = std::make_unique<TXichtGallery>();
    second->init("", "b");
    // Looked up before the second "b" is offered: a duplicate name must return the gallery already
    // listed and leave a single "b" in the list.
    TXichtGallery* first_b = FindGallery("b");
    EXPECT_EQ(AddGallery2("b", std::move(second)), first_b);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
    FreeGallery("a");
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c"}));
    FreeGallery("c");
    // Freeing a name that is not listed changes nothing.
    FreeGallery("x");
    EXPECT_EQ(names(), (std::vector<std::string>{"b"}));
    FreeGalleries();
    EXPECT_TRUE(names().empty());
}

TEST_F(DemoFaces, MalformedGalleries) {
    FreeGalleries();
    ASSERT_TRUE(AddXichtPak("male")) << "read from the archive before the files are replaced";
    // About the shortest portrait that reads without an error: a known type and an empty component
    // list.
    const std::string one =
        "PORTRET PAK male PORT_COMPONENTS END_OF_PORT_COMPONENTS END_OF_PORTRET ";
    // After GALLERY the reader takes portraits until END_OF_GALLERY and then wants END. The texts
    // break this with a wrong last word, a wrong portrait word and a text that just stops, where
    // the end of the file is reported as if it were a word.
    const std::pair<std::string, std::string> cases[] = {
        {"GALLERY END_OF_GALLERY LIST", "Xicht ERROR: END expected instead of LIST"},
        {"GALLERY PORTRAIT", "Xicht ERROR: END_OF_GALLERY expected instead of PORTRAIT"},
        {"GALLERY", "Xicht ERROR: END_OF_GALLERY expected instead of " + ENDOFFILE_WORD},
    };
    MemoryFaceFiles files;
    for (const auto& [text, expected] : cases) {
        files.set("Gallery\\bad.xgl", text);
        // Stays empty when nothing is thrown and then fails the comparison, since no expected text
        // is empty.
        std::string error;
        try {
            AddGallery("bad");
        } catch (const Exception& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, expected) << text;
        EXPECT_TRUE(names().empty());
    }
    // A portrait of a type that cannot be had ends the reading; what was read stays.
    files.set("Gallery\\robots.xgl",
              "GALLERY " + one + "PORTRET PAK robot " + one + "END_OF_GALLERY END");
    // Unlike the malformed texts, this one does not throw: the gallery comes back with Err and
    // ErrTXT set. The count is 1 because the valid portrait after the robot is never reached.
    TXichtGallery* g = AddGallery("robots");
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->Err);
    EXPECT_EQ(g->ErrTXT, "XichtPortret: Unavailable facetype robot");
    EXPECT_EQ(g->PortretCount(), 1);
    EXPECT_FALSE(g->saved);
    FreeGalleries();
}

// Name tables of two nationalities and the apes', one name of each part.
class NameTables : public ::testing::Test {
protected:
    void SetUp() override {
        reset_bio_rules();
        defNationality[1] = {"US", 10, 0, 5, 0};
        defNationality[2] = {"RU", 10, 0, 10, 10};
        for (int32_t n = 3; n <= MaxNationality; ++n)
            defNationality[static_cast<size_t>(n)] = {"", 10, 0, 10, 10};
        // Names 1..3 of nationality 1 (surname, male, female), 4..6 of nationality 2; each in
        // band 1.
        const char* texts[] = {"", "Harlow", "Dale", "June", "Volkov", "Ilya", "Vera"};
        // The running position in defNamesIndex. Nationality 1 takes positions 0 to 2 and
        // nationality 2 positions 3 to 5. For the surname of nationality 2, f[1] is 3,
        // defNamesIndex[3] is 3 * 1 + 1 = 4 ("Volkov"), and f[2] to f[5] are 4, so bands 2 to 5
        // start where band 1 ends and are empty. From nationality 3 on every band starts at 6 and
        // holds nothing.
        int32_t at = 0;
        for (int32_t n = 1; n <= MaxNationality; ++n)
            for (int32_t part = 1; part <= 3; ++part) {
                auto& f = defNatNamesFreq[static_cast<size_t>(n)][static_cast<size_t>(part)];
                f[1] = at;
                if (n <= 2)
                    defNamesIndex[static_cast<size_t>(at++)] =
                        static_cast<uint16_t>(3 * (n - 1) + part);
                for (int32_t b = 2; b <= 5; ++b)
                    f[static_cast<size_t>(b)] = at;
            }
        for (int32_t i = 1; i <= 6; ++i)
            defNames[static_cast<size_t>(i)] = texts[i];
        defNameFreqBandProb = {0, 60, 85, 95, 100};
        set_randseed(TRandStream::create, 55);
        JapMode = false;
    }
    void TearDown() override { reset_bio_rules(); }
};

TEST_F(NameTables, FullNames) {
    int32_t nat = 0;
    EXPECT_EQ(BioGetName(1, 1, nat), "Dale Harlow") << "group 1 only knows nationality 1";
    EXPECT_EQ(nat, 1);
    // nat still holds 1 from the call before and comes back as 2, so an ordinary nationality on
    // entry does not bind the choice. The 28 below does: it is kept.
    EXPECT_EQ(BioGetName(4, 2, nat), "Vera Volkov");
    EXPECT_EQ(nat, 2);
    nat = 28;
    EXPECT_EQ(BioGetName(1, 1, nat), "Harlow") << "the apes' names are single words";
    EXPECT_EQ(nat, 28);
    const int32_t before = randomseed(TRandStream::create);
    BioGetName(3, 1, nat);
    EXPECT_NE(randomseed(TRandStream::create), before) << "names draw from the creation stream";
    // Reading a seed does not advance its stream; otherwise the comparison above would prove
    // nothing.
    EXPECT_EQ(randomseed(TRandStream::xichty), randomseed(TRandStream::xichty));
    EXPECT_EQ(BioGetName_SAFE(1, 2, false), "June Harlow");
    EXPECT_EQ(BioGetName_SAFE(1, 2, true), "Harlow");

    for (auto [group, sex, text] :
         {std::tuple{5, 1, "Invalid side 5"}, std::tuple{0, 1, "Invalid side 0"},
          std::tuple{1, 3, "Invalid sex 3"}}) {
        nat = 0;
        try {
            BioGetName(group, sex, nat);
            ADD_FAILURE() << text;
        } catch (const EAssertionFailed& e) {
            // The message is searched, not compared whole, because an assertion may put more text
            // around it.
            EXPECT_NE(e.Message().find(text), std::string::npos) << e.Message();
        }
    }

    // Bands that hold names but can never be drawn give no name, not an endless draw.
    defNameFreqBandProb = {0, 0, 0, 0, 0};
    nat = 0;
    EXPECT_EQ(BioGetName(1, 1, nat), "");
}

TEST_F(NameTables, ShortNames) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    // Given names shrink to initials, blanks at the ends are dropped, and a name already written
    // as initials keeps only the first. A quoted nickname is taken out and the given name then
    // stays whole.
    const Case cases[] = {
        {u"Peter Paul Smith", u"P. P. Smith"},
        {u"John Smith", u"J. Smith"},
        {u"  John Smith ", u"J. Smith"},
        {u"Smith", u"Smith"},
        {u"J. R. Smith", u"J. Smith"},
        {u"John \"Jack\" Smith", u"John Smith"},
        {u"", u""},
        {u"   ", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BioShortName(c.in), c.out) << Utf16ToUtf8(c.in);
    // In this mode the text after the last middle dot is the short name, whether the dot is full
    // width (30FB) or half width (FF65).
    JapMode = true;
    EXPECT_EQ(BioShortName(u"ジョン\u30FBスミス"), u"スミス");
    EXPECT_EQ(BioShortName(u"スミス\u30FB"), u"スミス\u30FB")
        << "a dot at the end is not looked at";
    EXPECT_EQ(BioShortName(u"A\uFF65B\u30FBC"), u"C");
    JapMode = false;
}

} // namespace
} // namespace kelm::test

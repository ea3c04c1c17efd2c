// The video manager and the frame video objects: dispatch by extension, slots, the play states
// and the Lua callback that runs once per stop.
#include "render/ogl.h"
#include "video/ascii_video.h"
#include "video/ogl_video.h"
#include "video/prcx.h"
#include "video/tests/video_files.h"
#include "video/theora_video.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

using testing_videos::Files;

std::vector<uint8_t> Prx(int frames) {
    TPrxWriter writer({});
    writer.AddChunk(6, 3, TPrcXMode::CM_nocomp, 0, std::vector<uint8_t>(20, 1));
    for (int f = 1; f < frames; ++f)
        writer.AddChunk(6, 3, TPrcXMode::CM_pixel, 1, {2, uint8_t(f), 0, 0});
    return writer.Bytes();
}

class VideoManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateVideoManager();
        VideoRunLua = [this](const std::string& s) { ran.push_back(s); };
        Files()["videos\\a.prx"] = Prx(3);
        Files()["videos\\one.prx"] = Prx(1);
        Files()["videos\\bad.prx"] = {1, 2, 3};
        Files()["videos\\intro.ogv"] =
            testing_videos::ReadDisk(std::string(KELM_BUILT_VIDEO_DIR) + "intro.ogv");
    }
    void TearDown() override {
        if (fontLoaderSaved_) {
            ResetASCIIFont();
            AsciiFileLoader = savedFontLoader_;
        }
        FreeVideoManager();
        VideoRunLua = nullptr;
    }
    // The character-cell films draw with the demo font of the built interface folder; the font
    // loader before it comes back when the test ends.
    void UseDemoFont() {
        if (!fontLoaderSaved_) savedFontLoader_ = AsciiFileLoader;
        fontLoaderSaved_ = true;
        AsciiFileLoader = [](const std::string& name) -> std::unique_ptr<TStream> {
            const std::vector<uint8_t> bytes =
                testing_videos::ReadDisk(std::string(KELM_BUILT_VIDEO_DIR) + "../interface/KGUI/" +
                                         name.substr(name.find_last_of('\\') + 1));
            if (bytes.empty()) return nullptr;
            return std::make_unique<TMemoryStream>(bytes);
        };
    }
    TOGL_Video_Manager& M() { return *OGL_Video_Manager; }
    testing_videos::TScopedFiles files;
    std::vector<std::string> ran;

private:
    decltype(AsciiFileLoader) savedFontLoader_;
    bool fontLoaderSaved_ = false;
};

TEST_F(VideoManagerTest, ExtensionPicksTheHandlerWhateverItsCaseAndSeparators) {
    TOGL_Video* prx = M().AddVideo("videos/a.prx", "done()", false, 3);
    ASSERT_NE(prx, nullptr);
    EXPECT_TRUE(prx->Ready()) << prx->Error();
    EXPECT_EQ(prx->Filename(), "videos\\a.prx");
    EXPECT_NE(dynamic_cast<TOGL_Video_Frames*>(prx), nullptr);
    Files()["videos\\INTRO.OGV"] = Files()["videos\\intro.ogv"];
    TOGL_Video* ogv = M().AddVideo("videos\\INTRO.OGV", "", false, 3);
    ASSERT_NE(dynamic_cast<TOGL_Video_Theora*>(ogv), nullptr);
    EXPECT_TRUE(ogv->Ready()) << ogv->Error();
    EXPECT_EQ(ogv->Width(), 160);
    EXPECT_EQ(ogv->HeightA(), 120);
    // The character-cell film, drawn with the demo font; its picture is 3 x 2 cells.
    UseDemoFont();
    Files()["videos\\a.FRM"] = WriteFrm(3, 2, {std::vector<uint8_t>(6, 33)});
    TOGL_Video* frm = M().AddVideo("videos/a.FRM", "", false, 3);
    ASSERT_NE(dynamic_cast<TOGL_Video_Frames*>(frm), nullptr);
    EXPECT_TRUE(frm->Ready()) << frm->Error();
    EXPECT_EQ(frm->WidthA(), 24);
    EXPECT_EQ(frm->Width(), 32);
    EXPECT_EQ(frm->HeightA(), 30);
    EXPECT_EQ(M().AddVideo("videos\\a.txt", "", false, 3), nullptr);
    EXPECT_EQ(M().AddVideo("videos\\noext", "", false, 3), nullptr);
    // A missing or damaged file is a video that is not ready and says why.
    for (const char* name : {"videos\\missing.prx", "videos\\bad.prx", "videos\\missing.ogv"}) {
        TOGL_Video* v = M().AddVideo(name, "cb()", false, 3);
        ASSERT_NE(v, nullptr) << name;
        EXPECT_FALSE(v->Ready()) << name;
        EXPECT_FALSE(v->Error().empty()) << name;
        v->Play();
        v->Idle(1.0);
        M().StopVideo(v->ID(), true);
    }
    EXPECT_TRUE(ran.empty());
}

TEST_F(VideoManagerTest, SequenceVideosThatDoNotPlayAreFreedAtOnce) {
    struct Case {
        const char* name;
        bool plays;
    };
    const Case cases[] = {{"videos\\missing.prx", false},
                          {"videos\\bad.prx", false},
                          {"videos\\missing.ogv", false},
                          {"videos\\a.txt", false},
                          {"videos/a.prx", true}};
    for (const Case& c : cases) {
        const int32_t id = AddSequenceVideo(c.name, 3);
        if (c.plays) {
            ASSERT_GE(id, 0) << c.name;
            ASSERT_NE(M().Get(id), nullptr) << c.name;
            EXPECT_TRUE(M().Get(id)->Ready()) << c.name;
        } else {
            EXPECT_EQ(id, -1) << c.name;
            EXPECT_EQ(M().Get(0), nullptr) << c.name;
        }
    }
    EXPECT_TRUE(ran.empty());
}

// A run without any display has a renderer but no context: a film then plays its frames with no
// texture to show them on, and no GL call is made.
TEST_F(VideoManagerTest, FilmsPlayWithoutAContext) {
    CreateOpenGL(0.1, 40000, 45);
    ASSERT_FALSE(OGL->IsCreated());
    TOGL_Video* film = M().AddVideo("videos\\a.prx", "done()", false, 0);
    ASSERT_NE(film, nullptr);
    EXPECT_TRUE(film->Ready());
    film->Play();
    for (int i = 0; i < 10; ++i)
        M().Idle(0.5);
    EXPECT_EQ(ran, std::vector<std::string>{"done()"});
    M().Clear();
    DestroyOpenGL();
}

TEST_F(VideoManagerTest, FreedSlotsAreReused) {
    TOGL_Video* a = M().AddVideo("videos\\a.prx", "", false, 3);
    TOGL_Video* b = M().AddVideo("videos\\a.prx", "", false, 3);
    EXPECT_EQ(a->ID(), 0);
    EXPECT_EQ(b->ID(), 1);
    M().StopVideo(0, true);
    EXPECT_EQ(M().Get(0), nullptr);
    EXPECT_EQ(M().AddVideo("videos\\a.prx", "", false, 3)->ID(), 0);
    M().Clear();
    EXPECT_EQ(M().AddVideo("videos\\a.prx", "", false, 3)->ID(), 0);
}

TEST_F(VideoManagerTest, CallbackRunsOncePerStopFromAPlayingOrPausedVideo) {
    TOGL_Video* v = M().AddVideo("videos\\a.prx", "stopped()", false, 3);
    M().StopVideo(v->ID(), false);
    EXPECT_TRUE(ran.empty());
    M().PlayVideo(v->ID());
    EXPECT_EQ(v->State(), TOGL_VideoState::vsPlay);
    // Pausing a frame video leaves it playing.
    M().PauseVideo(v->ID());
    EXPECT_EQ(v->State(), TOGL_VideoState::vsPlay);
    // The end stops it once; further steps do nothing.
    for (int i = 0; i < 10; ++i)
        M().Idle(0.05);
    EXPECT_EQ(ran, (std::vector<std::string>{"stopped()"}));
    EXPECT_EQ(v->State(), TOGL_VideoState::vsStop);
    // Stopping and freeing a playing video runs its callback, then the slot is free.
    M().PlayVideo(v->ID());
    M().StopVideo(v->ID(), true);
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_EQ(M().Get(0), nullptr);
}

TEST_F(VideoManagerTest, LoopedFrameVideoRunsItsCallbackAtEveryPass) {
    TOGL_Video* v = M().AddVideo("videos\\one.prx", "pass()", true, 3);
    v->Play();
    EXPECT_TRUE(ran.empty());
    for (int i = 0; i < 3; ++i)
        M().Idle(0.05);
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_EQ(v->State(), TOGL_VideoState::vsPlay);
}

TEST_F(VideoManagerTest, LoopedFilmWithoutFramesStopsInsteadOfStartingAgain) {
    UseDemoFont();
    // A header of 3 x 2 characters and no frame: the film opens, and its end comes at once.
    Files()["videos\\none.frm"] = WriteFrm(3, 2, {});
    for (bool loop : {false, true}) {
        ran.clear();
        TOGL_Video* v = M().AddVideo("videos\\none.frm", "ended()", loop, 3);
        ASSERT_TRUE(v->Ready()) << v->Error();
        v->Play();
        M().Idle(0.04);
        EXPECT_EQ(v->State(), TOGL_VideoState::vsStop) << loop;
        EXPECT_EQ(ran, (std::vector<std::string>{"ended()"})) << loop;
        M().StopVideo(v->ID(), true);
    }
}

TEST_F(VideoManagerTest, ACallbackMayFreeTheVideoThatRunsIt) {
    // The end of a one-frame film runs its callback, which frees the film, looped or not.
    for (bool loop : {false, true}) {
        M().Clear();
        TOGL_Video* v = M().AddVideo("videos\\one.prx", "free()", loop, 3);
        ASSERT_TRUE(v->Ready());
        const int32_t id = v->ID();
        ran.clear();
        VideoRunLua = [&](const std::string& s) {
            ran.push_back(s);
            if (s == "free()") M().StopVideo(id, true);
        };
        EXPECT_EQ(M().PlayVideo(id), v);
        M().Idle(0.05);
        EXPECT_EQ(M().Get(id), nullptr) << loop;
        EXPECT_EQ(ran, (std::vector<std::string>{"free()"})) << loop;
        // The slot is free for the next film.
        EXPECT_EQ(M().AddVideo("videos\\a.prx", "", false, 3)->ID(), id);
    }
    // A film that ends as it starts: Play tells that its callback freed it.
    UseDemoFont();
    Files()["videos\\none.frm"] = WriteFrm(3, 2, {});
    M().Clear();
    TOGL_Video* none = M().AddVideo("videos\\none.frm", "free()", false, 3);
    ASSERT_TRUE(none->Ready()) << none->Error();
    const int32_t id = none->ID();
    VideoRunLua = [&](const std::string& s) {
        if (s == "free()") M().StopVideo(id, true);
    };
    EXPECT_EQ(M().PlayVideo(id), nullptr);
    EXPECT_EQ(M().Get(id), nullptr);
}

TEST_F(VideoManagerTest, TheoraVideoPausesResumesAndStopsAtItsEnd) {
    TOGL_Video* v = M().AddVideo("videos\\intro.ogv", "ended()", false, 3);
    ASSERT_TRUE(v->Ready());
    // A stopped video resumes by playing.
    M().PauseVideo(v->ID());
    EXPECT_EQ(v->State(), TOGL_VideoState::vsPlay);
    M().PauseVideo(v->ID());
    EXPECT_EQ(v->State(), TOGL_VideoState::vsPause);
    M().Idle(10.0);
    EXPECT_TRUE(ran.empty());
    M().PauseVideo(v->ID());
    for (int i = 0; i < 40 && v->State() == TOGL_VideoState::vsPlay; ++i)
        M().Idle(0.04);
    EXPECT_EQ(v->State(), TOGL_VideoState::vsStop);
    EXPECT_EQ(ran, (std::vector<std::string>{"ended()"}));
    // Looped, the end starts it again without a callback.
    TOGL_Video* looped = M().AddVideo("videos\\intro.ogv", "never()", true, 3);
    looped->Play();
    for (int i = 0; i < 60; ++i)
        M().Idle(0.04);
    EXPECT_EQ(looped->State(), TOGL_VideoState::vsPlay);
    EXPECT_EQ(ran.size(), 1u);
}

} // namespace
} // namespace kelm

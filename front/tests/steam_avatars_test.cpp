// The avatar cache on a real OpenGL context with the wrapper's entry points scripted: one texture
// per Steam ID and one request to Steam, a blank texture while Steam still fetches, the pictures
// stored as PNG under the Steam ID (and the own one as "0.png"), and persona changes that refresh
// only cached avatars and only for an avatar change.
#include "core/startup/game_folders.h"
#include "front/steam_avatars.h"
#include "net/steam.h"
#include "platform/tests/support/temp_folder.h"
#include "render/tests/gl_fixture.h"

#include <epoxy/gl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace kelm {
namespace {

int requests = 0;
uint8_t shade = 10;
bool fetching = false;

class Avatars : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        WritableFolder = folder.Str();
        requests = 0;
        shade = 10;
        fetching = false;
        QVSteam = {};
        QVSteam.GetSteamID = [] { return uint64_t{7}; };
        QVSteam.RequestUserInformation_ID = [](uint64_t) {
            ++requests;
            return fetching;
        };
        QVSteam.GetMediumAvatar_ID = [](uint64_t id) { return id == 0 ? 0 : int32_t(id); };
        QVSteam.GetImageSize = [](int32_t, uint32_t* w, uint32_t* h) {
            *w = 2;
            *h = 2;
            return true;
        };
        QVSteam.GetImage = [](int32_t, uint8_t* buffer, uint32_t w, uint32_t h) {
            for (uint32_t i = 0; i < w * h; ++i) {
                buffer[i * 4] = static_cast<uint8_t>(shade + i); // rows top to bottom
                buffer[i * 4 + 1] = 0;
                buffer[i * 4 + 2] = 0;
                buffer[i * 4 + 3] = 255;
            }
            return true;
        };
        IsSteamInitialized = true;
    }
    void TearDown() override {
        cache.Clear();
        IsSteamInitialized = false;
        QVSteam = {};
        WritableFolder.clear();
    }
    // The red of the texture's texel in row y (bottom up), column x.
    static int Red(uint32_t texture, size_t x, size_t y) {
        std::vector<uint8_t> texels(2 * 2 * 4);
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        return texels[(y * 2 + x) * 4];
    }
    test::TempFolder folder;
    TSAvatarSystem cache;
};

TEST_F(Avatars, OneTexturePerSteamIdAndThePicturesStored) {
    const uint32_t a = cache.GetSteamAvatar(7);
    ASSERT_NE(a, 0u);
    EXPECT_EQ(cache.GetSteamAvatar(7), a);
    EXPECT_EQ(requests, 1);
    // The top row of the picture is the texture's last row.
    EXPECT_EQ(Red(a, 0, 1), 10);
    EXPECT_EQ(Red(a, 1, 0), 13);
    EXPECT_TRUE(std::filesystem::exists(AvatarFolder() + "7.png"));
    EXPECT_TRUE(std::filesystem::exists(AvatarFolder() + "0.png")); // the user's own picture
    const uint32_t b = cache.GetSteamAvatar(8);
    EXPECT_NE(b, a);
    EXPECT_TRUE(std::filesystem::exists(AvatarFolder() + "8.png"));
    EXPECT_EQ(cache.FindSteamAvatar(9), 0u);
    EXPECT_EQ(test::ReadFile(AvatarFolder() + "7.png").substr(1, 3), "PNG");
}

TEST_F(Avatars, PersonaChangesRefreshCachedAvatarsOnly) {
    fetching = true;
    const uint32_t a = cache.GetSteamAvatar(8);
    EXPECT_FALSE(std::filesystem::exists(AvatarFolder() + "8.png")); // blank while fetched
    GLint w = 0;
    glBindTexture(GL_TEXTURE_2D, a);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    EXPECT_EQ(w, 64);
    shade = 100;
    cache.PersonaChange(0x01, 8); // not an avatar change
    EXPECT_FALSE(std::filesystem::exists(AvatarFolder() + "8.png"));
    cache.PersonaChange(0x40, 9); // never asked for
    EXPECT_FALSE(std::filesystem::exists(AvatarFolder() + "9.png"));
    EXPECT_EQ(cache.Count(), 1u);
    cache.PersonaChange(0x40, 8);
    EXPECT_TRUE(std::filesystem::exists(AvatarFolder() + "8.png"));
    EXPECT_EQ(cache.FindSteamAvatar(8), a); // the same texture name, new contents
    std::vector<uint8_t> texels(64 * 64 * 4);
    glBindTexture(GL_TEXTURE_2D, a);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(texels[0], 102); // the picture's bottom-left pixel at the texture's origin
}

} // namespace
} // namespace kelm

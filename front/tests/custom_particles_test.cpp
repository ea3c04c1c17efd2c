// The particle image list: names lower-cased and cut, the .gma set first, the .gmz set with its
// palette second, nothing added when neither loads.
#include "core/text/ascii_text.h"
#include "core/text/file_hooks.h"
#include "front/custom_particles.h"

#include <gtest/gtest.h>
#include <set>

namespace kelm {
namespace {

TEST(CustomParticles, ImagesComeFromTheirPictureSets) {
    static std::set<std::string> files = {"efects\\spark.gma", "efects\\smoke.gmz",
                                          "efects\\smoke.p16", "efects\\nopal.gmz"};
    GameFileHooks.Exists = [](const std::string& name) { return files.count(name) > 0; };
    ASSERT_TRUE(QV_CPS) << "exists from program start";
    QV_CPS->ClearImages();
    const std::string longName = "Spark" + std::string(60, 'X');
    files.insert("efects\\" + longName + ".gma");
    QV_CPS->AddImage("spark");
    QV_CPS->AddImage("smoke");
    QV_CPS->AddImage("nopal");
    QV_CPS->AddImage("missing");
    QV_CPS->AddImage(longName);
    const auto& images = QV_CPS->Images();
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].PicSetFile, "efects\\spark.gma");
    EXPECT_EQ(images[0].PaletteFile, "");
    EXPECT_EQ(images[1].PicSetFile, "efects\\smoke.gmz");
    EXPECT_EQ(images[1].PaletteFile, "efects\\smoke.p16");
    EXPECT_EQ(images[2].Name, AsciiLower(longName).substr(0, 50));
    QV_CPS->ClearImages();
    EXPECT_TRUE(QV_CPS->Images().empty());
    ResetGameFileHooks();
}

} // namespace
} // namespace kelm

// Updatable textures, the map view's dirty rectangle, the image decoders and the GUI's texture
// manager, on the software context.
#include "core/text/stream.h"
#include "gl_fixture.h"
#include "pictures/colour_formats.h"
#include "render/image_decoders.h"
#include "render/kgui_textures.h"
#include "render/ogl_rect.h"
#include "render/ogl_texture.h"

#include <cstring>
#include <epoxy/gl.h>
#include <png.h>

namespace kelm::test {
namespace {

using TextureTest = GLTest;

std::string Png(int w, int h, const std::vector<uint8_t>& rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// The game's hook searches the interface folder and keeps the extension it found.
std::unique_ptr<TStream> InterfaceLoader(std::string& name) {
    std::string full = name;
    auto stream = LoadImageStream(full, true);
    if (stream) name = full.substr(std::strlen(TextureDirectory));
    return stream;
}

std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(OglTextureSizes, PowersOfTwoAndPixelSizes) {
    for (auto [in, out] :
         std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}, {3, 4}, {1000, 1024}})
        EXPECT_EQ(TOGL_Texture::PO2(in), out) << in;
    struct Case {
        uint32_t format, type;
        int32_t bytes;
    };
    for (const Case& c : std::vector<Case>{{GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2},
                                           {GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2},
                                           {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2},
                                           {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 2},
                                           {GL_BGR, GL_UNSIGNED_BYTE, 3},
                                           {GL_RGB, GL_UNSIGNED_BYTE, 3},
                                           {GL_BGRA, GL_UNSIGNED_BYTE, 4},
                                           {GL_RGBA, GL_UNSIGNED_BYTE, 4}})
        EXPECT_EQ(TOGL_Texture::GetPixelSize(c.format, c.type), c.bytes)
            << c.format << " " << c.type;
}

TEST(OglRect, GrowsClearsAndClamps) {
    OGLRectViewSize = [](int32_t& w, int32_t& h) {
        w = 640;
        h = 480;
    };
    ClearOGLRect();
    EXPECT_FALSE(validOGLRect);
    EXPECT_EQ(OGLRect.Right, 639);
    AddOGLRect({10, 10, 20, 20});
    AddOGLRect({5, 15, 30, 18});
    EXPECT_EQ(OGLRect.Left, 5);
    EXPECT_EQ(OGLRect.Top, 10);
    EXPECT_EQ(OGLRect.Right, 30);
    EXPECT_EQ(OGLRect.Bottom, 20);
    ClearOGLRect();
    AddOGLRect({1, 2, 3, 4});
    EXPECT_EQ(OGLRect.Left, 1);
    EXPECT_EQ(OGLRect.Bottom, 4);
    AddOGLRect({-5, -6, 900, 700});
    FixOGLRect();
    EXPECT_EQ(OGLRect.Left, 0);
    EXPECT_EQ(OGLRect.Top, 0);
    EXPECT_EQ(OGLRect.Right, 639);
    EXPECT_EQ(OGLRect.Bottom, 479);
    OGLRectViewSize = nullptr;
}

TEST_F(TextureTest, TexturesRoundUpAndUploadWholeOrInPart) {
    TOGL_Texture t;
    t.Update(nullptr, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, false);
    EXPECT_EQ(t.AW(), 1024);
    EXPECT_EQ(t.AH(), 512);
    EXPECT_FLOAT_EQ(float(t.W()) / t.AW(), 0.625f);
    const uint32_t id = t.TextureID();
    t.Update(nullptr, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, false); // same size, no data: nothing
    EXPECT_EQ(t.TextureID(), id);

    // A partial upload from a 640 x 480 source, flipped: rows 10..29 land on 450..469.
    std::vector<uint8_t> src(640 * 480 * 4, 0);
    for (int y = 10; y < 30; ++y)
        for (int x = 100; x < 120; ++x)
            src[(y * 640 + x) * 4 + 1] = 200;
    t.UpdatePart(src.data(), 640, 480, 100, 10, 20, 20, GL_RGBA, GL_UNSIGNED_BYTE, true);
    EXPECT_EQ(t.StagingSize(), 1024u * 512 * 4);
    std::vector<uint8_t> back(1024 * 512 * 4);
    glBindTexture(GL_TEXTURE_2D, t.TextureID());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back[(450 * 1024 + 100) * 4 + 1], 200);
    EXPECT_EQ(back[(469 * 1024 + 119) * 4 + 1], 200);
    EXPECT_EQ(back[(470 * 1024 + 100) * 4 + 1], 0);

    // Clipping: X 1000 on a 1024-wide texture with W 100 uploads 24 columns, but never past the
    // source's own width.
    std::vector<uint8_t> wide(1100 * 4 * 4, 77);
    t.UpdatePart(wide.data(), 1100, 4, 1000, 0, 100, 4, GL_RGBA, GL_UNSIGNED_BYTE, false);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back[1023 * 4], 77);
    EXPECT_EQ(back[999 * 4], 0); // the columns before X stay
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // X beyond the source's width: nothing of the source (nor of what lies after it) goes up.
    const std::vector<uint8_t> full(640 * 480 * 4, 99);
    t.UpdatePart(full.data(), 640, 480, 700, 0, 10, 10, GL_RGBA, GL_UNSIGNED_BYTE, false);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    for (int y : {0, 5, 9})
        EXPECT_EQ(back[(y * 1024 + 700) * 4], 0) << y;

    // A new size re-creates the storage and keeps the staging buffer in step.
    t.Update(src.data(), 100, 100, GL_RGBA, GL_UNSIGNED_BYTE, true);
    EXPECT_EQ(t.AW(), 128);
    EXPECT_EQ(t.StagingSize(), 128u * 128 * 4);
    t.Clear(GL_RGBA, GL_UNSIGNED_BYTE);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back[0] + back[1] + back[2] + back[3], 0);
}

TEST_F(TextureTest, PartOfASixteenBitPictureLandsWhereItLies) {
    // A band of rows of a 16-bit picture (2 bytes a pixel): rows 20..29 of a 64 x 64 source are
    // pure red, uploaded on their own into a texture made from the black picture, kept at 8 bits
    // a channel or in the picture's own packing.
    struct Case {
        uint32_t format, type;
        uint16_t black, red;
        bool packed;
    };
    for (const Case& c : std::vector<Case>{
             {GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 0x8000, 0x8000 | (31 << 10), false},
             {GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 0x8000, 0x8000 | (31 << 10), true},
             {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0, 31 << 11, false},
             {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0, 31 << 11, true}}) {
        TOGL_Texture t;
        std::vector<uint16_t> src(64 * 64, c.black);
        t.MakeTexture(src.data(), 64, 64, c.format, c.type, c.packed);
        for (size_t y = 20; y < 30; ++y)
            for (size_t x = 0; x < 64; ++x)
                src[y * 64 + x] = c.red;
        t.UpdatePart(src.data(), 64, 64, 0, 20, 64, 10, c.format, c.type, false);
        std::vector<uint8_t> back(64 * 64 * 4);
        glBindTexture(GL_TEXTURE_2D, t.TextureID());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
        for (size_t y : {0u, 19u, 20u, 29u, 30u, 63u}) {
            const bool red = y >= 20 && y < 30;
            EXPECT_EQ(back[(y * 64 + 5) * 4], red ? 255 : 0) << "row " << y << " of " << c.type;
            EXPECT_EQ(back[(y * 64 + 5) * 4 + 1], 0) << "row " << y << " of " << c.type;
            EXPECT_EQ(back[(y * 64 + 5) * 4 + 2], 0) << "row " << y << " of " << c.type;
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.type << (c.packed ? " packed" : "");
    }
}

TEST(ImageDecoders, PngTransparencyKinds) {
    struct Case {
        uint8_t alpha;
        uint8_t trans;
    } cases[] = {{255, 0}, {0, 1}, {128, 2}};
    for (const Case& c : cases) {
        // 2 x 1: a red pixel with the alpha under test, then an opaque blue one.
        TMemoryStream s(Bytes(Png(2, 1, {255, 0, 0, c.alpha, 0, 0, 255, 255})));
        int32_t w, h, bits;
        uint8_t trans = 9;
        auto px = LoadImageData("a.png", s, w, h, bits, trans);
        ASSERT_EQ(px.size(), 8u);
        EXPECT_EQ(bits, 4);
        EXPECT_EQ(trans, c.trans);
        EXPECT_EQ(px[4], 255);                    // blue, in blue-green-red order
        EXPECT_EQ(px[2], c.alpha == 0 ? 0 : 255); // fully transparent pixels become black
        EXPECT_EQ(px[3], c.alpha);
    }
    // Rows come bottom first.
    TMemoryStream tall(Bytes(Png(1, 2, {255, 0, 0, 255, 0, 255, 0, 255})));
    int32_t w, h, bits;
    uint8_t trans;
    auto px = LoadPNG(tall, w, h, bits, trans);
    EXPECT_EQ(px[1], 255); // green (the image's bottom row)
    TMemoryStream junk(std::vector<uint8_t>{1, 2, 3});
    EXPECT_THROW(LoadPNG(junk, w, h, bits, trans), EImageError);
}

// A one-pixel PNG of the given depth and colour type holding the samples as given (big-endian
// in the file), optionally with a gAMA chunk.
std::string RawPng(int depth, int colourType, const std::vector<uint8_t>& samples,
                   double gamma = 0) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, 1, 1, depth, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (gamma != 0) png_set_gAMA(png, info, gamma);
    png_write_info(png, info);
    std::vector<uint8_t> row = samples;
    png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Every sample keeps the file's value: 16-bit samples their high byte, and no gamma is applied
// (the decoded bytes are blue, green, red, alpha).
TEST(ImageDecoders, PngSamplesAreTheFilesOwn) {
    struct Case {
        const char* what;
        int depth, type;
        std::vector<uint8_t> samples;
        double gamma;
        std::vector<uint8_t> bgra;
        uint8_t trans;
    };
    const Case cases[] = {
        {"16-bit RGBA",
         16,
         PNG_COLOR_TYPE_RGB_ALPHA,
         {0x80, 0x01, 0x40, 0x02, 0xC0, 0x03, 0x80, 0x04},
         0,
         {0xC0, 0x40, 0x80, 0x80},
         2},
        {"16-bit RGB",
         16,
         PNG_COLOR_TYPE_RGB,
         {0x80, 0xFF, 0x40, 0xFF, 0xC0, 0xFF},
         0,
         {0xC0, 0x40, 0x80, 0xFF},
         0},
        {"16-bit grey", 16, PNG_COLOR_TYPE_GRAY, {0x12, 0x34}, 0, {0x12, 0x12, 0x12, 0xFF}, 0},
        {"8-bit RGBA with a gamma of 1",
         8,
         PNG_COLOR_TYPE_RGB_ALPHA,
         {0x80, 0x40, 0xC0, 0xFF},
         1.0,
         {0xC0, 0x40, 0x80, 0xFF},
         0},
    };
    for (const Case& c : cases) {
        TMemoryStream s(Bytes(RawPng(c.depth, c.type, c.samples, c.gamma)));
        int32_t w, h, bits;
        uint8_t trans = 9;
        EXPECT_EQ(LoadPNG(s, w, h, bits, trans), c.bgra) << c.what;
        EXPECT_EQ(trans, c.trans) << c.what;
    }
}

TEST(ImageDecoders, BitmapsAndTheExtensionRule) {
    // A 2 x 2 24-bit bitmap, rows bottom-up with 2 bytes of padding each.
    std::vector<uint8_t> bmp(54 + 16, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = uint8_t(v >> (8 * i));
    };
    put(10, 54);
    put(14, 40);
    put(18, 2);
    put(22, 2);
    bmp[26] = 1;
    bmp[28] = 24;
    const uint8_t rows[16] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    std::memcpy(bmp.data() + 54, rows, 16);
    TMemoryStream s(bmp);
    int32_t w, h, bits;
    uint8_t trans;
    auto px = LoadImageData("x.bmp", s, w, h, bits, trans);
    EXPECT_EQ(bits, 3);
    EXPECT_EQ(px, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // "BMP" in capitals goes to the PNG reader, which refuses a bitmap.
    EXPECT_THROW(LoadImageData("x.BMP", s, w, h, bits, trans), EImageError);
    // Sizes the file cannot hold are refused before anything is allocated.
    put(18, 100000);
    TMemoryStream huge(bmp);
    EXPECT_THROW(LoadBMP(huge, w, h, bits), EImageError);
    EXPECT_TRUE(AbsolutePath("C:\\x"));
    EXPECT_FALSE(AbsolutePath("C:x\\"));
}

// A one-row bitmap: a 40-byte header, then the colour masks (BI_BITFIELDS) or the palette, then
// the row as given.
std::vector<uint8_t> Bitmap(int width, uint16_t bpp, uint32_t compression,
                            const std::vector<uint32_t>& table, std::vector<uint8_t> row) {
    row.resize((row.size() + 3) / 4 * 4, 0);
    const size_t offset = 54 + table.size() * 4;
    std::vector<uint8_t> bmp(offset, 0);
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = uint8_t(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(10, uint32_t(offset));
    put(14, 40);
    put(18, uint32_t(width));
    put(22, 1);
    bmp[26] = 1;
    bmp[28] = uint8_t(bpp);
    put(30, compression);
    if (bpp <= 8) put(46, uint32_t(table.size())); // colours in the palette
    for (size_t i = 0; i < table.size(); ++i)
        put(54 + 4 * i, table[i]);
    bmp.insert(bmp.end(), row.begin(), row.end());
    return bmp;
}

// Every uncompressed depth a bitmap writer uses becomes 24-bit blue, green, red.
TEST(ImageDecoders, BitmapsOfEveryUncompressedDepthBecomeBlueGreenRed) {
    struct Case {
        const char* what;
        uint16_t bpp;
        uint32_t compression;
        std::vector<uint32_t> table; // palette (0x00RRGGBB) or red, green, blue masks
        std::vector<uint8_t> row;
        std::vector<uint8_t> bgr; // of the two pixels
    };
    const Case cases[] = {
        {"1 bit", 1, 0, {0x000000, 0x102030}, {0x40}, {0, 0, 0, 0x30, 0x20, 0x10}},
        {"4 bits",
         4,
         0,
         {0x000000, 0x102030, 0xA0B0C0},
         {0x21},
         {0xC0, 0xB0, 0xA0, 0x30, 0x20, 0x10}},
        {"16 bits 5-5-5", 16, 0, {}, {0x00, 0x7C, 0x1F, 0x00}, {0, 0, 255, 255, 0, 0}},
        {"16 bits 5-6-5 masks",
         16,
         3,
         {0xF800, 0x07E0, 0x001F},
         {0xE0, 0x07, 0x00, 0xF8},
         {0, 255, 0, 0, 0, 255}},
        {"32 bits masks",
         32,
         3,
         {0x00FF0000, 0x0000FF00, 0x000000FF},
         {0x01, 0x02, 0x03, 0xFF, 0x04, 0x05, 0x06, 0x00},
         {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        TMemoryStream s(Bitmap(2, c.bpp, c.compression, c.table, c.row));
        int32_t w, h, bits;
        std::vector<uint8_t> px;
        EXPECT_NO_THROW(px = LoadBMP(s, w, h, bits)) << c.what;
        EXPECT_EQ(px, c.bgr) << c.what;
        EXPECT_EQ(bits, 3) << c.what;
    }
    // Run-length packed rows are not read.
    TMemoryStream rle(Bitmap(2, 8, 1, std::vector<uint32_t>(256, 0), {0, 0}));
    int32_t w, h, bits;
    EXPECT_THROW(LoadBMP(rle, w, h, bits), EImageError);
}

TEST(ImageDecoders, TgaPixelsComeInTheEngineColourFormat) {
    // A 2 x 1 24-bit image: red, then blue (stored blue, green, red).
    std::vector<uint8_t> tga(18 + 6, 0);
    tga[2] = 2;
    tga[12] = 2;
    tga[14] = 1;
    tga[16] = 24;
    const uint8_t pixels[6] = {0, 0, 255, 255, 0, 0};
    std::memcpy(tga.data() + 18, pixels, 6);
    const bool was565 = PixForm565;
    PixForm565 = true;
    TMemoryStream s(tga);
    int32_t w, h, bits;
    uint8_t trans;
    auto px = LoadImageData("x.tga", s, w, h, bits, trans);
    PixForm565 = was565;
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(bits, 2);
    EXPECT_EQ(px, (std::vector<uint8_t>{0x00, 0xF8, 0x1F, 0x00}));
    // Rows the file does not hold are refused.
    tga.resize(20);
    TMemoryStream cut(tga);
    EXPECT_THROW(LoadTGA(cut, w, h, bits), EImageError);
}

// A side file from a stranger never gives an animation without frames, speed or size.
TEST(AnimSideFile, UnusableValuesFallBackToWorkingOnes) {
    struct Case {
        const char* text;
        int32_t fps, frames, w, h;
    };
    const Case cases[] = {
        {"FPS=0\nFrames=0\nWidth=0\nHeight=0", 1, 1, 64, 32},
        {"FPS=-5\nFrames=-2147483648\nWidth=-1\nHeight=-9", 1, 1, 64, 32},
        {"FPS=30\nFrames=4\nWidth=16\nHeight=8", 30, 4, 16, 8},
        {"FPS=x\nframes = 2", 1, 2, 64, 32},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        TMemoryStream stream(std::vector<uint8_t>(text.begin(), text.end()));
        TKGUI_Texture t;
        t.Width = 64;
        t.Height = 32;
        LoadAnim(stream, t);
        EXPECT_EQ(t.Anim.FPS, c.fps) << c.text;
        EXPECT_EQ(t.Anim.Frames, c.frames) << c.text;
        EXPECT_EQ(t.Anim.W, c.w) << c.text;
        EXPECT_EQ(t.Anim.H, c.h) << c.text;
    }
}

TEST_F(TextureTest, TheManagerSharesFilesAndFreesTheirTextures) {
    CustomTextureLoader = nullptr;
    SetTestFile("\\interface\\ui\\panel.png", Png(2, 2, std::vector<uint8_t>(16, 255)));
    SetTestFile("\\interface\\ui\\panel.png.anim",
                "Frames = 8\r\nFPS=12\r\nwidth=32\r\nnonsense\r\n");
    SetTestFile("\\interface\\icons\\star.png", Png(1, 1, {0, 0, 0, 0}));
    SetTestFile("\\interface\\icons\\star.bmp", "not reached");
    CustomTextureLoader = InterfaceLoader;

    TKGUI_TextureManager manager;
    TKGUI_Texture a, b, c;
    a.Filename = "ui\\panel.png";
    b.Filename = "UI\\Panel.PNG";
    manager.LoadTexture(a);
    manager.LoadTexture(b);
    ASSERT_NE(a.ID, 0);
    EXPECT_EQ(a.ID, b.ID);
    EXPECT_EQ(manager.Items()[0].Count, 2);
    EXPECT_EQ(a.Width, 2);
    EXPECT_TRUE(a.Anim.Animated);
    EXPECT_EQ(a.Anim.Frames, 8);
    EXPECT_EQ(a.Anim.FPS, 12);
    EXPECT_EQ(a.Anim.W, 32);
    EXPECT_EQ(a.Anim.H, 2);
    EXPECT_TRUE(a.Anim.BottomLeftOrder);
    EXPECT_FALSE(a.Anim.Mirror);

    // A private name loads its own copy each time.
    TKGUI_Texture p1, p2;
    p1.Filename = p2.Filename = "|ui\\panel.png";
    manager.LoadTexture(p1);
    manager.LoadTexture(p2);
    EXPECT_NE(p1.ID, p2.ID);
    EXPECT_NE(p1.ID, a.ID);

    // The extension search finds the PNG before the bitmap.
    c.Filename = "icons\\star.bmp";
    manager.LoadTexture(c);
    EXPECT_NE(c.ID, 0);
    EXPECT_EQ(c.TransType, 1);

    const GLuint shared = static_cast<GLuint>(a.ID);
    manager.FreeTexture(a);
    EXPECT_TRUE(glIsTexture(shared));
    manager.FreeTexture(b);
    EXPECT_FALSE(glIsTexture(shared));
    EXPECT_EQ(b.Index, -1);
    // The freed slot is taken by the next texture.
    TKGUI_Texture empty;
    manager.AddEmptyTexture(empty, 16, 16, GL_RGBA, false);
    EXPECT_EQ(empty.Index, 0);
    EXPECT_EQ(empty.Filename, "|");

    // Clearing the manager deletes the textures still in use.
    const GLuint kept = static_cast<GLuint>(c.ID);
    manager.Clear();
    EXPECT_FALSE(glIsTexture(kept));
    EXPECT_TRUE(manager.Items().empty());
    CustomTextureLoader = nullptr;

    // A missing file leaves the texture unloaded.
    TKGUI_Texture missing;
    missing.Filename = "nowhere.png";
    manager.LoadTexture(missing);
    EXPECT_EQ(missing.ID, 0);
    EXPECT_EQ(missing.Index, -1);
}

// Interface images come with mods: a damaged one leaves its element without a texture, as a
// missing one does, and takes no slot.
TEST_F(TextureTest, ADamagedImageLoadsLikeAMissingOne) {
    SetTestFile("\\interface\\ui\\broken.png", "\x89PNG not really");
    SetTestFile("\\interface\\ui\\cut.jpg", "\xFF\xD8\xFF");
    SetTestFile("\\interface\\ui\\fine.png", Png(1, 1, {1, 2, 3, 255}));
    CustomTextureLoader = InterfaceLoader;
    TKGUI_TextureManager manager;
    for (const char* name : {"ui\\broken.png", "ui\\cut.jpg"}) {
        TKGUI_Texture t;
        t.Filename = name;
        EXPECT_NO_THROW(manager.LoadTexture(t)) << name;
        EXPECT_EQ(t.ID, 0) << name;
        EXPECT_EQ(t.Index, -1) << name;
    }
    EXPECT_TRUE(manager.Items().empty());
    TKGUI_Texture fine;
    fine.Filename = "ui\\fine.png";
    manager.LoadTexture(fine);
    EXPECT_NE(fine.ID, 0);
    EXPECT_EQ(fine.Index, 0);
    manager.Clear();
    CustomTextureLoader = nullptr;
}

TEST_F(TextureTest, TextureDataHoldsDecodedInterfaceImages) {
    SetTestFile("\\interface\\cursors\\arrow.png", Png(3, 2, std::vector<uint8_t>(24, 255)));
    TTextureData data;
    data.LoadFromFile("cursors\\arrow.bmp"); // found under its PNG name
    EXPECT_EQ(data.FW, 3u);
    EXPECT_EQ(data.FH, 2u);
    EXPECT_EQ(data.FData.size(), 24u);
    TTextureData missing;
    missing.LoadFromFile("cursors\\none.png");
    EXPECT_TRUE(missing.FData.empty());
    EXPECT_EQ(missing.FW, 0u);
    // A damaged image is no image either, and loading it raises nothing: a mod's broken cursor
    // must not stop the mod switch that loads it.
    SetTestFile("\\interface\\cursors\\broken.tga", std::string("\0\0\2", 3) + "short");
    SetTestFile("\\interface\\cursors\\broken2.png", "\x89PNG not really");
    for (const char* name : {"cursors\\broken.tga", "cursors\\broken2.png"}) {
        TTextureData broken;
        EXPECT_NO_THROW(broken.LoadFromFile(name)) << name;
        EXPECT_TRUE(broken.FData.empty()) << name;
        EXPECT_EQ(broken.FW, 0u) << name;
        EXPECT_EQ(broken.FH, 0u) << name;
    }
}

TEST_F(TextureTest, DdsTexturesLoadThroughTheManager) {
    // A 1 x 1 BGRA8 DDS.
    std::vector<uint8_t> dds(128 + 4, 0);
    std::memcpy(dds.data(), "DDS ", 4);
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            dds[at + i] = uint8_t(v >> (8 * i));
    };
    put(4, 124);
    put(8, 0x1007);
    put(12, 1);
    put(16, 1);
    put(80, 0x41);
    put(88, 32);
    put(92, 0xFF0000);
    put(96, 0xFF00);
    put(100, 0xFF);
    put(104, 0xFF000000);
    dds[128] = 10;
    dds[131] = 255;
    SetTestFile("\\interface\\fx.dds", std::string(dds.begin(), dds.end()));
    CustomTextureLoader = InterfaceLoader;
    TKGUI_TextureManager manager;
    TKGUI_Texture t;
    t.Filename = "fx.dds";
    manager.LoadTexture(t);
    ASSERT_NE(t.ID, 0);
    EXPECT_EQ(t.TransType, 2);
    uint8_t px[4];
    glBindTexture(GL_TEXTURE_2D, t.ID);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0], 10);
    manager.Clear();
    CustomTextureLoader = nullptr;
}

} // namespace
} // namespace kelm::test

#include <jpeglib.h>

namespace kelm::test {
namespace {

// A w x h JPEG of one colour, top half red and bottom half blue.
std::vector<uint8_t> Jpeg(int w, int h) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &mem, &size);
    info.image_width = w;
    info.image_height = h;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(w * 3);
    while (info.next_scanline < info.image_height) {
        const bool top = info.next_scanline < unsigned(h / 2);
        for (int x = 0; x < w; ++x) {
            row[x * 3] = top ? 255 : 0;
            row[x * 3 + 1] = 0;
            row[x * 3 + 2] = top ? 0 : 255;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> out(mem, mem + size);
    jpeg_destroy_compress(&info);
    std::free(mem);
    return out;
}

TEST(ImageDecoders, JpegsComeBackBlueGreenRedBottomFirst) {
    TMemoryStream s(Jpeg(16, 16));
    int32_t w, h, bits;
    uint8_t trans;
    auto px = LoadImageData("photo.jpeg", s, w, h, bits, trans);
    ASSERT_EQ(px.size(), 16u * 16 * 3);
    EXPECT_EQ(bits, 3);
    EXPECT_GT(px[0], 200); // bottom row blue: blue byte first
    EXPECT_LT(px[2], 60);
    const uint8_t* top = px.data() + 15 * 16 * 3;
    EXPECT_GT(top[2], 200);
    TMemoryStream broken(std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0x00});
    EXPECT_THROW(LoadJPG(broken, w, h, bits), EImageError);
}

} // namespace
} // namespace kelm::test

// Screenshots, the TGA conversion and memory windows; see screenshot.h.
#include "pictures/screenshot.h"

#include "core/archive/file_loader.h"
#include "core/startup/game_folders.h"
#include "core/startup/globals.h"
#include "core/text/ascii_text.h"
#include "core/text/little_endian.h"
#include "pictures/colour_formats.h"
#include "pictures/shrink.h"
#include "platform/atomic_file.h"
#include "platform/path.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace kelm {

// Turns rendered frames into numbered picture files, converts TGA images to 16-bit pixels and
// builds memory windows. Both screenshot paths ask ScreenshotFrameReader for the frame, pick a
// free name through NextFreeName and write through WriteWhole, and an empty name reports failure.
// DoPrintScreen2 builds a bitmap from nothing, whereas DoPrintScreen overwrites the pixels of a
// template and scales the frame to fit it. The hooks are plain globals that may be unset, so each
// is tested before it is called.
TFrameReader ScreenshotFrameReader;
std::function<bool()> ScreenshotSteamRunning;
TClipboardPictureProc ScreenshotToClipboard;

// The line table points into the window's own block, so resizing the block or copying the record
// would leave pointers to the wrong memory. A dy of 0 or less gives no lines.
std::unique_ptr<twin> create_memwin(int32_t dx, int32_t dy) {
    auto w = std::make_unique<twin>();
    w->dx = dx;
    w->dy = dy;
    w->fdx = static_cast<uint16_t>(dx);
    w->fdy = static_cast<uint16_t>(dy);
    w->block.resize(static_cast<size_t>(std::max(dx, 0)) * static_cast<size_t>(std::max(dy, 0)));
    auto* base = reinterpret_cast<uint8_t*>(w->block.data());
    for (int32_t j = 0; j < dy; ++j)
        w->linetable.push_back(base + 2 * static_cast<size_t>(dx) * static_cast<size_t>(j));
    // Read back from the finished line table, so it comes last; a window of a single line gets
    // pitch 0.
    w->pitch = pitch_of_win(*w);
    return w;
}

// Measures the first gap and compares the others with it: a 100 pixel wide memory window gives
// 200.
uint32_t pitch_of_win(const twin& w) {
    if (w.linetable.size() < 2) return 0;
    const ptrdiff_t step = w.linetable[1] - w.linetable[0];
    for (size_t j = 2; j < w.linetable.size(); ++j)
        if (w.linetable[j] - w.linetable[j - 1] != step) return 0;
    return static_cast<uint32_t>(step);
}

void kill_memwin(std::unique_ptr<twin>& w) {
    w.reset();
}

// The caller must provide destPitch x height bytes at dest, and width x height at mask if given,
// since neither size can be checked here. Images other than 32-bit leave mask untouched.
bool ProcessTgaImage(const uint8_t* source, size_t size, uint8_t* dest, int32_t destPitch,
                     uint8_t* mask) {
    if (!source || !dest || size < 18) return false;
    const int32_t width = Get16(source + 12), height = Get16(source + 14);
    const int32_t bits = source[16];
    const size_t pixelsAt = bits == 8 ? 18 + 768 : 18;
    const size_t bpp = static_cast<size_t>(bits) / 8;
    const size_t row = static_cast<size_t>(width) * bpp;
    // The size test also covers the colour map. A 100 x 50 image of 24 bits needs 18 + 300 x 50 =
    // 15018 bytes; an 8-bit one of that size needs 786 + 5000 = 5786.
    if (destPitch < width * 2 || (bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
        pixelsAt + row * static_cast<size_t>(height) > size)
        return false;
    const uint8_t* palette = source + 18;
    for (int32_t j = 0; j < height; ++j) {
        auto* out = reinterpret_cast<uint16_t*>(dest + static_cast<size_t>(destPitch) * j);
        // Clears the whole pitch, so bytes to the right of the image end up zero.
        std::memset(out, 0, static_cast<size_t>(destPitch));
        if (width == 0) continue; // rows without pixels: nothing to convert
        // Destination row j takes the image's row height - 1 - j: TGA rows are bottom first.
        const uint8_t* src = source + pixelsAt + row * static_cast<size_t>(height - 1 - j);
        switch (bits) {
        case 8:
            if (PixForm565)
                Copy8to16pal24(src, out, palette, width);
            else
                Copy8to15pal24(src, out, palette, width);
            break;
        case 16: {
            // Read pixel by pixel through Get16, because the file's bytes are little-endian and
            // need not be aligned for 16-bit access. Convert15To16 is given width * 2, where the
            // Copy functions take width.
            std::vector<uint16_t> line(static_cast<size_t>(width));
            for (int32_t x = 0; x < width; ++x)
                line[static_cast<size_t>(x)] = Get16(src + 2 * x);
            if (PixForm565)
                Convert15To16(line.data(), out, width * 2);
            else
                std::memcpy(out, line.data(), static_cast<size_t>(width) * 2);
            break;
        }
        case 24:
            if (PixForm565)
                Copy24to16(src, out, width);
            else
                Copy24to15(src, out, width);
            break;
        // Only 32 bits can arrive here, as the header test let no other depth through.
        default:
            if (mask) {
                // Indexed by the destination row, so the mask comes out top row first like the
                // pixels.
                uint8_t* m = mask + static_cast<size_t>(width) * static_cast<size_t>(j);
                if (PixForm565)
                    Copy32to16GenMask(src, out, width, m);
                else
                    Copy32to15GenMask(src, out, width, m);
            } else if (PixForm565) {
                Copy32to16(src, out, width);
            } else {
                Copy32to15(src, out, width);
            }
            break;
        }
        // Runs after the conversion, on finished 16-bit pixels, and so applies alike to every
        // depth.
        for (int32_t x = 0; x < width; ++x)
            modify_hicolor_gamma(out[x]);
    }
    return true;
}

namespace {

// The result ends in a slash so that names can be appended directly. An empty root stays empty,
// which keeps the path relative instead of turning it into "/".
std::string WritableRoot() {
    std::string root = WritableFolder.empty() ? GameDir() : WritableFolder;
    if (!root.empty() && root.back() != '/') root += '/';
    return root;
}

// Pads to three digits without cutting longer numbers: 7 gives "ScreenShot007", 1000 gives
// "ScreenShot1000".
std::string NumberedName(const std::string& folder, int32_t number, const std::string& ext) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return folder + "ScreenShot" + digits + ext;
}

// Writes the bytes through a temporary file renamed into place; false (and no file) when any
// byte could not be written.
bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Only a write error becomes false; any other exception passes on to the caller.
    try {
        platform::WriteFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const platform::FileWriteError&) {
        return false;
    }
    return true;
}

// The next free name: after the largest number present, and past any file already there.
std::string NextFreeName(const std::string& folder, const std::string& ext) {
    int32_t number = NextScreenshotNumber(folder, ext);
    std::string name = NumberedName(folder, number, ext);
    while (platform::FileExists(name))
        name = NumberedName(folder, ++number, ext);
    return name;
}

} // namespace

// An empty folder gives 1. Names are compared in lower case, so differently cased files count as
// well.
int32_t NextScreenshotNumber(const std::string& folder, const std::string& ext) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    int32_t largest = 0;
    const std::string lowerExt = AsciiLower(ext);
    for (const auto& entry : platform::ListDirectory(folder)) {
        if (entry.IsDirectory) continue;
        const std::string name = AsciiLower(entry.Name);
        // The length test comes first, so that prefix and extension cannot overlap and the substr
        // calls below stay inside the name.
        if (name.size() < 10 + lowerExt.size() || name.compare(0, 10, "screenshot") != 0 ||
            name.compare(name.size() - lowerExt.size(), lowerExt.size(), lowerExt) != 0)
            continue;
        // The three characters after the prefix are the number; a name of only digits up to
        // the extension is read whole, so that the numbers go on past 999.
        const std::string digits = name.substr(10, name.size() - 10 - lowerExt.size());
        const std::string three = name.substr(10, 3);
        int32_t value = -1;
        // With ".bmp", "ScreenShot1000.bmp" counts as 1000, "ScreenShot012b.bmp" as 12, and
        // "ScreenShot12.bmp" not at all, since its three characters are "12.". The limit of nine
        // digits keeps std::stoi within 32 bits.
        if (digits.size() > 3 && digits.size() <= 9 &&
            std::all_of(digits.begin(), digits.end(), isDigit))
            value = std::stoi(digits);
        else if (three.size() == 3 && std::all_of(three.begin(), three.end(), isDigit))
            value = std::stoi(three);
        largest = std::max(largest, value);
    }
    return largest + 1;
}

std::string DoPrintScreen2() {
    // Gives way to the Steam layer unless ForceScreenshots is set; DoPrintScreen has no such test.
    if (ScreenshotSteamRunning && ScreenshotSteamRunning() && !ForceScreenshots) return {};
    int32_t w = 0, h = 0;
    std::vector<uint8_t> frame;
    if (!ScreenshotFrameReader || !ScreenshotFrameReader(w, h, frame, 3) || w <= 0 || h <= 0 ||
        frame.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 3)
        return {};
    // A bottom-up 24-bit bitmap holds the frame's rows in the order they were read.
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    // Zero-filled, which supplies the row padding and the header fields not set below, among them
    // "no compression".
    std::vector<uint8_t> bmp(54 + stride * static_cast<size_t>(h), 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    Put32(bmp.data() + 2, static_cast<uint32_t>(bmp.size()));
    Put32(bmp.data() + 10, 54);
    Put32(bmp.data() + 14, 40);
    Put32(bmp.data() + 18, static_cast<uint32_t>(w));
    // A positive height is what marks the rows as bottom first.
    Put32(bmp.data() + 22, static_cast<uint32_t>(h));
    Put16(bmp.data() + 26, 1);
    Put16(bmp.data() + 28, 24);
    Put32(bmp.data() + 34, static_cast<uint32_t>(stride * static_cast<size_t>(h)));
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(bmp.data() + 54 + stride * static_cast<size_t>(y),
                    frame.data() + static_cast<size_t>(w) * 3 * static_cast<size_t>(y),
                    static_cast<size_t>(w) * 3);
    const std::string folder = WritableRoot() + "Screenshots/";
    // Done before the name is chosen, as both the listing and the write work in this folder.
    platform::CreateDirectories(folder);
    const std::string name = NextFreeName(folder, ".bmp");
    // A failed write also skips the clipboard.
    if (!WriteWhole(name, bmp)) return {};
    if (!ScreenshotToClipboard) return name;
    // The clipboard holds pictures top row first; the frame came bottom row first.
    std::vector<uint8_t> picture(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    uint8_t* out = picture.data();
    for (int32_t y = h - 1; y >= 0; --y) {
        const uint8_t* in = frame.data() + static_cast<size_t>(w) * 3 * static_cast<size_t>(y);
        for (int32_t x = 0; x < w; ++x, in += 3, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            // The frame was read without alpha, so each pixel is made opaque.
            out[3] = 255;
        }
    }
    ScreenshotToClipboard(w, h, picture);
    return name;
}

// The template's header and any bytes after its pixels are kept; only the pixel rows are replaced.
// It is checked before the frame is read, so an unusable template costs no capture.
std::string DoPrintScreen(bool gameSave) {
    std::unique_ptr<TMemoryStream> stream =
        GetFileData(gameSave ? "Interface\\SaveTemplate.tga" : "Interface\\SaveTemplate1024.tga");
    if (!stream) return {};
    std::vector<uint8_t> templ = stream->Memory();
    if (templ.size() < 18 || templ[16] != 16) return {};
    const int32_t tw = Get16(templ.data() + 12), th = Get16(templ.data() + 14);
    if (18 + static_cast<size_t>(tw) * static_cast<size_t>(th) * 2 > templ.size()) return {};
    int32_t w = 0, h = 0;
    std::vector<uint8_t> frame;
    if (!ScreenshotFrameReader || !ScreenshotFrameReader(w, h, frame, 4) || w <= 0 || h <= 0 ||
        frame.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        return {};
    // After this step the frame is exactly tw x th, which the row offsets below rely on. A
    // template with a zero side ends here, because StretchImage refuses it.
    if (w != tw || h != th) {
        std::vector<uint8_t> scaled(static_cast<size_t>(tw) * static_cast<size_t>(th) * 4);
        if (!StretchImage(scaled.data(), tw, th, tw * 4, frame.data(), w, h, w * 4)) return {};
        frame = std::move(scaled);
    }
    // Both images are bottom-up: row d goes to row d.
    for (int32_t d = 0; d < th; ++d) {
        const uint8_t* src = frame.data() + static_cast<size_t>(tw) * 4 * static_cast<size_t>(d);
        uint8_t* dst = templ.data() + 18 + 2 * static_cast<size_t>(tw) * static_cast<size_t>(d);
        std::vector<uint16_t> line(static_cast<size_t>(tw));
        Copy32to15(src, line.data(), tw);
        for (int32_t x = 0; x < tw; ++x) {
            // The lowest bit of alpha becomes the top bit of the 16-bit pixel: alpha 255 sets it,
            // 254 clears it. The colours are 15-bit whatever PixForm565 says, matching how
            // ProcessTgaImage reads 16-bit images.
            const uint16_t top = static_cast<uint16_t>((src[x * 4 + 3] & 1) << 15);
            Put16(dst + 2 * x,
                  static_cast<uint16_t>((line[static_cast<size_t>(x)] & 0x7FFF) | top));
        }
    }
    const std::string name = NextFreeName(WritableRoot(), ".tga");
    return WriteWhole(name, templ) ? name : std::string();
}

std::string ScreenshotKey(bool ctrl) {
    return ctrl ? DoPrintScreen(false) : DoPrintScreen2();
}

// The file exists only while `use` runs, so `use` must have stored its contents by the time it
// returns.
void WithSaveThumbnail(const std::function<void(const std::string&)>& use) {
    const std::string name = DoPrintScreen(true);
    // Removed however the dialog ends: a thumbnail outlives it only inside the saved game.
    struct Remove {
        // A reference is enough, as name is declared earlier and therefore destroyed later.
        const std::string& name;
        ~Remove() {
            // With an error code, a failed removal is ignored; an exception leaving a destructor
            // would end the program.
            std::error_code ec;
            if (!name.empty()) std::filesystem::remove(name, ec);
        }
    } remove{name};
    use(name);
}

std::unique_ptr<twin> PlaceholderWindow;

// Opening again frees the former window and replaces it.
void OpenPlaceholderWindow() {
    PlaceholderWindow = create_memwin(100, 100);
}

// Leaves the pointer null, so closing twice or without opening does nothing.
void ClosePlaceholderWindow() {
    kill_memwin(PlaceholderWindow);
}

} // namespace kelm

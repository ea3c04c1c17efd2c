// Interface portraits of units: making, converting, texturing, moving and freeing them.
#include "faces/interface/unit_faces.h"

#include "core/diag/assertion.h"
#include "core/diag/debug_log.h"
#include "core/text/file_hooks.h"
#include "core/text/stream.h"
#include "faces/face_portrait.h"
#include "faces/face_types.h"
#include "map/face_portrait.h"
#include "pictures/colour_formats.h"
#include "render/frame_digest.h"
#include "render/image_decoders.h"
#include "render/ogl.h"
#include "rules/building_rules.h"
#include "rules/people_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"

#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>
#include <memory>

namespace kelm {

// Holds one portrait record per unit number and the code that fills, refreshes, moves and frees
// it. GenUnitFace picks a route by the sort of unit; each route leaves source pixels and their
// size in BigFace, then hands the record to CreateBigFace32 or CreateBigFace32_V2, which derive
// the 32-bit copy and, when a context is current, the texture. The record owns its texture number,
// so DestroyFaceList deletes it and TransferFace leaves it in one record only. Units count from 1,
// and element 0 stays unused.
std::array<TFaceList, kMaxUnitFaces + 1> UnitFaces;
std::string InterfaceFolder;
std::function<std::string(const TQVUnit&)> UnitTechName_hook;

namespace {

constexpr int32_t kFaceW = 80, kFaceH = 100;
constexpr int32_t kVehicleW = 150, kVehicleH = 120;
constexpr int32_t kBuildingW = 80, kBuildingH = 80;

std::unique_ptr<TXichtTyp> kompsF, kompsM;

// Widens each factor before multiplying, so the product is not formed in 32 bits. It serves for
// sizes and for offsets alike: bytes(w, y, 3) is the start of row y, bytes(x, 1, 4) the offset of
// pixel x within a row.
size_t bytes(int32_t w, int32_t h, int32_t per_pixel) {
    return static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(per_pixel);
}

bool in_range(int32_t n) {
    return n >= 1 && n <= kMaxUnitFaces;
}

// The match is exact, trailing backslash included; a folder other than these two, "Amer\" among
// them, gives "us".
std::string nation_code(const std::string& folder) {
    if (folder == "Arab\\") return "ar";
    if (folder == "Rus\\") return "ru";
    return "us";
}

// The nation background with the picture laid over it, as rows of 3 bytes (blue, green, red),
// bottom row first.
bool assemble(TFaceList& record, std::string file, const std::string& folder, const char* suffix,
              int32_t w, int32_t h, bool NoOGL) {
    // Both streams are opened before the record is touched, so a false return leaves it as it was
    // and the caller can try another picture.
    std::unique_ptr<TStream> picture = LoadImageStream(file, false);
    if (!picture) return false;
    std::unique_ptr<TStream> back =
        CustomFileLoader("editor\\" + nation_code(folder) + suffix, false);
    if (!back) return false;
    int32_t pw = 0, ph = 0, pb = 0, bw = 0, bh = 0, bb = 0;
    uint8_t trans = 0;
    const std::vector<uint8_t> pic = LoadPNG(*picture, pw, ph, pb, trans);
    const std::vector<uint8_t> bg = LoadPNG(*back, bw, bh, bb, trans);
    // The canvas top row first; the decoded images keep their bottom row first, 4 bytes a pixel.
    std::vector<uint8_t> canvas(bytes(w, h, 3), 0);
    // Lays an image from the top left corner. Row ih - 1 - y turns the bottom-first source into
    // the top-first canvas; the two min calls crop a larger image at the right and bottom, and a
    // smaller one leaves the rest of the canvas as it was.
    auto lay = [&](const std::vector<uint8_t>& img, int32_t iw, int32_t ih) {
        for (int32_t y = 0; y < std::min(h, ih); ++y)
            for (int32_t x = 0; x < std::min(w, iw); ++x) {
                const uint8_t* s = &img[bytes(iw, ih - 1 - y, 4) + bytes(x, 1, 4)];
                uint8_t* d = &canvas[bytes(w, y, 3) + bytes(x, 1, 3)];
                // Blends by the source's alpha, with 127 added to round to the nearest value.
                // Source 200 over 100 at alpha 128 gives (25600 + 12700 + 127) / 255 = 150; alpha
                // 255 gives the source exactly and alpha 0 keeps the canvas.
                for (int32_t c = 0; c < 3; ++c)
                    d[c] = static_cast<uint8_t>((s[c] * s[3] + d[c] * (255 - s[3]) + 127) / 255);
            }
    };
    // The background goes first, since the picture's transparent parts must show it through.
    lay(bg, bw, bh);
    lay(pic, pw, ph);
    record.BigFace.assign(bytes(w, h, 3), 0);
    record.BigFaceW = w;
    record.BigFaceH = h;
    // Turns the canvas back to bottom row first, the order CreateBigFace32_V2 expects of pictures
    // with 3 or 4 bytes a pixel.
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(&record.BigFace[bytes(w, y, 3)], &canvas[bytes(w, h - 1 - y, 3)],
                    bytes(w, 1, 3));
    CreateBigFace32_V2(record, 3, NoOGL);
    return true;
}

// OpenGL calls need a context current on the calling thread. Without one, or without a renderer, a
// record still gets its pixels and simply has no texture.
bool can_texture() {
    return Renderer != nullptr && OGLContextCurrent();
}

} // namespace

// Tries every number of columns and keeps the one with the widest face. Five faces in a 300 x 300
// box, at most 80 x 100 each and without frames: 1 column gives width 48, 2 give 80, 3 give 80, 4
// give 75 and 5 give 60, so the result is 80 x 100 with MaxD 3 columns and MaxE 2 rows.
void FacesFitInRect(int32_t FaceCount, int32_t Width, int32_t Height, int32_t MaxW, int32_t MaxH,
                    int32_t FrameW, int32_t FrameH, int32_t& MaxFW, int32_t& MaxFH, int32_t& MaxD,
                    int32_t& MaxE) {
    // Zeroed first, so limits of zero or less, or no faces at all, return four zeros.
    MaxFW = MaxFH = MaxD = MaxE = 0;
    if (MaxW <= 0 || MaxH <= 0) return;
    const double hw = static_cast<double>(MaxH) / MaxW;
    const double wh = static_cast<double>(MaxW) / MaxH;
    for (int32_t d = 1; d <= FaceCount; ++d) {
        // Rows needed for d columns, rounded up: 5 faces in 2 columns take (5 + 2 - 1) / 2 = 3
        // rows.
        const int32_t a = (FaceCount + d - 1) / d;
        int32_t fw = Width / d - FrameW;
        if (fw <= 0) continue;
        fw = std::min(fw, MaxW);
        int32_t fh_big = RoundEven(hw * fw);
        const int32_t fh = std::min(Height / a - FrameH, MaxH);
        // The height that goes with this width does not fit the row, so the height leads and the
        // width is worked back from it, which keeps the proportions of MaxW to MaxH.
        if (fh_big >= fh) {
            fw = static_cast<int32_t>(wh * fh);
            fh_big = RoundEven(hw * fw);
        }
        // With >= a tie goes to the later try, that is, to more columns and no more rows.
        if (fw >= MaxFW) {
            MaxFW = fw;
            MaxFH = fh_big;
            MaxD = d;
            MaxE = a;
        }
    }
}

// Pads to two characters and never cuts: 7 gives "07", 11 stays "11", 123 stays "123".
std::string GenUnitFace_i2c(int32_t n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

// Nation 2 with chassis 3, engine 1, control 2 and weapon 11 gives "vehimg-a-03-01-02-11.TGA". A
// nation outside 0..3 gets no prefix, so the name then begins with the chassis number.
std::string VehicleFaceName(int32_t nation, int32_t chassis, int32_t engine, int32_t control,
                            int32_t weapon) {
    static const char* const prefixes[] = {"vehimg-n-", "vehimg-u-", "vehimg-a-", "vehimg-r-"};
    const std::string prefix = nation >= 0 && nation <= 3 ? prefixes[nation] : "";
    return prefix + GenUnitFace_i2c(chassis) + "-" + GenUnitFace_i2c(engine) + "-" +
           GenUnitFace_i2c(control) + "-" + GenUnitFace_i2c(weapon) + ".TGA";
}

// A number out of range or an empty unit slot returns without touching a record. An older portrait
// is not freed first, so a route that finds no picture leaves the old one standing.
void GenUnitFace(int32_t n) {
    if (!in_range(n)) return;
    TQVUnit* unit = jednotky[n];
    if (!unit) return;
    TFaceList& record = UnitFaces[static_cast<size_t>(n)];
    try {
        if (const TQVHuman* h = as_human(unit)) {
            // The profession is checked before it indexes the class table. One side of the choice
            // is a temporary, so the result is a string of its own, which the const reference
            // keeps alive through the branch.
            const std::string& icon = h->povolani >= 1 && h->povolani <= maxclasses
                                          ? defhumans.classes[static_cast<size_t>(h->povolani)].icon
                                          : std::string();
            if (!icon.empty())
                GenBuildingFace(record, "Interface\\Faces\\" + icon + ".tga", false);
            else
                GenPeopleFace(record, *h);
        } else if (const TQVVehicle* v = as_vehicle(unit)) {
            const std::string name =
                VehicleFaceName(v->narod, v->podvozek, v->motor, v->controler, v->zbran);
            // GenVehicleFace gives false when the picture or its background cannot be opened; the
            // ready-made picture in the nation's own folder is then used without a background.
            if (!GenVehicleFace(record, "interface\\Faces\\" + name, InterfaceFolder, false))
                GenBuildingFace(record, "interface\\" + InterfaceFolder + "Faces\\" + name, false);
        } else if (const TQVBuilding* b = as_building(unit)) {
            const auto& kinds = defbuildings.buildings;
            // A kind beyond the table counts as one without an icon, and so falls through to the
            // technology name.
            const std::string icon = b->druh < kinds.size() ? kinds[b->druh].icon : std::string();
            if (!icon.empty()) {
                GenBuildingFace(record, "Interface\\Faces\\" + icon + ".tga", false);
            } else if (UnitTechName_hook) {
                const std::string tech = UnitTechName_hook(*b);
                if (tech.empty()) return;
                // The nation's number goes straight before the technology name: nation 2 and a
                // technology "lab" ask for "interface\Faces\2lab.png" first, then for "2lab.tga"
                // in the nation's folder.
                const std::string nation = std::to_string(b->narod);
                if (!GenBuildingFace2(record, "interface\\Faces\\" + nation + tech + ".png",
                                      InterfaceFolder, false))
                    GenBuildingFace(record,
                                    "Interface\\" + InterfaceFolder + "Faces\\" + nation + tech +
                                        ".tga",
                                    false);
            }
        }
    } catch (const Exception& e) {
        // A picture that does not decode leaves the unit without a portrait.
        DebugLog(LOG_ENGINE, "Portrait of unit " + std::to_string(n) + " not made: " + e.Message());
        // The exception can come after pixels or sizes were stored, or while a texture of an
        // earlier picture is still held, so the whole record is cleared rather than left half
        // filled.
        DestroyFaceList(record);
    }
}

// Composes the face on a temporary 16-bit layer and copies it row by row, so that BigFace is
// packed without gaps. Unlike the assembled pictures, its rows stay in the layer's order.
void GenPeopleFace(TFaceList& record, const TQVHuman& human) {
    PLayer l = create_layer(kFaceW, kFaceH, "GenPeopleFace");
    FaceGenGen(l.get(), human.pohlavi, human.povolani, human.portret.get(), human.strana);
    record.BigFace.assign(bytes(kFaceW, kFaceH, 2), 0);
    record.BigFaceW = kFaceW;
    record.BigFaceH = kFaceH;
    for (int32_t y = 0; y < kFaceH; ++y)
        std::memcpy(&record.BigFace[bytes(kFaceW, y, 2)], l->row(y), bytes(kFaceW, 1, 2));
    CreateBigFace32(record, false);
}

// A human without a portrait leaves the layer as create_layer gave it.
void FaceGenGen(tlayer* layer, int32_t, int32_t, const TXichtPortret* portrait, int32_t) {
    if (portrait) portrait->Kresli(layer);
}

// The nation folder and the suffix name the background: "Rus\" gives "editor\ru_veh.png".
bool GenVehicleFace(TFaceList& record, const std::string& file, const std::string& folder,
                    bool NoOGL) {
    return assemble(record, file, folder, "_veh.png", kVehicleW, kVehicleH, NoOGL);
}

bool GenBuildingFace2(TFaceList& record, const std::string& file, const std::string& folder,
                      bool NoOGL) {
    return assemble(record, file, folder, "_bud.png", kBuildingW, kBuildingH, NoOGL);
}

void GenBuildingFace(TFaceList& record, const std::string& file, bool NoOGL) {
    std::string name = file;
    std::unique_ptr<TStream> stream = LoadImageStream(name, false);
    if (!stream) {
        // The name changes together with the stream, because LoadImageData is given both.
        name = "Interface\\MissingFace.TGA";
        stream = LoadImageStream(name, false);
    }
    if (!stream) return;
    // Counts bytes a pixel, not bits: CreateBigFace32_V2 handles 2, 3 and 4.
    int32_t bits = 4;
    uint8_t trans = 0;
    record.BigFace = LoadImageData(name, *stream, record.BigFaceW, record.BigFaceH, bits, trans);
    CreateBigFace32_V2(record, bits, NoOGL);
}

// For 16-bit pictures only: BigFace must hold w * h pixels of 2 bytes, in the layout PixForm565
// tells. A record that already has a texture gets the new pixels in it, so its number stays valid
// for whoever draws it.
void CreateBigFace32(TFaceList& record, bool NoOGL) {
    const int32_t w = record.BigFaceW, h = record.BigFaceH;
    record.BigFace32.assign(bytes(w, h, 4), 255);
    const auto* src = reinterpret_cast<const uint16_t*>(record.BigFace.data());
    if (PixForm565)
        Copy16to32(src, record.BigFace32.data(), w * h);
    else
        Copy15to32(src, record.BigFace32.data(), w * h);
    if (NoOGL || !can_texture()) return;
    if (!PixForm565) {
        // The 16-bit texture reads 5-6-5; 5-5-5 pixels go up as their 32-bit copy.
        std::vector<uint8_t> flipped = record.BigFace32;
        FlipData32(flipped, w, h);
        if (record.OGLTex == 0) {
            record.OGLTex = Renderer->CreateTextureLinear(w, h, GL_RGB, GL_BGRA, flipped.data(),
                                                          false, false, false);
        } else {
            glBindTexture(GL_TEXTURE_2D, record.OGLTex);
            FrameDigest.Uploaded();
            // Replaces pixels in storage that already exists and cannot enlarge it, so the new
            // picture must fit the size of the first. Faces from GenPeopleFace do, being 80 x 100
            // each time.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE,
                            flipped.data());
        }
        return;
    }
    if (record.OGLTex == 0) {
        record.OGLTex = Renderer->CreateTexture16Linear(w, h, GL_RGB, GL_BGR, record.BigFace.data(),
                                                        true, false, false);
    } else {
        // A new picture in the texture it had, rows as the creation laid them.
        const std::vector<uint8_t> flipped =
            Renderer->FlipTexture16(w, h, record.BigFace.data(), GL_RGB);
        glBindTexture(GL_TEXTURE_2D, record.OGLTex);
        FrameDigest.Uploaded();
        // When FlipTexture16 returns nothing, the pixels go up in the order they are stored.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                        flipped.empty() ? record.BigFace.data() : flipped.data());
    }
}

// Unlike CreateBigFace32 it leaves an existing texture alone: a changed picture reaches the
// texture only after DestroyFaceList has cleared the record.
void CreateBigFace32_V2(TFaceList& record, int32_t Bits, bool NoOGL) {
    const int32_t w = record.BigFaceW, h = record.BigFaceH;
    const size_t pixels = bytes(w, h, 1);
    // Sized and zeroed before the length checks, so a source that is too short still leaves a
    // transparent black picture of the full size.
    record.BigFace32.assign(pixels * 4, 0);
    if (Bits == 2) {
        if (record.BigFace.size() < pixels * 2) return;
        std::fill(record.BigFace32.begin(), record.BigFace32.end(), uint8_t{255});
        const auto* src = reinterpret_cast<const uint16_t*>(record.BigFace.data());
        if (PixForm565)
            Copy16to32(src, record.BigFace32.data(), w * h);
        else
            Copy15to32(src, record.BigFace32.data(), w * h);
    } else if (Bits == 3) {
        if (record.BigFace.size() < pixels * 3) return;
        CopyRGBToRGBA(record.BigFace.data(), record.BigFace32.data(), w, h);
    } else if (Bits == 4) {
        if (record.BigFace.size() < pixels * 4) return;
        std::memcpy(record.BigFace32.data(), record.BigFace.data(), pixels * 4);
    } else {
        // A depth the portraits do not know shows as transparent black, without a texture.
        return;
    }
    // Without OpenGL the 32-bit copy is read directly and is turned top row first here. 16-bit
    // pictures are left out, as they are not stored bottom row first; for them the texture
    // creation below gets a true flag instead.
    if (NoOGL && Bits != 2) FlipData32(record.BigFace32, w, h);
    if (!NoOGL && record.OGLTex == 0 && can_texture())
        record.OGLTex = Renderer->CreateTextureLinear(
            w, h, GL_RGB, GL_BGRA, record.BigFace32.data(), Bits == 2, false, false);
}

// Keeps the order of the three colour bytes and adds an opaque alpha: 10 20 30 becomes 10 20 30
// 255. The destination needs W * H * 4 bytes and must not overlap the source.
void CopyRGBToRGBA(const uint8_t* source, uint8_t* destination, int32_t W, int32_t H) {
    const size_t n = bytes(W, H, 1);
    for (size_t i = 0; i < n; ++i) {
        destination[4 * i] = source[3 * i];
        destination[4 * i + 1] = source[3 * i + 1];
        destination[4 * i + 2] = source[3 * i + 2];
        destination[4 * i + 3] = 255;
    }
}

// Reverses the rows through a second buffer: of three rows, row 0 takes row 2 and row 1 stays. The
// block must hold at least W * H * 4 bytes.
void FlipData32(std::vector<uint8_t>& block, int32_t W, int32_t H) {
    std::vector<uint8_t> flipped(block.size());
    const size_t row = bytes(W, 1, 4);
    for (int32_t y = 0; y < H; ++y)
        std::memcpy(&flipped[row * static_cast<size_t>(y)],
                    &block[row * static_cast<size_t>(H - 1 - y)], row);
    block = std::move(flipped);
}

// The texture number is passed to OpenGL only with a current context; the record is emptied in
// either case, so a second call does nothing more.
void DestroyFaceList(TFaceList& record) {
    if (record.OGLTex != 0 && OGLContextCurrent()) glDeleteTextures(1, &record.OGLTex);
    record = TFaceList{};
}

// Hands the portrait, texture included, to another unit number without making it again. The target
// must be empty, since its own pixels and texture number would be overwritten.
void TransferFace(int32_t from, int32_t to, bool) {
    if (!in_range(from) || !in_range(to))
        AssertionFailure("TransferFace: unit number out of range", __FILE__, __LINE__);
    TFaceList& dst = UnitFaces[static_cast<size_t>(to)];
    KELM_ASSERT(dst.BigFace.empty());
    KELM_ASSERT(dst.BigFace32.empty());
    KELM_ASSERT(dst.BigFaceW == 0);
    KELM_ASSERT(dst.BigFaceH == 0);
    TFaceList& src = UnitFaces[static_cast<size_t>(from)];
    dst = std::move(src);
    // Moving empties the vectors but leaves the plain numbers behind. Without this reset both
    // records would hold the same texture, and freeing the old unit would delete it under the new
    // one.
    src = TFaceList{};
}

// Init comes before Nacti for each type, as it gives the folder to read from. A second call
// replaces the types of the first.
void FaceGenInit() {
    kompsF = std::make_unique<TXichtTyp>();
    kompsF->Init("female\\");
    kompsF->Nacti();
    kompsM = std::make_unique<TXichtTyp>();
    kompsM->Init("male\\");
    kompsM->Nacti();
}

void FaceGenClose() {
    kompsF.reset();
    kompsM.reset();
}

void DestroyUnitFace(int32_t n) {
    if (in_range(n)) DestroyFaceList(UnitFaces[static_cast<size_t>(n)]);
}

} // namespace kelm

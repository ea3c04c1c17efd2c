// Updatable textures; see ogl_texture.h.
#include "render/ogl_texture.h"

#include "core/diag/debug_log.h"
#include "core/diag/exception.h"
#include "core/text/stream.h"
#include "render/frame_digest.h"
#include "render/image_decoders.h"
#include "render/ogl.h"

#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>

namespace kelm {

// Keeps a changing image in a GL texture that is reallocated only when the image size changes.
// Update is the usual entry: it overwrites the texture in place for an equal size and otherwise
// goes through MakeTexture, which sets both the image size and the rounded size. Flipped and
// partial uploads pass through one staging buffer, so the pointer DoFlip returns holds good only
// until that buffer is next used. The uploading methods bind the texture and leave it bound.
// TTextureData is separate and only decodes a file into memory.
TOGL_Texture::~TOGL_Texture() {
    if (FTextureID && OGLContextCurrent()) glDeleteTextures(1, &FTextureID);
}

int32_t TOGL_Texture::PO2(int32_t value) {
    // The result starts at 2 and doubles, so 1 gives 2 and 300 gives 512. The 1 << 30 limit keeps
    // the shift from overflowing a signed int.
    int32_t r = 2;
    while (r < value && r < (1 << 30))
        r <<= 1;
    return r;
}

int32_t TOGL_Texture::GetPixelSize(uint32_t format, uint32_t byteType) {
    // Every packed 16-bit type, not only 5-6-5: a 1-5-5-5 picture read at 4 bytes a pixel
    // uploads rows from the wrong place.
    switch (byteType) {
    case GL_UNSIGNED_SHORT_5_6_5:
    case GL_UNSIGNED_SHORT_5_6_5_REV:
    case GL_UNSIGNED_SHORT_1_5_5_5_REV:
    case GL_UNSIGNED_SHORT_5_5_5_1:
    case GL_UNSIGNED_SHORT_4_4_4_4:
    case GL_UNSIGNED_SHORT_4_4_4_4_REV:
        return 2;
    default:
        break;
    }
    // The packed types are tested first because GL_RGB with 5-6-5 pixels takes 2 bytes, not 3.
    if (format == GL_RGB || format == GL_BGR) return 3;
    return 4;
}

void TOGL_Texture::EnsureStaging() {
    // Four bytes is the largest pixel GetPixelSize reports, so an image of up to FAW x FAH fits
    // whatever its format. A 300 x 200 image gets 512 * 256 * 4 = 524288 bytes. An unchanged size
    // keeps the buffer and its old contents.
    const size_t size = static_cast<size_t>(FAW) * static_cast<size_t>(FAH) * 4;
    if (FTempData.size() != size) FTempData.assign(size, 0);
}

namespace {

// The internal format that keeps a packed 16-bit type as it is, or GL_RGBA (8 bits a channel).
GLenum StoredFormat(uint32_t format, uint32_t byteType, bool packed) {
    if (!packed) return GL_RGBA;
    if (format == GL_BGRA && byteType == GL_UNSIGNED_SHORT_1_5_5_5_REV) return GL_RGB5_A1;
    // 5-6-5 storage came with OpenGL 4.1 (ES 2 compatibility).
    if (format == GL_RGB && byteType == GL_UNSIGNED_SHORT_5_6_5 &&
        (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility")))
        return GL_RGB565;
    return GL_RGBA;
}

} // namespace

void TOGL_Texture::MakeTexture(const void* data, int32_t w, int32_t h, uint32_t format,
                               uint32_t byteType, bool packed) {
    if (FTextureID) {
        glBindTexture(GL_TEXTURE_2D, FTextureID);
    } else {
        glGenTextures(1, &FTextureID);
        glBindTexture(GL_TEXTURE_2D, FTextureID);
        glTexParameter(GL_TEXTURE_2D, GL_REPEAT, GL_REPEAT, GL_NEAREST, GL_NEAREST, false);
    }
    FW = w;
    FH = h;
    FAW = PO2(w);
    FAH = PO2(h);
    FrameDigest.Uploaded();
    // Storage is allocated at the rounded size without pixels, and the image is then copied into
    // its corner. With null data the contents stay undefined until an upload or Clear.
    const GLenum stored = StoredFormat(format, byteType, packed);
    if (stored == GL_RGBA)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, FAW, FAH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(stored), FAW, FAH, 0, format, byteType, nullptr);
    if (data) {
        FrameDigest.Uploaded();
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, format, byteType, data);
    }
}

uint8_t* TOGL_Texture::DoFlip(const void* data, int32_t w, int32_t h, uint32_t format,
                              uint32_t byteType) {
    // Update flips before MakeTexture has run, so the rounded size is set here for the new image;
    // otherwise the staging buffer would be sized for the old one.
    if (!FTextureID || w != FW || h != FH) {
        FAW = PO2(w);
        FAH = PO2(h);
    }
    EnsureStaging();
    const size_t row = static_cast<size_t>(w) * static_cast<size_t>(GetPixelSize(format, byteType));
    const auto* src = static_cast<const uint8_t*>(data);
    // Row y lands at h - 1 - y: of three rows, row 0 goes to 2 and row 1 stays. The source must
    // not be the staging buffer itself, as memcpy does not allow overlap.
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(FTempData.data() + row * static_cast<size_t>(h - 1 - y),
                    src + row * static_cast<size_t>(y), row);
    return FTempData.data();
}

void TOGL_Texture::Update(const void* data, int32_t w, int32_t h, uint32_t format,
                          uint32_t byteType, bool flip) {
    if (FTextureID && w == FW && h == FH) {
        // With an unchanged size, null data leaves the picture as it is.
        if (!data) return;
        if (flip) data = DoFlip(data, w, h, format, byteType);
        glBindTexture(GL_TEXTURE_2D, FTextureID);
        FrameDigest.Uploaded();
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, format, byteType, data);
        return;
    }
    if (flip && data) data = DoFlip(data, w, h, format, byteType);
    MakeTexture(data, w, h, format, byteType);
    // A staging buffer already in use follows the new size, since Clear reads its zeros from it;
    // one never needed is not created.
    if (!FTempData.empty()) EnsureStaging();
}

void TOGL_Texture::UpdatePart(const void* data, int32_t dw, int32_t dh, int32_t x, int32_t y,
                              int32_t w, int32_t h, uint32_t format, uint32_t byteType, bool flip) {
    EnsureStaging();
    x = std::clamp(x, 0, FAW);
    y = std::clamp(y, 0, FAH);
    // The width is cut by both the texture and the source: w 20 at x 90 of a 100 wide source
    // becomes 10.
    w = std::max(0, std::min({w, FAW - x, dw - x}));
    h = std::max(0, std::min({h, FAH - y, dh - y}));
    if (w == 0 || h == 0 || !data) return;
    const size_t p = static_cast<size_t>(GetPixelSize(format, byteType));
    const size_t packed = static_cast<size_t>(w) * p;
    const auto* src =
        static_cast<const uint8_t*>(data) +
        (static_cast<size_t>(y) * static_cast<size_t>(dw) + static_cast<size_t>(x)) * p;
    // Rows are gathered tightly, dropping the rest of each dw wide source row, so the upload can
    // read them as one w x h block.
    for (int32_t i = 0; i < h; ++i) {
        const size_t to = static_cast<size_t>(flip ? h - 1 - i : i) * packed;
        std::memcpy(FTempData.data() + to,
                    src + static_cast<size_t>(i) * static_cast<size_t>(dw) * p, packed);
    }
    // In a flipped texture the rectangle sits as far from the other end: with FH 100, y 10 and h
    // 20 it goes to row 70.
    if (flip) y = FH - y - h;
    glBindTexture(GL_TEXTURE_2D, FTextureID);
    FrameDigest.Uploaded();
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, format, byteType, FTempData.data());
}

void TOGL_Texture::Clear(uint32_t format, uint32_t byteType) {
    if (FW == 0 || FH == 0) return;
    // glTexSubImage2D needs real bytes to write, so zeros come from the staging buffer when there
    // is one and from a temporary vector otherwise.
    std::vector<uint8_t> zeros;
    const void* bytes;
    if (!FTempData.empty()) {
        std::fill(FTempData.begin(), FTempData.end(), 0);
        bytes = FTempData.data();
    } else {
        zeros.assign(static_cast<size_t>(FW) * static_cast<size_t>(FH) * 4, 0);
        bytes = zeros.data();
    }
    glBindTexture(GL_TEXTURE_2D, FTextureID);
    FrameDigest.Uploaded();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FW, FH, format, byteType, bytes);
}

void TTextureData::LoadFromFile(const std::string& fileName) {
    std::string name = fileName;
    std::unique_ptr<TStream> stream = LoadImageStream(name, true);
    if (!stream) return;
    int32_t w = 0, h = 0, bits = 0;
    uint8_t transType = 0;
    try {
        FData = LoadImageData(name, *stream, w, h, bits, transType);
    } catch (const Exception& e) {
        // A damaged image (a mod's cursor, say) is no image: the holder stays empty, and the
        // start or mod switch that asked for it goes on.
        DebugLog(LOG_GRERROR, "Image " + name + " cannot be read: " + e.what());
        FData.clear();
        FW = FH = 0;
        return;
    }
    // The size is stored only after decoding succeeded, so it does not describe pixels that failed
    // to load.
    FW = static_cast<uint32_t>(w);
    FH = static_cast<uint32_t>(h);
}

} // namespace kelm

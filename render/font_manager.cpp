// The font manager; see font_manager.h.
#include "render/font_manager.h"

#include "core/text/ascii_text.h"
#include "core/text/file_hooks.h"
#include "core/text/stream.h"
#include "pictures/qvfont2.h"
#include "platform/path.h"
#include "render/ogl.h"

#include <cmath>

namespace kelm {

// Serves fonts by name and scale from a list of reference-counted objects ordered by last request.
// GetFont asks FindFont first, which may derive a new scale from a font already listed; failing
// that, it picks a loader by extension and opens the file. New fonts from both routes pass through
// Keep, which makes room and gives back a remembered edge range. The manager holds one reference
// per listed font until Keep or Clear drops it.
TOGL_Font_Manager FontManager;

TOGL_Font_Base* LoadDFF(const std::string& fileName, TStream* stream, double scale) {
    if (!stream) return nullptr;
    auto data = std::make_unique<TDistanceFieldFont>();
    // The result is not needed: a failed load leaves an empty font, which is wrapped and listed
    // like any other.
    data->LoadFromStream(*stream);
    if (OGLContextCurrent()) data->CreateOGLTextures();
    // The font object takes its own reference; the one the data was made with is dropped.
    TDistanceFieldFont* shared = data.release();
    auto* font = std::make_unique<TOGL_Font_DFF>(fileName, scale, shared).release();
    // Must follow the construction above, or the data would lose its last reference before the
    // font took one.
    shared->Free();
    return font;
}

TOGL_Font_Base* LoadQVF(const std::string& fileName, TStream* stream, double scale) {
    if (!stream) return nullptr;
    TQVFont font;
    try {
        font.LoadFromStream(*stream, true, fileName);
    } catch (const EFontException&) {
        // Like a damaged distance-field font: the font exists, measures every character alike
        // and draws nothing.
        font.Clear();
    }
    // The local font dies on return, so this pointer is good only while the constructor runs.
    return std::make_unique<TOGL_Font_BMP>(fileName, scale, &font).release();
}

TOGL_Font_Manager::TOGL_Font_Manager() {
    AddLoader({".dff", LoadDFF});
    AddLoader({".qvf", LoadDFF});
    AddLoader({"", LoadQVF});
}

TOGL_Font_Manager::~TOGL_Font_Manager() {
    FFontLoaders.clear();
    Clear();
}

// The result points into FFontLoaders, so a later AddLoader may invalidate it.
const TOGL_Font_Loader* TOGL_Font_Manager::FindLoader(const std::string& ext) const {
    for (const TOGL_Font_Loader& l : FFontLoaders)
        if (l.EXT == ext) return &l;
    return nullptr;
}

void TOGL_Font_Manager::AddLoader(const TOGL_Font_Loader& loader) {
    FFontLoaders.push_back(loader);
}

// Touch(0) on [A, B, C] leaves [B, C, A]. The positions shift, so callers must not go on using old
// indexes.
TOGL_Font_Base* TOGL_Font_Manager::Touch(size_t index) {
    TOGL_Font_Base* font = FFonts[index];
    FFonts.erase(FFonts.begin() + static_cast<std::ptrdiff_t>(index));
    FFonts.push_back(font);
    return font;
}

// A font without scaling serves every scale, so its scale is not compared. For others 1.0 and
// 1.00005 match, 1.001 does not.
bool TOGL_Font_Manager::TKeptRange::Matches(const TOGL_Font_Base& font) const {
    return font.FontName() == FontName && font.HasScale() == HasScale &&
           (!HasScale || std::fabs(font.Scale() - Scale) <= 0.0001);
}

TOGL_Font_Base* TOGL_Font_Manager::Keep(TOGL_Font_Base* font) {
    if (!font) return nullptr;
    if (FFonts.size() >= kMaxFonts) {
        // The manager's own reference is the only one on a font nobody else uses.
        auto victim = std::find_if(FFonts.begin(), FFonts.end(),
                                   [](const TOGL_Font_Base* f) { return f->RefCount() <= 1; });
        if (victim == FFonts.end()) victim = FFonts.begin();
        TOGL_Font_Base* old = *victim;
        FFonts.erase(victim);
        // The range is copied out before Free, which may destroy the font.
        if (old->Range() != 0 || old->Range2() != 0) {
            if (FRanges.size() >= kMaxRanges) FRanges.erase(FRanges.begin());
            FRanges.push_back(
                {old->FontName(), old->Scale(), old->HasScale(), old->Range(), old->Range2()});
        }
        old->Free();
    }
    // A font made anew looks as the one let go of did.
    for (auto kept = FRanges.rbegin(); kept != FRanges.rend(); ++kept)
        if (kept->Matches(*font)) {
            font->SetRange(kept->Range, kept->Range2);
            // A reverse iterator's base lies one past its element, so next(kept).base() is the
            // entry kept itself. The erase invalidates kept, hence the break.
            FRanges.erase(std::next(kept).base());
            break;
        }
    FFonts.push_back(font);
    return font;
}

TOGL_Font_Base* TOGL_Font_Manager::FindFont(const std::string& fileName, double scale) {
    // All fonts of one name share the same data, so any of them can make another scale.
    TOGL_Font_Base* other = nullptr;
    for (size_t i = 0; i < FFonts.size(); ++i) {
        TOGL_Font_Base* f = FFonts[i];
        if (f->FontName() != fileName) continue;
        if (!f->HasScale()) return Touch(i);
        if (std::fabs(f->Scale() - scale) <= 0.0001) return Touch(i);
        other = f;
    }
    if (!other) return nullptr;
    // The new scale is made before Keep runs, so Keep may let go of the very font it was made
    // from.
    return Keep(other->GetFontWithScale(scale));
}

TOGL_Font_Base* TOGL_Font_Manager::GetFont(const std::string& fileName, double scale) {
    if (TOGL_Font_Base* found = FindFont(fileName, scale)) return found;
    const TOGL_Font_Loader* loader = FindLoader(AsciiLower(platform::FileExtension(fileName)));
    if (!loader) return nullptr;
    std::unique_ptr<TStream> stream =
        CustomFileLoader ? CustomFileLoader(fileName, false) : nullptr;
    if (!stream) return nullptr;
    // The stream ends with this call, so a LoadProc has to read all it needs before returning.
    return Keep(loader->LoadProc(fileName, stream.get(), scale));
}

void TOGL_Font_Manager::Clear() {
    FRanges.clear();
    std::vector<TOGL_Font_Base*> fonts;
    // The list is emptied before the first Free, so no freed pointer can be found in it meanwhile.
    fonts.swap(FFonts);
    for (TOGL_Font_Base* f : fonts)
        f->Free();
}

} // namespace kelm

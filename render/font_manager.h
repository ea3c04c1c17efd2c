// The font manager: loads fonts by file extension and shares them by name and scale. Loaders
// are looked up by the name's lower-case extension, first match: ".dff" and ".qvf" names are
// both read as distance-field data, and only a name without an extension reaches the QVFONT2
// bitmap-font loader. A scalable font asked for at another scale is made from the same pages.
//
// Scripts may ask for any number of names and scales, and each font object holds tables of
// 65536 entries (some 3 MiB), so the manager keeps at most kMaxFonts of them: asking for one
// more lets go of the least recently asked-for font that nobody else holds a reference on (or,
// when every font is held, the least recently asked-for one). A font the manager lets go of
// lives on as long as its holders keep their references; asked for again, it is made anew, with
// the edge range a script gave it (the manager remembers the ranges of the last kMaxRanges fonts
// it let go of).
#pragma once

#include "render/ogl_font.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TStream;

struct TOGL_Font_Loader {
    std::string EXT;
    std::function<TOGL_Font_Base*(const std::string& fileName, TStream* stream, double scale)>
        LoadProc;
};

TOGL_Font_Base* LoadDFF(const std::string& fileName, TStream* stream, double scale);
TOGL_Font_Base* LoadQVF(const std::string& fileName, TStream* stream, double scale);

class TOGL_Font_Manager {
public:
    TOGL_Font_Manager();
    ~TOGL_Font_Manager();
    TOGL_Font_Manager(const TOGL_Font_Manager&) = delete;
    TOGL_Font_Manager& operator=(const TOGL_Font_Manager&) = delete;

    static constexpr size_t kMaxFonts = 32;
    static constexpr size_t kMaxRanges = 1024;

    // The font, or null when no loader or no file serves the name. The manager keeps the
    // reference it was made with; a user that keeps the font past the next request adds its own.
    TOGL_Font_Base* GetFont(const std::string& fileName, double scale);
    TOGL_Font_Base* FindFont(const std::string& fileName, double scale);
    const TOGL_Font_Loader* FindLoader(const std::string& ext) const;
    void AddLoader(const TOGL_Font_Loader& loader);
    // Drops the manager's reference of every font, and the ranges it remembers.
    void Clear();
    size_t Count() const { return FFonts.size(); }
    // Whether the font is one the manager keeps.
    bool Holds(const TOGL_Font_Base* font) const {
        return std::find(FFonts.begin(), FFonts.end(), font) != FFonts.end();
    }

private:
    // Moves the font to the most recently asked-for end.
    TOGL_Font_Base* Touch(size_t index);
    // Adds a new font, letting go of one when the list is full.
    TOGL_Font_Base* Keep(TOGL_Font_Base* font);

    // The edge range of a font let go of, for the font made anew under its name and scale.
    struct TKeptRange {
        std::string FontName;
        double Scale = 1.0;
        bool HasScale = false;
        double Range = 0, Range2 = 0;
        bool Matches(const TOGL_Font_Base& font) const;
    };

    std::vector<TOGL_Font_Loader> FFontLoaders;
    std::vector<TOGL_Font_Base*> FFonts; // least recently asked-for first
    std::vector<TKeptRange> FRanges;     // oldest first
};

extern TOGL_Font_Manager FontManager;

} // namespace kelm

// The font manager: loads fonts by file extension and shares them by name and scale. Loaders
// are looked up by the name's lower-case extension, first match: ".dff" and ".qvf" names are
// both read as distance-field data, and only a name without an extension reaches the QVFONT2
// bitmap-font loader. A scalable font asked for at another scale is made from the same pages.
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

    // The font, or null when no loader or no file serves the name. The manager keeps the
    // reference it was made with.
    TOGL_Font_Base* GetFont(const std::string& fileName, double scale);
    TOGL_Font_Base* FindFont(const std::string& fileName, double scale);
    const TOGL_Font_Loader* FindLoader(const std::string& ext) const;
    void AddLoader(const TOGL_Font_Loader& loader);
    // Drops the manager's reference of every font.
    void Clear();
    size_t Count() const { return FFonts.size(); }
    // Whether the font is one the manager keeps.
    bool Holds(const TOGL_Font_Base* font) const {
        return std::find(FFonts.begin(), FFonts.end(), font) != FFonts.end();
    }

private:
    std::vector<TOGL_Font_Loader> FFontLoaders;
    std::vector<TOGL_Font_Base*> FFonts;
};

extern TOGL_Font_Manager FontManager;

} // namespace kelm

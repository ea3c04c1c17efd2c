// The palette adjustment registry and the tints; see palette_registry.h.
#include "pictures/palette_registry.h"

#include "core/diag/object_log_end.h"
#include "pictures/colour_formats.h"

#include <algorithm>
#include <cmath>

namespace kelm {

namespace {
bool palregs_gone = false; // pictures freed by other files' globals at the end outlive it
} // namespace

std::unique_ptr<std::vector<std::unique_ptr<tpalreg>>> palregs =
    std::make_unique<std::vector<std::unique_ptr<tpalreg>>>();
namespace {
// Defined after palregs, so it is destroyed before it when the program ends.
const TObjLogEnd palregs_end(palregs_gone);
} // namespace

void palette_registry_init() {
    palregs = std::make_unique<std::vector<std::unique_ptr<tpalreg>>>();
}

void palette_registry_done() {
    // Once palregs is reset, the registry functions return early on the null pointer. The
    // registered palettes are not freed here, since the entries hold plain pointers.
    Clear_coldef_list();
    Lastcoldef.clear();
    palregs.reset();
}

namespace {

void ApplyProfile(tpalreg& reg, const tcolorproc* profile) {
    if (!profile) return;
    // Every rule that matches is applied, in order, each working on the result of those before it.
    for (const tcolorrule& rule : profile->rules) {
        if (rule.commands.empty()) continue;
        if (test_cond(reg, rule)) apply_commands(reg, rule);
    }
}

// Hue and saturation work on the clamped, rounded colour through HSV.
void ApplyHsv(tpalreg& reg, int32_t i, uint8_t typ, int32_t k) {
    tpalrgb& w = reg.palrgb[i];
    uint8_t r = ClampRound(w.r), g = ClampRound(w.g), b = ClampRound(w.b);
    uint16_t h, s, v;
    rgb_to_hsv(r, g, b, h, s, v);
    if (typ == CC_HUE) {
        // The second correction is for large negative turns: h = 30 and k = -500 give -110 here,
        // which becomes 250.
        int32_t nh = (int32_t(h) + k + 360) % 360;
        h = uint16_t(nh < 0 ? nh + 360 : nh);
    } else {
        // k is a percentage of the present saturation: s = 60 with k = 150 gives 90, with k = 200
        // the cap of 100.
        s = k < 0 ? 0 : uint16_t(std::min<int64_t>(100, RoundEven(double(k) * s / 100)));
    }
    hsv_to_rgb(h, s, v, r, g, b);
    (*reg.pal)[i] = rgb_to_hicolor(r, g, b);
    // The working colour takes the 8-bit result, so fractions and values out of range left by
    // earlier commands end here.
    w = tpalrgb{double(r), double(g), double(b)};
}

} // namespace

// Restores only entries 0..255; the second half must be made again afterwards, as
// apply_changes_to_palette does.
void copy_orig_to_palrgb(tpalreg& reg) {
    for (int32_t i = 0; i < 256; ++i) {
        uint8_t r, g, b;
        hicolor_to_rgb(reg.orig[i], r, g, b);
        reg.palrgb[i] = tpalrgb{double(r), double(g), double(b)};
        if (reg.pal) (*reg.pal)[i] = reg.orig[i];
    }
}

// All conditions must hold, so a rule without any fits every palette. An unknown type counts as
// true before neg is applied.
bool test_cond(const tpalreg& reg, const tcolorrule& rule) {
    for (const tcolorcom& c : rule.conditions) {
        bool holds;
        switch (c.typ) {
        case CC_TYPE:
            holds = reg.typ == c.param1;
            break;
        case CC_SUBTYPE:
            holds = reg.subtyp == c.param1;
            break;
        case CC_INDEX:
            holds = reg.index == c.param1;
            break;
        case CC_INIDENT:
            holds = reg.ident.find(c.params1) != std::string::npos;
            break;
        case CC_IDENT:
            holds = reg.ident == c.params1;
            break;
        default:
            holds = true;
            break;
        }
        if (c.neg) holds = !holds;
        if (!holds) return false;
    }
    return true;
}

void apply_commands(tpalreg& reg, const tcolorrule& rule) {
    if (!reg.pal) return;
    tpal& pal = *reg.pal;
    // Each command runs over all 256 entries before the next one starts, so their order matters.
    for (const tcolorcom& c : rule.commands) {
        for (int32_t i = 0; i < 256; ++i) {
            tpalrgb& w = reg.palrgb[i];
            switch (c.typ) {
            case CC_RGB:
            case CC_ALL: {
                double kr = c.param1;
                double kg = c.typ == CC_RGB ? c.param2 : c.param1;
                double kb = c.typ == CC_RGB ? c.param3 : c.param1;
                // The working channel is neither rounded nor clamped here: 200 at 150 percent
                // stays 300, and a following 50 percent gives 150.
                w.r = w.r / 100 * kr;
                w.g = w.g / 100 * kg;
                w.b = w.b / 100 * kb;
                pal[i] = rgb_to_hicolor_round(w.r, w.g, w.b);
                break;
            }
            case CC_HUE:
            case CC_SAT:
                ApplyHsv(reg, i, c.typ, c.param1);
                break;
            case CC_ADD: {
                uint8_t cr, cg, cb;
                color_to_rgb(uint32_t(c.param2), cr, cg, cb);
                double k = c.param1;
                // param1 is the percentage of the command's colour in the mix: 200 mixed into 100
                // at 25 gives 50 + 75 = 125.
                w.r = cr / 100.0 * k + w.r / 100 * (100 - k);
                w.g = cg / 100.0 * k + w.g / 100 * (100 - k);
                w.b = cb / 100.0 * k + w.b / 100 * (100 - k);
                pal[i] = rgb_to_hicolor_round(w.r, w.g, w.b);
                break;
            }
            case CC_CONTR: {
                auto contrast = [&](double ch) {
                    int32_t v = ClampRound(ch);
                    // Distances from 128 are scaled, and 100 changes nothing. At 200, a channel of
                    // 100 becomes 72, and 200 would become 272 and is cut to 255.
                    return uint8_t(
                        std::clamp(RoundEven((v - 128) / 100.0 * c.param1 + 128), 0, 255));
                };
                uint8_t r = contrast(w.r), g = contrast(w.g), b = contrast(w.b);
                pal[i] = rgb_to_hicolor(r, g, b);
                w = tpalrgb{double(r), double(g), double(b)};
                break;
            }
            default:
                break;
            }
        }
    }
}

void registry_palette(tpal* pal, int32_t typ, int32_t subtyp, const std::string& ident,
                      int32_t index) {
    // There is one registration per palette address; registering the palette again overwrites its
    // entry and keeps its place.
    if (!palregs || !pal) return;
    tpalreg* reg = nullptr;
    int32_t n = 0;
    for (; n < int32_t(palregs->size()); ++n)
        if ((*palregs)[n]->pal == pal) {
            reg = (*palregs)[n].get();
            break;
        }
    if (!reg) {
        palregs->push_back(std::make_unique<tpalreg>());
        reg = palregs->back().get();
        n = int32_t(palregs->size()) - 1;
    }
    reg->pal = pal;
    // The palette must hold its colours as loaded at this point, because later resets return to
    // this copy.
    reg->orig = *pal;
    copy_orig_to_palrgb(*reg);
    reg->typ = typ;
    reg->subtyp = subtyp;
    reg->index = index;
    reg->ident = ident.substr(0, 40);
    // This comes last because the rules' conditions read the type, subtype, index and identifier
    // set above.
    apply_changes_to_palette(n);
}

// Must run before the palette's memory is freed, or the entry would keep a dangling pointer.
// Erasing moves later entries down, so a registration's number does not stay valid.
void FreePaletteRegs(const tpal* pal) {
    if (palregs_gone || !palregs || !pal) return;
    std::erase_if(*palregs, [&](const std::unique_ptr<tpalreg>& r) { return r->pal == pal; });
}

void FreePalette(PPal& pal, bool DoFree) {
    if (palregs_gone || !palregs) return;
    FreePaletteRegs(pal.get());
    if (DoFree) pal.reset();
}

// Puts back all 512 entries and the working colours without applying any profile.
void reset_changes(tpal* pal) {
    if (!palregs || !pal) return;
    for (auto& reg : *palregs)
        if (reg->pal == pal) {
            *pal = reg->orig;
            copy_orig_to_palrgb(*reg);
        }
}

void reapply_changes(int32_t n) {
    if (!palregs || n < 0 || n >= int32_t(palregs->size())) return;
    // Starting from the loaded colours keeps a 50 percent rule at 50; applied to the changed ones
    // it would give 25.
    copy_orig_to_palrgb(*(*palregs)[n]);
    apply_changes_to_palette(n);
}

void apply_changes_to_palette(int32_t n) {
    if (!palregs || n < 0 || n >= int32_t(palregs->size())) return;
    tpalreg& reg = *(*palregs)[n];
    ApplyProfile(reg, colorproc_global.get());
    ApplyProfile(reg, colorproc_local);
    // The fog half is derived from the final colours, so it must follow both profiles. It is
    // rewritten even when no rule matched.
    prepare_fogpal(reg.pal);
}

uint16_t prepare_fogpal_tofog(uint16_t colour) {
    uint8_t r, g, b;
    hicolor_to_rgb(colour, r, g, b);
    // The weights add up to 10, so e is a third of the brightness; a quarter of each channel is
    // added to it. A grey of 240 gives 80 + 60 = 140, and 255 gives 148, so the bytes cannot
    // overflow.
    int32_t e = (4 * r + 5 * g + b) / 30;
    return rgb_to_hicolor(uint8_t(e + r / 4), uint8_t(e + g / 4), uint8_t(e + b / 4));
}

void prepare_fogpal(tpal* pal) {
    if (!pal) return;
    for (int32_t i = 0; i < 256; ++i)
        (*pal)[256 + i] = prepare_fogpal_tofog((*pal)[i]);
}

// Unlike the fog tint, this also replaces entries 0..255, with a red of the same brightness as the
// green in the second half. It must run once per loaded palette: a second run would average the
// red alone and darken it to about a third.
void prepare_placepal(tpal* pal) {
    if (!pal) return;
    for (int32_t i = 0; i < 256; ++i) {
        uint8_t r, g, b;
        hicolor_to_rgb((*pal)[i], r, g, b);
        uint8_t grey = uint8_t((r + g + b) / 3);
        (*pal)[256 + i] = rgb_to_hicolor(0, grey, 0);
        (*pal)[i] = rgb_to_hicolor(grey, 0, 0);
    }
}

} // namespace kelm

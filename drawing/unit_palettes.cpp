// Unit palettes; see unit_palettes.h.
#include "drawing/unit_palettes.h"

#include "core/diag/assertion.h"
#include "pictures/palette_registry.h"

namespace kelm {

namespace {

void Ramp(tpal* pal, int32_t slot, uint32_t colour) {
    prepare_color(pal, slot, RampLength, 1, colour);
}

bool HeadShowsFirstColour(int32_t head) {
    return head == 2 || head == 3 || head == 5;
}

} // namespace

UPal copy_unit_palette(const tpal* src) {
    if (!src) return nullptr;
    auto p = std::make_unique<TUnitPalette>();
    static_cast<tpal&>(*p) = *src;
    return p;
}

void disp_palette(UPal& pal) {
    if (pal) FreePaletteRegs(pal.get());
    pal.reset();
}

int32_t side_worn_by_human(int32_t side, int32_t campaign, int32_t mission) {
    return campaign == 1 && mission == 15 && side == 5 ? 7 : side;
}

uint32_t barva_strany_pro_cloveka(int32_t side, int32_t campaign, int32_t mission,
                                  const std::array<uint32_t, 10>& sideColours) {
    side = side_worn_by_human(side, campaign, mission);
    if (side < 0 || side > 9) return 0;
    return sideColours[size_t(side)];
}

void prebarvi_opicaka(tpal* pal, int32_t profession, int32_t side, uint32_t side_colour,
                      uint32_t skin) {
    if (!pal) return;
    Ramp(pal, 1, side != 0 ? side_colour : skin);
    uint32_t r25 = skin, r49, r73;
    switch (profession) {
    case 12:
        r49 = skin, r73 = skin;
        break;
    case 15:
        r49 = 0, r73 = 0;
        break;
    case 16:
        r49 = 0, r73 = skin;
        break;
    case 17:
        r49 = skin, r73 = side_colour;
        break;
    default:
        AssertionFailure("neznamej class opicaka pri prebarveni", __FILE__, __LINE__);
    }
    Ramp(pal, 25, r25);
    Ramp(pal, 49, r49);
    Ramp(pal, 73, r73);
}

void prebarvi_tigra(THumanPalettes& p, bool has_tamer, uint32_t tamer_side_colour) {
    Ramp(p.telopal.get(), 1, has_tamer ? tamer_side_colour : c_barva_kuze_tygra);
}

void prebarvi_cloveka(THumanPalettes& p, uint32_t side_colour) {
    Ramp(p.telopal.get(), 1, side_colour);
    Ramp(p.padpal.get(), 1, side_colour);
}

void zrus_paletu_cloveka(THumanPalettes& p) {
    disp_palette(p.telopal);
    disp_palette(p.padpal);
    disp_palette(p.hlavapal);
    disp_palette(p.dummypal);
}

void priprav_paletu_pro_cloveka(const THumanPaletteInput& in, THumanPalettes& out) {
    zrus_paletu_cloveka(out);
    const uint32_t S = in.side_colour, K = in.skin, H = in.hair;
    out.telopal = copy_unit_palette(in.body);
    out.padpal = copy_unit_palette(in.dying);
    out.dummypal = copy_unit_palette(in.dummy);
    Ramp(out.dummypal.get(), 1, S);
    Ramp(out.dummypal.get(), 25, K);
    Ramp(out.dummypal.get(), 49, H);
    if (in.class_type == clt_tiger) {
        prebarvi_tigra(out, in.has_tamer, in.tamer_side_colour);
        return;
    }
    if (in.class_type == clt_critter) return;
    Ramp(out.telopal.get(), 1, S);
    Ramp(out.telopal.get(), 25, K);
    if (in.class_type == clt_apeman)
        prebarvi_opicaka(out.telopal.get(), in.profession, in.side, S, K);
    out.hlavapal = copy_unit_palette(in.head);
    std::array<uint32_t, 7> l = head_colour_list(HeadFirstColour, K, H, in.colorkod);
    fill_ramps(out.hlavapal.get(), l);
    // Only the dying palette sees it: the head palette keeps the code's colour in slot 2.
    if (HeadShowsFirstColour(in.head_number)) l[2] = l[0];
    if (in.class_type == clt_apeman)
        prebarvi_opicaka(out.padpal.get(), in.profession, in.side, S, K);
    else
        fill_ramps(out.padpal.get(), l);
    if (in.important) brighter_palette(out.telopal.get(), c_zesvetleni_vyznamne_jednotky);
}

void zrus_paletu_vozidla(TVehiclePalettes& p) {
    disp_palette(p.podvpal);
    disp_palette(p.zbranpal);
    disp_palette(p.motorpal);
    disp_palette(p.rizenipal);
}

void priprav_paletu_pro_vozidlo(const TVehiclePaletteInput& in, TVehiclePalettes& out) {
    zrus_paletu_vozidla(out);
    out.podvpal = copy_unit_palette(in.chassis);
    out.zbranpal = copy_unit_palette(in.weapon);
    if (in.vehicle_type == 1) out.motorpal = copy_unit_palette(in.engine);
    if (in.vehicle_type == 1 || in.vehicle_type == 3) out.rizenipal = copy_unit_palette(in.control);
    prebarvi_vozidlo(in, out);
}

void prebarvi_vozidlo(const TVehiclePaletteInput& in, TVehiclePalettes& out) {
    copy_palette2(out.podvpal.get(), in.chassis);
    copy_palette2(out.zbranpal.get(), in.weapon);
    copy_palette2(out.motorpal.get(), in.engine);
    copy_palette2(out.rizenipal.get(), in.control);
    uint32_t S = in.occupied ? in.side_colour : neaktivni_barva(in.side_colour);
    tpal* all[] = {out.podvpal.get(), out.zbranpal.get(), out.motorpal.get(), out.rizenipal.get()};
    if (in.vehicle_type == 3) {
        Ramp(out.podvpal.get(), 1, in.side != 0 ? S : c_barva_kuze_mastodonta);
        Ramp(out.podvpal.get(), 25, c_barva_kuze_mastodonta);
        for (tpal* p : {all[1], all[2], all[3]})
            Ramp(p, 1, S);
        return;
    }
    for (tpal* p : all)
        Ramp(p, 1, S);
    if (in.important_driver)
        for (tpal* p : all)
            brighter_palette(p, c_zesvetleni_vyznamne_jednotky);
}

UPal side_palette(const tpal* base, uint32_t side_colour) {
    UPal p = copy_unit_palette(base);
    Ramp(p.get(), 1, side_colour);
    prepare_fogpal(p.get());
    return p;
}

UPal priprav_paletu_pro_mrtvolu_cloveka(const tpal* dying, uint32_t skin, uint32_t hair,
                                        const std::string& colorkod, int32_t head_number) {
    UPal p = copy_unit_palette(dying);
    if (!p) return p;
    std::array<uint32_t, 7> l = head_colour_list(hair, skin, hair, colorkod);
    if (HeadShowsFirstColour(head_number)) l[2] = l[0];
    fill_ramps(p.get(), l);
    change_brightness(p.get(), p.get(), 70);
    return p;
}

UPal priprav_paletu_pro_mrtvolu_vozidla(const tpal* chassis, int32_t side, uint32_t side_colour) {
    UPal p = copy_unit_palette(chassis);
    if (!p) return p;
    Ramp(p.get(), 1, side != 0 ? side_colour : c_barva_kuze_mastodonta);
    Ramp(p.get(), 25, c_barva_kuze_mastodonta);
    change_brightness(p.get(), p.get(), 70);
    return p;
}

std::array<PPal, 4> priprav_paletu_pro_kurzor(const tpal* base) {
    std::array<PPal, 4> out;
    if (!base) return out;
    const uint32_t colours[4] = {cursor_color_none, cursor_color_friend, cursor_color_enemy,
                                 cursor_color_neutral};
    for (size_t i = 0; i < 4; ++i) {
        out[i] = copy_palette(base, "kurzor");
        Ramp(out[i].get(), 1, colours[i]);
    }
    return out;
}

} // namespace kelm

namespace kelm {

void priprav_palety_projektilu(const std::array<tpal*, 5>& bases,
                               const std::array<uint32_t, 10>& sideColours,
                               TProjectilePalettes& out) {
    for (tpal* b : bases)
        prepare_color(b, 1, RampLength, 1, sideColours[0]);
    for (size_t s = 1; s < 10; ++s)
        for (size_t k = 0; k < 5; ++k) {
            out[s][k] = copy_palette(bases[k], "projektil");
            prepare_color(out[s][k].get(), 1, RampLength, 1, sideColours[s]);
        }
}

TGrassGrid TGrassPalettes::Grid() const {
    TGrassGrid g{};
    for (int32_t r = 1; r <= 7; ++r)
        for (int32_t c = 1; c <= 7; ++c)
            g[r][c] = (r == 4 && c == 4) ? centre : cells[r][c].get();
    return g;
}

void priprav_paletu_travy(TGrassPalettes& g, tpal* centre, const std::string& typeName,
                          const std::string& variantName, bool trampled) {
    if (!centre) return;
    g.centre = centre;
    std::string stem = typeName + (trampled ? ", trampled: " : ": ") + variantName + " (";
    reset_changes(centre);
    registry_palette(centre, PALTYPE_GRASS, 4, stem + "4)", 0);
    for (int32_t r = 1; r <= 7; ++r)
        for (int32_t c = 1; c <= 7; ++c) {
            if (r == 4 && c == 4) continue;
            if (g.cells[r][c])
                *g.cells[r][c] = *centre;
            else
                g.cells[r][c] = copy_palette(centre, "grass");
            if (c == 4)
                registry_palette(g.cells[r][c].get(), PALTYPE_GRASS, r,
                                 stem + std::to_string(r) + ")", 0);
        }
    rebuild_grass_palette(g.Grid());
}

void zrus_paletu_travy(TGrassPalettes& g) {
    for (int32_t r = 0; r < 8; ++r)
        for (int32_t c = 0; c < 8; ++c)
            if (r != 4 || c != 4) disp_palette(g.cells[r][c]);
    g.centre = nullptr;
}

} // namespace kelm

namespace kelm {

void zrus_paletu_budovy(TBuildingPalettes& out) {
    disp_palette(out.budpal);
    disp_palette(out.budpal1);
    disp_palette(out.budpal2);
    disp_palette(out.budzbranpal);
    for (UPal& p : out.budpalanim)
        disp_palette(p);
}

void priprav_paletu_pro_budovu(const TBuildingPaletteInput& in, TBuildingPalettes& out) {
    zrus_paletu_budovy(out);
    out.budpal = side_palette(in.body, in.side_colour);
    for (int32_t a : in.animations) {
        if (a >= 0) continue; // building effects, not pictures
        int32_t e = -a;
        if (e < 1 || e > 3)
            AssertionFailure("efekt animace neni 1..3, pri priprave Z-kovych animaci budovy",
                             __FILE__, __LINE__);
        out.budpalanim[size_t(e)] = side_palette(in.anim ? in.anim(e) : nullptr, in.side_colour);
    }
    out.budpal1 = side_palette(in.part1, in.side_colour);
    out.budpal2 = side_palette(in.part2, in.side_colour);
    out.budzbranpal = side_palette(in.weapon, in.side_colour);
}

void prebarvi_budovu(TBuildingPalettes& out, uint32_t side_colour) {
    tpal* all[] = {out.budpal.get(),       out.budpal1.get(),       out.budpal2.get(),
                   out.budzbranpal.get(),  out.budpalanim[1].get(), out.budpalanim[2].get(),
                   out.budpalanim[3].get()};
    for (tpal* p : all) {
        prepare_color(p, 1, RampLength, 1, side_colour);
        prepare_fogpal(p);
    }
}

} // namespace kelm

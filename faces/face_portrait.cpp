// Portraits: random choice of components and colours, shade palettes, composition of the work
// picture, the final portrait and its talking frames.
#include "faces/face_portrait.h"

#include "pictures/colour_formats.h"
#include "rules/random_streams.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kelm {

namespace {

size_t z(int32_t i) {
    return static_cast<size_t>(i);
}

int32_t near_int(double v) {
    return RoundEven(v);
}

// Widens the rectangle to take in a box; starting from empty_rect, the first box becomes the
// rectangle.
void grow(TRect& r, int32_t x, int32_t y, int32_t dx, int32_t dy) {
    r.Left = std::min(r.Left, x);
    r.Top = std::min(r.Top, y);
    r.Right = std::max(r.Right, x + dx);
    r.Bottom = std::max(r.Bottom, y + dy);
}

// Left and top start at the largest value and right and bottom near the smallest, so any box
// replaces them, and rect_empty holds until one is added.
TRect empty_rect() {
    return TRect{INT_MAX, INT_MAX, INT_MIN + 1, INT_MIN + 1};
}

// Rounds down also below zero, where plain division would round towards zero: 5 gives 4, -3 gives
// -4.
int32_t floor_even(int32_t v) {
    return v >= 0 ? v / 2 * 2 : -((-v + 1) / 2 * 2);
}

// Mirrors floor_even: 5 gives 6, -3 gives -2.
int32_t ceil_even(int32_t v) {
    return -floor_even(-v);
}

bool rect_empty(const TRect& r) {
    return r.Left >= r.Right || r.Top >= r.Bottom;
}

// Per-channel minimum of two pixels in the layers' format.
uint16_t darker(uint16_t a, uint16_t b) {
    const uint16_t r = PixForm565 ? 0xF800 : 0x7C00;
    const uint16_t g = PixForm565 ? 0x07E0 : 0x03E0;
    const uint16_t bl = 0x001F;
    return static_cast<uint16_t>(std::min(a & r, b & r) | std::min(a & g, b & g) |
                                 std::min(a & bl, b & bl));
}

} // namespace

// One of 64 shades of a colour as 0xRRGGBB: 0 is black, 32 the colour itself, and above that it
// moves towards white until shade 63 is about white levels brighter. For 0x808080 with white 85,
// light is 128 and top 213; shade 16 gives 64, shade 32 gives 128 and shade 63 gives 213.
uint32_t VratBarvu(int32_t colour, int32_t white, int32_t shade) {
    const int32_t rgb[3] = {(colour >> 16) & 255, (colour >> 8) & 255, colour & 255};
    int32_t light = (306 * rgb[0]) / 1024 + (601 * rgb[1]) / 1024 + (117 * rgb[2]) / 1024 + 1;
    int32_t top = light + white;
    // Keeps top above light, since their difference is a divisor below.
    if (top == light) ++top;
    if (top > 255) top = 255;
    // Pure white has light 255 and top capped at 255; lowering light by one keeps the divisor at
    // 1.
    if (light == 255) light = 254;
    // The number of shades a full walk to white would take, which makes the 31 shades above 32 end
    // at top.
    const double step = 31.0 / (top - light) * (255 - light);
    uint32_t out = 0;
    for (int32_t v : rgb) {
        int32_t c = 0;
        if (shade <= 32)
            c = near_int(v / 32.0 * shade);
        else
            c = step == 0 ? v : near_int((255 - v) / step * (shade - 32) + v);
        out = (out << 8) | static_cast<uint32_t>(std::clamp(c, 0, 255));
    }
    return out;
}

// The frequency is multiplied by p^q for each wanted trait and by (1 - p)^-q for each unwanted
// one; a wanted value of 0 ignores the trait. Frequency 10 with own 25 and wanted 50 gives 10 *
// 0.25^0.5 = 5. A component with 0 in a wanted trait gets weight 0.
double xicht_weight(int32_t cetnost, const std::array<int32_t, C_NVlast + 1>& own,
                    const std::array<int32_t, C_NVlast + 1>& wanted) {
    double w = cetnost;
    for (int32_t i = 1; i <= C_NVlast; ++i) {
        const double p = own[z(i)] / 100.0;
        const double q = wanted[z(i)] / 100.0;
        if (q > 0)
            w *= p <= 0 ? 0.0 : std::pow(p, q);
        else if (q < 0)
            w *= 1 - p <= 0 ? 0.0 : std::pow(1 - p, -q);
    }
    return w;
}

TXichtPortret::TXichtPortret(TXichtTyp* typ) : XichtTyp(typ), Maska(C_DPX * C_DPY, 0) {
    BarvaStrany.Barva = 0x808080;
    BarvaStrany.ProcBile = 85;
}

TXichtPortret::~TXichtPortret() = default;

// The components are shared with the face type, so only pointers to them are copied. Pictures,
// talking frames, traits and colour locks are not carried over; the copy must be generated before
// it can be drawn.
std::unique_ptr<TXichtPortret> TXichtPortret::VytvorKopii() const {
    auto p = std::make_unique<TXichtPortret>(XichtTyp);
    p->AktKomp = AktKomp;
    p->Ref = Ref;
    p->Posun = Posun;
    p->Rozesun = Rozesun;
    p->AktivBarvy = AktivBarvy;
    p->dead = dead;
    p->Nazev = Nazev;
    p->Voice = Voice;
    p->BarvaStrany = BarvaStrany;
    p->editable = editable;
    p->PripravSignaturu();
    return p;
}

void TXichtPortret::ZapomenLayer() {
    kill_layer(layer);
}

void TXichtPortret::NactiData() {
    for (int32_t k = 1; k <= C_NComp; ++k)
        NactiDataKomp(k);
}

// The pixel data belongs to the face type's component and not to this portrait.
void TXichtPortret::NactiDataKomp(int32_t kind) {
    if (kind >= 1 && kind <= C_NComp && AktKomp[z(kind)]) AktKomp[z(kind)]->NactiData();
}

void TXichtPortret::ZapomenDataKomp(int32_t kind) {
    if (kind >= 1 && kind <= C_NComp && AktKomp[z(kind)]) AktKomp[z(kind)]->ZapomenData();
}

void TXichtPortret::NactiDataAnimaci() {
    for (int32_t k = 1; k <= C_NComp; ++k)
        NactiDataAnimaciKomp(k);
}

void TXichtPortret::NactiDataAnimaciKomp(int32_t kind) {
    if (kind < 1 || kind > C_NComp || !AktKomp[z(kind)]) return;
    // Every frame the talking frames draw: 0 up to the kind's last frame.
    TXichtKomp* c = AktKomp[z(kind)];
    for (int32_t a = 0; a <= C_NAnim[z(kind)]; ++a)
        if (TXichtKomp* f = c->Animace[z(a)]) f->NactiData();
}

// Walks the same frames as the loading method, so the two calls match.
void TXichtPortret::ZapomenDataAnimaciKomp(int32_t kind) {
    if (kind < 1 || kind > C_NComp || !AktKomp[z(kind)]) return;
    TXichtKomp* c = AktKomp[z(kind)];
    for (int32_t a = 0; a <= C_NAnim[z(kind)]; ++a)
        if (TXichtKomp* f = c->Animace[z(a)]) f->ZapomenData();
}

// Draws by frequency alone and returns a number from 1: frequencies 3, 0, 2 give the first for
// draws 1..3 and the third for 4..5. Animation frames are never counted in the sum.
int32_t TXichtPortret::NahodnaKomponenta(int32_t kind) {
    TXichtKompKontejner& k = XichtTyp->kont(kind);
    int64_t s = 0;
    int32_t n = 0;
    for (auto& c : k.Komp)
        if (!c->JeAnimace) {
            s += c->Cetnost;
            ++n;
        }
    if (s > 0) {
        // The sum is kept in 64 bits and capped, because the generator takes a 32-bit limit.
        int64_t r = int64_t{rand_xichty(static_cast<int32_t>(std::min<int64_t>(s, INT32_MAX)))} + 1;
        for (int32_t i = 1; i <= k.KompCount(); ++i) {
            const TXichtKomp& c = k.komp(i);
            if (c.JeAnimace) continue;
            r -= c.Cetnost;
            if (r <= 0) return i;
        }
    }
    return rand_xichty(n) + 1;
}

// Draws by trait weight. The first pass stores each candidate's weight in Vaha, and the second
// subtracts its share of C_NormInt from the draw until nothing is left; weights 1 and 3 own a
// quarter and three quarters of the range. With a profession, only components whose lower-cased
// name contains it are candidates, so it must be passed in lower case.
int32_t TXichtPortret::WeightedWalk(int32_t kind, const std::string* profession) {
    TXichtKompKontejner& k = XichtTyp->kont(kind);
    double t = 0;
    bool any = false;
    auto takes = [&](const TXichtKomp& c) {
        if (c.JeAnimace) return false;
        if (!profession) return true;
        std::string lower = c.Nazev;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        return lower.find(*profession) != std::string::npos;
    };
    for (int32_t i = 1; i <= k.KompCount(); ++i) {
        TXichtKomp& c = k.komp(i);
        if (!takes(c)) continue;
        c.Vaha = xicht_weight(c.Cetnost, c.Vlastnosti, Vlastnosti);
        t += c.Vaha;
        any = true;
    }
    // Without a candidate of positive weight the choice goes by frequency over the whole kind,
    // also when a profession was asked for, and then draws from the general stream.
    if (!any || t <= 0) return NahodnaKomponenta(kind);
    // Clothes have a stream of their own, so dressing a face does not shift the draws for its
    // features.
    int64_t r = int64_t{profession ? rand_xichty_saty(C_NormInt) : rand_xichty(C_NormInt)} + 1;
    int32_t last = 0;
    for (int32_t i = 1; i <= k.KompCount(); ++i) {
        const TXichtKomp& c = k.komp(i);
        if (!takes(c)) continue;
        // Rounding can make the shares add up to less than C_NormInt; a draw left over then falls
        // to the last candidate.
        last = i;
        r -= near_int(c.Vaha * C_NormInt / t);
        if (r <= 0) break;
    }
    return last;
}

int32_t TXichtPortret::NahodnaKomponentaVl(int32_t kind) {
    return WeightedWalk(kind, nullptr);
}

int32_t TXichtPortret::NahodnaKomponentaPovVl(int32_t kind, const std::string& profession) {
    return WeightedWalk(kind, &profession);
}

// Kinds are drawn in rising order, and changing that order would give other faces from the same
// stream. The pointers lead into the face type, which must outlive the portrait's use of them.
void TXichtPortret::VyberNahodneKomponenty() {
    if (!XichtTyp) return;
    for (int32_t k = 1; k <= C_NComp; ++k)
        AktKomp[z(k)] = &XichtTyp->kont(k).komp(NahodnaKomponenta(k));
}

void TXichtPortret::VyberNahodneKomponentyVl() {
    if (!XichtTyp) return;
    for (int32_t k = 1; k <= C_NComp; ++k)
        AktKomp[z(k)] = &XichtTyp->kont(k).komp(NahodnaKomponentaVl(k));
}

void TXichtPortret::NahodneSatyVl(const std::string& profession) {
    if (!XichtTyp) return;
    std::string lower = profession;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    AktKomp[z(C_Saty)] = &XichtTyp->kont(C_Saty).komp(NahodnaKomponentaPovVl(C_Saty, lower));
}

// False leaves the component chosen before in place, and callers rely on this to try one name
// after another.
bool TXichtPortret::VyberKomponentu(int32_t kind, const std::string& name) {
    if (!XichtTyp || kind < 1 || kind > C_NComp) return false;
    const int32_t i = XichtTyp->kont(kind).KompByName(name);
    if (i < 1) return false;
    AktKomp[z(kind)] = &XichtTyp->kont(kind).komp(i);
    return true;
}

// The choice is stored in the face type, which its portraits share. It therefore has to be copied
// into AktivBarvy before another portrait draws its colours.
void TXichtPortret::NahodnaAktivniBarva(int32_t colour_kind) {
    TDruhBarvy& d = *XichtTyp->DruhyBarev[z(colour_kind)];
    int64_t s = 0;
    for (const TDefBarva& b : d.Barva)
        s += b.Cetnost;
    // With no frequencies at all the active colour stays as it was.
    if (s <= 0) return;
    int64_t r = int64_t{rand_xichty(static_cast<int32_t>(std::min<int64_t>(s, INT32_MAX)))} + 1;
    for (int32_t i = 1; i <= d.BarvaCount(); ++i) {
        r -= d.Barva[z(i - 1)].Cetnost;
        if (r <= 0) {
            d.Aktivni = i;
            return;
        }
    }
}

// Like the draw by frequency, but weighted by this portrait's traits; if all weights are 0, each
// colour is equally likely.
void TXichtPortret::NahodnaAktivniBarvaVl(int32_t colour_kind) {
    TDruhBarvy& d = *XichtTyp->DruhyBarev[z(colour_kind)];
    double t = 0;
    for (TDefBarva& b : d.Barva) {
        b.Vaha = xicht_weight(b.Cetnost, b.Vlastnosti, Vlastnosti);
        t += b.Vaha;
    }
    if (t <= 0) {
        const int32_t a = rand_xichty(d.BarvaCount()) + 1;
        if (d.BarvaCount() > 0) d.Aktivni = a;
        return;
    }
    int64_t r = int64_t{rand_xichty(C_NormInt)} + 1;
    for (int32_t i = 1; i <= d.BarvaCount(); ++i) {
        // Set before the test, so a draw left over by rounding ends on the last colour.
        d.Aktivni = i;
        r -= near_int(d.Barva[z(i - 1)].Vaha * C_NormInt / t);
        if (r <= 0) return;
    }
}

namespace {

// Aktivni counts from 1; a number outside the list gives the face type's unknown colour.
const TDefBarva& active_colour(const TXichtTyp& t, int32_t colour_kind) {
    const TDruhBarvy& d = *t.DruhyBarev[z(colour_kind)];
    if (d.Aktivni < 1 || d.Aktivni > d.BarvaCount()) return t.NeznamaBarva;
    return d.Barva[z(d.Aktivni - 1)];
}

} // namespace

void TXichtPortret::VyberAktivniBarvy() {
    if (!XichtTyp) return;
    for (int32_t k = 1; k <= C_NComp; ++k)
        for (int32_t s = 1; s <= C_NColorsComp; ++s) {
            const int32_t ck = XichtTyp->kont(k).Barvy[z(s)];
            AktivBarvy[z(k)][z(s)] =
                ck == 0 ? XichtTyp->NeznamaBarva : active_colour(*XichtTyp, ck);
        }
}

// Copies the chosen colours like VyberAktivniBarvy, except for slots of the side colour: the
// clothes take BarvaStrany, and other kinds keep what they had.
void TXichtPortret::VyberAktivniBarvyPov() {
    if (!XichtTyp) return;
    for (int32_t k = 1; k <= C_NComp; ++k)
        for (int32_t s = 1; s <= C_NColorsComp; ++s) {
            const int32_t ck = XichtTyp->kont(k).Barvy[z(s)];
            TDefBarva& slot = AktivBarvy[z(k)][z(s)];
            if (ck == 0)
                slot = XichtTyp->NeznamaBarva;
            else if (ck != C_BarvaStrany)
                slot = active_colour(*XichtTyp, ck);
            else if (k == C_Saty)
                slot = BarvaStrany;
        }
}

// Locked colour types keep their active colour here; the weighted variant draws every type whether
// locked or not.
void TXichtPortret::VyberNahodneBarvy() {
    if (!XichtTyp) return;
    for (int32_t c = 1; c <= C_NColorTypes; ++c)
        if (!LockBarvy[z(c)]) NahodnaAktivniBarva(c);
    VyberAktivniBarvy();
}

void TXichtPortret::VyberNahodneBarvyPovVl() {
    if (!XichtTyp) return;
    for (int32_t c = 1; c <= C_NColorTypes; ++c)
        NahodnaAktivniBarvaVl(c);
    VyberAktivniBarvyPov();
}

void TXichtPortret::SetDefVlast() {
    Vlastnosti = {0, 50, 50, 50, 50, 50};
}

// Nations 1..3 set their own trait to 100 and the other two to 0, which xicht_weight ignores, so a
// component counts in proportion to its share of that nation. Another nation leaves all traits at
// 50.
void TXichtPortret::SetVlast(int32_t nation) {
    SetDefVlast();
    if (nation >= 1 && nation <= 3) {
        for (int32_t i = 1; i <= 3; ++i)
            Vlastnosti[z(i)] = 0;
        Vlastnosti[z(nation)] = 100;
    }
}

void TXichtPortret::NastavBarvuStrany(uint32_t colour) {
    BarvaStrany.Barva = static_cast<int32_t>(colour & 0xFFFFFF);
    // Written into the clothes' slot directly as well, so a portrait from a gallery shows the
    // side's colour without choosing its colours again. The slot keeps its own ProcBile.
    AktivBarvy[z(C_Saty)][4].Barva = BarvaStrany.Barva;
}

void TXichtPortret::NastavBarvuVlasu(int32_t colour, int32_t white, int32_t slot) {
    if (slot < 1 || slot > C_NColorsComp) return;
    AktivBarvy[z(C_Vlasy)][z(slot)].Barva = colour;
    AktivBarvy[z(C_Vlasy)][z(slot)].ProcBile = white;
}

uint32_t TXichtPortret::VratBarvuKuze(int32_t shade) const {
    const TDefBarva& b = AktivBarvy[z(C_Oblicej)][1];
    return VratBarvu(b.Barva, b.ProcBile, shade);
}

uint32_t TXichtPortret::VratBarvuVlasu(int32_t shade) const {
    const TDefBarva& b = AktivBarvy[z(C_Vlasy)][1];
    return VratBarvu(b.Barva, b.ProcBile, shade);
}

void TXichtPortret::PripravSignaturu() {
    const TXichtKomp* hair = AktKomp[z(C_Vlasy)];
    const TXichtKomp* beard = AktKomp[z(C_Vousy)];
    Signatura = std::to_string(hair ? hair->Druh : 0) + " " + (hair ? hair->Signatura : "") +
                (beard ? beard->Signatura : "");
}

// Fills 64 shades per colour slot, so a pixel value is 64 * (slot - 1) + shade: 96 is slot 2 at
// shade 32, the plain colour. HPal is shared by all kinds and holds only the last one built.
void TXichtPortret::VytvorPaletu(int32_t kind) {
    for (int32_t s = 1; s <= C_NColorsComp; ++s) {
        const TDefBarva& b = AktivBarvy[z(kind)][z(s)];
        for (int32_t i = 0; i < 64; ++i) {
            const uint32_t c = VratBarvu(b.Barva, b.ProcBile, i);
            HPal[z(64 * (s - 1) + i)] =
                rgb_to_hicolor(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                               static_cast<uint8_t>(c));
        }
    }
}

// Places each kind at its parent's position plus the parent's placing point plus its own shift:
// parent (40, 60), point (10, 5) and shift (1, 0) give (51, 65). Kinds are walked in rising order,
// so a parent needs a lower number than its children for their positions to come out right. Every
// kind must have a component, or this raises.
void TXichtPortret::PrepoctiRefBody() {
    Ref.fill({});
    for (int32_t kind = 1; kind <= C_NComp; ++kind) {
        const TXichtKomp* c = AktKomp[z(kind)];
        if (!c) throw EXichtError("AktKomp Empty");
        const TXichtKompKontejner& k = XichtTyp->kont(kind);
        for (int32_t p = 1; p <= c->UmistBodyCount(); ++p) {
            const int32_t t = k.TypUmistBodu[z(p)];
            if (t < 1 || t > C_NComp) continue;
            const TBod& b = c->UmistBody[z(p - 1)];
            Ref[z(t)] = {Ref[z(kind)].x + b.Pozice.x + Posun[z(t)].x,
                         Ref[z(kind)].y + b.Pozice.y + Posun[z(t)].y};
        }
    }
    PripravSignaturu();
}

// Needs a current Ref and an existing sub-picture. For kinds drawn as a pair, sub-pictures 1 and 2
// move apart by equal amounts: a spread of 3 with xmin 2 puts one 5 to the left and the other 5 to
// the right.
TXichtPoint TXichtPortret::SubPos(int32_t kind, int32_t s) const {
    const TXichtSubKomp& sub = *AktKomp[z(kind)]->Pic[z(s)];
    TXichtPoint at{Ref[z(kind)].x + sub.Ref.x, Ref[z(kind)].y + sub.Ref.y};
    const TXichtKompKontejner& k = XichtTyp->kont(kind);
    if (k.SRozesunem && (s == 1 || s == 2)) {
        const int32_t p = k.OpacnaZavislost;
        // The spread limits are stored at the placing point on the parent, so the parent must have
        // that point.
        const int32_t g = p >= 1 && p <= C_NComp ? XichtTyp->kont(p).TypNaUmBod[z(kind)] : 0;
        const TXichtKomp* pc = p >= 1 && p <= C_NComp ? AktKomp[z(p)] : nullptr;
        if (g == 0 || !pc || g > pc->UmistBodyCount())
            throw EXichtError("TXichtPortret.PripravParametry: index=0");
        const TXichtRange& mr = pc->UmistBody[z(g - 1)].MaxRozesun;
        const int32_t sign = s == 1 ? -1 : 1;
        at.x += sign * (Rozesun[z(kind)].x + mr.xmin);
        at.y += sign * (Rozesun[z(kind)].y + mr.ymin);
    }
    return at;
}

// Paints the components in the face type's draw order into the full-size work picture, limited to
// ClipRect on request. The picture is kept between calls and not cleared here, so pixels that no
// component covers keep what they had. PrepoctiRefBody must have run for the current components.
void TXichtPortret::PripravPortret(bool with_clip) {
    if (!layer) layer = create_layer(C_DPX, C_DPY, "TXichtPortret.PripravPortret");
    clip = with_clip;
    TRect area{0, 0, C_DPX, C_DPY};
    if (clip) {
        // The limited rectangle is written back, because GenerujFrame takes the frame's size and
        // position from it.
        ClipRect.Left = std::clamp(ClipRect.Left, 0, C_DPX);
        ClipRect.Right = std::clamp(ClipRect.Right, 0, C_DPX);
        ClipRect.Top = std::clamp(ClipRect.Top, 0, C_DPY);
        ClipRect.Bottom = std::clamp(ClipRect.Bottom, 0, C_DPY);
        area = ClipRect;
    }
    const uint16_t green = rgb_to_hicolor(0, 255, 0);
    for (const TDrawOrderItem& it : XichtTyp->PoradiKresleni) {
        const TXichtKomp* c = AktKomp[z(it.Komp)];
        const TXichtSubKomp* sub = c && it.SubKomp >= 1 && it.SubKomp <= C_NSubComp
                                       ? c->Pic[z(it.SubKomp)].get()
                                       : nullptr;
        if (!sub || !sub->Loaded()) {
            // A mask without a picture counts as set everywhere, so the parts cut by it do not
            // depend on an older mask.
            if (it.Co == 'M') std::fill(Maska.begin(), Maska.end(), uint8_t{255});
            continue;
        }
        const TXichtPoint at = SubPos(it.Komp, it.SubKomp);
        // A sub-picture wholly outside the area makes the range empty, so its loops do not run.
        const int32_t x0 = std::max(area.Left, at.x), x1 = std::min(area.Right, at.x + sub->dx);
        const int32_t y0 = std::max(area.Top, at.y), y1 = std::min(area.Bottom, at.y + sub->dy);
        if (sub->bits == 16) {
            for (int32_t y = y0; y < y1; ++y) {
                uint16_t* row = layer->row(y);
                const uint16_t* src = &sub->data16[z((y - at.y) * sub->dx)];
                // Pure green is the transparent colour of the 16-bit sub-pictures.
                for (int32_t x = x0; x < x1; ++x)
                    if (src[x - at.x] != green) row[x] = src[x - at.x];
            }
            continue;
        }
        const TXichtKompKontejner& k = XichtTyp->kont(it.Komp);
        if (it.Co == 'M') {
            InverzniMaska = k.InverzniMaska;
            // Cleared first, so everything outside the mask's sub-picture counts as not set.
            std::fill(Maska.begin(), Maska.end(), uint8_t{0});
            for (int32_t y = y0; y < y1; ++y)
                for (int32_t x = x0; x < x1; ++x)
                    Maska[z(y * C_DPX + x)] = sub->data8[z((y - at.y) * sub->dx + x - at.x)];
            continue;
        }
        // Rebuilt for each item, since the item before may have left another kind's shades.
        VytvorPaletu(it.Komp);
        const bool shadow = it.SubKomp == k.StinSubKomp;
        const bool masked = it.Co == 'O' || (it.Co == 'C' && sub->Orezat);
        for (int32_t y = y0; y < y1; ++y) {
            uint16_t* row = layer->row(y);
            const uint8_t* src = &sub->data8[z((y - at.y) * sub->dx)];
            for (int32_t x = x0; x < x1; ++x) {
                const uint8_t v = src[x - at.x];
                if (v == 0) continue;
                // A normal mask lets pixels through where it is set, an inverse one where it is 0.
                if (masked && (Maska[z(y * C_DPX + x)] != 0) == InverzniMaska) continue;
                // A shadow only darkens: each channel takes the lower of shadow and picture.
                row[x] = shadow ? darker(HPal[v], row[x]) : HPal[v];
            }
        }
    }
}

// Makes the still portrait at half size and drops the old talking frames, which would no longer
// match. The components' data has to be loaded before, because sub-pictures without it are skipped
// both in measuring and in drawing.
void TXichtPortret::GenerujPortret() {
    if (!XichtTyp) return;
    InitOrezXicht();
    // Measuring the frames leaves Ref at the last mouth tried, so the positions are computed again
    // for the chosen components.
    PrepoctiRefBody();
    PripravPortret(false);
    kill_layer(Portret.layer);
    kill_ogllayer(Portret.ogllayer);
    Portret.layer = create_layer(C_DPX / 2, C_DPY / 2, "TXichtPortret.GenerujPortret");
    ScaleDownLayer(C_ScaleDownFactor, layer.get(), Portret.layer.get());
    // Greyed before the OpenGL layer is made from it, so both show the same picture.
    if (dead) layer_color2gray(Portret.layer.get());
    Portret.ogllayer = create_ogllayer(*Portret.layer);
    Portret.ref = {};
    ZapomenLayer();
}

void TXichtPortret::ZapomenOrezXichtData() {
    for (auto& row : Vrsek)
        for (TXichtRefLayer& f : row) {
            kill_layer(f.layer);
            kill_ogllayer(f.ogllayer);
        }
    for (TXichtRefLayer& f : Spodek) {
        kill_layer(f.layer);
        kill_ogllayer(f.ogllayer);
    }
}

void TXichtPortret::InitOrezXicht() {
    ZapomenOrezXichtData();
    Dogenerovano = false;
    VrsekActive = {};
    VrsekGen[1] = 0;
    SpodekActive = 0;
    SpodekGen = 0;
    GenerujMinMax();
}

// Frames are always taken from the still component in tempkomp, never from the frame now in
// AktKomp, so tempkomp must be filled before.
void TXichtPortret::UseFrame(int32_t kind, int32_t n) {
    if (tempkomp[z(kind)]) AktKomp[z(kind)] = tempkomp[z(kind)]->VratAnimaci(n);
}

void TXichtPortret::FaceForMouth(int32_t m) {
    // Only the widest mouth opens the face and the cheeks; the other mouths keep the chosen ones
    // themselves, not a frame 0 the animation file may name.
    for (int32_t kind : {C_Oblicej, C_Lice})
        if (m == 4)
            UseFrame(kind, 3);
        else
            AktKomp[z(kind)] = tempkomp[z(kind)];
}

// Measures the area the talking frames repaint: the upper one is the union of eyes and brows over
// all 15 pairs of their frames, so every upper frame has the same size and place. AktKomp is put
// back at the end, but Ref is not.
void TXichtPortret::GenerujMinMax() {
    tempkomp = AktKomp;
    VrsekMinMax = empty_rect();
    SpodekMinMax = empty_rect();
    auto hold = [&](TRect& r, int32_t kind) {
        const TXichtKomp* c = AktKomp[z(kind)];
        if (!c) return;
        for (int32_t s = 1; s <= C_NSubComp; ++s) {
            const TXichtSubKomp* sub = c->Pic[z(s)].get();
            if (!sub || !sub->Loaded()) continue;
            const TXichtPoint at = SubPos(kind, s);
            grow(r, at.x, at.y, sub->dx, sub->dy);
        }
    };
    for (int32_t b = 0; b <= 2; ++b)
        for (int32_t e = 0; e <= 4; ++e) {
            UseFrame(C_Oboci, b);
            UseFrame(C_Oci, e);
            PrepoctiRefBody();
            hold(VrsekMinMax, C_Oci);
            hold(VrsekMinMax, C_Oboci);
        }
    AktKomp = tempkomp;
    for (int32_t m = 0; m <= 4; ++m) {
        UseFrame(C_Pusa, m);
        FaceForMouth(m);
        PrepoctiRefBody();
        for (int32_t kind : {C_Vousy, C_Lice, C_Oblicej, C_Pusa})
            hold(SpodekMinMax, kind);
    }
    for (TRect* r : {&VrsekMinMax, &SpodekMinMax})
        if (!rect_empty(*r)) {
            // Widened outwards to even numbers, so halving gives whole pixels and the frame lies
            // exactly over the half-size portrait.
            r->Left = floor_even(r->Left);
            r->Top = floor_even(r->Top);
            r->Right = ceil_even(r->Right);
            r->Bottom = ceil_even(r->Bottom);
        }
    // The lower area starts no higher than row 100, which is row 50 of the portrait; 100 is even,
    // so the rounding above still holds.
    if (!rect_empty(SpodekMinMax)) SpodekMinMax.Top = std::max(SpodekMinMax.Top, 100);
    AktKomp = tempkomp;
}

// Draws the current components inside the rectangle and keeps them at half size: left 30, top 100,
// right 90, bottom 160 give a 30 by 30 frame at (15, 50).
void TXichtPortret::GenerujFrame(TXichtRefLayer& out, const TRect& rect, const char* name) {
    kill_layer(out.layer);
    kill_ogllayer(out.ogllayer);
    ClipRect = rect;
    PrepoctiRefBody();
    PripravPortret(true);
    // Tested only after drawing, because that is where the rectangle is limited to the picture. An
    // empty one leaves the frame without a layer, and pasting then skips it.
    if (rect_empty(ClipRect)) return;
    out.layer = create_layer((ClipRect.Right - ClipRect.Left) / 2,
                             (ClipRect.Bottom - ClipRect.Top) / 2, name);
    ScaleDownLayerClip(C_ScaleDownFactor, ClipRect, layer.get(), out.layer.get());
    out.ogllayer = create_ogllayer(*out.layer);
    out.ref = {ClipRect.Left / 2, ClipRect.Top / 2};
}

// Sets mouth, beard, face and cheeks but leaves eyes and brows as they are, so GenerujAnimace
// makes the lower frames before the upper ones change them.
void TXichtPortret::GenerujSpodek(int32_t m) {
    UseFrame(C_Pusa, m);
    UseFrame(C_Vousy, m);
    FaceForMouth(m);
    GenerujFrame(Spodek[z(m)], SpodekMinMax, "TXichtPortret.GenerujSpodek");
}

void TXichtPortret::GenerujVrsek(int32_t b, int32_t e) {
    // The upper frames belong to the still face, whatever mouth frame was drawn last.
    AktKomp = tempkomp;
    UseFrame(C_Oboci, b);
    UseFrame(C_Oci, e);
    GenerujFrame(Vrsek[z(b)][z(e)], VrsekMinMax, "TXichtPortret.GenerujVrsek");
}

// Makes the 5 lower and 15 upper frames. It uses the rectangles measured by GenerujPortret, so
// that has to run first for the same components.
void TXichtPortret::GenerujAnimace() {
    if (!XichtTyp) return;
    tempkomp = AktKomp;
    for (int32_t m = 0; m <= 4; ++m)
        GenerujSpodek(m);
    for (int32_t b = 0; b <= 2; ++b)
        for (int32_t e = 0; e <= 4; ++e)
            GenerujVrsek(b, e);
    AktKomp = tempkomp;
    // All frames are drawn into one work picture, which is released only after the last of them.
    ZapomenLayer();
    Dogenerovano = true;
}

namespace {

// Also hands back the two rectangles used, which the callers keep in the portrait; without a frame
// or a target they stay unchanged.
void paste_frame(const TXichtRefLayer& f, tlayer* dest, TRect& rsrc, TRect& rdst) {
    if (!f.layer || !dest) return;
    rsrc = TRect{0, 0, f.layer->dx, f.layer->dy};
    rdst = TRect{f.ref.x, f.ref.y, f.ref.x + f.layer->dx, f.ref.y + f.layer->dy};
    paste_layer2layer_rect(rsrc, f.layer.get(), rdst, dest);
}

} // namespace

void TXichtPortret::Kresli(tlayer* dest) const {
    if (Portret.layer && dest) paste_layer2layer(Portret.layer.get(), dest);
}

// The number is remembered even when there is no frame or target to paste.
void TXichtPortret::Pusa(int32_t n, tlayer* dest) {
    if (n < 0 || n > 4) return;
    SpodekActive = n;
    paste_frame(Spodek[z(n)], dest, rsrc, rdst);
}

// One upper frame holds eyes and brows together, so the new eyes are pasted with the brows last
// set; Oboci does the same the other way round.
void TXichtPortret::Oci(int32_t n, tlayer* dest) {
    if (n < 0 || n > 4) return;
    VrsekActive[2] = n;
    paste_frame(Vrsek[z(std::clamp(VrsekActive[1], 0, 2))][z(n)], dest, rsrc, rdst);
}

void TXichtPortret::Oboci(int32_t n, tlayer* dest) {
    if (n < 0 || n > 2) return;
    VrsekActive[1] = n;
    paste_frame(Vrsek[z(n)][z(std::clamp(VrsekActive[2], 0, 4))], dest, rsrc, rdst);
}

} // namespace kelm

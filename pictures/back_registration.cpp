// Backed-up drawings of the animation layer (see back_registration.h).
#include "pictures/back_registration.h"

#include "core/diag/assertion.h"
#include "core/diag/object_log_end.h"
#include "pictures/bresen.h"
#include "pictures/change_list.h"
#include "pictures/picset.h"
#include "pictures/textout.h"

namespace kelm {

namespace {
// Puts drawings on the animation layer and takes them off again by saving the pixels beneath them.
// An item comes from GetFreeItem, is set up by a ReCreate call and goes to Add, which records the
// areas it touches. Backup then copies those areas aside, Paint draws the items and Undo copies
// the areas back. Backup has to precede Paint, or the saved pixels would already contain the
// drawings. SetLayer comes before all of this, since it supplies the layer, the clip and the
// backup; Clear drops the areas and recycles the items.
bool brplog_gone = false;
} // namespace

std::unique_ptr<TBRplog> brplog = std::make_unique<TBRplog>();
namespace {
// Declared after brplog and therefore destroyed before it at program end. It is tied to
// brplog_gone, which the item destructor tests first so that items dying later do not touch the
// log.
const TObjLogEnd brplog_end(brplog_gone);
} // namespace
std::function<void(tlayer*, int32_t)> RegBackWavePainter;

void TBRplog::dump_item(const void*) {
    DebugLog(LOG_PRMEM, Fname + ": unknow item");
}

// --- items

TRegBackItem::TRegBackItem() {
    if (brplog) brplog->reg(this);
}

TRegBackItem::~TRegBackItem() {
    if (!brplog_gone && brplog) brplog->unreg(this);
}

void TRegBackItem::Fill(int32_t nx, int32_t ny, int32_t nz, const TPicSet* set, int32_t npid,
                        const uint16_t* npal, TBackPaintMode mode) {
    // Items are recycled, so whatever an earlier use left is reset here. The ReCreate methods must
    // set colour, end point and their own rect after this call, or it would wipe them. Without a
    // picture the rect is nilrect.
    x = nx;
    y = ny;
    z = nz;
    x1 = y1 = z1 = 0;
    pic = set;
    pid = npid;
    pal = npal;
    color = 0;
    draw_data = 0;
    draw_text.clear();
    Paint_type = mode;
    const TPic* p = set ? set->GetPic(npid) : nullptr;
    rect = p ? p->get_rect(nx, ny) : nilrect;
}

void TRegBackItem::ReCreate_pic(int32_t nx, int32_t ny, const uint16_t* npal, int32_t npid,
                                const TPicSet* set) {
    Fill(nx, ny, 0, set, npid, npal, TBackPaintMode::m_pic);
}

void TRegBackItem::ReCreate_pic_tr(int32_t nx, int32_t ny, int32_t npid, const TPicSet* set) {
    Fill(nx, ny, 0, set, npid, nullptr, TBackPaintMode::m_pic_tr);
}

void TRegBackItem::ReCreate_pich(int32_t nx, int32_t ny, const uint16_t* npal, int32_t npid,
                                 const TPicSet* set) {
    Fill(nx, ny, 0, set, npid, npal, TBackPaintMode::m_pich);
}

void TRegBackItem::ReCreate_picz(int32_t nx, int32_t ny, const uint16_t* npal, int32_t npid,
                                 const TPicSet* set, int32_t nz) {
    Fill(nx, ny, nz, set, npid, npal, TBackPaintMode::m_picz);
}

void TRegBackItem::ReCreate_Pixel(int32_t nx, int32_t ny, uint16_t colour) {
    Fill(nx, ny, 0, nullptr, 0, nullptr, TBackPaintMode::m_pixel);
    color = colour;
    rect = Rect(nx, ny, nx + 1, ny + 1);
}

void TRegBackItem::ReCreate_Line(int32_t x0, int32_t y0, uint16_t colour, int32_t ny1,
                                 int32_t nx1) {
    Fill(x0, y0, 0, nullptr, 0, nullptr, TBackPaintMode::m_line);
    x1 = nx1;
    y1 = ny1;
    color = colour;
    // Right and Bottom are exclusive, so 1 is added to keep the end pixels inside, and the ends
    // may come in either order: (10, 5) to (4, 9) gives 4, 5, 11, 10.
    rect = Rect(std::min(x0, nx1), std::min(y0, ny1), std::max(x0, nx1) + 1, std::max(y0, ny1) + 1);
}

void TRegBackItem::ReCreate_Wave(int32_t wave, const TRect& r) {
    // The wave number travels in x, from where Paint hands it to RegBackWavePainter.
    Fill(wave, 0, 0, nullptr, 0, nullptr, TBackPaintMode::m_wave);
    rect = r;
}

void TRegBackItem::ReCreate_Text(int32_t nx, int32_t ny, int32_t, const std::u16string& text,
                                 uint16_t colour) {
    Fill(0, 0, 0, nullptr, 0, nullptr, TBackPaintMode::m_text);
    get_text_rect(nx, ny, text, rect);
    expand_rect(rect, 2);
    const int32_t w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
    // The text origin and its rect move by the same offset, so the faded box stays aligned with
    // the text. Division truncates toward zero: a width of 25 gives -12.
    const int32_t dx = (-w) / 2, dy = (-h) / 2;
    x = nx + dx;
    y = ny + dy;
    translate_topoint2(rect, dx, dy);
    draw_text = text;
    color = colour;
}

void TRegBackItem::Paint(tlayer* layer) const {
    switch (Paint_type) {
    case TBackPaintMode::m_pic:
        if (pic) pic->draw_pic(layer, x, y, pid, pal);
        break;
    case TBackPaintMode::m_pic_tr:
        if (const TPic* p = pic ? pic->GetPic(pid) : nullptr) p->draw_pic_tr(layer, x, y);
        break;
    case TBackPaintMode::m_pich:
        if (const TPic* p = pic ? pic->GetPic(pid) : nullptr) p->draw_pichalf(layer, x, y, pal);
        break;
    case TBackPaintMode::m_picz:
        if (pic) pic->draw_picz(layer, x, y, pid, pal, z);
        break;
    case TBackPaintMode::m_pixel:
        // The pixel is written directly by coordinates, so the bounds are tested here.
        if (x >= 0 && y >= 0 && x < layer->dx && y < layer->dy) layer_setpixel(layer, x, y, color);
        break;
    case TBackPaintMode::m_line:
        bresen_line2(layer, x, y, nullptr, true, Rect(0, 0, layer->dx, layer->dy), 1, color, y1,
                     x1);
        break;
    case TBackPaintMode::m_wave:
        // Calling an empty std::function would throw, so the wave is skipped while no painter is
        // set.
        if (RegBackWavePainter) RegBackWavePainter(layer, x);
        break;
    case TBackPaintMode::m_text:
        // Fading comes first; the other way round it would dim the text as well.
        layer_faderect(layer, rect);
        layer_textout(layer, x, y, true, color, draw_text);
        break;
    default:
        KELM_ASSERT(false);
    }
}

// --- the registry of one animation layer

TRegBack::TRegBack() {
    Fitem_list.reserve(c_maxRegBackItems);
    Ffreeitem_list.reserve(c_maxRegBackItems);
    Clear();
}

TRegBack::~TRegBack() {
    Clear();
    // Clear has just moved the live items to the free list and counted those that did not fit, so
    // adding the list's size counts each remaining item once.
    FBackItemDestroyed += int32_t(Ffreeitem_list.size());
    Ffreeitem_list.clear();
    Fbackup_layer.reset();
}

void TRegBack::Clear() {
    Frect = blankrect;
    Fnrect = 0;
    for (auto& item : Fitem_list)
        StoreToFreeItem(std::move(item));
    Fitem_list.clear();
}

void TRegBack::SetLayer(tlayer* layer) {
    Fanim_layer = layer;
    Fclip_rect = Rect(0, 0, layer->dx, layer->dy);
    // A backup of another size cannot serve the new layer, and the recorded areas refer to its
    // pixels, so both go together. With an equal size both are kept, and Undo can still restore.
    if (Fbackup_layer && (Fbackup_layer->dx != layer->dx || Fbackup_layer->dy != layer->dy)) {
        Fbackup_layer.reset();
        Clear();
    }
    if (!Fbackup_layer) Fbackup_layer = create_layer(layer->dx, layer->dy, "RegBack: backup layer");
}

std::unique_ptr<TRegBackItem> TRegBack::GetFreeItem() {
    // A reused item does not raise the created count, and it must go through a ReCreate call
    // before it is added.
    if (!Ffreeitem_list.empty()) {
        auto item = std::move(Ffreeitem_list.back());
        Ffreeitem_list.pop_back();
        return item;
    }
    ++FBackItemCreated;
    return std::make_unique<TRegBackItem>();
}

void TRegBack::StoreToFreeItem(std::unique_ptr<TRegBackItem> item) {
    if (!item) return;
    if (int32_t(Ffreeitem_list.size()) >= c_maxRegBackItems) {
        ++FBackItemDestroyed;
        return; // the item is freed here
    }
    item->ReDestroy();
    Ffreeitem_list.push_back(std::move(item));
}

bool TRegBack::add_rect(const TRect& rect) {
    if (!rect_over_rect(rect, Fclip_rect)) return false;
    TRect r = rect;
    croptorect(r, Fclip_rect);
    // Tries to merge with a recorded area before taking a new slot, so a full list can still
    // accept a rectangle that joins an old one. The grown area is not compared with the others
    // again.
    for (int32_t i = 0; i < Fnrect; ++i) {
        TRect u;
        if (joinrects2(Frect_list[size_t(i)], r, u)) {
            Frect_list[size_t(i)] = u;
            joinrects(Frect, u, Frect);
            return true;
        }
    }
    if (Fnrect >= c_maxRegBackRects) return false;
    Frect_list[size_t(Fnrect++)] = r;
    joinrects(Frect, r, Frect);
    return true;
}

void TRegBack::Add(std::unique_ptr<TRegBackItem> item) {
    if (!item) return;
    if (int32_t(Fitem_list.size()) >= c_maxRegBackItems ||
        !rect_over_rect(item->rect, Fclip_rect)) {
        StoreToFreeItem(std::move(item));
        return;
    }
    bool accepted = false;
    switch (item->Paint_type) {
    case TBackPaintMode::m_line:
        // With a null layer nothing is drawn; the callback records the areas reported along the
        // line instead of its bounding box, which for a 100 by 100 diagonal would cover 10,000
        // pixels.
        accepted = bresen_line2(
            nullptr, item->x, item->y, [this](const TRect& r) { return add_rect(r); }, false,
            Fclip_rect, 1, 0, item->y1, item->x1);
        break;
    case TBackPaintMode::m_pic:
    case TBackPaintMode::m_pic_tr:
    case TBackPaintMode::m_pich:
    case TBackPaintMode::m_picz:
    case TBackPaintMode::m_pixel:
    case TBackPaintMode::m_wave:
    case TBackPaintMode::m_text:
        accepted = add_rect(item->rect);
        break;
    default:
        // The move leaves item null, so the store after the switch returns at once.
        StoreToFreeItem(std::move(item));
        KELM_ASSERT(false);
    }
    if (accepted)
        Fitem_list.push_back(std::move(item));
    else
        StoreToFreeItem(std::move(item));
}

void TRegBack::Backup() {
    for (int32_t i = 0; i < Fnrect; ++i) {
        const TRect& r = Frect_list[size_t(i)];
        KELM_ASSERT(rect_in_rect(r, Fclip_rect));
        paste_layer2layer_rect(r, Fanim_layer, r, Fbackup_layer.get());
        chlist_add(r);
    }
}

void TRegBack::Paint() {
    for (const auto& item : Fitem_list)
        item->Paint(Fanim_layer);
}

void TRegBack::Undo(bool scrolled, int32_t sx, int32_t sy) {
    // Before the first SetLayer there is nothing to restore.
    if (!Fanim_layer || !Fbackup_layer) return;
    for (int32_t i = 0; i < Fnrect; ++i) {
        const TRect src = Frect_list[size_t(i)];
        TRect dest = src;
        if (scrolled) translate_topoint2(dest, sx, sy);
        TRect s = src;
        // What of the moved rectangle is still on the layer.
        croptorect(dest, Fclip_rect);
        if (dest.Right <= dest.Left || dest.Bottom <= dest.Top) continue;
        // The source is the cropped target shifted back, so both keep the same size. With a clip
        // 100 wide and sx 10, an area from 85 to 95 moves to 95 to 105, is cropped to 95 to 100
        // and is read from 85 to 90.
        s = Rect(dest.Left - (scrolled ? sx : 0), dest.Top - (scrolled ? sy : 0),
                 dest.Right - (scrolled ? sx : 0), dest.Bottom - (scrolled ? sy : 0));
        paste_layer2layer_rect(s, Fbackup_layer.get(), dest, Fanim_layer);
        chlist_add(dest);
    }
}

} // namespace kelm

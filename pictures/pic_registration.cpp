// Picture registrations: filling, rectangles, comparison and drawing of the per-object picture
// lists, and the shared storage of their items.
#include "pictures/pic_registration.h"

#include "core/diag/assertion.h"
#include "core/diag/object_log_end.h"
#include "core/startup/settings_files.h"
#include "pictures/picset.h"
#include "pictures/view_geometry.h"

namespace kelm {

// Gathers the pictures an object shows, tells whether two such lists differ, and draws them into a
// layer. add_ fills a list with items taken from PicItemStorage and clear_list hands them back;
// both mark the rectangle stale, and get_rect recomputes it only then. draw has to run before
// draw_spec, which reads the sums Fdp and Fndp that draw leaves. Registrations enter themselves in
// rplog while it exists, and filling and clearing still work without the log or the storage.
tpal blackpal{};
std::unique_ptr<TRegPicItemStorage> PicItemStorage = std::make_unique<TRegPicItemStorage>();
namespace {
bool rplog_gone = false; // registrations still held at the end outlive the registry and the storage
} // namespace

std::unique_ptr<TRplog> rplog = std::make_unique<TRplog>();
namespace {
// Statics of one file are destroyed in reverse order of definition, so this one goes before rplog
// and PicItemStorage. Moved above them, it would go after both.
const TObjLogEnd rplog_end(rplog_gone);
} // namespace

namespace {

void view_origin(int32_t& vx, int32_t& vy) {
    const TMvr* m = DrawWorld.mvr ? DrawWorld.mvr() : nullptr;
    vx = m ? m->x : 0;
    vy = m ? m->y : 0;
}

} // namespace

void TRplog::dump_item(const void* obj) {
    DebugLog(LOG_PRMEM, Fname + ": " + static_cast<const TPictureReg*>(obj)->Fname);
}

void regpic_init() {
    rplog = std::make_unique<TRplog>();
    PicItemStorage = std::make_unique<TRegPicItemStorage>();
}

void regpic_done() {
    // Registrations still alive own their items, so the storage can go first; a later clear_list
    // finds it nil and frees the items itself.
    PicItemStorage.reset();
    if (rplog) rplog->dump();
    rplog.reset();
}

// --- items

void TRegPicItem::Create_blank() {
    x = y = z = 0;
    pid = 0;
    picset = nullptr;
    pal = nullptr;
    rect = nilrect;
    pic_type = 0;
}

// Inline into add_, its one caller, which runs for every picture of every object each frame.
[[gnu::always_inline]] inline void TRegPicItem::ReCreate_(int32_t nx, int32_t ny,
                                                          const uint16_t* npal, uint32_t npid,
                                                          const TPicSet* nset, int32_t nz) {
    // Each field is overwritten, because an item from the storage still holds the values of its
    // last use.
    x = nx;
    y = ny;
    z = nz;
    pid = npid;
    picset = nset;
    pal = npal;
    const TPic* pic = nset ? nset->GetPic(int32_t(npid)) : nullptr;
    // An id without a picture gives nilrect, yet the item stays in the list and still counts in
    // compare.
    rect = pic ? pic->get_rect(nx, ny) : nilrect;
    pic_type = nset ? char(nset->typ) : char(0);
}

bool TRegPicItem::compare(const TRegPicItem* other) const {
    if (!other) AssertionFailure("TRegPicItem.compare: other = nil", __FILE__, __LINE__);
    return same_as(*other);
}

TRegDrawing::TRegDrawing(tlayer* to) : layer(to), depth(to) {
    view_origin(vx, vy);
}

void TRegPicItem::draw_pic(const TRegDrawing& to, const uint16_t* p) const {
    picset->draw_pic(to.layer, x - to.vx, y - to.vy, int32_t(pid), p);
}

[[gnu::always_inline]] inline void TRegPicItem::draw_picz(const TRegDrawing& to,
                                                          const uint16_t* p) const {
    if (const TPic* pic = picset->GetPic(int32_t(pid)))
        to.depth.draw_picz(*pic, x - to.vx, y - to.vy, p, z);
}

void TRegPicItem::draw_picz_up(const TRegDrawing& to, const uint16_t* p, int32_t mode,
                               int32_t zadd) const {
    picset->draw_picz_up(to.layer, x - to.vx, y - to.vy, int32_t(pid), p, z, zadd, mode);
}

void TRegPicItem::draw_picz_v(const TRegDrawing& to, const uint16_t* p, int32_t& ndp,
                              int32_t& dp) const {
    picset->draw_picz_v(to.layer, x - to.vx, y - to.vy, int32_t(pid), p, z, dp, ndp);
}

// --- registrations

TPictureReg::TPictureReg(const std::string& name) : Fname(name.substr(0, 100)) {
    if (rplog) rplog->reg(this);
}

TPictureReg::~TPictureReg() {
    clear_list();
    if (!rplog_gone && rplog) rplog->unreg(this);
}

void TPictureReg::clear_list() {
    // rplog_gone is tested first, since PicItemStorage must not be touched once it has been
    // destroyed at program end.
    if (!rplog_gone && PicItemStorage)
        PicItemStorage->StoreAll(pic_list);
    else
        pic_list.clear();
    flag = true;
    Fchanged = true;
    ignore_alpha = false;
}

void TPictureReg::add_(int32_t x, int32_t y, const uint16_t* pal, uint32_t pid,
                       const TPicSet* picset, int32_t z) {
    if (!picset || !picset->ready) return;
    if (picset->typ == 'S' && !EngineOptions.Shadows) return;
    std::unique_ptr<TRegPicItem> item =
        PicItemStorage ? PicItemStorage->GetFreeItem() : std::make_unique<TRegPicItem>();
    item->ReCreate_(x, y, pal, pid, picset, z);
    pic_list.push_back(std::move(item));
    Fchanged = true;
}

void TPictureReg::calc_list() {
    // Joined in a local: stores into the member could alias the items' rectangles and make each
    // join wait on the last.
    TRect r = blankrect;
    for (const auto& item : pic_list) {
        if (ignore_alpha && item->pic_type == 'A') continue;
        joinrects(r, item->rect, r);
    }
    Flist_rect = r;
    // The rectangle now holds until add_ or clear_list raises Fchanged. Setting ignore_alpha later
    // does not recompute it, so the flag belongs before the first get_rect.
    Fchanged = false;
}

void TPictureReg::get_rect(TRect& rect) {
    if (Fchanged) calc_list();
    joinrects(Flist_rect, Fold_rect, rect);
}

void TPictureReg::expand_by_old(const TPictureReg& other) {
    // Copies the other list's rectangle as it stands, without calc_list, so other needs a get_rect
    // after its last change.
    Fold_rect = other.Flist_rect;
}

bool TPictureReg::compare(const TPictureReg* other) const {
    if (!other) AssertionFailure("TRegPic.compare: other = nil", __FILE__, __LINE__);
    if (pic_list.size() != other->pic_list.size()) return false;
    if (fog != other->fog || vis != other->vis || invis != other->invis) return false;
    for (size_t i = 0; i < pic_list.size(); ++i) {
        const TRegPicItem* a = pic_list[i].get();
        const TRegPicItem* b = other->pic_list[i].get();
        // Items are matched by index, so the same pictures in another order count as different.
        // Only this registration's ignore_alpha is asked, and the size check above counts alpha
        // items even then.
        if (ignore_alpha && (a->pic_type == 'A' || b->pic_type == 'A')) continue;
        if (!a->same_as(*b)) return false;
    }
    return true;
}

// With a palette, fog 1 moves p to the second 256 of its entries and fog 2 substitutes blackpal.
// Without one p is nil; fog 1 then skips types 'A' and 'S', and fog 2 skips the item whatever its
// type.
[[gnu::always_inline]] inline bool TPictureReg::item_palette(const TRegPicItem& item,
                                                             const uint16_t*& p) const {
    if (item.pal) {
        switch (fog) {
        case 0:
            p = item.pal;
            return true;
        case 1:
            p = item.pal + 256;
            return true;
        case 2:
            p = blackpal.data();
            return true;
        default:
            KELM_ASSERT(false);
        }
    }
    p = nullptr;
    if (fog == 2) return false;
    if (fog == 1 && (item.pic_type == 'A' || item.pic_type == 'S')) return false;
    return true;
}

void TPictureReg::draw(tlayer* layer) {
    draw(TRegDrawing(layer));
}

void TPictureReg::draw(const TRegDrawing& to) {
    // The water mode is one global in picset.cpp and is not restored here, so it stays in force
    // for whatever is drawn next.
    TPICSET_setwatermode(watermode != 0);
    Fdp = 0;
    Fndp = 0;
    for (const auto& item : pic_list) {
        if (ignore_alpha && item->pic_type == 'A') continue;
        const uint16_t* p;
        if (!item_palette(*item, p)) continue;
        if (item->z == -1) {
            item->draw_pic(to, p);
        } else if (vis && item->pic_type == 'Z') {
            // Zeroed for each item, since the set's draw_picz_v leaves both untouched when the id
            // has no picture.
            int32_t ndp = 0, dp = 0;
            item->draw_picz_v(to, p, ndp, dp);
            Fdp += dp;
            Fndp += ndp;
        } else {
            item->draw_picz(to, p);
        }
    }
}

void TPictureReg::draw_spec(tlayer* layer, int32_t zadd) {
    draw_spec(TRegDrawing(layer), zadd);
}

void TPictureReg::draw_spec(const TRegDrawing& to, int32_t zadd) {
    for (const auto& item : pic_list) {
        const uint16_t* p;
        if (!item_palette(*item, p)) continue;
        if (item->pic_type != 'Z' || item->z <= 0) continue;
        // Passes when Fdp is under half of Fndp: 40 against 100 gives 80 < 100 and draws, 50 gives
        // 100 < 100 and does not. The 64-bit product keeps the doubling from overflowing.
        if (vis && 2 * int64_t(Fdp) < int64_t(Fndp)) item->draw_picz_up(to, p, 2, zadd);
        if (invis > 0) item->draw_picz_up(to, p, invis, zadd);
    }
}

} // namespace kelm

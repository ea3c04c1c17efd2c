// Picture registrations: the list of pictures one map object shows in the current frame
// (TRegPic), compared with the previous frame's list to find what changed and drawn into the
// object layer. Items are reused through one shared storage, since the lists are refilled every
// frame. The leak log "TRegPic" lists the registrations alive.
#pragma once

#include "core/diag/debug_log.h"
#include "pictures/palette.h"
#include "pictures/picset.h"
#include "pictures/rect.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TPicSet;
struct tlayer;

// A palette record of 512 zero colours: pictures drawn with it are black silhouettes.
extern tpal blackpal;

// Where registrations are drawn: a layer, with what every drawing into it shares found once, the
// view's origin and the layer's depth batch (TDepthBatch). The view and the layer's clip must stay
// as they are while it is used.
struct TRegDrawing {
    explicit TRegDrawing(tlayer* to);
    tlayer* layer;
    int32_t vx = 0, vy = 0; // the view's origin, in global map pixels
    TDepthBatch depth;
};

class TRegPicItem {
public:
    int32_t x = 0, y = 0; // hot spot, global map pixels
    int32_t z = 0;        // depth offset; -1 draws without the depth buffer
    uint32_t pid = 0;
    const TPicSet* picset = nullptr;
    const uint16_t* pal = nullptr;
    TRect rect = nilrect;
    char pic_type = 0;

    void Create_blank();
    void ReCreate_(int32_t nx, int32_t ny, const uint16_t* npal, uint32_t npid, const TPicSet* nset,
                   int32_t nz);
    // Equality of picture, palette and position; a nil other is "TRegPicItem.compare: other =
    // nil".
    bool compare(const TRegPicItem* other) const;
    // The same without the nil check.
    bool same_as(const TRegPicItem& other) const {
        return picset == other.picset && pid == other.pid && pal == other.pal && x == other.x &&
               y == other.y && z == other.z;
    }
    // Each draws at the view position (x, y minus the view origin).
    void draw_pic(const TRegDrawing& to, const uint16_t* p) const;
    void draw_picz(const TRegDrawing& to, const uint16_t* p) const;
    void draw_picz_up(const TRegDrawing& to, const uint16_t* p, int32_t mode, int32_t zadd) const;
    void draw_picz_v(const TRegDrawing& to, const uint16_t* p, int32_t& ndp, int32_t& dp) const;
};

class TRegPicItemStorage {
public:
    TRegPicItemStorage() { Flist.reserve(1000); }
    // Inline, as each frame takes and gives back every object's items.
    std::unique_ptr<TRegPicItem> GetFreeItem() {
        if (Flist.empty()) {
            auto item = std::make_unique<TRegPicItem>();
            item->Create_blank();
            return item;
        }
        std::unique_ptr<TRegPicItem> item = std::move(Flist.back());
        Flist.pop_back();
        return item;
    }
    void StoreToFreeItem(std::unique_ptr<TRegPicItem> item) {
        if (item) Flist.push_back(std::move(item));
    }
    // Every item of a registration's list at once (add_ puts no nil there), the list left empty:
    // a frame gives back each object's whole list, and one append costs less than one per item.
    void StoreAll(std::vector<std::unique_ptr<TRegPicItem>>& items) {
        Flist.insert(Flist.end(), std::make_move_iterator(items.begin()),
                     std::make_move_iterator(items.end()));
        items.clear();
    }
    size_t Count() const { return Flist.size(); }

private:
    std::vector<std::unique_ptr<TRegPicItem>> Flist;
};
extern std::unique_ptr<TRegPicItemStorage> PicItemStorage;

// The registration type the unit records point at.
struct TPictureReg {
    explicit TPictureReg(const std::string& name);
    ~TPictureReg();
    TPictureReg(const TPictureReg&) = delete;
    TPictureReg& operator=(const TPictureReg&) = delete;

    bool Fchanged = false;
    TRect Flist_rect = blankrect;
    TRect Fold_rect = blankrect;
    int32_t Fdp = 0, Fndp = 0;
    std::string Fname;
    std::vector<std::unique_ptr<TRegPicItem>> pic_list;
    uint8_t fog = 0; // 0 normal, 1 fogged colours, 2 black silhouette
    bool vis = false;
    int32_t invis = 0; // 0 normal, 1..3 see-through modes, 4 not drawn
    bool flag = false;
    uint8_t watermode = 0;
    bool ignore_alpha = false;

    void clear_list();
    // Nothing for a nil or unready set, or a shadow set while shadows are switched off.
    void add_(int32_t x, int32_t y, const uint16_t* pal, uint32_t pid, const TPicSet* picset,
              int32_t z);
    int32_t pic_count() const { return int32_t(pic_list.size()); }
    // Ask for the list's and then the items' memory ahead of their use, the list's first (the
    // items are found through it): a frame walks thousands of registrations, whose items the
    // pictures drawn in between have pushed out of the processor's caches.
    void prefetch_list() const { __builtin_prefetch(pic_list.data()); }
    void prefetch_items() const {
        for (const auto& item : pic_list)
            __builtin_prefetch(item.get());
    }
    void calc_list();
    void get_rect(TRect& rect);
    void expand_by_old(const TPictureReg& other);
    // "TRegPic.compare: other = nil" for a nil other.
    bool compare(const TPictureReg* other) const;
    void draw(tlayer* layer);
    void draw(const TRegDrawing& to);
    void draw_spec(tlayer* layer, int32_t zadd);
    void draw_spec(const TRegDrawing& to, int32_t zadd);

private:
    // The palette an item draws with under this registration's fog, or false to skip it.
    bool item_palette(const TRegPicItem& item, const uint16_t*& p) const;
};
using TRegPic = TPictureReg;

class TRplog : public TObjLog {
public:
    TRplog() : TObjLog("TRegPic", 0) {}
    void dump_item(const void* obj) override;
};
extern std::unique_ptr<TRplog> rplog;

// The unit's start and end: the log and the item storage are made, and at the end the storage
// freed and the log dumped to the debug log and freed.
void regpic_init();
void regpic_done();

} // namespace kelm

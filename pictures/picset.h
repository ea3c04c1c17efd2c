// Pictures and sprite sets. A sprite set (TPicSet) holds the numbered pictures of one sprite set
// file (sprite_file.h), all of one coding; picture 0 is a blank picture every set has. A picture
// (TPic) keeps its packed pixels, its size, its drawing offset and a copy of its extra data
// (attachment points), and draws itself into layers (pic_draw.cpp).
//
// A set is created and loaded in one step and stays unchanged until freed. Live sets are listed
// in `pslog`, dumped at the unit's end to find sets never freed.
#pragma once

#include "core/diag/debug_log.h"
#include "pictures/blitters.h"
#include "pictures/layer.h"
#include "pictures/palette.h"
#include "pictures/rect.h"
#include "pictures/x_spans.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TPicSet;
class TSpriteFileReader;

// A 'Z' picture's colours through one palette: the colour of the index of every pair of its
// codes (pic_draw.cpp).
struct TZColours {
    const uint16_t* source = nullptr; // the palette they were made from
    uint64_t generation = 0;          // its generation then (pic_draw.cpp)
    TZColourRuns made;
};

// The palettes' hold (TPalettesHeld) open, as the colours a picture gave last are kept for: 0
// while none is open (pic_draw.cpp).
extern uint64_t ZColoursHold;

class TPic {
public:
    explicit TPic(TPicSet* owner);
    ~TPic();
    TPic(const TPic&) = delete;
    TPic& operator=(const TPic&) = delete;

    bool ready = false;
    uint16_t dx = 0;
    uint16_t dy = 0;
    int16_t ox = 0; // the top-left pixel lies at the anchor plus (ox, oy)
    int16_t oy = 0;
    int32_t size = 0;                // packed data length
    int16_t frame = 0;               // 0, or the number of the picture whose data this one uses
    std::unique_ptr<uint8_t[]> spec; // copy of the extra data, or nil
    int32_t spec_size = 0;
    std::unique_ptr<uint8_t[]> data; // packed pixels, or nil
    std::unique_ptr<TXSpans> xspans; // 'X' pictures loaded from a file: the drawing list
    TPicSet* owner;
    uint8_t typ = 0;

    // Reads the next picture record; with skip_frame its pixel data and extra data are passed
    // over. Checks the packed data against the coding (errors name the file).
    void readpic(TSpriteFileReader& reader, bool skip_frame, const std::string& name);

    // Inline: asked for every picture registered and every grass drawn, thousands a frame.
    TRect get_rect(int32_t x, int32_t y) const {
        return TRect{x + ox, y + oy, x + ox + dx, y + oy + dy};
    }
    const uint8_t* get_spec() const { return spec.get(); }
    int32_t get_spec_size() const { return spec_size; }
    // Readers of the extra data: each reads at p and advances it; bytes beyond the extra data
    // read as 0 (spec_access then tells the reader it ran past). A nil p gives zeros.
    void read_oxoy(const uint8_t*& p, int32_t& x, int32_t& y) const;
    void read_oxoyoz(const uint8_t*& p, int32_t& x, int32_t& y, int32_t& z) const;
    static void skip_oxoy(const uint8_t*& p);
    bool spec_access(const uint8_t* p) const;
    // Asserts spec_access with get_ident + " maly pocet kulicek".
    void check_spec_access(const uint8_t* p) const;
    std::string get_ident() const;
    bool preaccess() const { return ready; }
    void cnv_alpha();

    // Drawing into layers (pic_draw.cpp).
    void draw_pic(tlayer* dest, int32_t x, int32_t y, const uint16_t* p) const;
    void draw_pichalf(tlayer* dest, int32_t x, int32_t y, const uint16_t* p) const;
    void draw_pic_tr(tlayer* dest, int32_t x, int32_t y) const;
    void draw_picz(tlayer* dest, int32_t x, int32_t y, const uint16_t* p, int32_t zoff) const;
    void draw_picz_fastgrass(tlayer* dest, int32_t x, int32_t y, const uint16_t* p,
                             int32_t zoff) const;
    void draw_picz_up(tlayer* dest, int32_t x, int32_t y, const uint16_t* p, int32_t zoff,
                      int32_t zadd, int32_t mode) const;
    void draw_picz_v(tlayer* dest, int32_t x, int32_t y, const uint16_t* p, int32_t zoff,
                     int32_t& dp, int32_t& ndp) const;

    // A 'Z' picture's colours through palette p, made when first asked for and kept for the
    // last few palettes, within a budget shared by all pictures; nil when not kept (the blitter
    // then looks each pixel's colour up). Without replace, no palette kept gives way to p.
    // Inline: in a hold a palette is compared once, and the entries change only in
    // find_z_colours, so the colours given last through the same palette in the same hold stand
    // (a frame asks for them for every picture it draws).
    const TZColourRuns* z_colours(const uint16_t* p, bool replace = true) const {
        if (typ == 'Z' && data && zlast_source == p && zlast_hold == ZColoursHold &&
            ZColoursHold != 0)
            return zlast_made;
        return z_colours_anew(p, replace);
    }
    const TZColourRuns* z_colours_anew(const uint16_t* p, bool replace) const;
    const TZColourRuns* find_z_colours(const uint16_t* p, bool replace) const;
    mutable std::vector<TZColours> zcolours;
    mutable uint8_t znext = 0; // the entry replaced next once all are taken
    // The colours z_colours gave last, through which palette and in which palettes' hold (0:
    // none): asked for again through it in the same hold, they stand without a look at the
    // palette or the entries (pic_draw.cpp).
    mutable const uint16_t* zlast_source = nullptr;
    mutable uint64_t zlast_hold = 0;
    mutable const TZColourRuns* zlast_made = nullptr;
    // A 'Z' picture's pixels in blocks, for the wrap-around layers (their palettes vary from
    // node to node: grass), made when first asked for within the same budget; nil when not kept.
    const TZBlocks* z_blocks() const;
    mutable std::unique_ptr<TZBlocks> zblocks;
    mutable bool zblocks_refused = false; // made once and not kept: not made again
    // An 'S' picture's shadow runs, made when first drawn within the same budget; nil when not
    // kept (the blitter then decodes the stream).
    const TShadowRuns* shadow_runs() const;
    mutable std::unique_ptr<TShadowRuns> sruns;
    mutable bool sruns_refused = false;
};

// While one lives, the palettes pictures are drawn through are taken to hold still: each is
// compared with what it held when last seen at the first drawing through it only, not at every
// drawing. For a stretch of drawing that changes no palette, such as the object layer's frame;
// holds may nest.
class TPalettesHeld {
public:
    TPalettesHeld();
    ~TPalettesHeld();
    TPalettesHeld(const TPalettesHeld&) = delete;
    TPalettesHeld& operator=(const TPalettesHeld&) = delete;
};

// 'Z' pictures drawn one after another into one layer as draw_picz_fastgrass draws each, through
// the layer's clip as it is when the batch is made: the layer is checked and its clip cut once, not
// for every picture (a view's grass is thousands of small pictures a frame). The layer's clip and
// surface must stay as they are while the batch is used.
class TFastGrassBatch {
public:
    explicit TFastGrassBatch(tlayer* dest);
    void draw(const TPic& pic, int32_t x, int32_t y, const uint16_t* p, int32_t zoff) const;

private:
    tlayer* dest_;
    uint16_t wx1_ = 0, wy1_ = 0, wdx_ = 0, wdy_ = 0;
};

// Pictures drawn one after another into one layer with depth as TPic::draw_picz draws each, the
// layer checked and its clip cut once when the batch is made, not for every picture (a frame draws
// thousands of objects' pictures into each band of the view). The layer's clip and surface must
// stay as they are while the batch is used.
class TDepthBatch {
public:
    explicit TDepthBatch(tlayer* dest);
    void draw_picz(const TPic& pic, int32_t x, int32_t y, const uint16_t* p, int32_t zoff) const;
    tlayer* layer() const { return dest_; }

private:
    tlayer* dest_;
    // The layer is one that draw_picz draws 'Z' and 'S' pictures into without a check failing: it
    // has a depth buffer and a surface and does not wrap around.
    bool plain_ = false;
    uint16_t wx1_ = 0, wy1_ = 0, wdx_ = 0, wdy_ = 0;
};

// The 'T' decoder: draws pic at (x, y) within clip, each pixel code v taking pixel v of
// backdata, the clip's area copied out of the layer row after row.
void draw_trpic(const TPic& pic, int32_t x, int32_t y, const TRect& clip, tlayer* dest,
                const uint16_t* backdata);

// Set once at the start of a program that draws nothing (the dedicated server): every set is
// then an empty shell that records the names it was created with, reads no file, has no
// picture (GetPic gives nil, even for picture 0) and counts 0 pictures.
extern bool PicSetsAsShells;

class TPicSet {
public:
    // createmode non-zero: nothing is loaded. Otherwise the frame links (when fstname is given)
    // and then the picture file (when name is given) are loaded.
    TPicSet(const std::string& name, int32_t createmode = 0, const std::string& fstname = "");
    ~TPicSet();
    TPicSet(const TPicSet&) = delete;
    TPicSet& operator=(const TPicSet&) = delete;

    uint8_t typ = 0;
    std::string src_filename2; // the name given at creation (at most 60 characters)
    std::string src_filename;  // the file loaded; non-empty means loaded
    std::string src_fstname;
    std::vector<std::unique_ptr<TPic>> pics_list;
    std::vector<int16_t> fst; // frame links by picture number (entry 0 unused)
    bool fst_loaded = false;
    int32_t allocated = 0;
    std::unique_ptr<uint16_t[]> tr_buffer;
    int32_t tr_size = 0; // bytes
    bool Fzbufferconverted = false;
    bool Fsmallversion = false;
    std::string Fname = "unknow";
    bool ready = false;

    bool load_picfile(const std::string& name);
    bool load_fstfile(const std::string& name);
    void unload_picfile();
    void unload_fstfile();
    // A picture by number: an index past the last gives the last, a picture linked to another
    // gives that one. Inline: asked for every picture registered, thousands a frame.
    TPic* GetPic(int32_t index) const {
        if (index < 0 || pics_list.empty()) return nullptr;
        if (index >= int32_t(pics_list.size())) index = int32_t(pics_list.size()) - 1;
        TPic* pic = pics_list[size_t(index)].get();
        if (!pic) return nullptr;
        if (pic->frame != 0) {
            const int32_t link = pic->frame;
            if (link > 0 && link < int32_t(pics_list.size()) && pics_list[size_t(link)])
                return pics_list[size_t(link)].get();
        }
        return pic;
    }
    int32_t GetPics_count() const { return pics_list.empty() ? 0 : int32_t(pics_list.size()) - 1; }

    void draw_pic(tlayer* dest, int32_t x, int32_t y, int32_t id, const uint16_t* p) const;
    void draw_picz(tlayer* dest, int32_t x, int32_t y, int32_t id, const uint16_t* p,
                   int32_t zoff) const;
    void draw_picz_up(tlayer* dest, int32_t x, int32_t y, int32_t id, const uint16_t* p,
                      int32_t zoff, int32_t zadd, int32_t mode) const;
    void draw_picz_v(tlayer* dest, int32_t x, int32_t y, int32_t id, const uint16_t* p,
                     int32_t zoff, int32_t& dp, int32_t& ndp) const;

    // Loads a whole file image already in memory (load_picfile's work after the read).
    void load_picfile_image(const std::string& name, const uint8_t* bytes, size_t size);
};

// The largest work buffer a 'T' set gets, in cells.
constexpr int64_t MaxTrBufferCells = int64_t(1) << 24;

class TPSlog : public TObjLog {
public:
    TPSlog() : TObjLog("TPicSet", 0) {}
    void dump_item(const void* obj) override;
};
extern std::unique_ptr<TPSlog> pslog;
void picsets_init();
void picsets_done();

// Draws 'Z' pictures through the water-aware blitter while set.
extern bool watermode;
void TPICSET_setwatermode(bool mode);

// A palette file of the archives in the current format with the software gamma applied; nil
// when the file does not exist.
PPal TPICSET_load_palfile(const std::string& name);
// The palette record of a palette file image.
PPal TPICSET_palette_from_image(const uint8_t* bytes, size_t size);
void TPICSET_unload_palfile(PPal& pal);

} // namespace kelm

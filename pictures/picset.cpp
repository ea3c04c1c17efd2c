// Loading pictures, sprite sets, frame links and palettes; see picset.h.
#include "pictures/picset.h"

#include "core/archive/pak_stacks.h"
#include "core/diag/assertion.h"
#include "core/diag/object_log_end.h"
#include "core/text/little_endian.h"
#include "pictures/colour_formats.h"
#include "pictures/palette_registry.h"
#include "pictures/sprite_coding.h"
#include "pictures/sprite_file.h"

#include <algorithm>
#include <cstring>

namespace kelm {

namespace {
// Turns archive files into sprite sets and palettes and passes a set's drawing calls on to its
// single pictures. The set's constructor loads the frame links before the sprite file, because a
// link decides whether a picture keeps its own pixels. Loaded pictures replace the list in one
// step, with the blank picture at index 0 and the file's pictures from 1. Colours are converted
// while loading, to suit PixForm565, so that setting has to be final before alpha sets or palettes
// are loaded.
bool pslog_gone = false;
} // namespace

std::unique_ptr<TPSlog> pslog = std::make_unique<TPSlog>();
namespace {
// Defined after pslog and so destroyed before it; the destructor of TPicSet reads pslog_gone
// before it touches pslog.
const TObjLogEnd pslog_end(pslog_gone);
} // namespace
bool watermode = false;

void TPSlog::dump_item(const void* obj) {
    DebugLog(LOG_PRMEM, Fname + ": " + static_cast<const TPicSet*>(obj)->Fname);
}

void picsets_init() {
    pslog = std::make_unique<TPSlog>();
}

void picsets_done() {
    if (pslog) pslog->dump();
    pslog.reset();
}

void TPICSET_setwatermode(bool mode) {
    watermode = mode;
}

namespace {

constexpr size_t kMaxName = 60;

std::string Cut(const std::string& s) {
    return s.substr(0, kMaxName);
}

} // namespace

TPic::TPic(TPicSet* o) : owner(o) {}

// Takes the reader's next record even for a linked frame, whose record must be consumed to reach
// the one after it. Such a frame keeps its offsets and dimensions but neither extra data nor
// pixels. typ must be set beforehand, since the data check depends on it.
void TPic::readpic(TSpriteFileReader& reader, bool skip_frame, const std::string& name) {
    TSpriteRecord r = reader.Next();
    if (r.extraSize > 0) {
        if (!skip_frame) {
            spec = std::make_unique<uint8_t[]>(r.extraSize);
            std::memcpy(spec.get(), r.extra, r.extraSize);
            spec_size = r.extraSize;
        } else {
            spec_size = 0;
        }
        // The offsets are signed words: bytes FB FF give 0xFFFB, that is -5.
        ox = int16_t(Get16(r.extra));
        oy = int16_t(Get16(r.extra + 2));
    } else {
        ox = oy = 0;
    }
    dx = r.dx;
    dy = r.dy;
    size = r.size;
    if (skip_frame) {
        size = 0;
    } else if (size > 0) {
        std::string problem = CheckPictureData(typ, dx, dy, r.data, size_t(size));
        if (!problem.empty()) reader.Fail(problem);
        data = std::make_unique<uint8_t[]>(size_t(size));
        std::memcpy(data.get(), r.data, size_t(size));
        if (typ == 'X')
            xspans = std::make_unique<TXSpans>(MakeXSpans(r.data, size_t(size), dx, dy));
    } else if (dx > 0 && dy > 0 && IsKnownCoding(typ)) {
        // A picture with pixels and no data to draw them from.
        reader.Fail("picture larger than its data");
    }
    (void)name;
    frame = 0;
    ready = true;
}

namespace {

// A word is read only if both its bytes lie inside spec, otherwise it is 0: with 6 bytes, offset 4
// is read and offset 5 is not.
int32_t ReadSpecWord(const TPic& pic, const uint8_t* p) {
    const uint8_t* begin = pic.spec.get();
    if (!begin || p < begin || p + 2 > begin + pic.spec_size) return 0;
    return int16_t(Get16(p));
}

} // namespace

// p is a cursor moved past the two words, even when they lay out of range and came back as 0, so
// calls can be chained. A nil p stays nil.
void TPic::read_oxoy(const uint8_t*& p, int32_t& x, int32_t& y) const {
    if (!p) {
        x = y = 0;
        return;
    }
    x = ReadSpecWord(*this, p);
    y = ReadSpecWord(*this, p + 2);
    p += 4;
}

void TPic::read_oxoyoz(const uint8_t*& p, int32_t& x, int32_t& y, int32_t& z) const {
    if (!p) {
        x = y = z = 0;
        return;
    }
    x = ReadSpecWord(*this, p);
    y = ReadSpecWord(*this, p + 2);
    z = ReadSpecWord(*this, p + 4);
    p += 6;
}

void TPic::skip_oxoy(const uint8_t*& p) {
    p += 4;
}

// The end itself passes, which suits a cursor that has just read the last word: with 12 bytes,
// offset 12 is accepted and 13 is not.
bool TPic::spec_access(const uint8_t* p) const {
    return p <= spec.get() + spec_size;
}

void TPic::check_spec_access(const uint8_t* p) const {
    if (!spec_access(p)) AssertionFailure(get_ident() + " maly pocet kulicek", __FILE__, __LINE__);
}

std::string TPic::get_ident() const {
    return (owner ? owner->Fname : std::string("unknow")) + "[unknow]";
}

// Rewrites the 16-bit colours inside the coded data from 5-6-5 to 5-5-5 bits, dropping green's
// lowest bit: 0xF800 becomes 0x7C00. A byte with its top bit set is followed by a colour, other
// bytes stand alone. It must run only once per picture, as a second pass would turn 0x7C00 into
// 0x3E00.
void TPic::cnv_alpha() {
    if (!ready || frame != 0 || !data) return;
    uint8_t* p = data.get();
    int32_t i = 0;
    while (i < size) {
        uint8_t b = p[i++];
        if ((b & 0x80) && i + 2 <= size) {
            uint16_t c = Get16(p + i);
            Put16(p + i, uint16_t((c & 0x1F) | ((c >> 6) << 5)));
            i += 2;
        }
    }
}

bool PicSetsAsShells = false;

// In shell mode only the names are kept and pics_list stays empty. A nonzero createmode makes a
// set with just the blank picture.
TPicSet::TPicSet(const std::string& name, int32_t createmode, const std::string& fstname) {
    src_filename2 = Cut(name);
    if (PicSetsAsShells) {
        src_fstname = Cut(fstname);
        if (pslog) pslog->reg(this);
        return;
    }
    pics_list.push_back(std::make_unique<TPic>(this));
    if (createmode == 0) {
        if (!fstname.empty()) load_fstfile(fstname);
        if (!name.empty()) load_picfile(name);
        if (ready && typ == 'T') {
            int64_t mx = 0, my = 0;
            for (int32_t i = 1; i <= GetPics_count(); ++i)
                if (TPic* pic = GetPic(i)) {
                    mx = std::max<int64_t>(mx, pic->dx);
                    my = std::max<int64_t>(my, pic->dy);
                }
            // Widest times tallest, which may come from different pictures: 40x10 and 20x30 need
            // 40 * 30 = 1200 cells, and tr_size, counted in bytes, becomes 2400.
            int64_t cells = mx * my;
            if (cells > MaxTrBufferCells) {
                DebugLog(LOG_GRERROR, "TPicSet: work buffer of " + name + " too large");
                cells = 0;
            }
            if (cells > 0) {
                tr_buffer = std::make_unique<uint16_t[]>(size_t(cells));
                tr_size = int32_t(cells * 2);
            }
        }
    }
    if (pslog) pslog->reg(this);
}

TPicSet::~TPicSet() {
    if (!pslog_gone && pslog) pslog->unreg(this);
}

bool TPicSet::load_picfile(const std::string& name) {
    if (PicSetsAsShells) return false;
    if (!src_filename.empty())
        AssertionFailure("TPicSet.load_picfile double loading - " + name, __FILE__, __LINE__);
    int32_t size = 0;
    auto bytes = GamePakGetMemAndReadFile_RS(name, size);
    if (!bytes) return false;
    load_picfile_image(name, bytes->data(), bytes->size());
    return true;
}

void TPicSet::load_picfile_image(const std::string& name, const uint8_t* bytes, size_t size) {
    if (!src_filename.empty())
        AssertionFailure("TPicSet.load_picfile double loading - " + name, __FILE__, __LINE__);
    // A shell holds no picture, not even the blank one, and reads no file.
    if (pics_list.empty()) return;
    // Everything is read into a new list first, so a refused file leaves the set as it was.
    TSpriteFileReader reader(bytes, size, name);
    const TSpriteFileInfo& info = reader.Info();
    std::vector<std::unique_ptr<TPic>> pics;
    pics.push_back(nullptr); // the blank picture joins when the file has been read whole
    for (int32_t i = 1; i <= info.count; ++i) {
        auto pic = std::make_unique<TPic>(this);
        pic->typ = info.typ;
        // Pictures beyond the end of the link table, or in a set without one, get 0 and keep their
        // own pixels.
        int16_t link = fst_loaded && i < int32_t(fst.size()) ? fst[i] : 0;
        pic->readpic(reader, link != 0, name);
        // Set after readpic, which resets frame to 0.
        pic->frame = link;
        pics.push_back(std::move(pic));
    }
    // The blank picture is moved across before the old list is replaced, or it would be destroyed
    // with it.
    pics[0] = std::move(pics_list.front());
    pics_list = std::move(pics);
    src_filename = Cut(name);
    Fzbufferconverted = info.zbufferConverted;
    Fsmallversion = info.smallVersion;
    typ = info.typ;
    if (typ == 'Z' && !Fzbufferconverted)
        DebugLog(LOG_GRERROR, "*** WARNING *** File \"" + name + "\" contains OLD ZBUFFER");
    if (!PixForm565 && typ == 'A')
        for (auto& pic : pics_list)
            if (pic->ready && pic->frame == 0) pic->cnv_alpha();
    ready = true;
    Fname = name;
}

bool TPicSet::load_fstfile(const std::string& name) {
    if (!src_fstname.empty())
        AssertionFailure("TPicSet.load_fstfile double loading - " + name, __FILE__, __LINE__);
    int32_t size = 0;
    auto bytes = GamePakGetMemAndReadFile_RS(name, size);
    if (!bytes) return false;
    std::vector<int16_t> links;
    if (!ParseFrameLinks(bytes->data(), bytes->size(), links))
        AssertionFailure("TPicSet.load_fstfile invalid file", __FILE__, __LINE__);
    fst = std::move(links);
    fst_loaded = true;
    return true;
}

void TPicSet::unload_picfile() {
    pics_list.resize(1);
}

// Pictures loaded earlier keep the link copied into their frame; only later loads go without.
void TPicSet::unload_fstfile() {
    fst.clear();
    fst_loaded = false;
}

void TPicSet::draw_pic(tlayer* dest, int32_t x, int32_t y, int32_t id, const uint16_t* p) const {
    if (TPic* pic = GetPic(id)) pic->draw_pic(dest, x, y, p);
}

void TPicSet::draw_picz(tlayer* dest, int32_t x, int32_t y, int32_t id, const uint16_t* p,
                        int32_t zoff) const {
    if (TPic* pic = GetPic(id)) pic->draw_picz(dest, x, y, p, zoff);
}

void TPicSet::draw_picz_up(tlayer* dest, int32_t x, int32_t y, int32_t id, const uint16_t* p,
                           int32_t zoff, int32_t zadd, int32_t mode) const {
    if (TPic* pic = GetPic(id)) pic->draw_picz_up(dest, x, y, p, zoff, zadd, mode);
}

// With no picture for id, dp and ndp stay as the caller set them.
void TPicSet::draw_picz_v(tlayer* dest, int32_t x, int32_t y, int32_t id, const uint16_t* p,
                          int32_t zoff, int32_t& dp, int32_t& ndp) const {
    if (TPic* pic = GetPic(id)) pic->draw_picz_v(dest, x, y, p, zoff, dp, ndp);
}

PPal TPICSET_palette_from_image(const uint8_t* bytes, size_t size) {
    if (size <= 4) AssertionFailure("Assertion failure", __FILE__, __LINE__);
    auto pal = std::make_unique<tpal>();
    pal->fill(0);
    // The file's bytes as they lie, little-endian words: an odd last byte is the low half of
    // its entry.
    const size_t n = std::min<size_t>(size, 1024);
    // Two bytes make an entry, the low one first: 34 12 gives 0x1234. At most 512 entries are
    // filled, and a shorter file leaves the rest 0.
    for (size_t i = 0; i < n; ++i)
        (*pal)[i / 2] = uint16_t((*pal)[i / 2] | (uint16_t(bytes[i]) << (8 * (i % 2))));
    for (int32_t i = 0; i < 256; ++i) {
        uint16_t& c = (*pal)[i];
        // The same shift as in cnv_alpha, so 0xF800 becomes 0x7C00; the gamma step then gets the
        // converted colour.
        if (!PixForm565) c = uint16_t((((c >> 6) << 5) & 0x7FFF) | (c & 0x1F));
        modify_hicolor_gamma(c);
    }
    return pal;
}

PPal TPICSET_load_palfile(const std::string& name) {
    int32_t size = 0;
    auto bytes = GamePakGetMemAndReadFile_RS(name, size);
    if (!bytes) return nullptr;
    return TPICSET_palette_from_image(bytes->data(), bytes->size());
}

void TPICSET_unload_palfile(PPal& pal) {
    if (!pal) return;
    // The registry is told by address, so this comes before reset frees the palette and makes pal
    // nil. A second call with the same pal then returns at once.
    FreePaletteRegs(pal.get());
    pal.reset();
}

} // namespace kelm

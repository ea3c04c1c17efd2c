// Reading and writing the building animation file.
#include "rules/building_anim.h"

#include "core/diag/assertion.h"
#include "core/diag/exception.h"
#include "core/text/errors.h"
#include "core/text/file_hooks.h"
#include "rules/building_rules.h"
#include "rules/gameinit.h"
#include "rules/rule_reader.h"

namespace kelm {

namespace {

// Turns the bytes of buildings_anim.bin into the phase and point objects of the building table,
// and the table back into such bytes. Reading goes from read_defbuildings_anim through the file
// hook to read_defbuildings_anim_bytes, which moves one TAnimReader over the data and has
// read_phase and read_point build the objects. The write functions repeat the same field order by
// hand, so a layout change has to be made on both sides. The BUILDINGS section must have been read
// before, since nbuildings and the table size decide what the file may contain.
const char* const kIntegrity = "chyba integrity binarniho sejvu konfigurace animaci budov";

// Reads little-endian values in sequence from a vector it does not own, so the vector must outlive
// the reader. The reads call need before touching the data, which keeps pos_ from passing the end.
class TAnimReader {
public:
    explicit TAnimReader(const std::vector<uint8_t>& d) : d_(d) {}
    void need(size_t n) const {
        // Since pos_ is at most the size, this unsigned subtraction cannot wrap, whereas pos_ + n
        // could overflow for a huge n.
        if (d_.size() - pos_ < n)
            throw EReadException("buildings_anim.bin ends early at byte " + std::to_string(pos_));
    }
    uint8_t byte() {
        need(1);
        return d_[pos_++];
    }
    int16_t i16() {
        need(2);
        // Low byte first: the bytes FF FF give 65535, which the cast below turns into -1.
        const uint16_t v = static_cast<uint16_t>(d_[pos_] | d_[pos_ + 1] << 8);
        pos_ += 2;
        return static_cast<int16_t>(v);
    }
    int32_t i32() {
        need(4);
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | d_[pos_ + static_cast<size_t>(i)];
        pos_ += 4;
        return static_cast<int32_t>(v);
    }
    // The marker is consumed whether or not it matches; a mismatch means that the reader and the
    // records are out of step.
    void mark(int16_t expected) {
        if (i16() != expected) AssertionFailure(kIntegrity, __FILE__, __LINE__);
    }

private:
    const std::vector<uint8_t>& d_;
    size_t pos_ = 0;
};

// Keeps the low 16 bits, low byte first: 7777 (hex 1E61) goes out as 61 1E, and -1 as FF FF.
void put16(std::vector<uint8_t>& out, int32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// Six 16-bit fields, two flag bytes and eight more 16-bit fields make 12 + 2 + 16 = 30 bytes,
// which must stay equal to tdbpoint_file_size. Separate statements keep the reads in file order.
tdbpoint read_point(TAnimReader& r) {
    tdbpoint p;
    p.x = r.i16();
    p.y = r.i16();
    p.z = r.i16();
    p.efect = r.i16();
    p.efstyle = r.i16();
    p.mode = r.i16();
    p.ifoccupy = r.byte() != 0;
    p.ifworking = r.byte() != 0;
    p.i_max = r.i16();
    p.i_min = r.i16();
    p.par1 = r.i16();
    p.par2 = r.i16();
    p.par3 = r.i16();
    p.par4 = r.i16();
    p.par5 = r.i16();
    p.par6 = r.i16();
    return p;
}

void write_point(std::vector<uint8_t>& out, const tdbpoint& p) {
    for (int16_t v : {p.x, p.y, p.z, p.efect, p.efstyle, p.mode})
        put16(out, v);
    out.push_back(p.ifoccupy ? 1 : 0);
    out.push_back(p.ifworking ? 1 : 0);
    for (int16_t v : {p.i_max, p.i_min, p.par1, p.par2, p.par3, p.par4, p.par5, p.par6})
        put16(out, v);
}

// Walks every slot instead of stopping at nphases, so phases left by a read that threw halfway are
// released too.
void clear_phases(tdefbuilding& b) {
    for (auto& p : b.phases)
        p.reset();
    b.nphases = 0;
}

// Builds the phase in a local owner, so an exception frees it with its points. The count of
// construction phases in b goes up as a side effect, which is why the caller zeroes it first.
std::unique_ptr<tdbphase> read_phase(TAnimReader& r, int32_t p, tdefbuilding& b) {
    if (r.i16() != p) AssertionFailure(kIntegrity, __FILE__, __LINE__);
    auto phase = std::make_unique<tdbphase>();
    phase->build = r.byte() == 'B';
    if (phase->build) ++b.build_phases2;
    phase->w = r.i16();
    phase->o = r.i16();
    phase->main = r.byte() == 'M';
    phase->working = r.byte() == 'W';
    phase->occupy = r.byte() == 'O';
    r.mark(bldanim_phase_mark);
    if (r.byte() != 0) {
        for (tdbdir& dir : phase->dirs) {
            const int16_t n = r.i16();
            if (n < 0 || n > maxbuildingpoints + 1)
                throw EReadException("buildings_anim.bin: " + std::to_string(n) +
                                     " effect points in one direction (at most " +
                                     std::to_string(maxbuildingpoints + 1) + ")");
            // Checks the room for all n points at once, before the first one is allocated: 21
            // points need 630 bytes.
            r.need(static_cast<size_t>(n) * tdbpoint_file_size);
            dir.npoints = n;
            for (int16_t i = 0; i < n; ++i)
                dir.points[i] = std::make_unique<tdbpoint>(read_point(r));
        }
    }
    r.mark(bldanim_phase_end);
    return phase;
}

} // namespace

bool read_defbuildings_anim_bytes(const std::vector<uint8_t>& data) {
    TAnimReader r(data);
    // The size test comes first so that a file too short for the version yields false instead of
    // an exception. Nothing in the table has changed at this point.
    if (data.size() < 4 || r.i32() != c_buildings_anim_bin_ver) return false;
    const int16_t count = r.i16();
    if (count != nbuildings)
        AssertionFailure("Building Anim File has different number of entries to buildings.txt . "
                         "Run Bldedit and save the building anim file",
                         __FILE__, __LINE__);
    // The BUILDINGS section sized the table to hold every type it numbered.
    KELM_ASSERT(count < static_cast<int32_t>(defbuildings.buildings.size()));
    for (int32_t b = 1; b <= count; ++b) {
        tdefbuilding& t = defbuildings.buildings[b];
        if (r.i16() != b) AssertionFailure(kIntegrity, __FILE__, __LINE__);
        t.anim_cfg_done = r.i16();
        const int16_t maxp = r.i16();
        if (maxp < -1 || maxp > maxbuildingphases)
            throw EReadException("buildings_anim.bin: phase " + std::to_string(maxp) +
                                 " of building type " + std::to_string(b) + " (at most " +
                                 std::to_string(maxbuildingphases) + ")");
        t.build_phases2 = 0;
        // Leaves nphases at 0 until the whole list is read, so a type whose reading throws does
        // not claim phases it lacks.
        clear_phases(t);
        for (int32_t p = 0; p <= maxp; ++p)
            t.phases[p] = read_phase(r, p, t);
        // The file holds the highest phase number, not a count: -1 gives 0 phases and 70 gives 71,
        // the size of the array.
        t.nphases = maxp + 1;
        r.mark(bldanim_type_end);
    }
    return true;
}

bool read_defbuildings_anim_bin(const std::string& name) {
    std::vector<uint8_t> data;
    if (!GameFileHooks.ReadFile || !GameFileHooks.ReadFile(name, false, data)) return false;
    return read_defbuildings_anim_bytes(data);
}

std::vector<uint8_t> write_defbuildings_anim_bytes() {
    std::vector<uint8_t> out;
    // Two 16-bit halves form the 32-bit version, low half first; this holds while the version fits
    // in 16 bits.
    put16(out, c_buildings_anim_bin_ver);
    put16(out, 0);
    put16(out, nbuildings);
    for (int32_t b = 1; b <= nbuildings; ++b) {
        const tdefbuilding& t = defbuildings.buildings[b];
        put16(out, b);
        put16(out, t.anim_cfg_done);
        put16(out, t.nphases - 1);
        for (int32_t p = 0; p < t.nphases; ++p) {
            // An empty slot below nphases is written as a phase with all fields zero, since the
            // reader expects every number from 0 to the highest.
            static const tdbphase kEmpty;
            const tdbphase& ph = t.phases[p] ? *t.phases[p] : kEmpty;
            put16(out, p);
            out.push_back(ph.build ? 'B' : 0);
            put16(out, ph.w);
            put16(out, ph.o);
            out.push_back(ph.main ? 'M' : 0);
            out.push_back(ph.working ? 'W' : 0);
            out.push_back(ph.occupy ? 'O' : 0);
            put16(out, bldanim_phase_mark);
            // When no direction has points, one zero byte replaces the six counts; otherwise all
            // six are written, including those that are 0.
            bool any = false;
            for (const tdbdir& d : ph.dirs)
                any = any || d.npoints > 0;
            out.push_back(any ? 1 : 0);
            if (any)
                for (const tdbdir& d : ph.dirs) {
                    put16(out, d.npoints);
                    for (int32_t i = 0; i < d.npoints; ++i)
                        write_point(out, d.points[i] ? *d.points[i] : tdbpoint{});
                }
            put16(out, bldanim_phase_end);
        }
        put16(out, bldanim_type_end);
    }
    return out;
}

void read_defbuildings_anim() {
    const std::string name = get_gameinit_filename("buildings_anim.bin", false);
    // False stands for an unreadable file as well as for another version, so both end in this
    // exception.
    if (!read_defbuildings_anim_bin(name)) throw Exception("error: missing buildings_anim.bin");
    skip_to("END_BUILDINGS_ANIM");
}

// The size test covers a table that is still empty or shorter than nbuildings + 1.
void FreedefBuildings_anim() {
    for (int32_t b = 0; b <= nbuildings && b < static_cast<int32_t>(defbuildings.buildings.size());
         ++b)
        clear_phases(defbuildings.buildings[b]);
}

} // namespace kelm

// The building animation table and its two files (see building_anim_cfg.h).
#include "tools/content/building_anim_cfg.h"

#include "core/archive/pak_stacks.h"
#include "core/diag/assertion.h"
#include "core/text/errors.h"
#include "core/text/number_words.h"
#include "core/text/soubor.h"
#include "tools/content/file_write.h"
#include "tools/content/token_line.h"

#include <algorithm>

namespace kelm::content {

// One point in any direction is enough. SaveBinBytes uses this to decide whether a phase gets
// point data at all.
bool TBaPhase::HasPoints() const {
    return std::any_of(points.begin(), points.end(),
                       [](const std::vector<TBaPoint>& d) { return !d.empty(); });
}

void TBuildingAnimTable::SetBuildings(std::vector<std::string> names) {
    // The size is checked before anything changes, so a list that is too long throws and leaves
    // the old names and buildings in place.
    if (names.size() > size_t(BaMaxBuildings))
        throw EReadException("The rules have " + std::to_string(names.size()) +
                             " building kinds; the building editor holds " +
                             std::to_string(BaMaxBuildings));
    names_ = std::move(names);
    // Each building starts again from default values, so earlier animation data is dropped. This
    // has to come before loading a configuration, because LoadCfgBytes takes Count() as its
    // highest building number.
    buildings_.assign(names_.size(), TBaBuilding{});
}

// ---- the effects list ---------------------------------------------------------------------

namespace {

// The line number comes from the reader, so the message points to the place in the text where
// reading stopped.
[[noreturn]] void EffectsFailure(const std::string& text, int line) {
    throw EAssertionFailed(AssertionMessage(text, "Unit1", line));
}

} // namespace

std::vector<TBaEffectEntry> ParseBuildingEffects(const std::vector<uint8_t>& bytes,
                                                 const std::string& name) {
    std::vector<TBaEffectEntry> list;
    tsoubor s;
    otevri_soubor_z_pameti(s, name, bytes);
    // A leading comment's first brace is not taken as one by the word reader: the words before
    // "GAMEINIT" are passed over.
    for (std::string w = cti_slovo(s); w != "GAMEINIT"; w = cti_slovo(s))
        if (w == ENDOFFILE_WORD) EffectsFailure("error in efect cfg file", s.line);
    if (cti_slovo(s) != "BUILDINGS_EFECTS")
        EffectsFailure("error in efect cfg file, unknow begin", s.line);
    for (;;) {
        // The end of the file needs no test of its own here: its marker is none of the known
        // letters, so it ends in the failure below, which then shows an empty mode instead of the
        // marker.
        const std::string mode = cti_slovo(s);
        if (mode == "END_OF_BUILDINGS_EFECTS") break;
        TBaEffectEntry e;
        if (mode == "N")
            e.Mode = 0;
        else if (mode == "P")
            e.Mode = 1;
        else if (mode == "K")
            e.Mode = 2;
        else
            EffectsFailure("error in efect cfg file, unknow draw mode! - " +
                               (mode == ENDOFFILE_WORD ? std::string() : mode),
                           s.line);
        e.Name = cti_slovo(s);
        // The limit is tested only once another entry has been read, so a list of exactly
        // BaMaxEffects entries followed by the end word is accepted and one more fails.
        if (e.Name == ENDOFFILE_WORD || list.size() == BaMaxEffects)
            EffectsFailure("error in efect cfg file", s.line);
        list.push_back(std::move(e));
    }
    zavri_soubor(s);
    return list;
}

// ---- the text file ------------------------------------------------------------------------

namespace {

// Lines of blank-separated words, each level indented by two blanks more.
class TTokenText {
public:
    void Line(int32_t indent, std::initializer_list<std::string_view> words) {
        text += token_line(indent, words);
    }
    std::string text;
};

std::string Num(int32_t v) {
    return std::to_string(v);
}

} // namespace

// The words and their order must match what LoadCfgBytes expects, as the reader checks keywords
// one after another and has no way to skip an unknown one. A change here needs the same change
// there.
std::string TBuildingAnimTable::SaveCfgText() const {
    TTokenText t;
    t.Line(0, {"GAMEINIT"});
    t.Line(2, {"BUILDINGS_ANIM"});
    for (int32_t b = 1; b <= Count(); ++b) {
        const TBaBuilding& bd = Building(b);
        t.Line(2, {"BUILDING", Num(b), Name(b), Num(bd.anim_cfg_done)});
        // last_phase is the index of the last phase, not a count, so 2 writes phases 0, 1 and 2.
        // The limit keeps the index inside the table, and a value below zero writes no phase.
        for (int32_t p = 0; p <= std::min(bd.last_phase, BaMaxPhases - 1); ++p) {
            const TBaPhase& ph = bd.phases[size_t(p)];
            t.Line(4, {"PHASE", Num(p)});
            t.Line(6, {"TYPE", ph.build ? "B" : "M", Num(ph.w), Num(ph.o), ph.main ? "MAIN" : "NO",
                       ph.working ? "WORKING" : "NO", ph.occupy ? "OCCUPY" : "NO"});
            for (int32_t d = 0; d < BaDirections; ++d) {
                t.Line(6, {"DIR", Num(d)});
                // The line is left out when both offsets are zero, and the reader treats it as
                // optional.
                if (ph.xoff[size_t(d)] != 0 || ph.yoff[size_t(d)] != 0)
                    t.Line(8, {"XY_OFF", Num(ph.xoff[size_t(d)]), Num(ph.yoff[size_t(d)])});
                for (const TBaPoint& pt : ph.points[size_t(d)])
                    t.Line(8, {"POINT", Num(pt.x), Num(pt.y), Num(pt.z), Num(pt.efect),
                               Num(pt.efstyle), Num(pt.mode), Num(pt.i_min), Num(pt.i_max),
                               Num(pt.par[0]), Num(pt.par[1]), Num(pt.par[2]), Num(pt.par[3]),
                               Num(pt.par[4]), Num(pt.par[5]), pt.ifoccupy ? "IFO" : "NO",
                               pt.ifworking ? "IFW" : "NO"});
                // Written for each direction, even one without points, because the reader requires
                // it before the next DIR.
                t.Line(6, {"END_POINTS"});
            }
            t.Line(4, {"END_PHASE"});
        }
        t.Line(2, {"END_BUILDING"});
    }
    t.Line(2, {"END_BUILDINGS_ANIM"});
    t.Line(0, {"END_OF_GAMEINIT"});
    return t.text;
}

void TBuildingAnimTable::save_anim_cfg(const std::string& fileName) const {
    // The whole text is built in memory before the file is touched.
    const std::string text = SaveCfgText();
    WriteFileReplacingCounted(fileName, std::vector<uint8_t>(text.begin(), text.end()), true);
}

namespace {

// Reads the text word by word and turns each mismatch into the same exception, told apart only by
// the line number. It keeps a reference to the open tsoubor, which must outlive it.
class TCfgReader {
public:
    explicit TCfgReader(tsoubor& s) : s_(s) {}
    [[noreturn]] void Fail() const {
        throw EAssertionFailed(AssertionMessage("Assertion failure", "USaveLoad", s_.line));
    }
    std::string Word() { return cti_slovo(s_); }
    void Expect(const char* keyword) {
        if (Word() != keyword) Fail();
    }
    int32_t Int() {
        int32_t v = 0;
        if (!TryStrToInt(Word(), v)) Fail();
        return v;
    }
    // Both ends are allowed. The check runs before the caller uses the number as an index.
    int32_t IntIn(int32_t lo, int32_t hi) {
        const int32_t v = Int();
        if (v < lo || v > hi) Fail();
        return v;
    }
    // Only the given word or NO is accepted. If a flag is missing and the next one stands in its
    // place, such as WORKING where MAIN belongs, the load fails instead of shifting the meaning of
    // the rest.
    bool Flag(const char* yes) {
        const std::string w = Word();
        if (w == yes) return true;
        if (w != "NO") Fail();
        return false;
    }

private:
    tsoubor& s_;
};

} // namespace

// The variable w holds one word read ahead, and each loop runs as long as that word opens another
// block of its kind. Values go straight into the table, so a failure halfway leaves what was read
// before it.
void TBuildingAnimTable::LoadCfgBytes(const std::vector<uint8_t>& bytes, const std::string& name) {
    tsoubor s;
    otevri_soubor_z_pameti(s, name, bytes);
    TCfgReader r(s);
    r.Expect("GAMEINIT");
    r.Expect("BUILDINGS_ANIM");
    std::string w = r.Word();
    while (w == "BUILDING") {
        // Building numbers start at 1. With no buildings set the range is 1 to 0, so a BUILDING
        // line always fails.
        const int32_t b = r.IntIn(1, std::min(Count(), BaMaxBuildings));
        TBaBuilding& bd = Building(b);
        // The number alone decides which building is filled; a different name in the text changes
        // nothing.
        r.Word(); // the name, for readers of the text
        bd.anim_cfg_done = r.Int();
        w = r.Word();
        while (w == "PHASE") {
            // The index comes from the text, so phases may stand in any order or leave gaps.
            TBaPhase& ph = bd.phases[size_t(r.IntIn(0, BaMaxPhases - 1))];
            r.Expect("TYPE");
            const std::string kind = r.Word();
            if (kind != "B" && kind != "M") r.Fail();
            ph.build = kind == "B";
            ph.w = r.Int();
            ph.o = r.Int();
            ph.main = r.Flag("MAIN");
            ph.working = r.Flag("WORKING");
            ph.occupy = r.Flag("OCCUPY");
            for (int32_t d = 0; d < BaDirections; ++d) {
                r.Expect("DIR");
                // Unlike phases, the directions must all be there and in order from 0, or the load
                // fails.
                if (r.Int() != d) r.Fail();
                std::vector<TBaPoint>& pts = ph.points[size_t(d)];
                // Without this, loading over a filled table would add the new points to the old
                // ones.
                pts.clear();
                w = r.Word();
                if (w == "XY_OFF") {
                    ph.xoff[size_t(d)] = r.Int();
                    ph.yoff[size_t(d)] = r.Int();
                    w = r.Word();
                }
                while (w == "POINT") {
                    // Tested before the point is read, so exactly BaMaxPoints points pass and the
                    // next one fails.
                    if (pts.size() == size_t(BaMaxPoints)) r.Fail();
                    TBaPoint p;
                    // The order of these pointers is the order of the 14 numbers on a POINT line,
                    // as SaveCfgText writes them.
                    for (int32_t* v :
                         {&p.x, &p.y, &p.z, &p.efect, &p.efstyle, &p.mode, &p.i_min, &p.i_max,
                          &p.par[0], &p.par[1], &p.par[2], &p.par[3], &p.par[4], &p.par[5]})
                        *v = r.Int();
                    p.ifoccupy = r.Flag("IFO");
                    p.ifworking = r.Flag("IFW");
                    pts.push_back(p);
                    w = r.Word();
                }
                if (w != "END_POINTS") r.Fail();
            }
            r.Expect("END_PHASE");
            w = r.Word();
        }
        if (w != "END_BUILDING") r.Fail();
        w = r.Word();
    }
    // A text that stops early, or has an unknown word where BUILDING could stand, also ends here.
    if (w != "END_BUILDINGS_ANIM") r.Fail();
    r.Expect("END_OF_GAMEINIT");
    zavri_soubor(s);
}

void TBuildingAnimTable::load_anim_cfg(const std::string& fileName) {
    // A mod without a configuration yet starts from the table as it is.
    const std::optional<std::vector<uint8_t>> bytes = GamePakGetMemAndReadFile(fileName);
    if (bytes) LoadCfgBytes(*bytes, fileName);
}

// ---- the binary file ----------------------------------------------------------------------

std::vector<uint8_t> TBuildingAnimTable::SaveBinBytes(std::vector<std::string>* notes) const {
    std::vector<uint8_t> o;
    // Writes the low 16 bits, lowest byte first: 4321 becomes E1 10 and -2 becomes FE FF. Higher
    // bits are dropped without an error.
    auto u16 = [&](int32_t v) {
        o.push_back(uint8_t(v));
        o.push_back(uint8_t(uint32_t(v) >> 8));
    };
    auto i32 = [&](int32_t v) {
        for (int k = 0; k < 4; ++k)
            o.push_back(uint8_t(uint32_t(v) >> (8 * k)));
    };
    i32(4);
    u16(Count());
    for (int32_t b = 1; b <= Count(); ++b) {
        const TBaBuilding& bd = Building(b);
        const int32_t last = std::min(bd.last_phase, BaMaxPhases - 1);
        u16(b);
        u16(bd.anim_cfg_done);
        // This is the index of the last phase, so last + 1 phases follow. It is the limited value,
        // which keeps it in step with the loop below.
        u16(last);
        for (int32_t p = 0; p <= last; ++p) {
            const TBaPhase& ph = bd.phases[size_t(p)];
            u16(p);
            o.push_back(ph.build ? 'B' : 'M');
            u16(ph.w);
            u16(ph.o);
            o.push_back(ph.main ? 'M' : 'N');
            o.push_back(ph.working ? 'W' : 'N');
            o.push_back(ph.occupy ? 'O' : 'N');
            u16(1234);
            // After a 0 no point data follows, not even counts. After a 1 each direction writes
            // its count, which may be 0, so one point in one direction still gives a count for all
            // of them.
            o.push_back(ph.HasPoints() ? 1 : 0);
            if (ph.HasPoints())
                for (int32_t d = 0; d < BaDirections; ++d) {
                    const std::vector<TBaPoint>& pts = ph.points[size_t(d)];
                    // Only the file is cut to BaGamePoints; the table and the text file keep the
                    // further points. The note is added when the caller passed a list, and
                    // otherwise the cut goes unreported.
                    const size_t n = std::min(pts.size(), size_t(BaGamePoints));
                    if (n < pts.size() && notes)
                        notes->push_back(Name(b) + ", phase " + Num(p) + ", direction " + Num(d) +
                                         ": " + Num(int32_t(pts.size())) +
                                         " points, the game keeps the first " + Num(BaGamePoints));
                    u16(int32_t(n));
                    for (size_t i = 0; i < n; ++i) {
                        const TBaPoint& pt = pts[i];
                        for (int32_t v : {pt.x, pt.y, pt.z, pt.efect, pt.efstyle, pt.mode})
                            u16(v);
                        o.push_back(pt.ifoccupy ? 1 : 0);
                        o.push_back(pt.ifworking ? 1 : 0);
                        // i_max goes before i_min here, the reverse of the POINT line in the text
                        // file.
                        u16(pt.i_max);
                        u16(pt.i_min);
                        for (int32_t v : pt.par)
                            u16(v);
                    }
                }
            // A fixed number closes each phase, another each building and a third the whole table,
            // whether or not anything was written inside.
            u16(4321);
        }
        u16(7777);
    }
    u16(1111);
    return o;
}

void TBuildingAnimTable::save_anim_bin(const std::string& fileName,
                                       std::vector<std::string>* notes) const {
    // The bytes are built before the write begins, so the notes are filled in even when writing
    // fails.
    WriteFileReplacingCounted(fileName, SaveBinBytes(notes), true);
}

// ---- the ready test -----------------------------------------------------------------------

bool TBuildingAnimTable::Ready(int32_t b) const {
    const TBaBuilding& bd = Building(b);
    const int32_t last = std::min(bd.last_phase, BaMaxPhases - 1);
    // True if at least one phase from 0 to last meets the condition; phases after last are not
    // looked at.
    auto any = [&](auto pred) {
        for (int32_t p = 0; p <= last; ++p)
            if (pred(bd.phases[size_t(p)])) return true;
        return false;
    };
    for (int32_t state = 1; state <= 3; ++state) {
        const auto of = [state](const TBaPhase& ph) { return ph.w == state; };
        if (!any([&](const TBaPhase& ph) { return of(ph) && ph.main; })) return false;
        if (!any([&](const TBaPhase& ph) { return of(ph) && ph.occupy; })) return false;
        if (!any([&](const TBaPhase& ph) { return of(ph) && ph.working; })) return false;
        // Both flags must be on the same phase. One phase that is only working and another that is
        // only occupied pass the two tests above and fail this one.
        if (!any([&](const TBaPhase& ph) { return of(ph) && ph.working && ph.occupy; }))
            return false;
    }
    int32_t builds = 0;
    for (int32_t p = 0; p <= last; ++p)
        builds += bd.phases[size_t(p)].build;
    // There are as many steps as build phases, so their w values must be 1 to builds, each used
    // once, in any order. Three build phases with 1, 3, 2 pass, while 1, 2, 2 fail at step 3. With
    // no build phases the loop does not run and the building counts as ready.
    for (int32_t step = 1; step <= builds; ++step)
        if (!any([&](const TBaPhase& ph) { return ph.build && ph.w == step; })) return false;
    return true;
}

} // namespace kelm::content

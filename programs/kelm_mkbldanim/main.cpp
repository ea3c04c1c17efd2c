// kelm_mkbldanim: builds a building animation file (buildings_anim.bin) from its readable source.
//   kelm_mkbldanim SOURCE.txt OUTPUT.bin
// The source is a word file ("{...}" comments, though not as its very first character):
//   TYPES <count>                      the number of building types (as in buildings.txt)
//   TYPE <number> <anim_cfg_done>      the following phases belong to this type
//   PHASE <flags> <w> <o>              flags: any of the letters B, M, W, O, or "-" for none
//   POINT <direction 0..5> <x> <y> <z> <efect> <efstyle> <mode> <ifoccupy> <ifworking>
//         <i_max> <i_min> <par1> .. <par6>     an effect point of the last phase
//   END
// Exit code 2 when the source has faults or cannot be read or written.
#include "core/diag/exception.h"
#include "core/text/file_hooks.h"
#include "core/text/soubor.h"
#include "platform/atomic_file.h"
#include "platform/process.h"
#include "programs/kelm_mkbldanim/wiring.h"
#include "rules/building_anim.h"
#include "rules/building_rules.h"
#include "rules/gameinit.h"
#include "rules/rule_reader.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace {

using namespace kelm;

int16_t i16() {
    return static_cast<int16_t>(read_int_in(-32768, 32767));
}

void parse_source() {
    if (read_word() != "TYPES") throw Exception("the source must begin with TYPES");
    const int32_t count = read_int_in(0, max_building_number);
    maxbuildings = std::max(maxbuildings, count);
    UpdateArrays(true);
    nbuildings = count;
    tdefbuilding* type = nullptr;
    tdbphase* phase = nullptr;
    for (;;) {
        const std::string w = read_word();
        if (w == "END") return;
        if (w == "TYPE") {
            type = &defbuildings.buildings[read_int_in(1, nbuildings)];
            type->anim_cfg_done = i16();
            phase = nullptr;
        } else if (w == "PHASE" && type) {
            if (type->nphases > maxbuildingphases) throw Exception("too many phases");
            type->phases[type->nphases] = std::make_unique<tdbphase>();
            phase = type->phases[type->nphases++].get();
            for (char c : read_word()) {
                phase->build |= c == 'B';
                phase->main |= c == 'M';
                phase->working |= c == 'W';
                phase->occupy |= c == 'O';
            }
            phase->w = i16();
            phase->o = i16();
        } else if (w == "POINT" && phase) {
            tdbdir& d = phase->dirs[read_int_in(0, 5)];
            if (d.npoints > maxbuildingpoints) throw Exception("too many points in a direction");
            auto p = std::make_unique<tdbpoint>();
            for (int16_t* v : {&p->x, &p->y, &p->z, &p->efect, &p->efstyle, &p->mode})
                *v = i16();
            p->ifoccupy = read_int_in(0, 1) == 1;
            p->ifworking = read_int_in(0, 1) == 1;
            for (int16_t* v :
                 {&p->i_max, &p->i_min, &p->par1, &p->par2, &p->par3, &p->par4, &p->par5, &p->par6})
                *v = i16();
            d.points[d.npoints++] = std::move(p);
        } else {
            read_error("Unexpected identifier " + w + " in the building animation source",
                       rules_text_file.line);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // Every hook the program uses, set in one place (programs/kelm_mkbldanim/wiring.cpp).
    kelm::WireKelmMkbldanim();
    if (argc != 3) {
        std::cerr << "usage: kelm_mkbldanim SOURCE.txt OUTPUT.bin\n";
        return platform::kExitFatal;
    }
    const std::string source = argv[1], out = argv[2];
    std::vector<uint8_t> bytes;
    try {
        GameInit_FileName = source;
        if (!std::ifstream(source)) throw Exception("Cannot open \"" + source + "\"");
        otevri_soubor(rules_text_file, source);
        parse_source();
        zavri_soubor(rules_text_file);
        bytes = write_defbuildings_anim_bytes();
    } catch (const std::exception& e) {
        std::cerr << source << ": " << e.what() << "\n";
        return platform::kExitFatal;
    }
    // Written aside and moved into place, so a failed build never leaves half a file.
    try {
        kelm::platform::WriteFileAtomically(
            out, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const kelm::platform::FileWriteError&) {
        std::cerr << "Cannot write \"" << out << "\"\n";
        return platform::kExitFatal;
    }
    return platform::kExitNormal;
}

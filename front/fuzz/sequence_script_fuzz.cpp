// Fuzzes the sequence script reader and player: any bytes give a script that runs to its end or
// waits, one action a tick, with every jump inside the script and every video slot one of its
// names; keys pressed on the way (the last bytes) never lead outside it.
#include "front/sequence.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    const std::string text(reinterpret_cast<const char*>(data), size);
    TSeq s(nullptr, "");
    s.LoadFromText(text);
    const auto count = static_cast<int32_t>(s.Actions().size());
    for (const TSeq_Action& a : s.Actions()) {
        switch (a._Type) {
        case TSeq_Action_Type::seqJmp:
        case TSeq_Action_Type::seqJmpY:
        case TSeq_Action_Type::seqJmpN:
            if (a.Int < -1 || a.Int >= count ||
                (a.Int >= 0 &&
                 s.Actions()[static_cast<size_t>(a.Int)]._Type != TSeq_Action_Type::seqLabel))
                std::abort();
            break;
        case TSeq_Action_Type::seqLoad:
        case TSeq_Action_Type::seqPlay:
        case TSeq_Action_Type::seqFree:
        case TSeq_Action_Type::seqLoadD:
        case TSeq_Action_Type::seqPlayD:
            if (a.Int < 0 || static_cast<size_t>(a.Int) >= s.VideoSlots()) std::abort();
            break;
        default:
            break;
        }
    }
    // A bounded run: loops of jumps are the script's own and need not end.
    size_t key = size;
    for (int tick = 0; tick < 4096; ++tick) {
        if (s.Tick()) break;
        if (s.CurAct() < -1 || s.CurAct() > count) std::abort();
        if (s.KeyWait()) {
            if (key == 0) break;
            s.KeyPress(data[--key]);
        }
    }
    return 0;
}

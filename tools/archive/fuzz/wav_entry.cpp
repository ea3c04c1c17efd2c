// Sound sources and stored sound entries from outside: parsing, coding and decoding never read
// or write out of bounds, and a coded entry always decodes to its header's size.
#include "core/archive/wav_entry.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    for (WavRules rules : {WavRules::Game, WavRules::Packer}) {
        const TWavInfo info = ParseWav(data, size, rules);
        if (!info.Valid || info.Hdr.DtSize > (1 << 20)) continue;
        const bool comp = WavShouldCompress(info.Hdr, "a.wav", rules);
        const auto body = EncodeWavEntry(info, data, comp);
        const auto image = UncompressWAV(body.data(), body.size(), "a.wav");
        if (image.size() != 44 + size_t(TWavHdr::Read(body.data()).DtSize)) __builtin_trap();
    }
    try {
        (void)UncompressWAV(data, size, "x.wav");
    } catch (const EWavException&) {
    }
    return 0;
}

// Sound entries: sizes of the stored form, loop markers, and decoding back to a WAV image.
#include "core/archive/tests/wav_test_util.h"
#include "core/archive/wav_entry.h"
#include "core/diag/assertion.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace kelm {
namespace {

using test::MakeWav;
using test::WavShape;

// The encoder keeps its predictor and step index in the state it is given, so the second call goes
// on where the first stopped. One decoder call over all 4000 codes must then end in the same
// state. An encoder that started afresh on the second call would part from the decoder at sample
// 2000.
TEST(Adpcm, FollowsASmoothSignalAndKeepsItsStateAcrossCalls) {
    std::vector<int16_t> in(4000);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = test::Sample(int(i), 0);
    // Each 16-bit sample becomes a four-bit code, so 4000 samples take 2000 bytes and the second
    // half begins at byte 1000.
    std::vector<uint8_t> codes(in.size() / 2);
    TDecoderState enc, enc2, dec, dec2;
    // Two halves coded in two calls decode like one stream.
    CallEncoder(in.data(), codes.data(), 2000, enc, enc2, false);
    CallEncoder(in.data() + 2000, codes.data() + 1000, 2000, enc, enc2, false);
    std::vector<int16_t> out(in.size());
    CallDecoder(codes.data(), out.data(), 4000, dec, dec2, false);
    EXPECT_EQ(dec.valprev, enc.valprev);
    EXPECT_EQ(dec.index, enc.index);
    // The first 200 samples are not compared, because the step starts small and needs some samples
    // to grow to the slope of the signal.
    for (size_t i = 200; i < in.size(); ++i)
        ASSERT_LE(std::abs(in[i] - out[i]), 1500) << i;
}

// Jumping between the two extremes drives the step to its largest and the predictor against both
// ends of the 16-bit range. Without clamping, the index would run past 88, the last step, and the
// predictor would wrap round.
TEST(Adpcm, ClampsAtTheEdgesOfTheSampleRange) {
    std::vector<int16_t> in(64);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = i % 2 ? 32767 : -32768;
    std::vector<uint8_t> codes(32);
    TDecoderState s1, s2, d1, d2;
    CallEncoder(in.data(), codes.data(), 64, s1, s2, false);
    std::vector<int16_t> out(64);
    CallDecoder(codes.data(), out.data(), 64, d1, d2, false);
    EXPECT_LE(s1.index, 88);
    // The encoder follows the decoder's arithmetic, so its final predictor is the very value the
    // decoder gives for the last sample.
    EXPECT_EQ(out.back(), s1.valprev);
}

TEST(Adpcm, HighNibbleHoldsTheEarlierSample) {
    // A rising first sample and a falling second one: sign bit only in the low nibble.
    int16_t in[2] = {1000, -1000};
    uint8_t code = 0;
    TDecoderState s;
    // The top bit of each four-bit code is its sign. From predictor 0 the step to 1000 is upward,
    // so bit 0x80 stays clear; the step down to -1000 sets bit 0x08.
    Encoder2(in, &code, 2, s, 1);
    EXPECT_EQ(code & 0x80, 0);
    EXPECT_EQ(code & 0x08, 0x08);
}

// A stereo block codes each channel into half of its bytes, so the halves must be whole bytes:
// in every build, a count that splits a byte between the channels fails the program's assertion.
TEST(Adpcm, StereoCountsThatSplitAByteFailTheAssertion) {
    std::vector<int16_t> pcm(8, 100);
    std::vector<uint8_t> codes(4, 0);
    TDecoderState s1, s2;
    // The count covers both channels together: 8 samples make 4 code bytes, 2 for each channel,
    // while 6 samples make 3 bytes, which do not halve.
    EXPECT_NO_THROW(CallEncoder(pcm.data(), codes.data(), 8, s1, s2, true));
    EXPECT_NO_THROW(CallDecoder(codes.data(), pcm.data(), 8, s1, s2, true));
    EXPECT_THROW(CallEncoder(pcm.data(), codes.data(), 6, s1, s2, true), EAssertionFailed);
    EXPECT_THROW(CallDecoder(codes.data(), pcm.data(), 6, s1, s2, true), EAssertionFailed);
}

// One source shape and path with the results expected for it. dtSize is the sample size after any
// trimming, and compDtSize is the number of bytes stored behind the header, equal to dtSize for a
// raw entry.
struct StoredCase {
    const char* what;
    WavShape shape;
    const char* path;
    bool comp;
    int32_t dtSize;
    uint32_t compDtSize;
};

// Takes each case through ParseWav, WavShouldCompress and EncodeWavEntry, then reads the header
// back from the stored bytes. Mono 5000 gives 1250 code bytes and three 6-byte states, 1268 in
// all. Stereo 4100 is first cut to 4096, a multiple of 8, giving 1024 + 12 = 1036.
TEST(WavEntry, StoredFormSizes) {
    const StoredCase cases[] = {
        {"mono 5000", {1, 16, 22050, 5000}, "sound\\a.wav", true, 5000, 1268},
        {"stereo 4100", {2, 16, 22050, 4100}, "sound\\a.wav", true, 4096, 1036},
        {"stereo 10000", {2, 16, 44100, 10000}, "sound\\a.wav", true, 10000, 2530},
        {"8-bit", {1, 8, 22050, 5000}, "sound\\a.wav", false, 5000, 5000},
        {"effects", {1, 16, 22050, 5000}, "x/Effects/a.wav", false, 5000, 5000},
        {"lower-case effects is the game's sound folder",
         {1, 16, 22050, 5000},
         "x/effects/a.wav",
         true,
         5000,
         1268},
        {"cue point", {1, 16, 22050, 5000, 16, {100}}, "a.wav", false, 5000, 5000},
        {"empty cue chunk", {1, 16, 22050, 5000, 16, {}, true}, "a.wav", true, 5000, 1268},
        {"18-byte fmt and a LIST chunk",
         {1, 16, 22050, 5000, 18, {}, false, true},
         "a.wav",
         true,
         5000,
         1268},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto wav = MakeWav(c.shape);
        const TWavInfo info = ParseWav(wav.data(), wav.size(), WavRules::Game);
        ASSERT_TRUE(info.Valid);
        const bool comp = WavShouldCompress(info.Hdr, c.path, WavRules::Game);
        // The choice is checked apart from the sizes, so a wrong path or marker rule shows up here
        // and not only as a wrong size below.
        EXPECT_EQ(comp, c.comp);
        const auto body = EncodeWavEntry(info, wav.data(), comp);
        const TWavHdr h = TWavHdr::Read(body.data());
        EXPECT_EQ(h.DtSize, c.dtSize);
        EXPECT_EQ(h.CompDtSize, c.compDtSize);
        EXPECT_EQ(h.IsComp, c.comp ? 1 : 0);
        // The stored header takes 58 bytes, and nothing follows the samples or codes.
        EXPECT_EQ(body.size(), 58 + c.compDtSize);
        // Game rules keep the source's own fmt size in the header, so the 18-byte case must store
        // 18 although only 16 format bytes are kept.
        EXPECT_EQ(h.SomeSize2, uint32_t(c.shape.fmtSize));
    }
}

TEST(WavEntry, PackerRulesKeepSixteenFormatBytesAndTreatAnyEffectsFolderAsEffects) {
    // The fmt chunk is 30 bytes long: the 16 known ones and 14 zeros. Packer rules skip the rest,
    // while Game rules take only 16 or 18.
    auto wav = MakeWav({1, 16, 22050, 5000, 30});
    const TWavInfo packer = ParseWav(wav.data(), wav.size(), WavRules::Packer);
    ASSERT_TRUE(packer.Valid);
    EXPECT_EQ(packer.Hdr.SomeSize2, 16u);
    EXPECT_FALSE(ParseWav(wav.data(), wav.size(), WavRules::Game).Valid);
    EXPECT_FALSE(WavShouldCompress(packer.Hdr, "Sound\\Effects\\boom.wav", WavRules::Packer));
    // Packer rules look for "effects\" in any letter case and need no separator before it, so a
    // folder whose name merely ends in "effects" counts too.
    EXPECT_FALSE(WavShouldCompress(packer.Hdr, "soundeffects\\boom.wav", WavRules::Packer));
    EXPECT_TRUE(WavShouldCompress(packer.Hdr, "Sound\\speech\\hello.wav", WavRules::Packer));
}

TEST(WavEntry, MonoBlocksAreLaidOutWithTheirStateBehindTheCodes) {
    const auto wav = MakeWav({1, 16, 22050, 5000});
    const TWavInfo info = ParseWav(wav.data(), wav.size(), WavRules::Game);
    const auto body = EncodeWavEntry(info, wav.data(), true);
    // Blocks of 518, 518 and 232 bytes: decoding each from the previous block's state bytes
    // reproduces the next block's state bytes.
    TDecoderState state[2];
    std::vector<uint8_t> pcm(4096);
    // 5000 bytes split into 2048, 2048 and 904. Each part is stored in a quarter of its size plus
    // 6 state bytes, so the last takes 226 + 6 = 232.
    const size_t lengths[] = {518, 518, 232};
    size_t at = 58;
    for (size_t len : lengths) {
        ASSERT_TRUE(DecodeWavBlock(body.data() + at, len, false, state, pcm.data()));
        at += len;
    }
    // Landing exactly on the end shows that the block lengths account for the whole body, with no
    // padding between blocks.
    EXPECT_EQ(at, body.size());
    EXPECT_EQ(state[1].valprev, 0); // right state stays zero in mono
}

// A stereo block keeps the channels apart: the left codes fill the first half of its code bytes,
// the right codes the second half, and the state bytes give the left state before the right.
// A silent left channel shows where each lands.
TEST(WavEntry, StereoBlocksHoldTheLeftCodesThenTheRight) {
    auto wav = MakeWav({2, 16, 22050, 4096});
    const TWavInfo info = ParseWav(wav.data(), wav.size(), WavRules::Game);
    ASSERT_TRUE(info.Valid);
    // A stereo frame is four bytes, left sample first, so clearing the first two of each frame
    // silences only the left channel.
    for (size_t i = 0; i < 4096; i += 4) {
        wav[info.DataStart + i] = 0;
        wav[info.DataStart + i + 1] = 0;
    }
    const auto body = EncodeWavEntry(info, wav.data(), true);
    // 4096 bytes fill two blocks exactly, each with 512 code bytes and 6 state bytes, so both
    // blocks have the same layout to check.
    ASSERT_EQ(body.size(), 58u + 2 * 518u);
    for (size_t block = 0; block < 2; ++block) {
        SCOPED_TRACE(block);
        const uint8_t* b = body.data() + 58 + block * 518;
        EXPECT_TRUE(std::all_of(b, b + 256, [](uint8_t c) { return c == 0; }));
        // The right channel carries a tone, so nearly all of its 256 code bytes are non-zero. The
        // limit of 200 leaves room for a few zero ones.
        EXPECT_GT(std::count_if(b + 256, b + 512, [](uint8_t c) { return c != 0; }), 200);
        // Left state: predictor 0, step index 0; the right one has moved.
        EXPECT_EQ(b[512] | b[513] | b[514], 0);
        EXPECT_NE(b[515] | b[516] | b[517], 0);
    }
    // Decoding must put the channels back into alternating samples: the left one of each four-byte
    // frame is still silent.
    const auto image = UncompressWAV(body.data(), body.size(), "s.wav");
    ASSERT_EQ(image.size(), 44u + 4096u);
    for (size_t i = 44; i < image.size(); i += 4)
        ASSERT_EQ(image[i] | image[i + 1], 0) << i;
}

TEST(WavEntry, DecodesBackToAStandardImageWithinTheCoderError) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        // The longer fmt chunk and the LIST chunk put the source's samples at byte 60, while the
        // image's begin at byte 44. This shows that the image does not inherit the source's
        // layout.
        const auto wav = MakeWav({channels, 16, 22050, 9000, 18, {}, false, true});
        const TWavInfo info = ParseWav(wav.data(), wav.size(), WavRules::Game);
        const auto body = EncodeWavEntry(info, wav.data(), true);
        const auto image = UncompressWAV(body.data(), body.size(), "a.wav");
        const int32_t dt = TWavHdr::Read(body.data()).DtSize;
        ASSERT_EQ(image.size(), 44u + size_t(dt));
        // A standard header: fmt 16 bytes, RIFF size covering header and data.
        const auto again = ParseWav(image.data(), image.size(), WavRules::Game);
        ASSERT_TRUE(again.Valid);
        EXPECT_EQ(again.DataStart, 44u);
        EXPECT_EQ(again.Hdr.DtSize, dt);
        EXPECT_EQ(again.Hdr.SomeSize, uint32_t(36 + dt));
        int worst = 0;
        // Compares 16-bit values in file order, so in stereo the index runs over both channels and
        // the skipped 200 values are 100 frames.
        for (int i = 200; i < dt / 2; ++i) {
            const int16_t a =
                int16_t(wav[info.DataStart + 2 * i] | wav[info.DataStart + 2 * i + 1] << 8);
            const int16_t b = int16_t(image[44 + 2 * i] | image[44 + 2 * i + 1] << 8);
            worst = std::max(worst, std::abs(a - b));
        }
        EXPECT_LE(worst, 1500);
    }
}

TEST(WavEntry, RawEntryDecodesToTheSourceSamples) {
    // An odd byte count shows that a raw entry is copied whole: the trimming to 4 or 8 bytes
    // applies only to coded entries.
    const auto wav = MakeWav({1, 8, 11025, 777});
    const TWavInfo info = ParseWav(wav.data(), wav.size(), WavRules::Game);
    const auto body = EncodeWavEntry(info, wav.data(), false);
    const auto image = UncompressWAV(body.data(), body.size(), "a.wav");
    ASSERT_EQ(image.size(), 44u + 777u);
    EXPECT_TRUE(std::equal(image.begin() + 44, image.end(), wav.begin() + long(info.DataStart)));
}

TEST(WavEntry, DamagedEntriesRaiseTheSoundError) {
    const auto wav = MakeWav({2, 16, 22050, 9000});
    const TWavInfo info = ParseWav(wav.data(), wav.size(), WavRules::Game);
    const auto body = EncodeWavEntry(info, wav.data(), true);
    // The full body is 58 + 2280 bytes. The cuts leave less than a header, a header alone, a body
    // short by more than a block, and one short by a single byte. That last one leaves 4 full
    // blocks and 207 bytes, room for 8996 sample bytes where 9000 are claimed.
    for (size_t cut : {size_t(10), size_t(58), body.size() - 600, body.size() - 1}) {
        SCOPED_TRACE(cut);
        try {
            UncompressWAV(body.data(), cut, "snd\\x.wav");
            FAIL() << "no error";
        } catch (const EWavException& e) {
            // Searching backwards from position 0 can match only at the start, so this tests the
            // beginning of the message and leaves its remainder open.
            EXPECT_EQ(std::string(e.what()).rfind("File snd\\x.wav is invalid, run MAKE_SOUND.", 0),
                      0u);
        }
    }
}

// A header that claims far more samples than its body holds is refused before anything is
// allocated for it (a 2 GB claim in a few hundred bytes must not cost 2 GB).
TEST(WavEntry, SizeClaimsBeyondTheBodyAreRefused) {
    const auto wav = MakeWav({1, 16, 22050, 3000});
    const TWavInfo info = ParseWav(wav.data(), wav.size(), WavRules::Game);
    for (bool coded : {false, true}) {
        SCOPED_TRACE(coded);
        auto body = EncodeWavEntry(info, wav.data(), coded);
        TWavHdr h = TWavHdr::Read(body.data());
        // The unchanged entry must decode first, so that the errors below can come only from the
        // altered size.
        EXPECT_EQ(UncompressWAV(body.data(), body.size(), "a.wav").size(), 44u + 3000u);
        // In both forms the body holds exactly 3000 sample bytes, so 3002 is the nearest claim of
        // whole samples beyond it. Coded, that is 512 * 4 + 238 * 4 = 3000.
        for (int32_t claim : {3002, 0x7FFFFFF0}) {
            h.DtSize = claim;
            h.Write(body.data());
            EXPECT_THROW(UncompressWAV(body.data(), body.size(), "a.wav"), EWavException);
        }
    }
}

// Expected markers are byte offsets into the sample data, -1 for none; one is 1 when the source
// gave a single point and the end was filled in.
struct MarkerCase {
    WavShape shape;
    int32_t m1, m2;
    uint8_t one;
};

// Cue points count frames and are turned into bytes: 1000 becomes 4000 in 16-bit stereo, and the
// missing second marker becomes the data size. Points 9000 and 4000 in mono become 18000 and 8000
// and are put in order. A third point is ignored.
TEST(WavEntry, LoopMarkersFromCuePoints) {
    const MarkerCase cases[] = {
        {{2, 16, 44100, 40000, 16, {1000}}, 4000, 40000, 1},
        {{1, 16, 22050, 40000, 16, {9000, 4000}}, 8000, 18000, 0},
        {{1, 16, 22050, 40000, 16, {10, 20, 30}}, 20, 40, 0},
        {{1, 16, 22050, 4000}, -1, -1, 0},
    };
    for (const auto& c : cases) {
        const auto wav = MakeWav(c.shape);
        // These files have at most one cue chunk, so both sets of rules must agree.
        for (auto rules : {WavRules::Game, WavRules::Packer}) {
            const TWavInfo info = ParseWav(wav.data(), wav.size(), rules);
            ASSERT_TRUE(info.Valid);
            EXPECT_EQ(info.Hdr.NewMarker1, c.m1);
            EXPECT_EQ(info.Hdr.NewMarker2, c.m2);
            EXPECT_EQ(info.Hdr.NewOneMarker, c.one);
        }
    }
}

TEST(WavEntry, FilesTheWriterDoesNotUnderstand) {
    auto good = MakeWav({1, 16, 22050, 100});
    EXPECT_TRUE(ParseWav(good.data(), good.size(), WavRules::Game).Valid);
    // Truncated inside the data chunk, no data chunk, an empty one, a wrong tag.
    EXPECT_FALSE(ParseWav(good.data(), good.size() - 1, WavRules::Game).Valid);
    // 36 bytes pass the minimum length but end right after the fmt chunk, so no further chunk
    // header can be read.
    EXPECT_FALSE(ParseWav(good.data(), 44 - 8, WavRules::Game).Valid);
    auto empty = MakeWav({1, 16, 22050, 0});
    EXPECT_FALSE(ParseWav(empty.data(), empty.size(), WavRules::Packer).Valid);
    auto bad = good;
    // Byte 8 is the first letter of the WAVE tag.
    bad[8] = 'X';
    EXPECT_FALSE(ParseWav(bad.data(), bad.size(), WavRules::Packer).Valid);
    auto fmt20 = MakeWav({1, 16, 22050, 100, 20});
    EXPECT_FALSE(ParseWav(fmt20.data(), fmt20.size(), WavRules::Game).Valid);
    EXPECT_TRUE(ParseWav(fmt20.data(), fmt20.size(), WavRules::Packer).Valid);
}

} // namespace
} // namespace kelm

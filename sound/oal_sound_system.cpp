// The OpenAL sound system; see oal_sound_system.h.
#include "sound/oal_sound_system.h"

#include "core/diag/debug_log.h"
#include "core/text/little_endian.h"
#include "lua/lua_instance.h"
#include "platform/clock.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <vorbis/vorbisfile.h>

namespace kelm {

// Sounds enter through LoadWavStream or LoadOGGStream, which hand sample data or a streaming
// object to AddSound; it gives them an id and stores them in FSounds without a source. PlaySound
// lends an item one of the pooled sources, and the item keeps it after the sound ends until
// GetFreeSource passes it on. Tick watches the held sources: it has streams refill their queues
// and turns the end of a sound into its callback. The AL calls need a current context, so
// OALStartOnDevice makes one before building the system, and OALFinalization frees the system
// before the context.
std::unique_ptr<TOALSoundSystem> OALSoundSystem;
std::function<void(const std::string& statement)> OALRunLua;
std::function<ALCdevice*()> OALOpenDevice;

namespace {

// Device and Context are set together once the context is current and cleared together by
// OALFinalization, so they are either both null or both owned here.
ALCdevice* Device = nullptr;
ALCcontext* Context = nullptr;
const ALfloat Pos[3] = {0, 0, 0};
// The first three values are the facing direction and the last three the up direction: the
// listener looks along negative z with y up, so a sound at positive x is heard on the right.
const ALfloat Orientation[6] = {0, 0, -1, 0, 1, 0};

constexpr size_t kReadBlock = 4096;
constexpr size_t kWholeStart = 10'485'760; // 10 MiB
constexpr size_t kWholeStep = 4'194'304;   // 4 MiB
// A whole decode stops here: a small file must not unpack into all of memory.
constexpr size_t kWholeLimit = 256u * 1024 * 1024;
constexpr size_t kStagingSize = 102'400;
// Decoding goes on while at most 98,300 bytes are staged, and one read adds up to 4,096, so the
// worst case is 102,396 bytes, just inside kStagingSize. Change the three sizes together or
// FillBuffer can write past FLBuffer.
constexpr size_t kFillLimit = 98'300;

// The Vorbis reader's callbacks over one of our streams; closing the reader leaves the stream.
size_t ReadCallback(void* ptr, size_t size, size_t nmemb, void* source) {
    if (size == 0) return 0;
    // The stream takes a 32-bit count, so a larger request is cut to what fits; the result is in
    // whole items, and a failed read counts as 0.
    const size_t want = std::min<size_t>(size * nmemb, std::numeric_limits<int32_t>::max());
    const int32_t got = static_cast<TStream*>(source)->Read(ptr, static_cast<int32_t>(want));
    return got > 0 ? static_cast<size_t>(got) / size : 0;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
    const TSeekOrigin origin = whence == SEEK_CUR   ? TSeekOrigin::soCurrent
                               : whence == SEEK_END ? TSeekOrigin::soEnd
                                                    : TSeekOrigin::soBeginning;
    return static_cast<TStream*>(source)->Seek(offset, origin) < 0 ? -1 : 0;
}

long TellCallback(void* source) {
    return static_cast<long>(static_cast<TStream*>(source)->Position());
}

const ov_callbacks kCallbacks = {ReadCallback, SeekCallback, nullptr, TellCallback};

// Callers have already refused other channel counts, so the second branch stands for exactly two
// channels.
int32_t Format16(int channels) {
    return channels == 1 ? AL_FORMAT_MONO16_VALUE : AL_FORMAT_STEREO16_VALUE;
}

ALint SourceInt(ALuint source, ALenum param) {
    // The zero start means that a query OpenAL rejects reads as 0, which is neither a playing,
    // paused, stopped nor initial state.
    ALint value = 0;
    alGetSourcei(source, param, &value);
    return value;
}

// Detaches a source's buffers so that they can be queued elsewhere or deleted.
void DetachAll(ALuint source) {
    // The stop comes first because OpenAL refuses to change the buffer of a playing or paused
    // source. Setting buffer 0 then drops the whole queue, and the last call clears an error left
    // by either step.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alGetError();
}

} // namespace

// Copies the text while replacing the marker, so inserted data is not scanned again. For example,
// f('%Data') with OAL_SSSTOP runs f('OAL_SSSTOP'). The statement is a local string by the time it
// runs, so it may free the sound that owned the callback.
void DoCallback(const std::string& callback, const std::string& data) {
    std::string text;
    text.reserve(callback.size());
    for (size_t i = 0; i < callback.size();) {
        if (callback[i] == '%' && i + 5 <= callback.size()) {
            std::string word = callback.substr(i + 1, 4);
            for (char& c : word)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (word == "data") {
                text += data;
                i += 5;
                continue;
            }
        }
        text += callback[i++];
    }
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; }))
        return;
    // A set OALRunLua takes the statement instead of the Lua instance; with neither a hook nor an
    // open instance the statement is dropped.
    if (OALRunLua) {
        OALRunLua(text);
    } else if (LUAScript && LUAScript->IsOpen()) {
        LUAScript->ToLua(text);
    }
}

// Collects characters until a zero byte, then looks one byte ahead for the end of the list. The
// bytes A, 0, B, 0, 0 give A at the first zero, and B at the second, where the next byte is also
// zero and the loop ends. A null list gives an empty result.
std::vector<std::string> BuildDeviceList(const char* names) {
    std::vector<std::string> list;
    if (!names) return list;
    std::string name;
    for (const char* p = names;; ++p) {
        if (*p != 0) {
            name += *p;
            continue;
        }
        if (!name.empty()) list.push_back(name);
        name.clear();
        if (p[1] == 0) break;
    }
    return list;
}

// ---- TOAL_OGGStream ----

struct TOAL_OGGStream::Reader {
    // The decoder state needs ov_clear before this struct goes, which CloseFile does; destroying
    // the struct alone would leak what the library allocated.
    OggVorbis_File vf{};
};

TOAL_OGGStream::TOAL_OGGStream(TOALSoundSystem& system, std::unique_ptr<TStream> stream,
                               std::string callback)
    : system_(system), FStream(std::move(stream)), FCallback(std::move(callback)) {
    OpenFile();
}

TOAL_OGGStream::~TOAL_OGGStream() {
    CloseFile();
}

void TOAL_OGGStream::OpenFile() {
    CloseFile();
    // Failure is assumed until the last step, so each early return leaves Failed() true and no
    // reader.
    FHasPlayedSound = false;
    FFailed = true;
    if (!FStream) return;
    // The byte stream outlives the reader and may stand anywhere after earlier decoding, so a
    // reopen must rewind it first.
    FStream->SetPosition(0);
    auto reader = std::make_unique<Reader>();
    if (ov_open_callbacks(FStream.get(), &reader->vf, nullptr, 0, kCallbacks) != 0) return;
    const vorbis_info* info = ov_info(&reader->vf, -1);
    // Only mono and stereo map onto the two 16-bit formats.
    if (!info || info->rate <= 0 || (info->channels != 1 && info->channels != 2)) {
        ov_clear(&reader->vf);
        return;
    }
    channels_ = info->channels;
    rate_ = static_cast<int32_t>(std::min<long>(info->rate, std::numeric_limits<int32_t>::max()));
    FFormat = Format16(channels_);
    // FillBuffer writes through a raw pointer, so the vector needs its full size here and not just
    // capacity.
    FLBuffer.assign(kStagingSize, 0);
    reader_ = std::move(reader);
    FFailed = false;
}

void TOAL_OGGStream::CloseFile() {
    if (!reader_) return;
    FLBuffer.clear();
    FLBuffer.shrink_to_fit();
    ov_clear(&reader_->vf);
    reader_.reset();
}

void TOAL_OGGStream::ReOpenFile() {
    CloseFile();
    OpenFile();
}

// Decodes into the staging memory and uploads it with alBufferData, which copies the samples, so
// FLBuffer can be reused for the next buffer at once.
bool TOAL_OGGStream::FillBuffer(uint32_t buffer) {
    if (!reader_) return false;
    size_t filled = 0;
    int section = 0;
    while (filled <= kFillLimit) {
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples, which match the
        // formats Format16 returns.
        const long got = ov_read(&reader_->vf, reinterpret_cast<char*>(FLBuffer.data() + filled),
                                 static_cast<int>(kReadBlock), 0, 2, 1, &section);
        // The end of the data and a decode error both end the block; what was decoded before is
        // still uploaded, and a block with nothing in it returns false.
        if (got <= 0) break;
        filled += static_cast<size_t>(got);
    }
    if (filled == 0) return false;
    alBufferData(buffer, FFormat, FLBuffer.data(), static_cast<ALsizei>(filled), rate_);
    return true;
}

bool TOAL_OGGStream::QueueBuffer(uint32_t buffer) {
    if (!FillBuffer(buffer)) return false;
    if (FSI && FSI->SourceID >= 0) {
        const ALuint source = system_.GetSource(FSI->SourceID);
        alSourceQueueBuffers(source, 1, &buffer);
    }
    return true;
}

void TOAL_OGGStream::DoCallback(const std::string& data) {
    kelm::DoCallback(FCallback, data);
}

// Prepares the queue but does not start the source; PlaySound and CheckBuffers call alSourcePlay
// afterwards.
void TOAL_OGGStream::Play() {
    if (!FSI || FSI->SourceID < 0) return;
    // A stream that has played is somewhere past its start, so it is reopened to begin again.
    // After a load or Stop the reader is already at the beginning and is used as it is.
    if (FHasPlayedSound || !reader_) ReOpenFile();
    FHasPlayedSound = true;
    std::fill(FLBuffer.begin(), FLBuffer.end(), 0);
    const ALuint source = system_.GetSource(FSI->SourceID);
    // The source may still carry the single buffer of a sound decoded whole, and OpenAL refuses to
    // queue onto such a source, so it is emptied first.
    DetachAll(source);
    // A short stream may end before the fourth buffer; the remaining ones then stay unqueued.
    for (uint32_t buffer : FSI->Buffer)
        QueueBuffer(buffer);
    // The system loops a stream itself, at the end of the data.
    alSourcei(source, AL_LOOPING, AL_FALSE);
}

void TOAL_OGGStream::Stop() {
    if (FSI && FSI->SourceID >= 0) DetachAll(system_.GetSource(FSI->SourceID));
    // Reopening rewinds the decoder and resets FHasPlayedSound, so the next Play starts from the
    // beginning.
    ReOpenFile();
}

void TOAL_OGGStream::CheckBuffers() {
    if (!FSI || FSI->SourceID < 0) return;
    const ALuint source = system_.GetSource(FSI->SourceID);
    ALint processed = SourceInt(source, AL_BUFFERS_PROCESSED);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        if (alGetError() != AL_NO_ERROR || buffer == 0) break;
        if (QueueBuffer(buffer) && FSI->State == TOAL_SoundState::ssPlay &&
            SourceInt(source, AL_SOURCE_STATE) != AL_PLAYING)
            alSourcePlay(source); // the source ran dry before the refill
    }
    // The state is read after the refill, so a source that was restarted above counts as playing
    // and is not reported as ended.
    const ALint state = SourceInt(source, AL_SOURCE_STATE);
    if (state == AL_PLAYING || state == AL_PAUSED) return;
    // In both branches the callback comes last, because its statement may free this sound and with
    // it this object; no member may be touched after it. Setting ssStop beforehand makes the end
    // reported once and not on the next Tick too.
    if (FSI->Loop && FSI->State == TOAL_SoundState::ssPlay) {
        Play();
        alSourcePlay(source);
        DoCallback("OAL_SSLOOP");
    } else if (FSI->State != TOAL_SoundState::ssStop) {
        FSI->State = TOAL_SoundState::ssStop;
        DoCallback("OAL_SSSTOP");
    }
}

// ---- TOALSoundSystem ----

TOALSoundSystem::TOALSoundSystem() {
    FVolumes.fill(1.0f);
    alGenSources(OAL_SOURCE_COUNT, FSources.data());
    alGetError();
    if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT"))
        FDeviceList = BuildDeviceList(alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER));
    else
        FDeviceList = BuildDeviceList(alcGetString(nullptr, ALC_DEVICE_SPECIFIER));
    FCDeviceList = BuildDeviceList(alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER));
}

TOALSoundSystem::~TOALSoundSystem() {
    // Sounds go first, since FreeSound still needs the sources to detach the buffers it deletes.
    Clear();
    for (ALuint source : FSources)
        DetachAll(source);
    alDeleteSources(OAL_SOURCE_COUNT, FSources.data());
    alGetError();
}

void TOALSoundSystem::Clear() {
    while (!FSounds.empty())
        FreeSound(FSounds.front()->SoundID);
}

int32_t TOALSoundSystem::LoadWavStream(TStream& stream, bool loop, int32_t volumeID,
                                       const std::string& callback) {
    uint8_t riff[12];
    if (stream.Read(riff, 12) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return -1;
    int32_t channels = 0, bits = 0, rate = 0;
    bool haveFormat = false;
    for (;;) {
        uint8_t head[8];
        // A file without a data chunk leaves the loop here, when no further chunk header can be
        // read.
        if (stream.Read(head, 8) != 8) return -1;
        const uint32_t size = Get32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            uint8_t fmt[16];
            if (size < 16 || stream.Read(fmt, 16) != 16) return -1;
            const uint16_t tag = Get16(fmt);
            channels = Get16(fmt + 2);
            rate = static_cast<int32_t>(std::min<uint32_t>(Get32(fmt + 4), INT32_MAX));
            bits = Get16(fmt + 14);
            // Tag 1 is plain PCM. The test also ensures that the frame size computed below is not
            // zero.
            haveFormat = tag == 1 && (channels == 1 || channels == 2) &&
                         (bits == 8 || bits == 16) && rate > 0;
            // Chunks are padded to an even length. A format chunk of 18 bytes leaves 2 to skip
            // after the 16 read, and one of 17 leaves 1 plus 1 for padding.
            const int64_t rest = int64_t(size) - 16 + (size & 1);
            if (rest > 0 && stream.Seek(rest, TSeekOrigin::soCurrent) < 0) return -1;
            continue;
        }
        if (std::memcmp(head, "data", 4) != 0) {
            const int64_t skip = int64_t(size) + (size & 1);
            if (stream.Seek(skip, TSeekOrigin::soCurrent) < 0) return -1;
            continue;
        }
        // The format chunk must come before the data, because the frame size and the OpenAL format
        // depend on it.
        if (!haveFormat) return -1;
        // Only the bytes the stream really holds are read, whatever the chunk claims.
        std::vector<uint8_t> data;
        const size_t frame = static_cast<size_t>(channels * bits / 8);
        size_t left = size;
        std::vector<uint8_t> block(64 * 1024);
        while (left > 0) {
            const int32_t want = static_cast<int32_t>(std::min(left, block.size()));
            const int32_t got = stream.Read(block.data(), want);
            if (got <= 0) break;
            data.insert(data.end(), block.begin(), block.begin() + got);
            left -= static_cast<size_t>(got);
        }
        // An incomplete last frame is dropped: 16-bit stereo has 4 bytes a frame, so 10 bytes
        // become 8.
        data.resize(data.size() / frame * frame);
        if (data.empty() || data.size() > size_t(INT32_MAX)) return -1;
        const int32_t format =
            channels == 1 ? (bits == 8 ? AL_FORMAT_MONO8_VALUE : AL_FORMAT_MONO16_VALUE)
                          : (bits == 8 ? AL_FORMAT_STEREO8_VALUE : AL_FORMAT_STEREO16_VALUE);
        return AddSound(loop, format, callback, volumeID, nullptr, data.data(),
                        static_cast<int32_t>(data.size()), rate);
    }
}

int32_t TOALSoundSystem::LoadOGGStream(std::unique_ptr<TStream>& stream, bool loop,
                                       int32_t volumeID, const std::string& callback,
                                       bool streamData) {
    if (!stream) return -1;
    if (streamData) {
        auto ogg = std::make_unique<TOAL_OGGStream>(*this, std::move(stream), callback);
        if (ogg->Failed()) return -1; // the stream goes with the stream object
        // Format and rate are taken before the call because the same call moves the object away,
        // and C++ does not fix the order in which arguments are evaluated.
        const int32_t format = ogg->Format();
        const int32_t rate = ogg->Rate();
        return AddSound(loop, format, callback, volumeID, std::move(ogg), nullptr, 0, rate);
    }
    OggVorbis_File vf{};
    stream->SetPosition(0);
    if (ov_open_callbacks(stream.get(), &vf, nullptr, 0, kCallbacks) != 0) return -1;
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->rate <= 0 || (info->channels != 1 && info->channels != 2)) {
        ov_clear(&vf);
        return -1;
    }
    const int channels = info->channels;
    const int32_t rate =
        static_cast<int32_t>(std::min<long>(info->rate, std::numeric_limits<int32_t>::max()));
    std::vector<char> block(kReadBlock);
    std::vector<uint8_t> out;
    out.reserve(kWholeStart);
    int section = 0;
    for (;;) {
        const long got =
            ov_read(&vf, block.data(), static_cast<int>(kReadBlock), 0, 2, 1, &section);
        if (got <= 0) break;
        if (out.size() + static_cast<size_t>(got) > kWholeLimit) {
            DebugLog(LOG_DX, "OpenAL: an Ogg sound longer than 256 MiB of samples is cut there");
            break;
        }
        // Capacity grows in fixed steps of 4 MiB beyond the first 10 MiB, instead of by the
        // vector's own growth rule.
        if (out.size() + static_cast<size_t>(got) > out.capacity())
            out.reserve(out.capacity() + kWholeStep);
        out.insert(out.end(), block.begin(), block.begin() + got);
    }
    // This frees the decoder but not the byte stream, which the caller still owns.
    ov_clear(&vf);
    out.resize(out.size() / (2 * static_cast<size_t>(channels)) *
               (2 * static_cast<size_t>(channels)));
    if (out.empty()) return -1;
    return AddSound(loop, Format16(channels), callback, volumeID, nullptr, out.data(),
                    static_cast<int32_t>(out.size()), rate);
}

int32_t TOALSoundSystem::AddSound(bool loop, int32_t format, const std::string& callback,
                                  int32_t volumeID, std::unique_ptr<TOAL_OGGStream> stream,
                                  const void* data, int32_t size, int32_t frequency) {
    // The new id is one above the highest in use, and 0 for an empty list. With sounds 0, 1 and 2,
    // freeing 1 makes the next id 3, but freeing 2 makes it 2 again, so an id kept after FreeSound
    // can come to name another sound.
    int32_t id = -1;
    for (const auto& item : FSounds)
        id = std::max(id, item->SoundID);
    ++id;
    auto item = std::make_unique<TOAL_SoundItem>();
    item->SoundID = id;
    item->Loop = loop;
    item->VolumeID = volumeID;
    if (stream) {
        item->Callback = callback;
        // The item lives on the heap, so this back pointer stays valid when FSounds grows or the
        // owning pointer moves.
        stream->FSI = item.get();
        item->OGGStream = std::move(stream);
        alGenBuffers(4, item->Buffer.data());
    } else {
        item->Callback = callback.substr(0, OAL_CALLBACK_MAX);
        alGenBuffers(1, item->Buffer.data());
        alBufferData(item->Buffer[0], format, data, size, frequency);
    }
    alGetError();
    FSounds.push_back(std::move(item));
    return id;
}

TOAL_SoundItem* TOALSoundSystem::GetSound(int32_t id) {
    for (const auto& item : FSounds)
        if (item->SoundID == id) return item.get();
    return nullptr;
}

// Selects the current sound; an unknown id clears the selection instead of keeping the old one.
bool TOALSoundSystem::SetTSI(int32_t id) {
    FTSI = GetSound(id);
    return FTSI != nullptr;
}

uint32_t TOALSoundSystem::GetSource(int32_t source) const {
    if (source < 0 || source >= OAL_SOURCE_COUNT) return 0;
    return FSources[static_cast<size_t>(source)];
}

int32_t TOALSoundSystem::GetSoundState(int32_t source) {
    if (source < 0 || source >= OAL_SOURCE_COUNT) return 0;
    return SourceInt(FSources[static_cast<size_t>(source)], AL_SOURCE_STATE);
}

void TOALSoundSystem::RemoveSoundSource(int32_t source) {
    for (const auto& item : FSounds) {
        // One match is enough: GetFreeSource takes a source from its holder before assigning it,
        // so two sounds do not share one.
        if (item->SourceID == source) {
            item->SourceID = -1;
            return;
        }
    }
}

// Takes the first source that is idle, also from a sound that has ended but still holds it. If
// none is idle, SourceID stays as it was, and PlaySound gives up on -1.
void TOALSoundSystem::GetFreeSource(TOAL_SoundItem& item) {
    for (int32_t i = 0; i < OAL_SOURCE_COUNT; ++i) {
        const int32_t state = GetSoundState(i);
        if (state == AL_STOPPED || state == AL_INITIAL) {
            RemoveSoundSource(i);
            item.SourceID = i;
            return;
        }
    }
}

void TOALSoundSystem::RemoveBuffers(int32_t source) {
    const ALuint name = GetSource(source);
    if (name == 0) return;
    // OpenAL hands back played buffers one at a time; the error raised when none is left ends the
    // loop.
    for (;;) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(name, 1, &buffer);
        if (alGetError() != AL_NO_ERROR || buffer == 0) break;
    }
}

void TOALSoundSystem::PlaySound(int32_t id, float x, float y, float z) {
    TOAL_SoundItem* item = GetSound(id);
    if (!item) return;
    // A sound of a channel outside the 51 is refused: there is no gain to give it.
    if (item->VolumeID < 0 || item->VolumeID >= OAL_VOLUME_COUNT) return;
    if (item->SourceID < 0) GetFreeSource(*item);
    if (item->SourceID < 0) return;
    const ALuint source = GetSource(item->SourceID);
    // A paused sound resumes where it was, and the position passed in is not applied.
    if (SourceInt(source, AL_SOURCE_STATE) == AL_PAUSED) {
        alSourcePlay(source);
        item->State = TOAL_SoundState::ssPlay;
        return;
    }
    // Stopped first: a playing sound starts again from its beginning.
    alSourceStop(source);
    RemoveBuffers(item->SourceID);
    // The gain is set at each fresh start because the source may last have served a sound of
    // another channel.
    alSourcef(source, AL_GAIN, FVolumes[static_cast<size_t>(item->VolumeID)]);
    if (item->OGGStream) {
        item->OGGStream->Play();
    } else {
        alSourcei(source, AL_BUFFER, static_cast<ALint>(item->Buffer[0]));
        alSourcei(source, AL_LOOPING, item->Loop ? AL_TRUE : AL_FALSE);
    }
    alSource3f(source, AL_POSITION, x, y, z);
    // The velocity points from the sound to the listener at the origin: a sound at (3, 0, 0) gets
    // (-3, 0, 0).
    alSource3f(source, AL_VELOCITY, -x, -y, -z);
    alSourcePlay(source);
    alGetError();
    item->State = TOAL_SoundState::ssPlay;
}

// Works as a switch: a second call on a paused sound resumes it.
void TOALSoundSystem::PauseSound(int32_t id) {
    TOAL_SoundItem* item = GetSound(id);
    if (!item) return;
    item->State = TOAL_SoundState::ssPause;
    if (item->SourceID < 0) return;
    const ALuint source = GetSource(item->SourceID);
    if (SourceInt(source, AL_SOURCE_STATE) == AL_PAUSED) {
        alSourcePlay(source);
        item->State = TOAL_SoundState::ssPlay;
    } else {
        alSourcePause(source);
    }
}

void TOALSoundSystem::StopSound(int32_t id) {
    TOAL_SoundItem* item = GetSound(id);
    if (!item) return;
    // The state is set before the source stops, so CheckBuffers takes a stream's stop as requested
    // and does not report it.
    item->State = TOAL_SoundState::ssStop;
    if (item->SourceID < 0) return;
    if (item->OGGStream)
        item->OGGStream->Stop();
    else
        alSourceStop(GetSource(item->SourceID));
}

void TOALSoundSystem::FreeSound(int32_t id) {
    auto it = std::find_if(FSounds.begin(), FSounds.end(),
                           [id](const auto& item) { return item->SoundID == id; });
    if (it == FSounds.end()) return;
    TOAL_SoundItem& item = **it;
    // The source must let go of the buffers first, because OpenAL refuses to delete a buffer that
    // is still attached.
    if (item.SourceID >= 0) {
        StopSound(id);
        RemoveBuffers(item.SourceID);
        DetachAll(GetSource(item.SourceID));
    }
    if (item.OGGStream) {
        alDeleteBuffers(4, item.Buffer.data());
        item.OGGStream.reset();
    } else {
        alDeleteBuffers(1, item.Buffer.data());
    }
    alGetError();
    // Without this the selection would point to freed memory after the erase.
    if (FTSI == &item) FTSI = nullptr;
    FSounds.erase(it);
}

bool TOALSoundSystem::SoundPlaying(int32_t id) {
    TOAL_SoundItem* item = GetSound(id);
    if (!item || item->SourceID < 0) return false;
    const int32_t state = GetSoundState(item->SourceID);
    // A paused sound counts as playing.
    return state == AL_PLAYING || state == AL_PAUSED;
}

bool TOALSoundSystem::UpdateVolume(int32_t volumeID, float gain) {
    if (volumeID < 0 || volumeID >= OAL_VOLUME_COUNT) return false;
    float& stored = FVolumes[static_cast<size_t>(volumeID)];
    if (stored == gain) return true;
    stored = gain;
    // Sounds without a source need nothing now; PlaySound reads the stored gain when they start.
    for (const auto& item : FSounds)
        if (item->VolumeID == volumeID && item->SourceID >= 0)
            alSourcef(GetSource(item->SourceID), AL_GAIN, gain);
    alGetError();
    return true;
}

float TOALSoundSystem::Volume(int32_t volumeID) const {
    if (volumeID < 0 || volumeID >= OAL_VOLUME_COUNT) return 0.0f;
    return FVolumes[static_cast<size_t>(volumeID)];
}

void TOALSoundSystem::Tick() {
    // From the last to the first: a callback may free its own sound.
    for (size_t i = FSounds.size(); i-- > 0;) {
        // A callback may free several sounds. If the one at index 4 frees all five, index 3 no
        // longer exists, and this check skips it.
        if (i >= FSounds.size()) continue;
        TOAL_SoundItem& item = *FSounds[i];
        if (item.SourceID < 0) continue;
        if (item.OGGStream) {
            item.OGGStream->CheckBuffers();
            continue;
        }
        if (item.Loop || item.Callback.empty()) continue;
        const int32_t state = GetSoundState(item.SourceID);
        if (state == AL_PLAYING || state == AL_PAUSED) continue;
        // The text is moved out before it runs, since the statement may destroy the item. The
        // emptied field also keeps a finished sound from reporting again on later ticks, so a
        // sound decoded whole reports its end at most once per load.
        const std::string callback = std::move(item.Callback);
        item.Callback.clear();
        DoCallback(callback, "OAL_SSSTOP");
    }
}

// ---- Start and end ----

void OALInitialization() {
    if (OALSoundSystem) return;
    ALCdevice* device = OALOpenDevice ? OALOpenDevice() : alcOpenDevice(nullptr);
    if (!device) {
        // The library is there (it is linked), only no device opens, as on a machine without a
        // sound card: the game starts silent instead of stopping on a box that blames the
        // library.
        DebugLog(LOG_DX, "OpenAL: no output device; the game runs without its music and sounds");
        return;
    }
    platform::Sleep(100);
    OALStartOnDevice(device, nullptr);
}

// Takes over the device: it is closed here on failure and by OALFinalization after success.
bool OALStartOnDevice(ALCdevice* device, const int* attributes) {
    if (!device) return false;
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        DebugLog(LOG_DX, "OpenAL: no context on the output device");
        return false;
    }
    Device = device;
    Context = context;
    alListenerfv(AL_POSITION, Pos);
    alListenerfv(AL_VELOCITY, Pos);
    alListenerfv(AL_ORIENTATION, Orientation);
    // The constructor generates the sources, so this must follow alcMakeContextCurrent.
    OALSoundSystem = std::make_unique<TOALSoundSystem>();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alGetError();
    return true;
}

void OALFinalization() {
    // The order matters: the system's destructor makes AL calls that need the context, a context
    // must not be current when it is destroyed, and a device closes only after its contexts are
    // gone.
    OALSoundSystem.reset();
    alcMakeContextCurrent(nullptr);
    if (Context) alcDestroyContext(Context);
    if (Device) alcCloseDevice(Device);
    Context = nullptr;
    Device = nullptr;
}

} // namespace kelm

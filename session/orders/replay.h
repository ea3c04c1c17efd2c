// Replays: the record of everything that made a game session come out as it did (the random
// seeds, the game speed and the difficulty at the start, every order message the order executor
// carried out, and every re-seeding during play), saved when the session closes and played back
// into a freshly loaded copy of the same mission.
//
// The file is one zlib stream (deflate at level 9) of records, nothing before and nothing after:
// per record a little-endian uint16 length and that many bytes of text. It lies in the replays
// folder (ReplaysFolder, "Replays/" beside the program), in a folder named after the mission,
// under the name "yy mm dd hh nn ss - n" of the recording's start, n the first free number.
//
// A replay comes from strangers: its decompressed size is bounded, a record that runs past the
// end ends the reading with an error, and every record is carried out as the order it claims to
// be, through the same strict readers as any other order.
#pragma once

#include "core/diag/exception.h"

#include <cstdint>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

namespace kelm {

class EReplayError : public Exception {
public:
    using Exception::Exception;
};

// The records of a session in the order they were added; grows by 100 records at a time.
class TReplayStringList {
public:
    void Add(const std::string& s);
    // Empties the list, keeping room for `len` records (never fewer than 0).
    void Clear(int32_t len);
    int32_t Count() const { return FCount; }
    const std::string& operator[](int32_t i) const { return FData[static_cast<size_t>(i)]; }

private:
    std::vector<std::string> FData;
    int32_t FLen = 0;
    int32_t FCount = 0;
};

// The most a replay file may decompress to.
constexpr size_t kMaxReplayBytes = 64u << 20;

class TReplaySystem {
public:
    void NewGame(bool ReplayOn, const std::string& Name);
    void AddMessage(const std::string& S, bool AddTick);
    void AddRandoms(bool AtStart);
    void AddSpeed(int32_t Value, bool AtStart);
    // Writes the file; nothing unless recording. The file's path, or "" when none was written.
    std::string Save();
    // Plays the file (relative to the replays folder): the start records at once, the others
    // queued for their ticks.
    void Load(const std::string& Filename);

    // The records as the file holds them (uncompressed), and back.
    static std::vector<uint8_t> SaveStrings(const TReplayStringList& data);
    static std::vector<std::string> LoadStrings(const std::vector<uint8_t>& bytes);
    // The file's bytes and their playback.
    std::vector<uint8_t> FileBytes() const;
    void Play(const std::vector<uint8_t>& file);

    // The name a recording started at that time gets in a folder, the first free one.
    static std::string FileName(const std::tm& when, const std::string& folder);
    // Re-seedings recorded during play that are longer than an order message: carried out at
    // their tick (PlayDue, before the tick runs). Play replaces them; starting a new recording
    // does not, so the playback that follows its NewGame keeps them; ForgetDue drops them.
    void PlayDue(int32_t now);
    void ForgetDue() { FDue.clear(); }

    bool FEnabled = false;
    TReplayStringList FData;
    std::string FName;
    std::tm FDT{};

private:
    struct TDue {
        int32_t tick;
        std::string body;
    };
    std::deque<TDue> FDue;
};

extern TReplaySystem ReplaySystem;
extern bool ReplayEnabled;
extern std::string ReplayFilename;
extern bool ReplayPlaying;
// "Replays/" beside the program unless a program sets another folder.
extern std::string ReplaysFolder;

// What starts a session once its mission or saved game is loaded: the replay named in
// ReplayFilename plays (and is forgotten), or, as ReplayEnabled says, this session is recorded
// from its seeds, speed and difficulty on.
void StartReplayOfSession(const std::string& mission);

// The current tick as a replay writes it: at least 6 digits, zero-padded.
std::string ReplayTick(int32_t tick);

} // namespace kelm

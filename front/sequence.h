// The sequence player: cut-scenes between campaign missions and the campaign's intros and outros
// are small scripts of one command per line that play videos on a GUI element, play speech and a
// looping background sound, wait for the sound or for a key, branch on keys and on whether
// campaign characters are still alive, and leave a numeric answer (VideoCurrentAnswer) for the
// campaign flow. One player runs at a time (SequenceFile); the frame service ticks it, one action
// per frame, and runs its Lua callback when it ends. The element it plays on hands it its key
// presses: Escape and End leave for the script's escape entry. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TStream;
class TKGUI_Element;

enum class TSeq_Action_Type : uint8_t {
    seqLoad,
    seqPlay,
    seqFree,
    seqFreeAll,
    seqTag,
    seqEnd,
    seqSound,
    seqSWait,
    seqLabel,
    seqJmp,
    seqIf,
    seqJmpY,
    seqJmpN,
    seqKey,
    seqNop,
    seqResult,
    seqBGSound,
    seqEsc,
    seqLoadD,
    seqPlayD,
    seqInvalid
};

// The command word of each action type, in the order of TSeq_Action_Type.
extern const char* const Seq_AT_Str[20];

struct TSeq_Action {
    TSeq_Action_Type _Type = TSeq_Action_Type::seqInvalid;
    std::string Str;
    int32_t Int = -1;
};

struct TSeq_Char {
    std::string Name;
    bool Value = true; // the character is available
};

// The video manager the player opens its videos through. Unset: no video opens (each "play"
// reports that it cannot play) and nothing waits for one.
struct TSeqVideoHooks {
    // Opens a video, not looped, on the sequences' volume channel; its id, or -1.
    std::function<int32_t(const std::string& name)> AddVideo;
    // Whether the video plays.
    std::function<bool(int32_t id)> Playing;
    // Plays the video from its start and shows its picture on the element; the subtitle file
    // name is the video's own ".wri" beside it (the manager reads it for the formats that have
    // subtitles).
    std::function<void(int32_t id, const std::string& subtitles, TKGUI_Element* target)> Play;
    // Stops the video; with free, it is also closed.
    std::function<void(int32_t id, bool free)> StopVideo;
};
extern TSeqVideoHooks SeqVideoHooks;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_SEQ_VIDEO_HOOKS_FIELDS(X)                                                             \
    X(TSeqVideoHooks, AddVideo)                                                                    \
    X(TSeqVideoHooks, Playing)                                                                     \
    X(TSeqVideoHooks, Play)                                                                        \
    X(TSeqVideoHooks, StopVideo)

// The sequences' volume channel of the sound system.
constexpr int32_t kSeqVolumeChannel = 3;
// A script longer than this is not a sequence script.
constexpr size_t kSeqMaxScriptBytes = 1024 * 1024;

class TSeq {
public:
    // Takes the element's key presses (the element must outlive the player or be deleted with
    // the player freed first: the GUI restart frees it).
    TSeq(TKGUI_Element* Target, std::string Callback);
    ~TSeq();
    TSeq(const TSeq&) = delete;
    TSeq& operator=(const TSeq&) = delete;

    void Clear();
    // False when the file does not exist.
    bool LoadFromFile(const std::string& Filename);
    void LoadFromStream(TStream& Stream);
    void LoadFromText(const std::string& Text);
    // One action at most; true when the sequence has ended.
    bool Tick();
    void KeyPress(uint32_t VirtualKey);

    const std::vector<TSeq_Action>& Actions() const { return FActions; }
    const std::vector<TSeq_Char>& Chars() const { return FChars; }
    size_t VideoSlots() const { return FVideos.size(); }
    int32_t CurAct() const { return FCurAct; }
    bool KeyWait() const { return FKeyWait; }
    uint32_t LastKey() const { return FLastKey; }
    bool IfAns() const { return FIfAns; }
    bool IsFinished() const { return FIsFinished; }
    int32_t CurSound() const { return FCurSound; }
    int32_t BGSound() const { return FBGSound; }
    const std::string& Callback() const { return FCallback; }

private:
    void ParseActions();
    void doIf(const std::string& Query);
    void LoadVideo(const TSeq_Action& a);
    void PlayVideo(const TSeq_Action& a);
    void FreeSounds();
    bool VideoPlaying(int32_t slot) const;
    int32_t LoadSound(const std::string& FN, int32_t PrevID, bool Loop);

    std::vector<TSeq_Action> FActions;
    // One slot per distinct video name: the video's id, -1 while it is not open.
    std::vector<int32_t> FVideos;
    std::vector<TSeq_Char> FChars;
    int32_t FCurAct = -1;
    int32_t FCurVideo = -1;
    int32_t FCurSound = -1;
    int32_t FBGSound = -1;
    TKGUI_Element* FTarget = nullptr;
    std::string FCallback;
    bool FKeyWait = false;
    uint32_t FLastKey = 0;
    bool FIfAns = false;
    bool FIsFinished = false;
};

// The running player, or null.
extern std::unique_ptr<TSeq> SequenceFile;

// The localized name of a file under the videos folder: "videos\" + rest becomes VideosDir + rest
// when the archives hold that, else "videos" + LangDirExt2 + rest when the dubbing language
// differs and that exists, else "videos\" + rest. Other names stay as they are.
std::string GetVideoName(const std::string& Filename);
// The subtitle file of a video: its name with ".wri", localized like GetVideoName.
std::string GetNameWithVidDir(const std::string& N);
// A condition word "<name>_alive" (the name in lower case) as the character's name with its
// first letter in capitals; other words as they are.
std::string SeqCharacterName(const std::string& Word);

// One frame of the running sequence: its tick, and when it ended its callback and its end.
void SequenceFrame();
// QV_SEQ_RUN and QV_SEQ_FINISH in the game's Lua API (SequenceFrame is a frame service).
void BindSequenceLuaFunctions();

} // namespace kelm

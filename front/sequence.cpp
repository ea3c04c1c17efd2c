// The sequence player; see sequence.h.
#include "front/sequence.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/diag/debug_log.h"
#include "core/diag/serr.h"
#include "core/startup/global_init.h"
#include "core/startup/language_choice.h"
#include "core/text/file_hooks.h"
#include "core/text/number_words.h"
#include "core/text/stream.h"
#include "core/text/string_list.h"
#include "front/campaign_screen.h"
#include "front/main_window.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "platform/ascii_text.h"
#include "platform/path.h"
#include "platform/utf.h"
#include "sail/campaign/camp_save.h"
#include "sail/world/global_data.h"
#include "sound/game_sounds.h"
#include "sound/oal_sound_system.h"
#include "video/ascii_video.h"

#include <algorithm>
#include <array>
#include <exception>
#include <lua5.2/lua.h>

namespace kelm {

// Turns the text of a sequence script into a flat list of actions and runs that list one action
// per frame. LoadFromText reads each line by its command word, then ParseActions turns jump labels
// into list indices and looks up the characters that conditions name. Tick holds the control flow:
// FCurAct is the next action, and -1 means the script is over and only its last speech may still
// sound. KeyPress arrives between ticks and changes the same state, so it can end a wait or move
// FCurAct. SequenceFrame drives the global player and QV_SEQ_RUN replaces it.
const char* const Seq_AT_Str[20] = {
    "load", "play",  "free",  "freeall", "tag", "end",    "sound",   "s_wait",    "label", "jmp",
    "if",   "jmp_y", "jmp_n", "key",     "nop", "result", "bgsound", "esc_entry", "loadd", "playd"};

TSeqVideoHooks SeqVideoHooks;
std::unique_ptr<TSeq> SequenceFile;

namespace {

// Names are compared exactly, and the text of an "if" keeps its case, so "k_up" is a key while
// "K_UP" would be taken for a character.
struct TSeqKey {
    const char* name;
    uint32_t code;
};
// The key names of conditions with their virtual-key codes.
constexpr std::array<TSeqKey, 7> kSeqKeys{{{"k_down", 40},
                                           {"k_up", 38},
                                           {"k_left", 37},
                                           {"k_right", 39},
                                           {"k_enter", 13},
                                           {"k_esc", 27},
                                           {"k_end", 35}}};
constexpr uint32_t kKeyEscape = 27;
constexpr uint32_t kKeyEnd = 35;

// Decides for both ParseActions and doIf whether a condition is a key or a character; null means a
// character.
const TSeqKey* KeyNamed(const std::string& name) {
    for (const TSeqKey& k : kSeqKeys)
        if (name == k.name) return &k;
    return nullptr;
}

// Only the text is lowered, so the start must be passed in lower case.
bool StartsWithCaseBlind(const std::string& text, const std::string& start) {
    return text.size() >= start.size() &&
           platform::AsciiLower(text.substr(0, start.size())) == start;
}

// Null while there is no sound system; callers test for it.
TOALSoundSystem* Sounds() {
    return OALSoundSystem.get();
}

} // namespace

// "anna_alive" gives "Anna". A bare "_alive" is returned as it is, because a name must be left
// once the suffix is cut; name[0] relies on that.
std::string SeqCharacterName(const std::string& Word) {
    static const std::string suffix = "_alive";
    if (Word.size() <= suffix.size() ||
        Word.compare(Word.size() - suffix.size(), suffix.size(), suffix) != 0)
        return Word;
    std::string name = Word.substr(0, Word.size() - suffix.size());
    // A name that already has a capital is not a condition word of this form: "Anna_alive" stays
    // whole.
    if (platform::AsciiLower(name) != name) return Word;
    name[0] = platform::AsciiUpperChar(name[0]);
    return name;
}

// The cut of 7 is the length of "videos\". LangDirExt2 is joined with no separator added, so it
// has to bring its own backslash. The last fallback is not checked against the archives; a missing
// file shows up only when it is opened.
std::string GetVideoName(const std::string& Filename) {
    if (!StartsWithCaseBlind(Filename, "videos\\")) return Filename;
    const std::string rest = Filename.substr(7);
    if (DoesGamePakFileExist(VideosDir + rest)) return VideosDir + rest;
    if (LangDirExt != LangDirExt2 && DoesGamePakFileExist("videos" + LangDirExt2 + rest))
        return "videos" + LangDirExt2 + rest;
    return "videos\\" + rest;
}

std::string GetNameWithVidDir(const std::string& N) {
    // The extension changes before the search, so the archives are asked for the subtitle file and
    // not for the video: "videos\a.avi" looks for "a.wri" in the localized folders.
    const std::string wri = platform::ChangeFileExtension(N, ".wri");
    if (!StartsWithCaseBlind(wri, "videos")) return wri;
    const std::string rest = wri.size() > 7 ? wri.substr(7) : std::string();
    if (DoesGamePakFileExist(VideosDir + rest)) return VideosDir + rest;
    if (DoesGamePakFileExist("Videos" + LangDirExt2 + rest)) return "Videos" + LangDirExt2 + rest;
    return wri;
}

// The key callback captures this, so the player has to stay at one address while the element holds
// it; copying is deleted for the class. A null target is accepted and simply delivers no keys.
TSeq::TSeq(TKGUI_Element* Target, std::string Callback)
    : FTarget(Target), FCallback(std::move(Callback)) {
    if (FTarget)
        FTarget->SetICallback_KeyPress([this](TKGUI_Element*, uint32_t key) { KeyPress(key); });
    Clear();
}

TSeq::~TSeq() {
    Clear();
    // The element may live on; it must not call into a freed player.
    if (FTarget) FTarget->SetICallback_KeyPress(nullptr);
}

// Leaves the two ids as they are. Clear and KeyPress set them to -1 afterwards, or the same sounds
// would be freed a second time.
void TSeq::FreeSounds() {
    if (TOALSoundSystem* s = Sounds()) {
        if (FCurSound >= 0) s->FreeSound(FCurSound);
        if (FBGSound >= 0) s->FreeSound(FBGSound);
    }
}

// Back to the state of a new player, with target and callback kept. The sounds are freed before
// their ids are reset, and the videos are closed, not just stopped, before the slots go.
void TSeq::Clear() {
    FIsFinished = false;
    FreeSounds();
    FCurAct = -1;
    FCurSound = -1;
    FCurVideo = -1;
    FBGSound = -1;
    FKeyWait = false;
    FLastKey = 0;
    FIfAns = false;
    FActions.clear();
    for (int32_t id : FVideos)
        if (id >= 0 && SeqVideoHooks.StopVideo) SeqVideoHooks.StopVideo(id, true);
    FVideos.clear();
    FChars.clear();
}

bool TSeq::LoadFromFile(const std::string& Filename) {
    std::string name = Filename;
    // Must come before GetVideoName, which knows the folder only with a backslash: "videos/x"
    // becomes "videos\x".
    std::replace(name.begin(), name.end(), '/', '\\');
    name = GetVideoName(name);
    std::unique_ptr<TStream> stream = CustomFileLoader ? CustomFileLoader(name, false) : nullptr;
    // A missing file leaves the script loaded before untouched, since Clear runs only in
    // LoadFromText.
    if (!stream) return false;
    LoadFromStream(*stream);
    return true;
}

void TSeq::LoadFromStream(TStream& Stream) {
    std::string text = ReadToEnd(Stream, kSeqMaxScriptBytes);
    LoadFromText(text);
}

// Lines whose first word is not a command, blank lines among them, add no action, so jump targets
// count actions and not script lines.
void TSeq::LoadFromText(const std::string& Text) {
    Clear();
    // Slot names while loading; the slots hold video ids afterwards.
    std::vector<std::string> names;
    // Lines end at CR LF, CR or LF, as the game's text lists take them.
    const std::vector<std::string> lines = SplitTextLines(
        Text.size() > kSeqMaxScriptBytes ? Text.substr(0, kSeqMaxScriptBytes) : Text);
    for (const std::string& line : lines) {
        const std::string S = platform::TrimBlanks(line);
        // For the line Play "Videos\Intro.avi" First is play, RestA is Videos\Intro.avi without
        // the quotes, and Rest is the same in lower case.
        std::string First, RestA, Rest;
        const size_t blank = S.find(' ');
        if (blank != std::string::npos) {
            First = platform::AsciiLower(S.substr(0, blank));
            RestA = S.substr(blank + 1);
            std::erase(RestA, '"');
            Rest = platform::AsciiLower(RestA);
        } else {
            First = platform::AsciiLower(S);
        }
        const auto* word = std::find_if(std::begin(Seq_AT_Str), std::end(Seq_AT_Str),
                                        [&](const char* w) { return First == w; });
        if (word == std::end(Seq_AT_Str)) continue;
        TSeq_Action a;
        // The position in the word table is the enum value: "key" stands at index 13, which is
        // seqKey. A word added to one must go to the same place in the other.
        a._Type = static_cast<TSeq_Action_Type>(word - std::begin(Seq_AT_Str));
        switch (a._Type) {
        case TSeq_Action_Type::seqLoad:
        case TSeq_Action_Type::seqPlay:
        case TSeq_Action_Type::seqFree:
        case TSeq_Action_Type::seqLoadD:
        case TSeq_Action_Type::seqPlayD: {
            a.Str = Rest;
            // Equal names share a slot: load a, load b, play a get the slots 0, 1, 0. Comparing
            // the lowered text makes spellings that differ only in case the same video.
            auto at = std::find(names.begin(), names.end(), Rest);
            if (at == names.end()) at = names.insert(names.end(), Rest);
            a.Int = static_cast<int32_t>(at - names.begin());
            break;
        }
        case TSeq_Action_Type::seqTag:
        case TSeq_Action_Type::seqSound:
        case TSeq_Action_Type::seqLabel:
        case TSeq_Action_Type::seqJmp:
        case TSeq_Action_Type::seqJmpY:
        case TSeq_Action_Type::seqJmpN:
        case TSeq_Action_Type::seqBGSound:
            a.Str = Rest;
            break;
        case TSeq_Action_Type::seqIf:
            // The case is kept because SeqCharacterName tells "anna_alive" from a word with
            // capitals by it.
            a.Str = RestA;
            break;
        case TSeq_Action_Type::seqResult: {
            int32_t value = 0;
            // Text that is not a number counts as the answer 0.
            a.Int = TryStrToInt(Rest, value) ? value : 0;
            break;
        }
        case TSeq_Action_Type::seqEsc:
            a.Int = 1;
            break;
        default:
            break;
        }
        FActions.push_back(std::move(a));
    }
    // Loading a script opens no video; "load" or the first "play" fills the slot.
    FVideos.assign(names.size(), -1);
    // Runs once the list is complete, so that a jump can find a label further down.
    ParseActions();
    // An empty script keeps -1, and the first Tick reports its end.
    if (!FActions.empty()) FCurAct = 0;
}

// Afterwards the Int of a jump is an index into FActions, and FChars holds one entry for each
// character tested.
void TSeq::ParseActions() {
    for (TSeq_Action& a : FActions) {
        if (a._Type == TSeq_Action_Type::seqJmp || a._Type == TSeq_Action_Type::seqJmpY ||
            a._Type == TSeq_Action_Type::seqJmpN) {
            const auto label = std::find_if(FActions.begin(), FActions.end(), [&](const auto& l) {
                return l._Type == TSeq_Action_Type::seqLabel && l.Str == a.Str;
            });
            // The first of several equal labels wins. A missing label gives -1, so taking that
            // jump ends the script once the current speech is over.
            a.Int = label == FActions.end() ? -1 : static_cast<int32_t>(label - FActions.begin());
        } else if (a._Type == TSeq_Action_Type::seqIf && !KeyNamed(a.Str)) {
            const std::string name = SeqCharacterName(a.Str);
            if (std::none_of(FChars.begin(), FChars.end(),
                             [&](const TSeq_Char& c) { return c.Name == name; }))
                FChars.push_back({name, true});
        }
    }
    // With no campaign save, or one whose mission is not above 0, the characters keep their
    // initial true and count as alive.
    if (FChars.empty() || !akt_save || akt_save->mission <= 0) return;
    try {
        load_global_data(ProfilesPath + platform::Utf16ToUtf8(Profile()) + "\\CampaignSaves\\" +
                             akt_save->fname + ".txt",
                         0);
    } catch (const std::exception& e) {
        // A broken campaign file leaves what was read; the characters not in it count as gone.
        SError("TSEQ", e.what(), nullptr);
    }
    for (TSeq_Char& c : FChars) {
        // Alive means that the character's set in the loaded campaign data is not empty.
        c.Value = get_global_character_set_size(c.Name, 0) > 0;
        DebugLog(LOG_DX, "Sequence: the character " + c.Name + (c.Value ? " is" : " is not") +
                             " in " + akt_save->fname);
    }
}

// False as well for a slot that is not open or a hook that is unset, so Tick does not wait for a
// video that cannot end.
bool TSeq::VideoPlaying(int32_t slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= FVideos.size()) return false;
    const int32_t id = FVideos[static_cast<size_t>(slot)];
    return id >= 0 && SeqVideoHooks.Playing && SeqVideoHooks.Playing(id);
}

// An open slot is left alone, so "load" followed by "play" opens the video once.
void TSeq::LoadVideo(const TSeq_Action& a) {
    if (a.Int < 0 || static_cast<size_t>(a.Int) >= FVideos.size()) return;
    int32_t& slot = FVideos[static_cast<size_t>(a.Int)];
    if (slot >= 0 || !SeqVideoHooks.AddVideo) return;
    // Brings any negative result to -1, the mark of a closed slot.
    slot = std::max(SeqVideoHooks.AddVideo(GetVideoName(a.Str)), -1);
}

// The video before is stopped but stays open, so a later "play" can reuse its slot.
void TSeq::PlayVideo(const TSeq_Action& a) {
    if (FCurVideo >= 0 && static_cast<size_t>(FCurVideo) < FVideos.size()) {
        const int32_t id = FVideos[static_cast<size_t>(FCurVideo)];
        if (id >= 0 && SeqVideoHooks.StopVideo) SeqVideoHooks.StopVideo(id, false);
    }
    if (a.Int >= 0) LoadVideo(a);
    const int32_t id =
        a.Int >= 0 && static_cast<size_t>(a.Int) < FVideos.size() ? FVideos[size_t(a.Int)] : -1;
    // A video that cannot open is reported and the script goes on with its next action; FCurVideo
    // keeps its old value.
    if (id < 0) {
        SError("TSEQ", "Unable To Play Video <" + GetVideoName(a.Str) + ">", nullptr);
        return;
    }
    if (SeqVideoHooks.Play) SeqVideoHooks.Play(id, GetNameWithVidDir(a.Str), FTarget);
    FCurVideo = a.Int;
}

// The previous sound is freed first, even if the new one then fails to load. The caller must store
// the result over the old id, which is no longer valid.
int32_t TSeq::LoadSound(const std::string& FN, int32_t PrevID, bool Loop) {
    TOALSoundSystem* s = Sounds();
    if (PrevID >= 0 && s) s->FreeSound(PrevID);
    std::string name = FN;
    if (StartsWithCaseBlind(FN, "videos\\")) {
        const std::string ext = platform::FileExtension(FN);
        // "videos\anna.ogg" has 15 characters; less 7 for the folder and 4 for the extension,
        // "anna" remains. The folder is put back only when neither sound archive has the name
        // under "videos".
        std::string bare = FN.substr(7, FN.size() - 7 - ext.size());
        if (!GetSndExistsEXT(SoundPak_Dir.get(), bare, "videos", ext) &&
            !GetSndExistsEXT(SoundPak.get(), bare, "videos", ext))
            bare = "videos\\" + bare;
        name = bare + ext;
    }
    if (!s || !CustomFileLoader) return -1;
    std::unique_ptr<TStream> stream = CustomFileLoader(name, false);
    if (!stream) return -1;
    int32_t id = -1;
    if (platform::AsciiLower(platform::FileExtension(name)) == ".ogg")
        // Streamed: the sound keeps its stream and frees it with itself.
        id = s->LoadOGGStream(stream, Loop, kSeqVolumeChannel, "", true);
    else
        id = s->LoadWavStream(*stream, Loop, kSeqVolumeChannel, "");
    // Starts at once and does not hold the script; "s_wait" does that for speech.
    if (id >= 0) s->PlaySound(id, 0, 0, 0);
    return id;
}

// A key that matches is used up: after Up (38), "if k_up" answers true and sets FLastKey to 0, so
// repeating the test answers false. A key that does not match stays for the next test, which lets
// a script try several in turn.
void TSeq::doIf(const std::string& Query) {
    if (const TSeqKey* key = KeyNamed(Query)) {
        FIfAns = FLastKey == key->code;
        if (FIfAns) FLastKey = 0;
        return;
    }
    const std::string name = SeqCharacterName(Query);
    const auto c = std::find_if(FChars.begin(), FChars.end(),
                                [&](const TSeq_Char& ch) { return ch.Name == name; });
    // ParseActions entered every condition that is not a key, so the character is found here.
    if (c != FChars.end()) FIfAns = c->Value;
}

// The checks stand in order: the script's end, a key wait, a playing video, then one action. Those
// that wait return false and leave FCurAct alone.
bool TSeq::Tick() {
    bool result = false;
    if (FCurAct == -1) {
        TOALSoundSystem* s = Sounds();
        // Only the speech delays the end; the looping background sound would never finish.
        result = !(FCurSound >= 0 && s && s->SoundPlaying(FCurSound));
    }
    FIsFinished = result;
    if (result || FKeyWait || FCurAct == -1) return result;
    // No action runs during a video, so a sound meant to accompany it has to stand before its
    // "play".
    if (VideoPlaying(FCurVideo)) return false;
    // Also the way out after Escape in a script without an escape entry, as KeyPress then sets
    // FCurAct to the size of the list.
    if (static_cast<size_t>(FCurAct) >= FActions.size()) {
        FCurAct = -1;
        return true;
    }
    // Cleared for each action; "loadd" and "playd" set it before the call, so it is in force while
    // the video opens.
    ASCII_DOUBLE = false;
    const TSeq_Action& a = FActions[static_cast<size_t>(FCurAct)];
    switch (a._Type) {
    case TSeq_Action_Type::seqLoadD:
        ASCII_DOUBLE = true;
        LoadVideo(a);
        break;
    case TSeq_Action_Type::seqLoad:
        LoadVideo(a);
        break;
    case TSeq_Action_Type::seqPlayD:
        ASCII_DOUBLE = true;
        PlayVideo(a);
        break;
    case TSeq_Action_Type::seqPlay:
        PlayVideo(a);
        break;
    case TSeq_Action_Type::seqFree:
        if (a.Int >= 0 && static_cast<size_t>(a.Int) < FVideos.size()) {
            int32_t& slot = FVideos[static_cast<size_t>(a.Int)];
            if (slot >= 0 && SeqVideoHooks.StopVideo) SeqVideoHooks.StopVideo(slot, true);
            // Marks the slot closed, so a later "play" opens the video again.
            slot = -1;
        }
        break;
    case TSeq_Action_Type::seqSound:
        FCurSound = LoadSound(a.Str, FCurSound, false);
        break;
    case TSeq_Action_Type::seqBGSound:
        FBGSound = LoadSound(a.Str, FBGSound, true);
        break;
    case TSeq_Action_Type::seqSWait:
        // Returns without advancing, so the same action is asked again next frame.
        if (FCurSound >= 0 && Sounds() && Sounds()->SoundPlaying(FCurSound)) return false;
        break;
    case TSeq_Action_Type::seqJmp:
        // The jump lands on the label itself, which takes a frame of its own: with the label at 4,
        // the next tick does nothing but move to 5.
        FCurAct = a.Int;
        return false;
    case TSeq_Action_Type::seqIf:
        doIf(a.Str);
        break;
    case TSeq_Action_Type::seqJmpY:
    case TSeq_Action_Type::seqJmpN:
        // One test for both jumps: "jmp_y" is taken on true, "jmp_n" on false.
        if (FIfAns == (a._Type == TSeq_Action_Type::seqJmpY)) {
            FCurAct = a.Int;
            return false;
        }
        break;
    case TSeq_Action_Type::seqKey:
        // FCurAct still advances below, so the key press resumes at the action after "key".
        FKeyWait = true;
        break;
    case TSeq_Action_Type::seqResult:
        VideoCurrentAnswer = a.Int;
        break;
    case TSeq_Action_Type::seqEnd:
        result = true;
        break;
    default:
        break;
    }
    ++FCurAct;
    return result;
}

// Every key ends a wait. Only keys other than Escape and End are remembered for conditions.
void TSeq::KeyPress(uint32_t VirtualKey) {
    FKeyWait = false;
    if (VirtualKey != kKeyEscape && VirtualKey != kKeyEnd) {
        FLastKey = VirtualKey;
        return;
    }
    FreeSounds();
    if (FCurVideo >= 0 && static_cast<size_t>(FCurVideo) < FVideos.size()) {
        const int32_t id = FVideos[static_cast<size_t>(FCurVideo)];
        if (id >= 0 && SeqVideoHooks.StopVideo) SeqVideoHooks.StopVideo(id, false);
    }
    FCurSound = -1;
    FCurVideo = -1;
    FBGSound = -1;
    const auto esc = std::find_if(FActions.begin(), FActions.end(), [](const TSeq_Action& a) {
        return a._Type == TSeq_Action_Type::seqEsc;
    });
    // Without an escape entry the search gives the list's size, say 12 for 12 actions, and the
    // next Tick ends the sequence.
    FCurAct = static_cast<int32_t>(esc - FActions.begin());
}

void SequenceFrame() {
    if (!SequenceFile) return;
    try {
        if (!SequenceFile->Tick()) return;
        // The player goes first: its callback may start the next sequence.
        const std::unique_ptr<TSeq> done = std::move(SequenceFile);
        DebugLog(LOG_DX, "Sequence ended with the answer " + std::to_string(VideoCurrentAnswer));
        if (!done->Callback().empty()) RunInGameLua(done->Callback());
    } catch (const std::exception& e) {
        SError("TSEQ", e.what(), nullptr);
    }
}

namespace {

int QV_SEQ_RUN(lua_State* L) {
    const int32_t id = LuaInt(L, 1);
    TKGUI_Element* target = KGUI_Registry.GetElement(id);
    if (!target) {
        SError("QV_SEQ_RUN", "Unable to find Element with ID <" + std::to_string(id) + ">", L);
        return 0;
    }
    const std::string file = LuaText(L, 2);
    // The old player must be gone before the new one is built: its destructor clears the element's
    // key callback and would otherwise remove the one just set on the same element.
    SequenceFile.reset();
    SequenceFile = std::make_unique<TSeq>(target, LuaText(L, 3));
    if (!SequenceFile->LoadFromFile(file)) {
        // No player is left after a failed load, so the Lua callback does not run.
        SequenceFile.reset();
        SError("QV_SEQ_RUN", "Unable to load SEQ <" + file + ">", L);
        return 0;
    }
    DebugLog(LOG_DX, "Sequence " + file + " plays");
    return 0;
}

int QV_SEQ_FINISH(lua_State*) {
    if (!SeqOnFinish) return 0;
    // Taken out and cleared before the call, so that the function may set a new SeqOnFinish.
    const std::function<void()> next = std::move(SeqOnFinish);
    SeqOnFinish = nullptr;
    next();
    return 0;
}

} // namespace

void BindSequenceLuaFunctions() {
    SetLuaApiFunction("QV_SEQ_RUN", QV_SEQ_RUN);
    SetLuaApiFunction("QV_SEQ_FINISH", QV_SEQ_FINISH);
}

} // namespace kelm

// The saved game archive.
#include "session/control/saved_game.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/pak_writer.h"
#include "core/startup/global_init.h"
#include "core/text/file_hooks.h"
#include "core/text/lang_texts.h"
#include "map/hex_map.h"
#include "map/terrain_preparation.h"
#include "pictures/color_profile.h"
#include "pictures/draw_data.h"
#include "pictures/ground_sectors.h"
#include "platform/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/path.h"
#include "platform/utf.h"
#include "rules/game_data.h"
#include "sail/compiler/driver.h"
#include "sail/runtime/script_state.h"
#include "sail/runtime/threads.h"
#include "sail/runtime/unit_identifiers.h"
#include "session/control/game_session.h"
#include "session/control/saved_sections.h"
#include "session/game_clock.h"
#include "session/mission/map_stream.h"
#include "session/mission/mission_load.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace kelm {

// ReadDialogsLog empties this list first and moves the new entries in only after the last one is
// parsed, so a refused file leaves it empty, not partly filled.
std::vector<TDialogLog> DialogsLog;
TSavedGameHooks SavedGameHooks;
// save_game fills this from the exception it catches; save_game_archive throws instead and does
// not touch it.
std::string LastSaveError;

namespace {

namespace fs = std::filesystem;

const char kDialogsHeader[] = "Dialogs Log 1.0";
// The files of a save that its quick-restart copy carries.
const char* const kQuickFiles[] = {"description.txt", "input.txt",       "sail.txt",   "map.bin2",
                                   "nodes.bin",       "unit_idents.txt", "dialogs.bin"};

// Writes the lowest byte first, whatever the machine's byte order. The shifts work on the unsigned
// value: 300 becomes 2C 01 00 00 and -1 becomes four bytes FF. TByteReader::i32 is the exact
// reverse.
void put32(std::vector<uint8_t>& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// A cursor over bytes it does not own: the vector must outlive the reader. Each read calls need()
// before it touches a byte, so at_ cannot pass the end and left() cannot wrap below zero.
class TByteReader {
public:
    explicit TByteReader(const std::vector<uint8_t>& b) : b_(b) {}
    size_t left() const { return b_.size() - at_; }
    // Compares with the bytes that remain instead of adding n to the position, so a huge n cannot
    // overflow the test.
    void need(size_t n) const {
        if (left() < n) throw ESaveError("Load hits error. (dialogs.bin is cut short)");
    }
    uint8_t u8() {
        need(1);
        return b_[at_++];
    }
    uint16_t u16() {
        need(2);
        // Low byte first: the bytes 34 12 give 1234 in hexadecimal.
        const auto v = static_cast<uint16_t>(b_[at_] | (b_[at_ + 1] << 8));
        at_ += 2;
        return v;
    }
    int32_t i32() {
        need(4);
        // Assembled unsigned, so a top byte of 80 hexadecimal or more reaches the sign bit without
        // a signed shift; FF FF FF FF comes back as -1.
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(b_[at_ + static_cast<size_t>(i)]) << (8 * i);
        at_ += 4;
        return static_cast<int32_t>(v);
    }
    std::string bytes(size_t n) {
        need(n);
        std::string s(b_.begin() + static_cast<std::ptrdiff_t>(at_),
                      b_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
        at_ += n;
        return s;
    }

private:
    const std::vector<uint8_t>& b_;
    size_t at_ = 0;
};

// The slash is added after the path is resolved, so callers can append a folder or file name
// directly.
std::string profile_folder() {
    return platform::ResolvePath(ProfilesPath + platform::Utf16ToUtf8(Profile())) + "/";
}

// A word of the description: quoted when empty or holding a blank.
std::string word(const std::string& w) {
    // Without the quotes an empty name would vanish between two blanks, and the reader would take
    // the following word as its value. CAMPAIGN "" x stays three words when description_words
    // splits it.
    if (w.empty() || w.find_first_of(" \t") != std::string::npos) return "\"" + w + "\"";
    return w;
}

// The order of the lines matters, because load_game_files acts on each keyword as it meets it.
// MISSION has to precede MAP, or the load is refused, and COLDEF and PNGOVER have to precede MAP
// because the map step uses both values.
std::string description_text() {
    std::vector<std::string> lines;
    // Joins the words with single blanks and drops a line that came out empty. A quoted empty word
    // still counts as text, so its line is kept.
    const auto add = [&](const std::vector<std::string>& words) {
        std::string l;
        for (const std::string& w : words)
            l += (l.empty() ? "" : " ") + w;
        if (!l.empty()) lines.push_back(l);
    };
    if (!current_camp_save.empty()) {
        std::vector<std::string> l;
        // An answer of 1 is left out because the loader presets 1 before it reads. An answer of 3
        // gives a line that starts "ANSWER 3 CAMPAIGN".
        if (current_answer > 1) l = {"ANSWER", std::to_string(current_answer)};
        l.insert(l.end(), {"CAMPAIGN", word(akt_camp), word(current_camp_save)});
        add(l);
    }
    std::vector<std::string> m;
    // The keyword is the reverse of the variable: it is written while the switch is off, and the
    // loader presets the switch to on and clears it when it meets the word.
    if (!vypnout_animace_stromu) m.push_back("ANIMTREES");
    if (skirmish_single_xp) m.push_back("SKIRMISH_SINGLE_XP");
    m.insert(m.end(), {"MISSION", word(mission_name)});
    add(m);
    if (unit_identifiers_exist()) add({"UNIT_IDENTIFIERS", "unit_idents.txt"});
    std::vector<std::string> io;
    // save_game_archive writes input.txt under this same condition; the two must stay alike, or
    // the description would name a file that the save does not hold.
    if (!current_input.empty() && SavedGameHooks.save_global_data)
        io.insert(io.end(), {"INPUT_FILE", "input.txt"});
    if (!current_output.empty()) io.insert(io.end(), {"OUTPUT_FILE", word(current_output)});
    // The colour file and the override picture end their lines also when there is none: the
    // name is then the quoted empty word, which the reader passes over.
    if (!Lastcoldef.empty()) io.push_back("COLDEF");
    io.push_back(word(Lastcoldef));
    add(io);
    std::vector<std::string> png;
    if (!LastPNGOverride.empty()) png.push_back("PNGOVER");
    png.push_back(word(LastPNGOverride));
    add(png);
    // The name is map.txt although save_game_archive stores the map as map.bin2; on loading,
    // load_map_file gets this name together with stack_has as its existence test.
    add({"MAP", "map.txt"});
    add({"SAIL", "sail.txt"});
    std::vector<std::string> d;
    if (sejvovano) d.push_back("SAVED_AND_LOADED");
    d.insert(d.end(), {"DIALOGS", "dialogs.bin"});
    add(d);
    if (GamePausedByUser) add({"GAMEWASPAUSED"});
    // The loader refuses a description without this word, which is how it notices a text that was
    // cut short.
    add({"END_OF_SAVE"});
    std::string text = "SAVE\r\n";
    for (const std::string& l : lines)
        text += "  " + l + "\r\n";
    return text;
}

// The words of a description; a quoted word may hold blanks.
std::vector<std::string> description_words(const std::vector<uint8_t>& bytes) {
    // Line ends count as blanks, so the result is one flat list in which a keyword is followed by
    // its values. ReadUnitIdentifiers relies on the same splitting for its pairs.
    std::vector<std::string> words;
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        // The bytes are unsigned, so a character above 127 reaches isspace as a valid argument and
        // not as a negative number.
        while (i < n && std::isspace(bytes[i]))
            ++i;
        if (i >= n) break;
        std::string w;
        if (bytes[i] == '"') {
            ++i;
            // A line feed also ends a quoted word, so a missing closing quote swallows the rest of
            // one line at most. Two quotes with nothing between them give an empty word, which is
            // kept.
            while (i < n && bytes[i] != '"' && bytes[i] != '\n')
                w += static_cast<char>(bytes[i++]);
            if (i < n && bytes[i] == '"') ++i;
        } else {
            while (i < n && !std::isspace(bytes[i]))
                w += static_cast<char>(bytes[i++]);
        }
        words.push_back(std::move(w));
    }
    return words;
}

// An unset hook counts as "not there", so callers need no test of their own.
bool stack_has(const std::string& name) {
    return GameFileHooks.Exists && GameFileHooks.Exists(name);
}

// Reads through the game's file hooks, so the name is one the archive stack knows and not a disk
// path. An unset hook and a failed read raise the same error.
std::vector<uint8_t> read_game_file(const std::string& name) {
    std::vector<uint8_t> bytes;
    if (!GameFileHooks.ReadFile || !GameFileHooks.ReadFile(name, false, bytes))
        throw ESaveError("Load hits error. (" + name + " is missing)");
    return bytes;
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    platform::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The quick-restart save's files into the folder: from "___tmp.qvp" (an entry it lacks is
// skipped), else from the folder "___tmp" (each must be there).
void copy_quick_save(const std::string& folder) {
    const std::string saves = GameSavesFolder();
    fs::create_directories(folder);
    // The packed form wins when both forms exist; the return below keeps the folder's files from
    // being copied over it.
    if (fs::exists(saves + "___tmp.qvp")) {
        TPak pak("QuickSavePak", "", "|" + saves + "___tmp");
        for (const char* f : kQuickFiles)
            if (auto body = pak.GetMemAndReadFile(f)) write_bytes(folder + f, *body);
        return;
    }
    for (const char* f : kQuickFiles)
        fs::copy_file(saves + "___tmp/" + f, folder + f, fs::copy_options::overwrite_existing);
}

// Rebuilds "___tmp.qvp" from the save's "QuickSave\" files.
void rebuild_quick_save(bool FromPak, const std::string& save_path) {
    const std::string saves = GameSavesFolder();
    const std::string folder = saves + "___tmp/";
    fs::create_directories(folder);
    // A save may hold the quick-restart map only as map.bin. The loop then reads and writes that
    // name in place of map.bin2, so the rebuilt save keeps the form it had.
    const bool only_bin = !stack_has(save_path + "QuickSave\\map.bin2");
    for (const char* f : kQuickFiles) {
        std::string name = f;
        if (only_bin && name == "map.bin2") name = "map.bin";
        // A file that cannot be read is skipped and not treated as an error: input.txt and
        // unit_idents.txt, for example, are written only when the game has something to put in
        // them.
        std::vector<uint8_t> bytes;
        if (GameFileHooks.ReadFile &&
            GameFileHooks.ReadFile(save_path + "QuickSave\\" + name, false, bytes))
            write_bytes(folder + name, bytes);
    }
    // From a folder-form save the files stay unpacked in "___tmp", the place copy_quick_save turns
    // to when there is no "___tmp.qvp".
    if (FromPak) {
        PackFolder(folder, saves + "___tmp.qvp");
        fs::remove_all(folder);
    }
    // load_game_files cleared this flag at its start; setting it again makes the next save_game
    // into GameSaves carry the rebuilt files.
    was_quicksaved = true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The dialogue log

void InitDialogsLog() {
    DialogsLog.clear();
}

std::vector<uint8_t> DialogsLogBytes() {
    // sizeof counts the closing zero of the literal, hence the minus one: the header is 15
    // characters. An empty log therefore gives 20 bytes, namely the length byte, the header and a
    // count of zero.
    constexpr size_t header = sizeof kDialogsHeader - 1;
    std::vector<uint8_t> out(1 + header);
    out[0] = static_cast<uint8_t>(header);
    std::copy(kDialogsHeader, kDialogsHeader + header, out.begin() + 1);
    put32(out, static_cast<int32_t>(DialogsLog.size()));
    for (const TDialogLog& e : DialogsLog) {
        // A text longer than the 16-bit length holds is cut at a whole character.
        const size_t chars = std::min<size_t>(e.Text.size(), 0xFFFF / 2);
        out.push_back(static_cast<uint8_t>((chars * 2) & 0xFF));
        out.push_back(static_cast<uint8_t>((chars * 2) >> 8));
        for (size_t i = 0; i < chars; ++i) {
            out.push_back(static_cast<uint8_t>(e.Text[i] & 0xFF));
            out.push_back(static_cast<uint8_t>(e.Text[i] >> 8));
        }
        // ReadDialogsLog reads the four values back in exactly this order, and nothing in the
        // bytes marks which is which.
        for (int32_t v : {e.LogType, e.LogAction, e.Param1, e.Param2})
            put32(out, v);
    }
    return out;
}

void ReadDialogsLog(const std::vector<uint8_t>& bytes) {
    InitDialogsLog();
    TByteReader r(bytes);
    // An empty file is accepted as an empty log; without this test u8() would raise the error for
    // a file cut short.
    if (r.left() == 0) return;
    // A header longer than the file is as foreign as any other: the log stays empty.
    const size_t header_length = r.u8();
    if (header_length > r.left()) return;
    const std::string header = r.bytes(header_length);
    if (header != kDialogsHeader) return;
    // The 18 bytes below are the 16-bit length and four 32-bit values of an entry with no text.
    // The product is taken in 64 bits, so a count near the 32-bit limit cannot wrap round and
    // pass.
    const int32_t count = r.i32();
    // Every entry takes at least 18 bytes.
    if (count < 0 || static_cast<uint64_t>(count) * 18 > r.left())
        throw ESaveError("Load hits error. (dialogs.bin counts " + std::to_string(count) +
                         " entries)");
    std::vector<TDialogLog> log;
    // The count has already been held against the remaining bytes, so a false one cannot ask for a
    // huge block here: 1000 entries need at least 18000 bytes in the file.
    log.reserve(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        TDialogLog e;
        const uint16_t len = r.u16();
        const std::string text = r.bytes(len);
        // An odd last byte is dropped: 5 bytes give 2 characters. The reader has moved past all 5
        // by then, so the values that follow are still read from the right place.
        for (size_t i = 0; i + 1 < text.size(); i += 2)
            e.Text.push_back(static_cast<char16_t>(static_cast<uint8_t>(text[i]) |
                                                   (static_cast<uint8_t>(text[i + 1]) << 8)));
        e.LogType = r.i32();
        e.LogAction = r.i32();
        e.Param1 = r.i32();
        e.Param2 = r.i32();
        log.push_back(std::move(e));
    }
    DialogsLog = std::move(log);
}

void save_DialogsLog(const std::string& file) {
    write_bytes(file, DialogsLogBytes());
}

// Takes a name for the game's file hooks, while save_DialogsLog takes a disk path; the two
// arguments are not interchangeable.
void load_DialogsLog(const std::string& file) {
    ReadDialogsLog(read_game_file(file));
}

// ---------------------------------------------------------------------------------------------
// The script's unit identifiers

void save_unit_identifiers(const std::string& file) {
    // Names go through word(), so one that holds a blank is still a single word when
    // ReadUnitIdentifiers splits the text.
    std::string text = "UNIT_IDENTIFIERS\r\n";
    for (const auto& [name, unit] : unit_identifier_list())
        text += "  " + word(name) + " " + std::to_string(unit) + "\r\n";
    text += "END_OF_UNIT_IDENTIFIERS\r\n";
    platform::WriteFileAtomically(file, text);
}

void ReadUnitIdentifiers(const std::vector<uint8_t>& bytes) {
    const std::vector<std::string> words = description_words(bytes);
    std::vector<std::pair<std::string, int32_t>> list;
    // Starts behind the heading word, which is passed over without being compared. An empty file
    // has no words at all and fails at the first test in the loop.
    size_t i = 1;
    for (;;) {
        if (i >= words.size())
            throw ESaveError(
                "Load hits error. (unit_idents.txt ends before END_OF_UNIT_IDENTIFIERS)");
        const std::string& name = words[i++];
        if (name == "END_OF_UNIT_IDENTIFIERS") break;
        // A name that is the last word gets an empty number, which the test below refuses.
        const std::string number = i < words.size() ? words[i++] : "";
        char* end = nullptr;
        // The end pointer exposes trailing characters, so "12x" is refused. A number too long for
        // 64 bits is clamped by strtoll to its limit, which still lies outside the accepted range
        // of 0 to INT32_MAX.
        const long long unit = std::strtoll(number.c_str(), &end, 10);
        if (number.empty() || *end || unit < 0 || unit > INT32_MAX)
            throw ESaveError("Load hits error. (unit_idents.txt: " + name + " " + number + ")");
        list.emplace_back(name, static_cast<int32_t>(unit));
    }
    // The old list goes only once the new one is read whole.
    destroy_unit_identifiers();
    new_unit_identifiers();
    for (const auto& [name, unit] : list)
        add_unit_identifier(name, unit);
}

void load_unit_identifiers(const std::string& file) {
    ReadUnitIdentifiers(read_game_file(file));
}

// ---------------------------------------------------------------------------------------------
// Writing

std::string GameSavesFolder() {
    return profile_folder() + "GameSaves/";
}

std::string TempSavesFolder() {
    return profile_folder() + "TempSaves/";
}

void save_game_archive(const std::string& archive, const std::string& SaveImage, bool quick) {
    // Tested before anything on disk is touched, so a call without a map removes and creates
    // nothing.
    if (!map) throw ESaveError("There is no game to save");
    const fs::path target(archive);
    // The working folder has a fixed name beside the archive, so two saves into the same place
    // must not run at the same time.
    const std::string folder = (target.parent_path() / "temp").string() + "/";
    // Files left by an interrupted save would otherwise be handed to PackFolder along with the new
    // ones.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Removes the working folder on success and on failure alike. It uses the overload with an
    // error code because an exception thrown from a destructor during unwinding would end the
    // program.
    struct TFolderGuard {
        std::string path;
        ~TFolderGuard() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } guard{folder};
    platform::WriteFileAtomically(folder + "description.txt", description_text());
    if (unit_identifiers_exist()) save_unit_identifiers(folder + "unit_idents.txt");
    if (!current_input.empty() && SavedGameHooks.save_global_data)
        SavedGameHooks.save_global_data(folder + "input.txt");
    {
        // While this is set, save_bases adds each pool's C_STRENGTH line. The guard clears it even
        // when save_map_as throws, so maps written later for another purpose go without those
        // lines.
        pool_balances_written = true;
        struct TBalancesGuard {
            ~TBalancesGuard() { pool_balances_written = false; }
        } balances;
        save_map_as(folder, "map.bin2", true);
    }
    SAIL_save_state(folder + "sail.txt");
    save_DialogsLog(folder + "dialogs.bin");
    if (!SaveImage.empty()) {
        fs::remove(folder + "Preview.tga");
        // The picture is moved and not copied: the caller's file is gone afterwards, even if
        // packing fails.
        fs::rename(SaveImage, folder + "Preview.tga");
    }
    if (quick) copy_quick_save(folder + "QuickSave/");
    // The entries carry one fixed time, so that the same game saves to the same bytes; the
    // archive file's own time tells when it was saved.
    using namespace std::chrono;
    const fs::file_time_type stamp = time_point_cast<fs::file_time_type::duration>(
        file_clock::from_sys(time_point_cast<seconds>(sys_days{year{2000} / 1 / 1})));
    // Has to come after the last file is written, since writing a file would set its time anew,
    // and before PackFolder takes the entries.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) fs::last_write_time(e.path(), stamp);
    PackFolder(folder, archive);
}

bool save_game(const std::string& name, const std::string& SaveImage) {
    try {
        if (name == "AutoSave") DeleteSave("AutoSave");
        const bool temp = !name.empty() && name[0] == '@';
        const std::string n = temp ? name.substr(1) : name;
        // Tested on the name without its "@", so "@" alone is refused as empty. Separators, colons
        // and dot names are refused because the name is joined to the save folder and must not
        // lead out of it.
        if (n.empty() || n.find_first_of("/\\:") != std::string::npos || n == "." || n == "..")
            throw ESaveError("A save's name must be one plain file name: " + name);
        // Decided before the next line changes the flag; a save into TempSaves carries no
        // quick-restart copy.
        const bool quick = !temp && was_quicksaved;
        if (temp) was_quicksaved = true;
        save_game_archive((temp ? TempSavesFolder() : GameSavesFolder()) + n + ".qvp", SaveImage,
                          quick);
        LastSaveError.clear();
        return true;
    } catch (const Exception& e) {
        LastSaveError = e.Message();
    } catch (const std::exception& e) {
        LastSaveError = e.what();
    }
    return false;
}

void save_for_quick_restart() {
    // The quick-restart save carries no copy of itself.
    was_quicksaved = false;
    save_game("___tmp", "");
    // From here on, saves into GameSaves take the quick-restart files along under QuickSave.
    was_quicksaved = true;
}

void DeleteSave(const std::string& name) {
    // With an error code given, a missing folder is no error and nothing is thrown. The archive
    // "<name>.qvp" is a different path and stays.
    std::error_code ec;
    fs::remove_all(GameSavesFolder() + name, ec);
}

// ---------------------------------------------------------------------------------------------
// Reading

namespace {

// Resets the session values a description may leave unsaid, then works through its words in order,
// carrying out each keyword at once. An error midway leaves the session partly changed, so the
// caller must not go on playing it.
void load_game_files(const std::string& name, bool FromPak, bool rebuild_quick) {
    ForceKelm2Ostr = false;
    was_quicksaved = false;
    current_camp_save.clear();
    current_answer = 1;
    // A linked archive shows its files at the root of the stack, so they need no prefix; a
    // folder-form save is reached by its path under the profile.
    const std::string path = FromPak ? ""
                                     : "UserProfiles\\" + platform::Utf16ToUtf8(Profile()) +
                                           "\\GameSaves\\" + name + "\\";
    if (name == "___tmp") {
        was_quicksaved = true;
    } else if (rebuild_quick) {
        // Either form of the map marks a usable quick-restart copy. A save without one leaves
        // was_quicksaved false.
        if (stack_has(path + "QuickSave\\map.bin2") || stack_has(path + "QuickSave\\map.bin"))
            rebuild_quick_save(FromPak, path);
    }
    current_input.clear();
    current_output.clear();
    Lastcoldef.clear();
    LastPNGOverride.clear();
    // Optional keywords only switch away from these presets, so each preset must be the value that
    // description_text leaves unwritten.
    vypnout_animace_stromu = true;
    GamePaused = GamePausedByUser = false;
    skirmish_single_xp = false;
    std::optional<std::string> dialogs;
    // Held apart from LastPNGOverride because loading the map may set that variable itself; the
    // two are compared after the map is in.
    std::string png_override;

    const std::vector<std::string> words =
        description_words(read_game_file(path + "description.txt"));
    size_t i = 0;
    const auto next = [&](const std::string& key) -> const std::string& {
        if (i >= words.size()) throw ESaveError("Load hits error. (" + key + " without a name)");
        return words[i++];
    };
    // Names read from the save pass check_mission_path before they are joined to a folder or
    // opened.
    const auto below = [](const std::string& what, const std::string& f) {
        check_mission_path(what, f);
        return f;
    };
    bool ended = false;
    std::string mission;
    // A word that matches no branch is passed over, so an unknown keyword does not stop the load.
    while (i < words.size()) {
        const std::string& w = words[i++];
        if (w == "END_OF_SAVE") {
            ended = true;
            break;
        }
        if (w == "MISSION") {
            mission = below("Mission", next(w));
            load_mission_description(mission, false);
        } else if (w == "ANIMTREES") {
            vypnout_animace_stromu = false;
        } else if (w == "SKIRMISH_SINGLE_XP") {
            skirmish_single_xp = true;
        } else if (w == "ANSWER") {
            const std::string& a = next(w);
            char* end = nullptr;
            const long v = std::strtol(a.c_str(), &end, 10);
            if (a.empty() || *end || v < 1 || v > 1000)
                throw ESaveError("Load hits error. (ANSWER " + a + ")");
            current_answer = static_cast<int32_t>(v);
        } else if (w == "CAMPAIGN") {
            const std::string camp = below("Campaign", next(w));
            const std::string file = below("Campaign save", next(w));
            // The campaign is read again only when it differs from the current one.
            if (camp != akt_camp) {
                akt_camp = camp;
                if (SessionHooks.read_campaign) SessionHooks.read_campaign(camp);
            }
            current_camp_save = file;
        } else if (w == "INPUT_FILE") {
            // The input file lies inside the save and gets its prefix; the output file below is
            // kept as the plain name.
            current_input = path + below("Input file", next(w));
        } else if (w == "OUTPUT_FILE") {
            current_output = below("Output file", next(w));
        } else if (w == "COLDEF") {
            Lastcoldef = below("Colour file", next(w));
        } else if (w == "PNGOVER") {
            png_override = below("Picture", next(w));
        } else if (w == "MAP") {
            const std::string map_name = below("Map", next(w));
            if (mission.empty()) throw ESaveError("Load hits error. (MAP before MISSION)");
            load_map_file(path, map_name, stack_has);
            // The ground's own picture came with the map; the script had put another over it.
            if (!png_override.empty() && png_override != LastPNGOverride)
                Load16BitOverride(png_override);
            // Slopes, node relief and movement costs follow from the heights, as for a mission.
            uprav_mapu_bez_zmeny_vysek();
            // Runs within the MAP step so that the script is loaded before SAIL_load_state fills
            // in its state; description_text writes SAIL after MAP for that order.
            load_mission_script(mission, Lastcoldef);
        } else if (w == "UNIT_IDENTIFIERS") {
            load_unit_identifiers(path + below("Identifier file", next(w)));
        } else if (w == "SAIL") {
            const TSailStateLoad s = SAIL_load_state(path + below("Script state", next(w)));
            started = true;
            if (!s.notice.empty() && SavedGameHooks.GameDialog) SavedGameHooks.GameDialog(s.notice);
        } else if (w == "DIALOGS") {
            dialogs = path + below("Dialogue log", next(w));
        } else if (w == "SAVED_AND_LOADED") {
            sejvovano = true;
        } else if (w == "GAMEWASPAUSED") {
            GamePaused = GamePausedByUser = true;
        }
    }
    // A description cut short would leave the game half loaded.
    if (!ended) throw ESaveError("Load hits error. (description.txt ends before END_OF_SAVE)");
    // Left until the end word has been seen, so a refused description does not touch the log.
    // Without a DIALOGS entry the current log stays.
    if (dialogs) load_DialogsLog(*dialogs);
}

} // namespace

void load_game(const std::string& name, bool FromPak) {
    load_game_files(name, FromPak, true);
}

namespace {
// The save archive left linked for the game's start (load_game_archive_linked).
std::string linked_save;
} // namespace

void load_game_archive_linked(const std::string& archive, bool rebuild_quick) {
    // At most one save is linked through linked_save, so an earlier one has to go before its name
    // is overwritten.
    unlink_loaded_save();
    if (!GamePak) throw ESaveError("Load hits error. (no game archives)");
    if (!platform::FileExists(archive)) throw ESaveError("Cannot open " + archive);
    std::string stem = platform::ResolvePath(archive);
    if (stem.size() > 4 && platform::AsciiUpper(stem.substr(stem.size() - 4)) == ".QVP")
        stem.resize(stem.size() - 4);
    // A damaged archive raises its own error ("... has corrupted header.").
    GamePak->AddPakFile(stem, false, TAddRule::All, false);
    // Set only after AddPakFile has returned: if that call throws, there is no name here to
    // unlink.
    linked_save = stem;
    try {
        if (!stack_has("description.txt"))
            throw ESaveError("Load hits error. (" + archive + " is no saved game)");
        // The save's name tells the quick-restart save ("___tmp") from the others: loading it
        // keeps quick restart available for the next time.
        load_game_files(fs::path(stem).filename().string(), true, rebuild_quick);
    } catch (...) {
        // A failed load must not leave its archive on the stack. The bare throw below passes on
        // the original error with its own type.
        unlink_loaded_save();
        throw;
    }
}

void unlink_loaded_save() {
    if (linked_save.empty()) return;
    // The name is taken out and cleared before the archive is removed, so a second call finds
    // nothing to do. The explicit clear is needed because a moved-from string has no guaranteed
    // content.
    const std::string stem = std::move(linked_save);
    linked_save.clear();
    if (GamePak) GamePak->RemovePakFile(stem);
}

// Needs no guard of its own: when the load fails, load_game_archive_linked has already unlinked
// the archive.
void load_game_archive(const std::string& archive, bool rebuild_quick) {
    load_game_archive_linked(archive, rebuild_quick);
    unlink_loaded_save();
}

std::optional<std::vector<std::string>> read_save_description(const std::string& name) {
    const std::string archive = GameSavesFolder() + name + ".qvp";
    std::vector<uint8_t> bytes;
    if (GamePak && platform::FileExists(archive)) {
        const std::string stem = platform::ResolvePath(archive.substr(0, archive.size() - 4));
        // True only if this call added the archive. A save that was linked before is left in place
        // by the removal below.
        const bool linked =
            !GamePak->IsSubPakFile(stem) && GamePak->AddPakFile(stem, false, TAddRule::All, false);
        const bool read =
            GameFileHooks.ReadFile && GameFileHooks.ReadFile("description.txt", false, bytes);
        if (linked) GamePak->RemovePakFile(stem);
        if (!read) return std::nullopt;
        return description_words(bytes);
    }
    const std::string folder = GameSavesFolder() + name + "/description.txt";
    if (!platform::FileExists(folder)) return std::nullopt;
    // Opened as binary, so the bytes reach description_words unchanged, as they do from an
    // archive.
    std::ifstream in(folder, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return description_words(bytes);
}

} // namespace kelm

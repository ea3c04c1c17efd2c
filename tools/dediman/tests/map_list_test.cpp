// The map-list library: its line readers and writer, the export over a game folder with patches
// and a mod (hand-built archives), its errors, and the shared library called by the small host
// program on the demo data, as the server manager calls it.
#include "core/archive/testing/hand_built_archive.h"
#include "platform/tests/support/temp_folder.h"
#include "platform/tests/support/test_paths.h"
#include "tools/dediman/map_list.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

// Fills temporary game folders by hand, runs the export over them and compares the text files it
// leaves under dedimanagertemp. The first two tests need no game: they pin how lines are split and
// written, which the later expected texts build on. TGame is the folder shared by the export
// tests, and each test makes its own, so no output carries over. The last test starts a separate
// process through RunHost and sees just its exit code, its printed text and the files it wrote.
extern char** environ;

namespace kelm::dediman {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::TBody;
using test::TempFolder;
using test::WriteArchive;
using test::WriteBytes;

// UTF-16 little-endian bytes of an ASCII text, with the byte-order mark in front.
std::string Wri(const std::string& text) {
    std::string bytes = "\xFF\xFE";
    // The second byte of each pair is 0, which is right for ASCII alone: "a\r\n" becomes 2 + 3 * 2
    // = 8 bytes.
    for (const char c : text)
        bytes += c, bytes += '\0';
    return bytes;
}

TEST(MapList, LineReaders) {
    // A carriage return ends a line, so "a\r\r\r\n" holds three, two of them empty. The euro case
    // gives its length, 6, because its last byte is a zero and a plain literal would stop before
    // it.
    struct {
        std::string bytes;
        std::vector<std::u16string> lines;
    } const wri[] = {
        {"", {}},
        {"\xFF\xFE", {}},
        {Wri("a\r\nb"), {u"a", u"b"}}, // the last line needs no end
        {Wri("a\nb\r"), {u"ab"}},      // a line feed alone is skipped
        {Wri("a\r\r\r\n"), {u"a", u"", u""}},
        {Wri("ab") + "x", {u"ab"}}, // an odd last byte is no character
        {std::string("\xFF\xFE\xAC\x20\r\0", 6), {u"\u20AC"}},
    };
    for (const auto& c : wri)
        EXPECT_EQ(ReadWriLines(c.bytes), c.lines) << c.bytes.size();

    // Here a line feed, a carriage return or the pair ends a line. An end opens no further line,
    // so "\n\n" is two empty lines and not three.
    struct {
        std::string bytes;
        std::vector<std::string> lines;
    } const text[] = {{"", {}},
                      {"one", {"one"}},
                      {"one\r\ntwo\nthree\rfour\r\n", {"one", "two", "three", "four"}},
                      {"\n\n", {"", ""}}};
    for (const auto& c : text)
        EXPECT_EQ(ReadTextLines(c.bytes), c.lines) << c.bytes;
}

TEST(MapList, SavedListsAreUtf16WithCrLfAfterEveryLine) {
    TempFolder dir;
    TUnicodeStringList list;
    list.Add(u"Duel");
    list.Add(u"\u20AC");
    list.SaveToFile(dir / "out.wri");
    // 2 bytes of mark, 8 for Duel, 4 for its line end, 2 for the euro sign and 4 more make 20. The
    // literal is split after the mark because a hex escape takes every hex digit that follows, and
    // the D of Duel is one.
    EXPECT_EQ(ReadAll(dir.Path() / "out.wri"), std::string("\xFF\xFE"
                                                           "D\0u\0e\0l\0\r\0\n\0\xAC\x20\r\0\n\0",
                                                           20));
    EXPECT_EQ(ReadWriLines(ReadAll(dir.Path() / "out.wri")),
              (std::vector<std::u16string>{u"Duel", u"\u20AC"}));
}

// A game folder: the base archive, an official and an unofficial patch, and a mod folder.
struct TGame {
    TempFolder dir;
    // Kept as a member so that the mod test can compare the exported file with the very bytes put
    // in. It is set before the constructor's body writes it out.
    std::string modKing = Wri("NAME ModKing\r\n");
    TGame() {
        const std::string mp = "missions\\_multiplayer\\";
        // Three maps' worth of entries must leave no trace in the output: the text file, the
        // folder starting with ^ and the folder named with two dots. The duel description ends
        // without a line end on purpose, to show that the export adds one.
        WriteArchive(dir.Path() / "Data1.qvp",
                     {{mp + "duel\\MultiDescDM.wri", Wri("NAME Duel\r\nDESCRIPTION last")},
                      {mp + "duel\\MultiDescKing.wri", Wri("NAME King\r\n")},
                      {mp + "duel\\readme.txt", "not a description"},
                      {mp + "alpha\\MultiDescDM.wri", Wri("NAME Alpha\r\n")},
                      {mp + "^hidden\\MultiDescDM.wri", Wri("NAME Hidden\r\n")},
                      {mp + "..\\MultiDescDM.wri", Wri("NAME Climb\r\n")}});
        TExtraInfo official;
        official.IsOfficial = true;
        WriteArchive(dir.Path() / "patch.qvp",
                     {{mp + "patched\\MultiDescDM.wri", Wri("NAME Patched\r\n")}}, official);
        // Written without the official mark, so the expected map lists have no "unofficial".
        WriteArchive(dir.Path() / "patch1.qvp",
                     {{mp + "unofficial\\MultiDescDM.wri", Wri("NAME No\r\n")}});
        const fs::path mod = dir.Path() / "mods/mymod/missions/_multiplayer";
        WriteBytes(mod / "duel/MultiDescKing.wri", modKing);
        WriteBytes(mod / "zeta/MultiDescDM.wri", Wri("NAME Zeta\r\n"));
        fs::create_directories(mod / "Alpha"); // the game's map in other letters
    }
    std::string Out(const std::string& name) const {
        return ReadAll(dir.Path() / "dedimanagertemp" / name);
    }
};

TEST(MapList, PlainGameListsTheArchivesMapsAndTheirDescriptions) {
    TGame game;
    TMapListSession session;
    // A null mod name means the plain game: the mod folder is on disk here too, yet its map zeta
    // must not be listed.
    session.GetMultiMapList(game.dir.Str(), nullptr);
    // The archive holds duel before alpha, so this also checks that the list is sorted.
    EXPECT_EQ(game.Out("maplist.txt"), "alpha\r\nduel\r\npatched\r\n");
    EXPECT_EQ(game.Out("duel/gamelist.txt"), "MultiDescDM.wri\r\nMultiDescKing.wri\r\n");
    EXPECT_EQ(game.Out("patched/gamelist.txt"), "MultiDescDM.wri\r\n");
    // Re-written: every line ends with CR LF, the last one kept whole.
    EXPECT_EQ(game.Out("duel/MultiDescDM.wri"), Wri("NAME Duel\r\nDESCRIPTION last\r\n"));
    // The entry with two dots would land here, one level above the output folder, if its name were
    // followed.
    EXPECT_FALSE(fs::exists(game.dir.Path() / "MultiDescDM.wri"));
    EXPECT_FALSE(fs::exists(game.dir.Path() / "dedimanagertemp/^hidden"));
}

TEST(MapList, AModAddsItsMapsAndReplacesDescriptions) {
    TGame game;
    TMapListSession session;
    session.GetMultiMapList(game.dir.Str(), "mymod");
    // The mod's empty folder Alpha must not add a second entry: names match whatever their case,
    // and the archive's spelling stays.
    EXPECT_EQ(game.Out("maplist.txt"), "alpha\r\nduel\r\npatched\r\nzeta\r\n");
    EXPECT_EQ(game.Out("duel/gamelist.txt"), "MultiDescDM.wri\r\nMultiDescKing.wri\r\n");
    EXPECT_EQ(game.Out("duel/MultiDescKing.wri"), game.modKing); // copied byte for byte
    EXPECT_EQ(game.Out("zeta/gamelist.txt"), "MultiDescDM.wri\r\n");
    EXPECT_EQ(game.Out("zeta/MultiDescDM.wri"), Wri("NAME Zeta\r\n"));
}

TEST(MapList, AllowAndDenyListsHideMaps) {
    TGame game;
    // Names one map from the archive and one from the mod, so the list must act on both sources.
    WriteBytes(game.dir.Path() / "mods/mymod/disallowlist.txt", "duel\r\nzeta\r\n");
    TMapListSession session;
    session.GetMultiMapList(game.dir.Str(), "mymod");
    EXPECT_EQ(game.Out("maplist.txt"), "alpha\r\npatched\r\n");
}

TEST(MapList, OversizedAllowAndDenyListsAreRefusedBeforeTheyAreRead) {
    struct Case {
        const char* list;
        std::string body;
        const char* error; // empty: taken
    };
    // The first body breaks both limits, and the error names the bytes, so size is checked before
    // lines. The third has 10000 line ends and an unfinished "x", which does not count against it.
    // The fourth has 9999 + 1 ends, exactly the limit, provided that CR LF counts as one.
    const Case cases[] = {
        {"allowlist.txt", std::string(MaxNameListBytes + 1, '\n'),
         "allowlist.txt is larger than 1048576 bytes"},
        {"disallowlist.txt", std::string(MaxNameListLines + 1, '\n'),
         "disallowlist.txt has more than 10000 lines"},
        {"allowlist.txt", std::string(MaxNameListLines, '\r') + "x", ""},
        {"disallowlist.txt", std::string(MaxNameListLines - 1, '\n') + "duel\r\n", ""},
    };
    for (const Case& c : cases) {
        TGame game;
        WriteBytes(game.dir.Path() / "mods/mymod" / c.list, c.body);
        TMapListSession session;
        try {
            session.GetMultiMapList(game.dir.Str(), "mymod");
            // Reached when nothing was thrown, so it fails for a case that names an error. The
            // handler below covers the reverse: a refusal where the error is empty.
            EXPECT_STREQ(c.error, "") << c.list << " " << c.body.size();
        } catch (const EMapListError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(MapList, ErrorsAreTheLibrarysOwnWords) {
    {
        TempFolder empty;
        TMapListSession session;
        try {
            session.GetMultiMapList(empty.Str(), nullptr);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            // Searching backwards from position 0 can match at the start alone, so this is a
            // prefix test; the rest of the message is left open.
            EXPECT_EQ(std::string(e.what()).rfind("File not found: ", 0), 0u) << e.what();
        }
    }
    {
        TGame game;
        TMapListSession session;
        EXPECT_THROW(session.GetMultiMapList(game.dir.Str(), "../mymod"), EMapListError);
        // The mod name is refused before any output is made.
        EXPECT_FALSE(fs::exists(game.dir.Path() / "dedimanagertemp"));
    }
    {
        // A description whose stored body does not decode.
        TempFolder dir;
        const std::string bytes =
            WriteArchive(dir.Path() / "Data1.qvp",
                         {{"missions\\_multiplayer\\bad\\MultiDescDM.wri", "garbage"}});
        std::string broken = bytes;
        // Mark the body as zlib-compressed: the directory is rebuilt with that kind.
        TPakItem item;
        item.Sign = PI_SIGN;
        item.CompType = CT_ZLIB;
        // The 7 bytes are the length of "garbage", which is no zlib stream; the unpacked size is
        // likewise made up.
        item.Size = 7;
        item.OrigSize = 100;
        item.Pos = 4;
        item.FileName = "missions\\_multiplayer\\bad\\MultiDescDM.wri";
        const auto directory = BuildPakDirectory({item});
        const auto trailer = BuildQVP3Trailer({});
        // The body starts at byte 4 and is 7 long, so the first 11 bytes are kept and a new
        // directory and trailer follow them.
        broken = bytes.substr(0, 11) + std::string(directory.begin(), directory.end()) +
                 std::string(trailer.begin(), trailer.end());
        WriteBytes(dir.Path() / "Data1.qvp", broken);
        TMapListSession session;
        try {
            session.GetMultiMapList(dir.Str(), nullptr);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("missions\\_multiplayer\\bad\\MultiDescDM.wri"),
                      std::string::npos)
                << message;
        }
        // A failed description must not leave a file behind, not even a partial one.
        EXPECT_FALSE(fs::exists(dir.Path() / "dedimanagertemp/bad/MultiDescDM.wri"));
    }
}

// Runs the host program with KELM_HOME set; its exit code, with standard output and error.
int RunHost(const std::string& home, const std::vector<std::string>& args, std::string& out) {
    // Joined without a separator, so home must end in one.
    const std::string log = home + "host.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order matters: output goes to the log first, then errors are pointed at the same place.
    // Swapped, errors would go to the test's own output. Truncating lets a second run start with
    // an empty log.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> env = {"KELM_HOME=" + home};
    // An inherited KELM_HOME is left out, so the child finds one value and it is ours.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("KELM_HOME=", 0) != 0) env.emplace_back(*e);
    // These hold pointers into the strings of env and words, so both must be complete before they
    // are filled: a vector that grows moves its strings. Each ends with a null pointer, as
    // posix_spawn requires.
    std::vector<char*> envp, argv;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = KELM_QVPDLL_HOST;
    argv.push_back(program.data());
    std::vector<std::string> words = args;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number rather than setting errno. In this case out keeps its
    // old text.
    if (spawned != 0) return -1;
    int status = 0;
    // The log is complete only once the child has ended, so the wait comes before the read.
    waitpid(pid, &status, 0);
    out = ReadAll(log);
    // Death by a signal gives -1, so a crash cannot pass for the exit code 2 of a reported error.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MapList, TheSharedLibraryListsTheDemoMaps) {
    TempFolder dir;
    fs::copy_file(kelm::test::BuiltGameDir() + "Data1.qvp", dir.Path() / "Data1.qvp");
    std::string out;
    ASSERT_EQ(RunHost(dir.Str(), {}, out), 0) << out;
    EXPECT_EQ(out, "maplist.txt\n  duel\n  valley\n"
                   "duel/gamelist.txt\n  MultiDescDeathmatch.wri\n  MultiDescKing.wri\n"
                   "valley/gamelist.txt\n  MultiDescDeathmatch.wri\n");
    const auto lines =
        ReadWriLines(ReadAll(dir.Path() / "dedimanagertemp/valley/MultiDescDeathmatch.wri"));
    // Stops the test here, since front() of an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), u"NAME Valley");

    // An error comes back in the library's words, not as a crash.
    fs::remove(dir.Path() / "Data1.qvp");
    EXPECT_EQ(RunHost(dir.Str(), {}, out), 2);
    EXPECT_NE(out.find("GetMultiMapList: File not found: "), std::string::npos) << out;
}

} // namespace
} // namespace kelm::dediman

// The console packer's command line, screens and modes.
#include "tools/archive/qvppak_app.h"

#include "core/archive/pak_format.h"
#include "core/text/ascii_text.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/path.h"
#include "tools/archive/pending_temp.h"
#include "tools/archive/qvp.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#ifndef KELM_VERSION
#define KELM_VERSION ""
#endif

namespace kelm {

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kGrey = 7;

void ClearScreen(TConsole& con) {
    for (int r = 0; r < con.Height(); ++r)
        con.ClearRow(r);
}

// Waits for a key, blinking "PRESS ANY KEY"; returns at once when no key can ever come.
void WaitForKey(TConsole& con) {
    const int row = con.Height() - 2;
    const int col = con.Width() / 2 - 6;
    con.ClearRow(row);
    con.WriteAt("PRESS ANY KEY", col, kGrey, row);
    con.Flush(false);
    if (!con.CanWaitForKey()) return;
    bool shown = true;
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        const auto input = con.ReadInput();
        if (std::any_of(input.begin(), input.end(), [](const TInputRecord& r) {
                return r.EventType == TInputRecord::KEY_EVENT;
            }))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (std::chrono::steady_clock::now() - last >= std::chrono::milliseconds(500)) {
            last = std::chrono::steady_clock::now();
            shown = !shown;
            con.ClearRow(row);
            if (shown) con.WriteAt("PRESS ANY KEY", col, kGrey, row);
            con.Flush(false);
        }
    }
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Sizes in MiB, halves to even like every other rounding of the tool.
int64_t MiB(int64_t bytes) {
    return std::llrint(double(bytes) / 1024.0 / 1024.0);
}

void DrawProgress(TConsole& con, const TQVP& qvp, int done, int total) {
    std::lock_guard lock(con.Lock());
    for (int r = 3; r <= 19; ++r)
        con.ClearRow(r);
    con.WriteAt("Progress: " + std::to_string(done) + "/" + std::to_string(total), 0, kGrey, 3);
    for (int k = 0; k < QVPWorkerCount; ++k) {
        const TQVPWriteThread* w = qvp.Worker(k);
        if (!w) continue;
        con.WriteAt("Thread" + std::to_string(k) + ": " + std::to_string(w->Done()) + "/" +
                        std::to_string(w->Count()),
                    0, kGrey, 4 + 2 * k);
        const int current = w->Current();
        if (!w->Finished() && current >= 0)
            con.WriteAt(qvp.Item(size_t(current)).FileName, 0, kGrey, 5 + 2 * k);
    }
}

int Make(TConsole& con, const QvppakOptions& o, std::string& message) {
    const std::string title = QvppakTitle() + " - " + FileNameOf(o.ArchiveName);
    con.SetTitle(title);
    con.ClearRow(0);
    con.WriteAt(title, 0, kGrey, 0);
    con.Flush(false);
    TQVP qvp;
    // A log gets one progress line a second; a terminal is redrawn at every poll.
    auto lastDraw = std::chrono::steady_clock::now() - std::chrono::seconds(2);
    qvp.OnProgress = [&](int done, int total) {
        const auto now = std::chrono::steady_clock::now();
        if (con.GetMode() != TConsole::Mode::Terminal && done != total &&
            now - lastDraw < std::chrono::seconds(1))
            return;
        lastDraw = now;
        DrawProgress(con, qvp, done, total);
        con.Flush(false);
    };
    qvp.IsOfficial = false;
    qvp.Password.clear();
    int code = 0;
    try {
        qvp.MakeArchive(o.ArchiveName, o.SourceFolder);
    } catch (const EQVPException& e) {
        message = e.Message();
        code = 2;
    }
    if (!qvp.Warnings.empty()) {
        // Packed all the same, but the user should know which names the game will see cut.
        std::lock_guard lock(con.Lock());
        int row = 21;
        for (const std::string& w : qvp.Warnings) {
            if (row < con.Height() - 2) con.WriteAt("Warning: " + w, 0, kGrey, row++);
            message += (message.empty() ? "" : "\n") + std::string("Warning: ") + w;
        }
        con.Flush(false);
    }
    if (o.WaitForKey) WaitForKey(con);
    return code;
}

void Usage(TConsole& con) {
    con.WriteAt("Usage: -filename \"C:\\somefile.qvp\" -make \"C:\\somedirectory\\\" -nowait", 1,
                kGrey, 2);
    con.WriteAt("-filename <Filename>", 3, kGrey, 4);
    con.WriteAt("specifies the QVP filename to write to", 5, kGrey, 5);
    con.WriteAt("-make <Directory>", 3, kGrey, 7);
    con.WriteAt("sets the source directory where files to be packed are located", 5, kGrey, 8);
    con.WriteAt("-nowait", 3, kGrey, 10);
    con.WriteAt("when set QVP Pak will close when finished without waiting ", 5, kGrey, 11);
    con.WriteAt("for keyboard input", 5, kGrey, 12);
    con.WriteAt("-extract", 3, kGrey, 14);
    con.WriteAt("unpacks the QVP file into a folder of its name beside it; files already", 5, kGrey,
                15);
    con.WriteAt("there are replaced only with -replace, and each one is named", 5, kGrey, 16);
    // What a user on this system types, and what the packer does to the files.
    con.WriteAt("Example: qvppak -filename ~/mymod.qvp -make ~/mymod/ -nowait", 1, kGrey, 17);
    con.WriteAt("Only files are stored: no empty folders, no permission bits.", 1, kGrey, 18);
    con.WriteAt("WAV files are stored as IMA ADPCM (lossy), as the game reads them.", 1, kGrey, 19);
    con.WriteAt("Skipped: thumbs.db, the archive itself and its temporary files (*.part<n>).", 1,
                kGrey, 20);
}

// The report waits for a key whatever -nowait says: its screen is all it has to show. A named
// archive that is missing shows the usage screen too, and the run ends as failed.
int Report(TConsole& con, const QvppakOptions& o, std::string& message) {
    int code = 0;
    if (!o.ArchiveName.empty() && !platform::FileExists(o.ArchiveName)) {
        message = "File not found: " + o.ArchiveName;
        code = 2;
    }
    if (code == 0 && !o.ArchiveName.empty()) {
        TQVP qvp;
        try {
            if (!qvp.OpenArchive(o.ArchiveName)) {
                message = "Cannot open file " + o.ArchiveName + ": " + std::strerror(errno);
                return 2;
            }
        } catch (const EQVPException& e) {
            message = e.Message();
            return 2;
        }
        con.WriteAt("Ver: " + std::to_string(qvp.Vers), 1, kGrey, 2);
        con.WriteAt("Count: " + std::to_string(qvp.Num), 1, kGrey, 3);
        con.Flush(false);
        if (qvp.Vers != PakVersion) {
            message = "Invalid QVP Version";
            return 2;
        }
        if (qvp.Zero != 0) {
            message = "Invalid QVP Header";
            return 2;
        }
        if (qvp.Num > 0 && qvp.DirectoryRead) {
            int64_t stored = 0, unpacked = 0;
            for (const TPakItem& item : qvp.Items) {
                stored += item.Size;
                unpacked += item.OrigSize;
            }
            con.WriteAt("Size: " + std::to_string(MiB(stored)) + "MB/" +
                            std::to_string(MiB(unpacked)) + "MB",
                        1, kGrey, 1);
        }
    } else {
        Usage(con);
    }
    con.Flush(false);
    WaitForKey(con);
    return code;
}

int Extract(TConsole& con, const QvppakOptions& o, std::string& message) {
    if (o.ArchiveName.empty() || !platform::FileExists(o.ArchiveName)) {
        message = "File not found: " + o.ArchiveName;
        return 2;
    }
    const std::string folder = ExtractFolderFor(o.ArchiveName);
    const std::string title = QvppakTitle() + " - " + FileNameOf(o.ArchiveName);
    con.SetTitle(title);
    con.ClearRow(0);
    con.WriteAt(title, 0, kGrey, 0);
    con.Flush(false);
    std::vector<std::string> problems, replaced;
    auto lastDraw = std::chrono::steady_clock::now() - std::chrono::seconds(2);
    int written = 0;
    try {
        // The folder beside the archive is most often the one it was packed from: its files are
        // replaced only when asked, since what comes back may differ (sounds come back as ADPCM).
        if (!o.ReplaceFiles) {
            const std::vector<std::string> present = QvpEntriesPresentIn(o.ArchiveName, folder);
            if (!present.empty()) {
                message = folder + " already holds " + std::to_string(present.size()) +
                          " of the archive's files (such as " + present.front() +
                          "); give -replace to extract over them";
                return 2;
            }
        }
        written = ExtractQvpArchive(
            o.ArchiveName, folder, problems,
            [&](int done, int total, const std::string& name) {
                const auto now = std::chrono::steady_clock::now();
                if (con.GetMode() != TConsole::Mode::Terminal && done != total &&
                    now - lastDraw < std::chrono::seconds(1))
                    return;
                lastDraw = now;
                con.ClearRow(3);
                con.ClearRow(4);
                con.WriteAt("Extracting: " + std::to_string(done) + "/" + std::to_string(total), 0,
                            kGrey, 3);
                con.WriteAt(name, 0, kGrey, 4);
                con.Flush(false);
            },
            &replaced);
    } catch (const Exception& e) {
        message = e.Message();
        return 2;
    }
    con.ClearRow(4);
    con.WriteAt("Extracted " + std::to_string(written) + " files to " + folder, 0, kGrey, 4);
    int row = 6;
    for (const std::string& r : replaced) {
        con.WriteAt("Replaced " + r, 0, kGrey, row++);
        message += (message.empty() ? "" : "\n") + ("Replaced " + r);
    }
    for (const std::string& p : problems) {
        con.WriteAt(p, 0, kGrey, row++);
        message += (message.empty() ? "" : "\n") + p;
    }
    con.Flush(false);
    if (o.WaitForKey) WaitForKey(con);
    if (!problems.empty()) {
        message += "\n" + std::to_string(problems.size()) + " entries were not extracted";
        return 2;
    }
    return 0;
}

} // namespace

namespace {

// The command line's words: what each takes and does. A word's value is the next argument, which
// is also examined as a word itself.
struct QvppakWord {
    const char* word;
    const char* value; // what the value is, for the message when it is missing; null: none
    void (*apply)(QvppakOptions& o, const std::string& value);
};

constexpr QvppakWord kQvppakWords[] = {
    {"-filename", "an archive name",
     [](QvppakOptions& o, const std::string& v) { o.ArchiveName = v; }},
    {"-make", "a source folder",
     [](QvppakOptions& o, const std::string& v) {
         o.Mode = QvppakMode::Make;
         o.SourceFolder = v;
     }},
    {"-extract", nullptr,
     [](QvppakOptions& o, const std::string&) { o.Mode = QvppakMode::Extract; }},
    {"-nowait", nullptr, [](QvppakOptions& o, const std::string&) { o.WaitForKey = false; }},
    {"-replace", nullptr, [](QvppakOptions& o, const std::string&) { o.ReplaceFiles = true; }},
};

const QvppakWord* FindWord(const std::string& arg) {
    const std::string lower = AsciiLower(arg);
    for (const QvppakWord& w : kQvppakWords)
        if (lower == w.word) return &w;
    return nullptr;
}

} // namespace

QvppakOptions ParseQvppakCommandLine(const std::vector<std::string>& args) {
    QvppakOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const QvppakWord* w = FindWord(args[i]);
        if (!w) continue;
        const std::string next = i + 1 < args.size() ? args[i + 1] : std::string();
        if (w->value && o.Error.empty()) {
            if (i + 1 >= args.size())
                o.Error = std::string(w->word) + " needs " + w->value;
            else if (FindWord(next))
                o.Error = std::string(w->word) + " needs " + w->value + ", not the switch " + next;
        }
        w->apply(o, next);
    }
    if (o.Error.empty() && o.ArchiveName.empty()) {
        if (o.Mode == QvppakMode::Make)
            o.Error = "-make needs -filename and the archive to write";
        else if (o.Mode == QvppakMode::Extract)
            o.Error = "-extract needs -filename and the archive to extract";
    }
    return o;
}

std::string QvppakTitle() {
    return std::string("QVP Pak v") + KELM_VERSION;
}

std::string ExtractFolderFor(const std::string& archive) {
    fs::path p(platform::ToNativeSeparators(archive));
    if (!p.has_extension()) return p.string() + "_extracted";
    return p.replace_extension().string();
}

namespace {

std::unique_ptr<TQVP> OpenForExtraction(const std::string& archive) {
    auto qvp = std::make_unique<TQVP>();
    if (!qvp->OpenArchive(archive)) throw EQVPException("Cannot open file " + archive);
    if (qvp->Vers != PakVersion) throw EQVPException("Invalid QVP Version");
    if (qvp->Zero != 0 || !qvp->DirectoryRead) throw EQVPException("Invalid QVP Header");
    return qvp;
}

bool SafeEntryName(const std::string& name) {
    return !name.empty() && platform::IsContainedRelativeName(name) &&
           !platform::IsPathSeparator(name.front());
}

// Why a folder cannot be made: a part of its path that is a file, else what the system says.
std::string WhyNoFolder(const std::string& folder) {
    for (fs::path p(folder); !p.empty() && p != p.parent_path(); p = p.parent_path()) {
        std::error_code ec;
        if (fs::exists(p, ec) && !fs::is_directory(p, ec))
            return p.string() + " is a file, not a folder";
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    return ec ? ec.message() : std::string("unknown reason");
}

} // namespace

std::vector<std::string> QvpEntriesPresentIn(const std::string& archive,
                                             const std::string& folder) {
    const auto qvp = OpenForExtraction(archive);
    std::vector<std::string> present;
    for (const TPakItem& item : qvp->Items) {
        if (!SafeEntryName(item.FileName)) continue;
        const std::string path = folder + "/" + platform::ToNativeSeparators(item.FileName);
        std::error_code ec;
        if (fs::exists(path, ec)) present.push_back(path);
    }
    return present;
}

int ExtractQvpArchive(const std::string& archive, const std::string& folder,
                      std::vector<std::string>& problems,
                      const std::function<void(int, int, const std::string&)>& onEntry,
                      std::vector<std::string>* replaced) {
    const auto opened = OpenForExtraction(archive);
    TQVP& qvp = *opened;
    const std::string base = folder + "/";
    int written = 0;
    const int total = int(qvp.Items.size());
    // The game finds names whatever their letter case: entries whose names differ only in case
    // are one file to it, and only the first is extracted.
    std::map<std::string, std::string> extracted;
    for (size_t i = 0; i < qvp.Items.size(); ++i) {
        TPakItem item = qvp.Items[i];
        const std::string& name = item.FileName;
        if (onEntry) onEntry(int(i), total, name);
        if (!SafeEntryName(name)) {
            problems.push_back("Skipped unsafe entry name: " + name);
            continue;
        }
        const std::string folded = AsciiLower(platform::ToNativeSeparators(name));
        if (auto first = extracted.find(folded); first != extracted.end()) {
            problems.push_back("Skipped entry " + name + ": the archive holds " + first->second +
                               " before it, which the game reads as the same file");
            continue;
        }
        try {
            std::vector<uint8_t> data = qvp.ReadStored(i);
            DecodePakBody(data, item, name);
            const std::string path = base + platform::ToNativeSeparators(name);
            const std::string parent = fs::path(path).parent_path().string();
            if (!platform::CreateDirectories(parent))
                throw EQVPException("Cannot create folder " + parent + ": " + WhyNoFolder(parent));
            std::error_code ec;
            const bool existed = fs::exists(path, ec);
            try {
                platform::AtomicFile out(path);
                SetPendingTemp(out.TempPath());
                out.Write(data.data(), data.size());
                platform::SetFileDosTime(out.TempPath(), item.Time);
                out.Commit();
            } catch (const platform::FileWriteError& e) {
                throw EQVPException("Cannot write file " + path + ": " + e.Reason());
            }
            if (existed && replaced) replaced->push_back(path);
            extracted.emplace(folded, name);
            ++written;
        } catch (const Exception& e) {
            problems.push_back(e.Message());
        }
        ClearPendingTemp();
    }
    if (onEntry) onEntry(total, total, std::string());
    return written;
}

int RunQvppak(TConsole& con, const QvppakOptions& o, std::string& message) {
    con.SetTitle(QvppakTitle());
    ClearScreen(con);
    con.Flush(true);
    con.WriteAt(QvppakTitle(), 0, kGrey, 0);
    con.Flush(false);
    int code = 0;
    if (!o.Error.empty()) {
        message = o.Error;
        code = 2;
    } else {
        switch (o.Mode) {
        case QvppakMode::Make:
            code = Make(con, o, message);
            break;
        case QvppakMode::Report:
            code = Report(con, o, message);
            break;
        case QvppakMode::Extract:
            code = Extract(con, o, message);
            break;
        }
    }
    con.SetTitle("");
    return code;
}

} // namespace kelm

// The updater's run; see update_app.h.
#include "tools/updater/update_app.h"

#include "core/startup/version_block.h"
#include "core/text/ini_file.h"
#include "platform/clock.h"
#include "platform/digest.h"
#include "platform/spawn.h"
#include "tools/updater/update_pak.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace kelm::updater {

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kGreen = 10;
// Both addresses apply unless kelmupdate.ini names others. They carry no slash at the end, because
// the paths appended to them begin with one.
constexpr const char* kDefaultUpdateService = "https://update.kelmfront.example";
constexpr const char* kDefaultPatchServer = "https://patches.kelmfront.example";

// Changes only a to z; all other bytes, such as those of the progress bar, stay as they are.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool SameNameCaseBlind(const std::string& a, const std::string& b) {
    return Upper(a) == Upper(b);
}

// Removes what a folder holds; the folder itself stays.
void EmptyFolder(const std::string& folder) {
    // A folder that is missing or cannot be read gives an iterator already at its end, so nothing
    // happens and nothing is thrown.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        fs::remove_all(entry.path(), ec);
}

// Writes through a temporary beside the file and a rename, so that a write cut short leaves
// no half a program behind to be started.
bool WriteFileBytes(const std::string& fileName, const std::string& bytes, bool executable) {
    const std::string temporary = fileName + ".kelmupdate-new";
    std::error_code ec;
    {
        // The inner block closes the file before its permissions are set and it is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
            out.close();
            fs::remove(temporary, ec);
            return false;
        }
    }
    if (executable)
        fs::permissions(temporary,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec,
                        ec);
    // If the permissions could not be set, the rename is left out: a program that cannot be
    // started must not take the place of the old one. The temporary is then removed below.
    if (!ec) fs::rename(temporary, fileName, ec);
    if (!ec) return true;
    fs::remove(temporary, ec);
    return false;
}

// Copies a file over another by a rename, so that a program that is running keeps its old
// image and no reader sees half a file; the permission bits go along.
bool ReplaceFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // A patch may bring folders that are new to the target. A failure here shows up in the copy
    // below.
    fs::create_directories(to.parent_path(), ec);
    // Beside the target and not beside the source, since a rename cannot cross file systems.
    const fs::path temporary = to.string() + ".kelmupdate-new";
    fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    fs::permissions(temporary, fs::status(from, ec).permissions(), ec);
    fs::rename(temporary, to, ec);
    if (ec) fs::remove(temporary, ec);
    return !ec;
}

// A download that failed its check goes, with its progress file: otherwise the next run would
// find it complete, take it without asking the server again and fail the same way for ever.
void DiscardDownload(const std::string& file) {
    std::error_code ec;
    fs::remove(file, ec);
    fs::remove(file + ".prog", ec);
}

int64_t Milliseconds() {
    return static_cast<int64_t>(platform::GetTickCount64());
}

} // namespace

// Divides by 1024 until the value is below it or GiB is reached: 1536 gives 1.50KiB. The unit is
// chosen before rounding, so 1048575 reads 1024.00KiB and not 1.00MiB.
std::string FormatBytes(int64_t n) {
    static constexpr const char* kUnits[] = {"B", "KiB", "MiB", "GiB"};
    auto value = static_cast<double>(n);
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%s", value, kUnits[unit]);
    return text;
}

// The dark part is received / total * width, rounded down and held to width, so figures with more
// received than the total still give a bar of exactly width cells. The check for total > 0 keeps
// the division from seeing 0.
std::string ProgressBar(int64_t received, int64_t total, int width) {
    int64_t dark = 0;
    if (total > 0 && received > 0)
        dark = std::min<int64_t>(width, static_cast<int64_t>(static_cast<double>(received) /
                                                             static_cast<double>(total) * width));
    std::string bar(static_cast<size_t>(dark), static_cast<char>(178));
    bar.append(static_cast<size_t>(width - dark), static_cast<char>(176));
    return bar;
}

TQVUpdateApp::TQVUpdateApp(TConsole& console, std::string programFolder, std::string ownProgram)
    : console_(console), programFolder_(std::move(programFolder)),
      ownProgram_(std::move(ownProgram)) {
    std::error_code ec;
    const std::string settings = programFolder_ + "kelmupdate.ini";
    updateService_ = kDefaultUpdateService;
    patchServer_ = kDefaultPatchServer;
    if (fs::exists(settings, ec)) {
        TIniFile ini(settings);
        // Other numbers are pulled to the nearest branch: 7 becomes 1 (beta), -3 becomes 0
        // (stable).
        branch_ = std::clamp(ini.ReadInteger("Main", "Branch", 0), 0, 1);
        updateService_ = ini.ReadString("Main", "UpdateService", updateService_);
        patchServer_ = ini.ReadString("Main", "PatchServer", patchServer_);
    }
    fs::create_directories(programFolder_ + kWorkFolder, ec);
    ownVersionText_ = ReadVersionFromFile(ownProgram_);
    const std::string game = programFolder_ + "kelmfull";
    installedVersionText_ = fs::exists(game, ec) ? ReadVersionFromFile(game) : "0.0.0.0";
    ownVersion_ = TVersion::Parse(ownVersionText_);
    installedVersion_ = TVersion::Parse(installedVersionText_);

    // Held to the end of the constructor: the worker may have the version list before the
    // constructor is done, and then waits here before it touches the screen or the state. WriteRow
    // and SetStatus take the same lock again, so lock_ must be of a recursive kind.
    std::lock_guard g(lock_);
    for (int row = 0; row < console_.Height(); ++row)
        console_.ClearRow(row);
    WriteRow(0, "Kelmfront Update Service");
    WriteRow(1, "V" + ownVersionText_);
    WriteRow(3, "Current Install: " + installedVersionText_);
    WriteRow(4, std::string("Current Branch : ") + (branch_ == 1 ? "BETA" : "STABLE"));
    WriteRow(6, "Latest (Stable): Unknown");
    WriteRow(7, "Latest ( Beta ): Unknown");
    console_.Flush(true);
    SetStatus("");
    if (fs::exists(programFolder_ + "kelm", ec)) {
        current_ = TState::ShowConnecting;
        http_.QueueDownload(updateService_ + "/version", "",
                            [this](const std::string& text) { VersionListArrived(text); });
    } else {
        console_.ClearRow(3);
        WriteRow(4, "Unable to find Kelmfront. Please Place in Games Directory");
        failed_ = true;
        current_ = TState::WaitForKey;
    }
}

// The completion procedures use this object, so the worker has to end before any member goes.
// WaitIdle also covers downloads that a procedure queues meanwhile.
TQVUpdateApp::~TQVUpdateApp() {
    http_.WaitIdle();
}

int TQVUpdateApp::Run() {
    while (!quit_) {
        try {
            // Keys are read and forgotten in every pass, so one pressed during a download does not
            // end the run later in WaitForKey.
            keyPressed_ = false;
            for (const TInputRecord& r : console_.ReadInput())
                if (r.EventType == TInputRecord::KEY_EVENT) keyPressed_ = true;
            TState state = TState::None;
            {
                std::lock_guard g(lock_);
                // A state stays current until another is set, and its method runs again in each
                // pass. Steps that must happen once, such as queueing a download, therefore have
                // to set a following state.
                if (newStatePending_) {
                    current_ = pending_;
                    newStatePending_ = false;
                }
                state = current_;
            }
            // Called without the lock: the methods take it where they need it, so the worker is
            // not held up by their file work.
            RunState(state);
            std::lock_guard g(lock_);
            if (redraw_) {
                console_.Flush(false);
                redraw_ = false;
            }
        } catch (const std::exception&) {
            // The pass ends here; the next one goes on.
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Shows what was written after the last pass's flush.
    std::lock_guard g(lock_);
    console_.Flush(false);
    return failed_ ? 1 : 0;
}

void TQVUpdateApp::RunState(TState state) {
    switch (state) {
    case TState::None:
        break;
    case TState::ShowConnecting:
        ShowConnecting();
        break;
    case TState::Decide:
        Decide();
        break;
    case TState::ChoosePatch:
        ChoosePatch();
        break;
    case TState::ShowDownloading:
        ShowDownloading();
        break;
    case TState::ShowInstalling:
        Animate("Installing");
        break;
    case TState::SelfUpdate:
        SelfUpdate();
        break;
    case TState::HandOver:
        HandOver();
        break;
    case TState::ShowError:
        SetStatus(errorText_);
        SetNextState(TState::WaitForKey);
        break;
    case TState::WaitForKey:
        WaitForKey();
        break;
    }
}

// There is one place for the next state, not a queue: a second call before the next pass replaces
// the first. If Install fails at once, ShowInstalling may be skipped and only ShowError runs.
void TQVUpdateApp::SetNextState(TState state) {
    std::lock_guard g(lock_);
    pending_ = state;
    newStatePending_ = true;
}

// Sets the text, the failure mark and the state under one lock, so that the loop cannot reach
// ShowError with an older text. May be called from either thread.
void TQVUpdateApp::Error(const std::string& text) {
    std::lock_guard g(lock_);
    errorText_ = text;
    failed_ = true;
    SetNextState(TState::ShowError);
}

// Only changes the console's content and marks it; Run does the flush, so the worker can call this
// too. Everything is shown in capitals, so "1.50KiB" appears as "1.50KIB".
void TQVUpdateApp::WriteRow(int row, const std::string& text) {
    std::lock_guard g(lock_);
    console_.ClearRow(row);
    console_.WriteAt(Upper(text), 0, kGreen, row);
    redraw_ = true;
}

void TQVUpdateApp::ClearRows(int first, int last) {
    std::lock_guard g(lock_);
    for (int row = first; row <= last; ++row)
        console_.ClearRow(row);
    redraw_ = true;
}

void TQVUpdateApp::SetStatus(const std::string& status) {
    std::lock_guard g(lock_);
    status_ = status;
    WriteRow(console_.Height() - 1, "Status: " + status_);
}

// Shows zero to three dots, changing every half second: at 1700 ms, 1700 / 500 is 3 and gives
// three dots, and at 2000 ms it starts over with none. The early return matters because the loop
// comes by about every millisecond. A new word appears with the next change of dots, at most half
// a second late.
void TQVUpdateApp::Animate(const char* word) {
    const int64_t dots = (Milliseconds() / 500) % 4;
    if (dots == lastDots_) return;
    lastDots_ = dots;
    SetStatus(word + std::string(static_cast<size_t>(dots), '.'));
}

void TQVUpdateApp::ShowConnecting() {
    Animate("Connecting");
}

// Runs on the worker. A failed download needs no check of its own: a text such as "ERROR 404" is
// not a version list and is shown behind the message. The list is stored before the digests are
// requested, and Decide is set only when those are in, so Decide finds both.
void TQVUpdateApp::VersionListArrived(const std::string& text) {
    const std::optional<TVersionList> list = ParseVersionList(text);
    if (!list) {
        Error(kVersionListError + text);
        return;
    }
    {
        std::lock_guard g(lock_);
        list_ = *list;
        WriteRow(6, "Latest (Stable): " + list_.LatestStable.ToText());
        if (!list_.Beta.empty()) WriteRow(7, "Latest ( Beta ): " + list_.LatestBeta.ToText());
    }
    http_.QueueDownload(updateService_ + "/digests", "",
                        [this](const std::string& digests) { DigestsArrived(digests); });
}

void TQVUpdateApp::DigestsArrived(const std::string& text) {
    std::map<std::string, std::string> digests = ParseDigestList(text);
    // Without digests Verified would refuse every download, so the run stops before fetching one.
    if (digests.empty()) {
        Error(kVersionListError + text);
        return;
    }
    std::lock_guard g(lock_);
    digests_ = std::move(digests);
    SetNextState(TState::Decide);
}

void TQVUpdateApp::Decide() {
    const bool beta = branch_ == 1 && !list_.Beta.empty();
    const TVersion target = beta ? list_.LatestBeta : list_.LatestStable;
    if (ownVersion_ < list_.LatestUpdater) {
        SetNextState(TState::SelfUpdate);
    } else if (installedVersion_ < target) {
        SetNextState(TState::ChoosePatch);
    } else {
        EmptyFolder(programFolder_ + kWorkFolder);
        SetStatus(kNoNewerPatches);
        SetNextState(TState::WaitForKey);
    }
}

void TQVUpdateApp::ChoosePatch() {
    const bool beta = branch_ == 1 && !list_.Beta.empty();
    const std::optional<TPatchPair> pair =
        ChoosePatchPair(beta ? list_.Beta : list_.Stable, installedVersion_);
    if (!pair) {
        Error(kNoUpgradePath);
        return;
    }
    chosen_ = *pair;
    const std::string x = pair->Target.ToText();
    if (pair->Lowest.IsZero()) {
        patchAddress_ = patchServer_ + "/patches/QVPatch_" + x + ".rar";
        patchProgram_ = "QVPatch_" + x;
    } else {
        const std::string y = pair->Lowest.ToText();
        patchAddress_ = patchServer_ + "/files/beta/QVPatch_" + y + "_TO_" + x + ".rar";
        patchProgram_ = "QVPatch_" + y + "_TO_" + x;
    }
    {
        std::lock_guard g(lock_);
        shownName_ = patchProgram_;
    }
    // patchAddress_ and patchProgram_ must be set by now, since the worker reads them in Install.
    // The target is always called QVPatch.rar; a part left from another patch is not continued,
    // because the progress file records the name from the address.
    http_.QueueDownload(patchAddress_, programFolder_ + kWorkFolder + "QVPatch.rar",
                        [this](const std::string& result) { PatchArrived(result); });
    SetNextState(TState::ShowDownloading);
}

void TQVUpdateApp::ShowDownloading() {
    Animate("Downloading");
    const int32_t total = http_.TotalSize();
    const int32_t received = http_.BytesReceived();
    std::lock_guard g(lock_);
    // Redraws only when a figure has moved. Both are 0 between downloads, and then the bar and the
    // figures are cleared.
    if (total == shownTotal_ && received == shownReceived_) return;
    shownTotal_ = total;
    shownReceived_ = received;
    if (total != 0 || received != 0) {
        console_.ClearRow(10);
        console_.WriteAt(ProgressBar(received, total, console_.Width()), 0, kGreen, 10);
        WriteRow(11, FormatBytes(received) + " / " + FormatBytes(total));
    } else {
        ClearRows(10, 11);
    }
    WriteRow(9, shownName_);
}

// Runs on the worker, and so does Install; meanwhile the loop animates "Installing". On success
// the waiting state is dropped, so that no further state runs, and the updater in the program
// folder is started before the loop is told to end.
void TQVUpdateApp::PatchArrived(const std::string& result) {
    {
        std::lock_guard g(lock_);
        ClearRows(9, 11);
        shownTotal_ = 0;
        shownReceived_ = 0;
    }
    if (result != "DONE") {
        Error(result);
        return;
    }
    SetNextState(TState::ShowInstalling);
    const std::string problem = Install();
    if (!problem.empty()) {
        Error(problem);
        return;
    }
    std::lock_guard g(lock_);
    current_ = TState::None;
    newStatePending_ = false;
    StartUpdater(programFolder_ + kUpdaterName, {"D"});
    quit_ = true;
}

// Looks the digest up by the address's last segment, not by the local file name, which for patches
// is always QVPatch.rar. A name without a listed digest and a file that cannot be read both count
// as not verified.
bool TQVUpdateApp::Verified(const std::string& file, const std::string& address) const {
    const auto wanted = digests_.find(LastSegment(address));
    std::string digest;
    return wanted != digests_.end() && platform::Sha256HexOfFile(file, digest) &&
           digest == wanted->second;
}

// Checks the archive, takes the two helper programs out of the updater's own package, unpacks and
// installs. Returns an empty text on success, otherwise the message to show. The digest is
// compared before anything is unpacked, so an archive that does not match is neither unpacked nor
// installed.
std::string TQVUpdateApp::Install() {
    const std::string work = programFolder_ + kWorkFolder;
    const std::string archive = work + "QVPatch.rar";
    std::error_code ec;
    if (!fs::exists(archive, ec)) return kNoPatch;
    if (!Verified(archive, patchAddress_)) {
        DiscardDownload(archive);
        return kNotVerified + LastSegment(patchAddress_);
    }

    TUpdatePak pak(ownProgram_);
    for (const auto& [entry, file] : {std::pair{"UnRAR.exe", "unrar"}, {"Setup.exe", "setup"}}) {
        const std::optional<std::string> bytes = pak.Extract(entry);
        // A program that could not be written whole is not there: "Unable to find files".
        if (bytes && !WriteFileBytes(work + file, *bytes, true)) fs::remove(work + file, ec);
    }
    if (!fs::exists(work + "unrar", ec) || !fs::exists(work + "setup", ec)) return kNoFiles;

    const std::string unpacked = work + "QVPatch/";
    fs::create_directories(unpacked, ec);
    // Files left from an earlier attempt would be counted and copied as if this patch had brought
    // them.
    EmptyFolder(unpacked);
    const platform::StartedProcess extractor =
        platform::StartProcess({work + "unrar", "x", archive, "*.*", unpacked}, true, true);
    if (!extractor.Started || extractor.ExitCode != 0) return kNotExtracted;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    // Regular files only: a link in the patch is neither followed nor copied.
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(unpacked, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        const std::string name = it->path().filename().string();
        // The updater's own programs are passed over here and are not counted either: an archive
        // with the patch program and kelmupdate.exe has one file and still goes through setup.
        if (SameNameCaseBlind(name, kUpdaterName) || SameNameCaseBlind(name, "kelmupdate.exe"))
            continue;
        files.push_back(it->path());
    }
    // The folder iterator promises no order; sorted, the files are copied in the same order on
    // every run.
    std::sort(files.begin(), files.end());
    // One file must be the patch program with the expected name; it is run by setup. Two or more
    // are loose files and are copied to the same relative places, so QVPatch/data/a goes to data/a
    // in the program folder.
    if (files.size() < 2 && !fs::is_regular_file(unpacked + patchProgram_, ec))
        return kNoPatchAfterExtraction;
    if (files.size() == 1) {
        const platform::StartedProcess setup = platform::StartProcess(
            {work + "setup", unpacked + patchProgram_, "-silent", "-id", programFolder_}, true,
            true);
        if (!setup.Started || setup.ExitCode != 0)
            return kNotInstalled + (setup.Started ? std::to_string(setup.ExitCode) : setup.Error);
    } else {
        for (const fs::path& file : files) {
            const fs::path relative = fs::relative(file, unpacked, ec);
            if (ec || !ReplaceFile(file, fs::path(programFolder_) / relative))
                return kNotInstalled + relative.string();
        }
    }
    // Reached only on success. After a failure in unpacking or installing the archive stays with
    // its progress file, so the next run need not download it again.
    EmptyFolder(work);
    return {};
}

// Fetches the new updater into the work folder, not over the running one. patchAddress_ is set
// here as well, because UpdaterArrived looks up the digest by it.
void TQVUpdateApp::SelfUpdate() {
    SetStatus("Downloading");
    ClearRows(9, 11);
    const std::string address = updateService_ + "/" + kUpdaterName;
    {
        std::lock_guard g(lock_);
        shownName_ = kUpdaterName;
        patchAddress_ = address;
    }
    http_.QueueDownload(address, programFolder_ + kWorkFolder + kUpdaterName,
                        [this](const std::string& result) { UpdaterArrived(result); });
    SetNextState(TState::ShowDownloading);
}

void TQVUpdateApp::UpdaterArrived(const std::string& result) {
    if (result != "DONE") {
        Error(result);
        return;
    }
    const std::string program = programFolder_ + kWorkFolder + kUpdaterName;
    if (!Verified(program, patchAddress_)) {
        DiscardDownload(program);
        Error(kNotVerified + std::string(kUpdaterName));
        return;
    }
    std::error_code ec;
    // A downloaded file has no execute bits of its own; they are added only after the digest
    // matched.
    fs::permissions(program, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, ec);
    SetNextState(TState::HandOver);
}

// Runs on the loop's thread. The state is set to None first so that nothing follows, the screen is
// cleared and flushed before the new program starts, and only then does the loop end.
void TQVUpdateApp::HandOver() {
    SetStatus("Extracting");
    std::lock_guard g(lock_);
    current_ = TState::None;
    ClearRows(9, 11);
    console_.Flush(true);
    SetStatus("");
    console_.Flush(false);
    StartUpdater(programFolder_ + kWorkFolder + kUpdaterName, {"D", "C"});
    quit_ = true;
}

void TQVUpdateApp::StartUpdater(const std::string& program,
                                const std::vector<std::string>& arguments) {
    std::vector<std::string> command{program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    platform::StartProcess(command, false);
}

// Ends the run on a key event of this pass, otherwise lets the prompt blink, half a second on and
// half a second off. On 80 columns the 13 letters start at column 40 - 6 = 34.
void TQVUpdateApp::WaitForKey() {
    // Without a terminal no key can come: the run ends with what it showed.
    if (keyPressed_ || !console_.CanWaitForKey()) {
        quit_ = true;
        return;
    }
    const int64_t blink = (Milliseconds() / 500) % 2;
    if (blink == lastBlink_) return;
    lastBlink_ = blink;
    const int row = console_.Height() - 3;
    std::lock_guard g(lock_);
    console_.ClearRow(row);
    if (blink == 0) {
        const std::string text = "Press Any Key";
        console_.WriteAt(Upper(text), console_.Width() / 2 - static_cast<int>(text.size()) / 2,
                         kGreen, row);
    }
    redraw_ = true;
}

// The second half of a self-update, for an updater that runs from a folder inside the game's: it
// copies itself over the one in the parent folder and starts that copy. It does nothing when the
// parent holds no "kelm", or when there is no parent, as for a bare file name or a program in the
// root folder.
void HandOverToParent(const std::string& ownProgram) {
    const fs::path folder = fs::path(ownProgram).parent_path();
    const fs::path parent = folder.parent_path();
    std::error_code ec;
    if (parent.empty() || parent == folder || !fs::exists(parent / "kelm", ec)) return;
    const fs::path target = parent / kUpdaterName;
    if (!ReplaceFile(ownProgram, target)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    platform::StartProcess({target.string(), "D"}, false);
}

} // namespace kelm::updater

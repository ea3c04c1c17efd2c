// The replay recorder and player.
#include "session/orders/replay.h"

#include "core/archive/pak_format.h"
#include "core/text/file_hooks.h"
#include "platform/atomic_file.h"
#include "platform/path.h"
#include "rules/random_streams.h"
#include "session/game_clock.h"
#include "session/orders/global_orders.h"
#include "session/orders/order_format.h"
#include "session/orders/order_queue.h"

#include <cstdio>
#include <filesystem>

namespace kelm {

// Keeps a session as a list of text records while it runs, and turns a stored list back into
// orders. When recording, NewGame empties the list, the Add methods append while FEnabled is set,
// and Save compresses the list into a file. When playing, Load reads a file and Play sorts its
// records: those starting with E are carried out at once, long re-seedings wait in FDue until
// PlayDue is called for their tick, and the rest enter the order queue. StartReplayOfSession picks
// one of the two paths and depends on the order of its steps.
TReplaySystem ReplaySystem;
bool ReplayEnabled = false;
std::string ReplayFilename;
bool ReplayPlaying = false;
std::string ReplaysFolder;

namespace {

// The folder must end in a slash, because mission and file names are appended to it directly.
std::string replays_root() {
    return ReplaysFolder.empty() ? EXEDir + "Replays/" : ReplaysFolder;
}

// "\" in a name given in the game's form, "/" on the disk.
std::string disk_path(std::string s) {
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

} // namespace

// Tick 42 gives "000042" and 1234567 keeps all 7 digits. The reader stops at the first non-digit,
// so the width may vary.
std::string ReplayTick(int32_t t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06d", t);
    return buf;
}

void TReplayStringList::Add(const std::string& s) {
    if (FCount >= FLen) {
        FLen += 100;
        FData.resize(static_cast<size_t>(FLen));
    }
    FData[static_cast<size_t>(FCount++)] = s;
}

void TReplayStringList::Clear(int32_t len) {
    FLen = len < 0 ? 0 : len;
    FData.assign(static_cast<size_t>(FLen), std::string());
    FCount = 0;
}

// The start time is taken here rather than in Save, since it becomes the file's name.
void TReplaySystem::NewGame(bool ReplayOn, const std::string& Name) {
    FEnabled = ReplayOn;
    FName = Name;
    FData.Clear(1000);
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &FDT);
}

void TReplaySystem::AddMessage(const std::string& S, bool AddTick) {
    if (!FEnabled) return;
    // The tick goes in front as plain text, where playback reads it back as the leading digits. S
    // must therefore start with a non-digit, or its own digits would join the tick.
    FData.Add(AddTick ? ReplayTick(tick) + S : S);
}

// Every seed is followed by a semicolon. The start form "E&R..." has no tick and is carried out
// during loading; the other form carries the current tick.
void TReplaySystem::AddRandoms(bool AtStart) {
    if (ReplayPlaying || !FEnabled) return;
    std::string s = "&R";
    for (int32_t n = 1; n <= kRandStreams; ++n)
        s += std::to_string(randomseeds[n]) + ";";
    if (AtStart)
        AddMessage("E" + s, false);
    else
        AddMessage(s, true);
}

void TReplaySystem::AddSpeed(int32_t Value, bool AtStart) {
    if (ReplayPlaying || !FEnabled) return;
    if (AtStart)
        AddMessage("E&S" + std::to_string(Value) + ";", false);
    else
        AddMessage("&S" + std::to_string(Value) + ";", true);
}

std::vector<uint8_t> TReplaySystem::SaveStrings(const TReplayStringList& data) {
    std::vector<uint8_t> out;
    for (int32_t i = 0; i < data.Count(); ++i) {
        const std::string& s = data[i];
        // The length field holds 16 bits; a longer text keeps what that length covers.
        const size_t n = s.size() & 0xFFFF;
        // Low byte first: a length of 300 is written as 44, then 1.
        out.push_back(static_cast<uint8_t>(n & 0xFF));
        out.push_back(static_cast<uint8_t>(n >> 8));
        out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return out;
}

std::vector<std::string> TReplaySystem::LoadStrings(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> out;
    size_t at = 0;
    // The position never passes the end, so the subtraction cannot wrap. A single byte left over
    // at the end is ignored.
    while (bytes.size() - at >= 2) {
        const size_t n = bytes[at] | (static_cast<size_t>(bytes[at + 1]) << 8);
        at += 2;
        if (n > bytes.size() - at)
            throw EReplayError("Replay damaged: a record runs past the end of the file");
        out.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    return out;
}

std::vector<uint8_t> TReplaySystem::FileBytes() const {
    const std::vector<uint8_t> raw = SaveStrings(FData);
    return DeflateZlib(raw.data(), raw.size(), 9);
}

std::string TReplaySystem::FileName(const std::tm& when, const std::string& folder) {
    char stamp[32];
    // tm_year counts from 1900, so 124 becomes 24; tm_mon counts from 0, hence the + 1.
    std::snprintf(stamp, sizeof stamp, "%02d %02d %02d %02d %02d %02d - ", when.tm_year % 100,
                  when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    for (int32_t n = 0;; ++n) {
        const std::string name = stamp + std::to_string(n);
        if (!std::filesystem::exists(folder + name)) return name;
    }
}

// The records stay in the list, so a second call writes them again under the next free number.
std::string TReplaySystem::Save() {
    if (!FEnabled) return "";
    const std::string folder = disk_path(replays_root() + FName + "/");
    std::filesystem::create_directories(folder);
    const std::string path = folder + FileName(FDT, folder);
    const std::vector<uint8_t> bytes = FileBytes();
    platform::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return path;
}

void TReplaySystem::Play(const std::vector<uint8_t>& file) {
    FDue.clear();
    std::vector<uint8_t> raw;
    if (!InflateBounded(file.data(), file.size(), kMaxReplayBytes, raw))
        throw EReplayError("Replay damaged: it cannot be decompressed");
    // All records are split before the first is carried out, so a bad length throws before any
    // order has run.
    for (const std::string& r : LoadStrings(raw)) {
        if (r.empty()) continue;
        if (r[0] == 'E') {
            // "E&S3;" becomes order S with the text "3;": the character after E is skipped, and
            // records under three characters are ignored.
            if (r.size() >= 3) globalni_prikaz(r[2], r.substr(3));
            continue;
        }
        // A re-seeding longer than an order message is kept whole and carried out at its tick.
        const size_t amp = r.find('&');
        // The queue path below cuts at kMaxOrderLength, which would lose seeds from the end of the
        // list.
        if (r.size() > kMaxOrderLength && amp != std::string::npos && amp + 1 < r.size() &&
            r[amp + 1] == 'R') {
            int32_t t = 0;
            // Nine digits at most keep t within 32 bits. "000120&R" and its seeds give tick 120,
            // and the body starts after the R.
            bool digits = amp > 0 && amp <= 9;
            for (size_t i = 0; i < amp && digits; ++i) {
                digits = r[i] >= '0' && r[i] <= '9';
                t = t * 10 + (r[i] - '0');
            }
            if (!digits) throw EReplayError("Replay damaged: a re-seeding without its tick");
            FDue.push_back({t, r.substr(amp + 2)});
            continue;
        }
        msg_add(r.substr(0, kMaxOrderLength), true);
    }
}

// Only the head is tested, so entries run in file order, and ticks that were passed over are
// caught up.
void TReplaySystem::PlayDue(int32_t now) {
    while (!FDue.empty() && FDue.front().tick <= now) {
        globalni_prikaz('R', FDue.front().body);
        FDue.pop_front();
    }
}

void StartReplayOfSession(const std::string& mission) {
    if (!ReplayFilename.empty()) {
        const std::string file = ReplayFilename;
        // Cleared before loading, so a file that fails to load is not tried again by the next
        // session.
        ReplayFilename.clear();
        ReplaySystem.Load(file);
        // Set only after Load, because msg_add drops messages once its hook reports a replay
        // playing, and Load queues through msg_add.
        ReplayPlaying = true;
        ReplaySystem.NewGame(false, "");
        return;
    }
    // Must come before the start records: AddRandoms and AddSpeed return at once while this is
    // set.
    ReplayPlaying = false;
    // Re-seedings an earlier playback left undone have no place in this session.
    ReplaySystem.ForgetDue();
    ReplaySystem.NewGame(ReplayEnabled, mission);
    ReplaySystem.AddRandoms(true);
    ReplaySystem.AddSpeed(current_speed, true);
    ReplaySystem.AddMessage("E&D" + std::to_string(game_difficulty) + ";", false);
}

void TReplaySystem::Load(const std::string& Filename) {
    const std::string path = disk_path(replays_root() + Filename);
    std::vector<uint8_t> file;
    if (!ReadDiskFile(platform::ResolvePath(path), file))
        throw EReplayError("Cannot open replay " + Filename);
    Play(file);
}

} // namespace kelm

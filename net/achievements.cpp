// The achievements manager; see achievements.h.
#include "net/achievements.h"

#include "net/steam.h"

namespace kelm {

// Keeps a local copy of each achievement's state and a code for what is still to be settled with
// Steam. Setting or clearing changes the copy at once and marks the entry; Update later works
// through the marked entries in batches. Nothing is sent until GetAchievements has run, as it
// learns which names Steam knows and opens the way for Update. FHasUpdates sums up the marks, so
// idle frames cost only one test.
TAchManager AchManager;

namespace {

// ACH_GOTA, ACH_EMP and ACH_MMB stand twice; lookups and Steam's answer reach the first only.
const char* const kTable[] = {
    "ACH_EON",  "ACH_GBA",  "ACH_FMR", "ACH_GOTA", "ACH_MOTRF", "ACH_POTA", "ACH_COM",  "ACH_PH",
    "ACH_OT",   "ACH_RAD",  "ACH_PAC", "ACH_MAD",  "ACH_CF",    "ACH_CMD",  "ACH_SAN",  "ACH_MER",
    "ACH_CAP",  "ACH_APAT", "ACH_EMP", "ACH_MED",  "ACH_ADV",   "ACH_LS",   "ACH_MMB",  "ACH_SC",
    "ACH_GAME", "ACH_RPAT", "ACH_PUR", "ACH_CAD",  "ACH_FRWL",  "ACH_EMP",  "ACH_EMH",  "ACH_NOM",
    "ACH_ODE",  "ACH_FDA",  "ACH_MEL", "ACH_CPA",  "ACH_MGT",   "ACH_DCH",  "ACH_PAV",  "ACH_FTA",
    "ACH_OHI",  "ACH_PRE",  "ACH_SEC", "ACH_PON",  "ACH_EPR",   "ACH_SNI",  "ACH_BIA",  "ACH_BLO",
    "ACH_LIA",  "ACH_NOT",  "ACH_MTG", "ACH_MIS",  "ACH_DEC",   "ACH_SMC",  "ACH_GOTA", "ACH_MOTSU",
    "ACH_FBF",  "ACH_LOP",  "ACH_E",   "ACH_AH",   "ACH_OOL",   "ACH_WC",   "ACH_TD",   "ACH_NL",
    "ACH_MMB",
};

} // namespace

TAchManager::TAchManager() {
    // An entry's position is its identifier. kTable is constant data, so it is ready when the
    // global manager is constructed at start-up, although it is defined after it.
    for (const char* name : kTable)
        FAchs.push_back({name, false, 0, false});
}

int32_t TAchManager::GetAchievementID(const std::string& name) const {
    for (size_t i = 0; i < FAchs.size(); ++i)
        if (FAchs[i].Name == name) return static_cast<int32_t>(i);
    return -1;
}

void TAchManager::SetAchievement(const std::string& name) {
    const int32_t i = GetAchievementID(name);
    if (i < 0) return;
    // GetAchievement sees the new value immediately. A later clear overwrites Update, so only the
    // last request is sent.
    FAchs[static_cast<size_t>(i)].Value = true;
    FAchs[static_cast<size_t>(i)].Update = 2;
    FHasUpdates = true;
}

void TAchManager::ClearAchievement(const std::string& name) {
    const int32_t i = GetAchievementID(name);
    if (i < 0) return;
    FAchs[static_cast<size_t>(i)].Value = false;
    FAchs[static_cast<size_t>(i)].Update = 3;
    FHasUpdates = true;
}

bool TAchManager::GetAchievement(const std::string& name) const {
    const int32_t i = GetAchievementID(name);
    return i >= 0 && FAchs[static_cast<size_t>(i)].Value;
}

void TAchManager::Read(TAch& a) {
    uint8_t reached = 0;
    if (QVSteam.GetAchievement && QVSteam.GetAchievement(a.Name.c_str(), &reached)) {
        a.Value = reached != 0;
        a.Update = 0;
    } else {
        // A failed read is tried again in a later batch, but only for a name Steam has listed.
        a.Update = a.Exists ? 1 : 0;
    }
}

void TAchManager::Recount() {
    FHasUpdates = false;
    for (const TAch& a : FAchs)
        FHasUpdates = FHasUpdates || a.Update != 0;
}

void TAchManager::GetAchievements() {
    const int32_t count = QVSteam.GetNumAchievements ? QVSteam.GetNumAchievements() : 0;
    for (int32_t i = 0; i < count; ++i) {
        const char* name = QVSteam.GetAchievementName ? QVSteam.GetAchievementName(i) : nullptr;
        if (!name) continue;
        const int32_t at = GetAchievementID(name);
        if (at >= 0) FAchs[static_cast<size_t>(at)].Exists = true;
    }
    for (TAch& a : FAchs) {
        if (!a.Exists) continue;
        Read(a);
        if (ClearAll) ClearAchievement(a.Name);
    }
    // Read changes Update without touching FHasUpdates, so the flag is rebuilt after the loop.
    Recount();
    FInitalized = true;
}

void TAchManager::Update(double frameTime) {
    if (!FHasUpdates || !FInitalized) return;
    // The clock runs only on frames with something pending. The first batch goes out at once; one
    // made at FTime 10 puts the next at 13 or later.
    FTime += frameTime;
    if (FTime < FNextTime) return;
    FNextTime = FTime + 3;
    for (TAch& a : FAchs) {
        switch (a.Update) {
        case 1:
            Read(a);
            break;
        case 2:
            // A refused report keeps its code and is repeated in the next batch; for a name Steam
            // does not list it is dropped, or it would stay pending forever.
            if (QVSteam.SetAchievement && QVSteam.SetAchievement(a.Name.c_str()))
                a.Update = 0;
            else if (!a.Exists)
                a.Update = 0;
            break;
        case 3:
            if (QVSteam.ClearAchievement && QVSteam.ClearAchievement(a.Name.c_str()))
                a.Update = 0;
            else if (!a.Exists)
                a.Update = 0;
            break;
        default:
            break;
        }
    }
    Recount();
}

} // namespace kelm

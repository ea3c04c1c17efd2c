// The achievements manager: the reached state of a fixed table of identifiers, kept in step with
// Steam through the wrapper. The state is read when Steam delivers the user's statistics, and
// changes are sent in batches at most every 3 seconds; without Steam a reached achievement lasts
// until the program ends. Nothing about achievements is written to disk. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

struct TAch {
    std::string Name;
    bool Value = false;
    uint8_t Update = 0; // 0 none, 1 read again, 2 report reached, 3 report cleared
    bool Exists = false;
};

class TAchManager {
public:
    // The table of identifiers, in its order.
    TAchManager();
    int32_t GetAchievementID(const std::string& name) const;
    void SetAchievement(const std::string& name);
    void ClearAchievement(const std::string& name);
    bool GetAchievement(const std::string& name) const;
    // Steam's statistics arrived: which achievements it knows and their state.
    void GetAchievements();
    // The batch step of each frame while Steam is up.
    void Update(double frameTime);

    const std::vector<TAch>& Achs() const { return FAchs; }
    bool Initialized() const { return FInitalized; }
    bool HasUpdates() const { return FHasUpdates; }
    // "ACHCLEAR" on the command line: every achievement Steam reports is cleared.
    bool ClearAll = false;

private:
    void Read(TAch& a);
    void Recount();

    bool FInitalized = false;
    bool FHasUpdates = false;
    std::vector<TAch> FAchs;
    long double FTime = 0, FNextTime = 0;
};

extern TAchManager AchManager;

} // namespace kelm

// The profile manager the interface scripts drive: lists the profiles of the current group to
// the scripts (FROMQV_PROFILES), makes, renames and deletes them, stores the scripts' own
// entries in a profile's profile.dat and switches between profiles, opening the new profile's
// custom settings. The folders and profile.dat themselves are the core's
// (core/startup/profile.h).
//
// Folder names that come from the scripts are taken only as plain folder names of the group
// (no separators, not "." or ".."): anything else is refused, so no operation reaches outside
// "UserProfiles\<group>\".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TSProfile {
public:
    // Lists the group's profiles to the scripts and into Profiles(); the number listed.
    int32_t LoadProfiles();
    // Makes the folder current and opens its custom settings (FROMQV_CUSTOMSETTINGSLOADED).
    void SwitchProfile(const std::u16string& Folder);
    // Makes a new numeric folder whose profile.dat names it; the folder name, empty (and
    // nothing made) for a blank name.
    std::string New(const std::u16string& Name);
    // True for a blank name or a display name of the last listing.
    bool Exists(const std::u16string& Name) const;
    bool FindProfile(const std::u16string& Name) const;
    // Renames the folder's profile in the listing and in its profile.dat (Name in UTF-8).
    void UpdateName(const std::string& Folder, const std::string& Name);
    // After the player confirms: makes the folder current, deletes it with everything in it,
    // makes the default profile current and lists the profiles again. False when not deleted.
    bool Delete(const std::u16string& Folder);
    // Stores one entry (the key upper-cased) in the folder's profile.dat.
    void SetData(const std::string& Folder, const std::string& Key, const std::string& Value);

    // Two entries per listed profile, in listing order: folder name, display name (UTF-8).
    const std::vector<std::string>& Profiles() const { return FProfiles; }

private:
    std::vector<std::string> FProfiles;
};

// The one manager, from the front end's start to its end.
extern std::unique_ptr<TSProfile> ProfileForm;
void InitProfileForm();
void DoneProfileForm();

// Asks the player a question through the game's dialog; the index of the answer chosen, -1 for
// escape. Unset, every question is answered with escape.
using ProfileQuestionProc = std::function<int32_t(const std::u16string& Question,
                                                  const std::vector<std::u16string>& Answers)>;
extern ProfileQuestionProc ProfileQuestion;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_FRONT_PROFILES_SINGLE_HOOKS(X) X(kelm, ProfileQuestion)

// The statement that hands a listing to the scripts.
std::string ProfilesStatement(const std::vector<std::u16string>& Folders,
                              const std::u16string& Current);

} // namespace kelm

// The avatar cache: a Steam user's medium avatar as an OpenGL texture, one texture per Steam ID
// for the rest of the run, refreshed when Steam reports a new picture; every picture received is
// written as "<Steam ID>.png" (the user's own also as "0.png") into the current profile's
// "avatars" folder, so the interface can show it again without Steam. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

struct TSAvatar {
    uint64_t SteamID = 0;
    uint32_t TextureID = 0;
};

class TSAvatarSystem {
public:
    // The user's texture: made on the first request (blank while Steam still fetches it).
    uint32_t GetSteamAvatar(uint64_t id);
    // A persona change: with flag 0x40 (the avatar changed) a cached texture takes the new
    // picture.
    void PersonaChange(uint8_t flags, uint64_t id);
    uint32_t FindSteamAvatar(uint64_t id) const;
    void Add(const TSAvatar& avatar) { FList.push_back(avatar); }
    void Clear();
    size_t Count() const { return FList.size(); }

private:
    std::vector<TSAvatar> FList;
};

extern TSAvatarSystem SAvatarSystem;

// The current profile's avatar folder on disk, ending with "/".
std::string AvatarFolder();
// Binds QV_steam_assign_avatar.
void BindSteamAvatarLua();

} // namespace kelm

// Galleries of portraits and the faces of humans: the list of loaded galleries (read from
// "Gallery\<name>.xgl"), a human's portrait composed at random or copied from a gallery and
// dressed for its class, its background by the player's interface and the animal foreground.
#pragma once

#include "faces/face_portrait.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

struct TXichtGallery {
    bool Err = false;
    std::string ErrTXT;
    int32_t Aktivni = 0;
    // Portret[n - 1] is portrait n; a gallery built in the program (the room's faces) may hold
    // empty slots.
    std::vector<std::unique_ptr<TXichtPortret>> Portret;
    int32_t PortretCount() const { return static_cast<int32_t>(Portret.size()); }
    bool isopen = false;
    bool saved = false;
    std::string ConfigName;
    std::string Name;
    tsoubor ConfigFile;

    void init(const std::string& file_name, const std::string& name);
    // Reads the file from the archives.
    void NactiSe();
    // Reads the gallery from an opened file.
    void NactiZeSouboru(tsoubor& f);
    void PridejPortret(std::unique_ptr<TXichtPortret> portrait);
    // A copy of portrait n; nil for a number outside the gallery or an empty slot.
    std::unique_ptr<TXichtPortret> DejPortret(int32_t n) const;
};

// The foreground suffixes by interface group; the backgrounds are the settings' XichtBacks
// (core/startup/settings_files.h), which a mod's ini may change.
extern const std::array<const char*, 4> sidestring;
// The group 0..2 of an interface number.
int32_t iface_group(int32_t iface);

TXichtGallery* FindGallery(const std::string& name);
TXichtGallery* AddGallery(const std::string& name);
TXichtGallery* AddGallery2(const std::string& name, std::unique_ptr<TXichtGallery> gallery);
void FreeGallery(const std::string& name);
void FreeGalleries();
// The registered galleries in order (for tests and the lint).
std::vector<TXichtGallery*> Galleries();

void face_background_iface(TXichtPortret* portrait, bool dulezity, int32_t iface, bool nactidata);
void face_critter_iface(TXichtPortret* portrait, int32_t cls, int32_t iface, bool nactidata);
// A new composed portrait; nil when the face type cannot be had (ErrTXT tells why).
std::unique_ptr<TXichtPortret> random_face(int32_t sex, int32_t face_number, int32_t nation,
                                           int32_t cls, uint32_t side_colour, bool dulezity,
                                           int32_t iface);
std::unique_ptr<TXichtPortret> face_from_gallery(const std::string& gallery, int32_t face_number,
                                                 int32_t nation, int32_t cls, uint32_t side_colour,
                                                 bool dulezity, int32_t iface);

} // namespace kelm

// The custom-animation table: "data\gameinit\customanimation.txt", read after the rules at every
// engine start. Each entry, found by the number the file gives it, lists the pictures a unit
// shows in turn, a direction change per picture and the number of phases the animation lasts.
// The dedicated server keeps the table too, since the activity's phase count comes from it.
#pragma once

#include "core/text/kram3_text_reader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

struct TCustomAnim {
    uint16_t ID = 0; // the number as written, cut to 16 bits
    std::vector<int32_t> Frames;
    std::vector<uint8_t> Dir;
    int32_t Count = 0;
    int32_t Phases = 0;
};

class TCustomAnimationINI : public TKRAM3_TextReader {
public:
    void Clear();
    // Appends an entry for ID and makes it the one later lines belong to.
    void Add(int32_t ID);
    // Empties the table and reads the file through the game's files, always from the common rules
    // folder; a missing file leaves the table empty. No line is ever an error.
    void Load();
    void Process(const std::string& line, void* user) override;
    // The index of the first entry with this number, else -1.
    int32_t GetAnim(int32_t ID) const;

    int32_t Count() const { return FCount; }
    const TCustomAnim& Entry(int32_t index) const { return FList.at(size_t(index)); }

    static int32_t CountSpaces(const std::string& text);
    // The text up to the first blank as an integer (0 when it is not one); text keeps what
    // follows that blank, or nothing when it has none.
    static int32_t ExtractNumber(std::string& text);

private:
    std::vector<TCustomAnim> FList; // FSize = FList.size()
    int32_t FCount = 0;
    TCustomAnim* FCurItem = nullptr;
};

// None until the first load of the rules creates it.
extern std::unique_ptr<TCustomAnimationINI> CustomAnimationINI;

// What the rules load calls: creates the table when missing, then loads it.
void LoadCustomAnimations();
// Releases the table at program end.
void FreeCustomAnimations();

constexpr const char* kCustomAnimationFile = "data\\gameinit\\customanimation.txt";

} // namespace kelm

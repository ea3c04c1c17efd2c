// The custom-animation table (see custom_animation.h).
#include "rules/custom_animation.h"

#include "core/text/file_hooks.h"
#include "core/text/number_words.h"
#include "core/text/stream.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace kelm {

// Loads the custom animations from a text file into a list that is searched by number. Load
// empties the list and passes the file through the inherited line reader; Process then opens an
// entry at each ID line and applies the lines after it to that entry. FCurItem carries this state
// between lines and points into FList, so whatever resizes the list has to set it again.
std::unique_ptr<TCustomAnimationINI> CustomAnimationINI;

namespace {

int32_t IntOr(const std::string& text, int32_t fallback) {
    int32_t v = 0;
    return TryStrToInt(text, v) ? v : fallback;
}

// Tabs become blanks, then each pair of blanks one blank, in one pass.
std::string CleanBlanks(std::string text) {
    std::replace(text.begin(), text.end(), '\t', ' ');
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        // Skips the second blank of a pair, so three blanks still leave two. "1   2" then counts
        // as three words and reads as 1, 0, 2.
        if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') ++i;
    }
    return out;
}

std::string Upper(std::string s) {
    // The cast matters because toupper is undefined for negative char values.
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

void TCustomAnimationINI::Clear() {
    FList.clear();
    FList.shrink_to_fit();
    FCount = 0;
    // The entry it pointed to is gone; null makes Process ignore lines until the next ID.
    FCurItem = nullptr;
}

void TCustomAnimationINI::Add(int32_t ID) {
    ++FCount;
    // Grows by 10 as soon as no spare entry would remain: the first Add gives 10 places, the tenth
    // gives 20. This may move the entries, so FCurItem is set afterwards.
    if (size_t(FCount) >= FList.size()) FList.resize(FList.size() + 10);
    TCustomAnim& item = FList[size_t(FCount) - 1];
    item = TCustomAnim{};
    item.ID = uint16_t(ID);
    FCurItem = &item;
}

int32_t TCustomAnimationINI::CountSpaces(const std::string& text) {
    return int32_t(std::count(text.begin(), text.end(), ' '));
}

int32_t TCustomAnimationINI::ExtractNumber(std::string& text) {
    const size_t blank = text.find(' ');
    const std::string word = blank == std::string::npos ? text : text.substr(0, blank);
    text = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    return IntOr(word, 0);
}

void TCustomAnimationINI::Process(const std::string& line, void*) {
    std::string command, params;
    if (!SplitLine(line, command, params)) return;
    command = Upper(command);
    if (command == "ID") {
        Add(IntOr(params, -1));
        return;
    }
    if (!FCurItem) return;
    TCustomAnim& item = *FCurItem;
    if (command == "FRAMES") {
        std::string list = CleanBlanks(params);
        item.Count = CountSpaces(list) + 1;
        // Raises Phases to at least one per picture. A PHASES line placed after FRAMES can still
        // set a smaller number.
        if (item.Phases < item.Count) item.Phases = item.Count;
        item.Frames.assign(size_t(item.Count), 0);
        // Resets the directions too, so DIRS has to follow FRAMES; before it, Count is 0 and the
        // line is ignored.
        item.Dir.assign(size_t(item.Count), 0);
        for (int32_t& frame : item.Frames)
            frame = ExtractNumber(list);
    } else if (command == "DIRS") {
        if (item.Count <= 0) return;
        std::string list = CleanBlanks(params);
        // Missing numbers become 0 and surplus ones are left unread. The cast keeps the low 8
        // bits, so -1 is stored as 255.
        for (uint8_t& d : item.Dir)
            d = uint8_t(ExtractNumber(list));
    } else if (command == "PHASES") {
        item.Phases = IntOr(params, item.Count);
    }
}

int32_t TCustomAnimationINI::GetAnim(int32_t ID) const {
    // The wanted number is cut to 16 bits like the stored one, so 65537 finds entry 1.
    for (int32_t i = 0; i < FCount; ++i)
        if (FList[size_t(i)].ID == uint16_t(ID)) return i;
    return -1;
}

void TCustomAnimationINI::Load() {
    Clear();
    // Through the game's files, as the rules come: every program of a game reads the same table.
    std::vector<uint8_t> bytes;
    if (!GameFileHooks.ReadFile || !GameFileHooks.ReadFile(kCustomAnimationFile, false, bytes))
        return;
    TMemoryStream stream(std::move(bytes));
    LoadFromStream(stream, nullptr);
    // FCurItem points into the list; the shrink leaves the entries' places alone.
    if (size_t(FCount) < FList.size()) {
        // Drops the spare places so that Entry rejects an index of FCount or more.
        FList.resize(size_t(FCount));
        FCurItem = FCount > 0 ? &FList[size_t(FCount) - 1] : nullptr;
    }
}

void LoadCustomAnimations() {
    // An existing table object is kept and refilled on later loads.
    if (!CustomAnimationINI) CustomAnimationINI = std::make_unique<TCustomAnimationINI>();
    CustomAnimationINI->Load();
}

void FreeCustomAnimations() {
    CustomAnimationINI.reset();
}

} // namespace kelm

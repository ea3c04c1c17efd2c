// The line-map look-up, the error and log places, and the script log.
#include "sail/ide/script_log.h"

#include "platform/file.h"
#include "sail/builtins/registry.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"
#include "sail/runtime/interpreter.h"
#include "session/game_clock.h"

#include <charconv>
#include <filesystem>
#include <fstream>

namespace kelm {

// Turns code indexes into readable source places and keeps the script log's list and file
// together. A logged line passes from SAILLogAdd through mission_line_map_location, which loads
// the map and lets line_map_location pick the row, then through log_place_text into
// TSailScriptLog::Add. A missing map or row travels on as an empty optional, and the text builders
// then fall back to the bare counter. SAILLogAdd and SAILLogClear share the one list behind
// sail_script_log. The range test in module_entry_name comes before the indexing, so -1 gives
// "-1".
std::string module_entry_name(int32_t module) {
    if (module >= 0 && static_cast<size_t>(module) < mission_source_codes.size())
        return mission_source_codes[static_cast<size_t>(module)];
    return std::to_string(module);
}

std::optional<TMapLocation> line_map_location(const std::string& map_text, int32_t counter) {
    if (counter < 0) return std::nullopt;
    size_t start = 0;
    for (int32_t k = 0; k < counter; ++k) {
        const size_t end = map_text.find('\n', start);
        if (end == std::string::npos) return std::nullopt;
        start = end + 1;
    }
    // The last row may lack its "\n" and then runs to the end of the text: for "0:5\n2:7" and
    // counter 1 the result is module 2, line "7".
    size_t end = map_text.find('\n', start);
    if (end == std::string::npos) end = map_text.size();
    std::string text = map_text.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    TMapLocation at;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + colon, at.module);
    // from_chars stores 12 for "12x" before it stops at the "x", so the module is set back to -1
    // unless all the text before the colon was read.
    if (ec != std::errc() || ptr != text.data() + colon) at.module = -1;
    at.line = text.substr(colon + 1);
    return at;
}

std::optional<int32_t> location_line(const TMapLocation& at) {
    int32_t n = 0;
    const char* end = at.line.data() + at.line.size();
    const auto [ptr, ec] = std::from_chars(at.line.data(), end, n);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return n;
}

std::string mission_folder_file(const std::string& name) {
    return (std::filesystem::path(game_compile_setup().missionFolder) / name).string();
}

std::optional<TMapLocation> mission_line_map_location(int32_t counter) {
    const std::optional<std::string> map =
        platform::ReadWholeFile(mission_folder_file("output.txt_lines.txt"));
    if (!map) return std::nullopt;
    return line_map_location(*map, counter);
}

std::string error_place_text(const std::optional<TMapLocation>& at, int32_t counter) {
    if (!at) return "Runtime error at " + std::to_string(counter);
    return "Module: " + module_entry_name(at->module) + "\rLine: " + at->line + "\r\rError";
}

std::string log_place_text(const std::optional<TMapLocation>& at, int32_t counter) {
    if (!at) return std::to_string(counter);
    if (at->module == -1) return std::to_string(location_line(*at).value_or(-1));
    return "[" + module_entry_name(at->module) + "]" +
           std::to_string(location_line(*at).value_or(-1));
}

int32_t whole_trigger_line(int32_t stored, std::optional<int32_t> map_line) {
    if (!map_line || stored < 0 || stored > 255 || *map_line < stored) return stored;
    return stored + (*map_line - stored) / 256 * 256;
}

int32_t executing_cell(int32_t place) {
    // Without a running thread, or with lastSail still 0, there is no earlier cell to name and the
    // place stands.
    if (this_thread && this_thread->counter == place && lastSail > 0) return lastSail - 1;
    return place;
}

void TSailScriptLog::Clear() {
    lines_.clear();
}

bool TSailScriptLog::Add(int32_t game_tick, const std::string& place, const std::string& text,
                         const std::string& file) {
    lines_.push_back(std::to_string(game_tick) + ":" + place + ": " + text);
    // Written beside and then put in place, so that a failed write leaves the last log whole.
    const std::string part = file + ".part";
    {
        // The inner block closes the stream before the rename, which Windows can refuse for an
        // open file.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        for (const std::string& l : lines_)
            out << l << "\r\n";
        // Flushing first brings buffered write errors into the stream state tested next.
        out.flush();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(part, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, file, ec);
    return !ec;
}

TSailScriptLog& sail_script_log() {
    static TSailScriptLog log;
    return log;
}

void SAILLogClear() {
    sail_script_log().Clear();
    enable_addtolog = false;
}

void SAILLogAdd(int32_t counter, const std::string& text) {
    sail_script_log().Add(tick, log_place_text(mission_line_map_location(counter), counter), text,
                          mission_folder_file("SAILLOG.txt"));
}

} // namespace kelm

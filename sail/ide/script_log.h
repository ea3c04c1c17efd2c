// The editor's view of a running script's places: the location of a code index from the
// mission's line map (output.txt_lines.txt, written by each compile), the text of a run-time
// error box, and the script log that AddToLog writes into the mission's SAILLOG.txt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

// A mission source's entry as stored (with its leading "+" or "-"), or the number in decimal for
// a library or any other number.
std::string module_entry_name(int32_t module);

// The source of a code index in a line map's text ("module:line" per line, line k for code index
// k): the module number and the line text after the first ":"; none for an empty line, a line
// without ":" or an index beyond the map.
struct TMapLocation {
    int32_t module = -1;
    std::string line;
};
std::optional<TMapLocation> line_map_location(const std::string& map_text, int32_t counter);
// The location's line as a number; none when its text is not one.
std::optional<int32_t> location_line(const TMapLocation& at);
// The same from the open mission's line map, read again at every call; none without the file.
std::optional<TMapLocation> mission_line_map_location(int32_t counter);
// The file of the open mission's folder with that name.
std::string mission_folder_file(const std::string& name);

// The place of an error box: "Module: <entry>\rLine: <line>\r\rError" with a location, else
// "Runtime error at <counter>".
std::string error_place_text(const std::optional<TMapLocation>& at, int32_t counter);
// The place of a log line: the line number alone when the module is -1 (the counter without a
// location), else "[<entry>]<line>" with the line as a number (-1 when its text is not one).
std::string log_place_text(const std::optional<TMapLocation>& at, int32_t counter);

// The whole source line of a trigger whose line survived code.bin only as its low byte: the
// latest line at or before the line map's line of its code with that low byte; the stored line
// when the map gives none or the stored line is whole already.
int32_t whole_trigger_line(int32_t stored, std::optional<int32_t> map_line);

// The cell of the instruction being executed when the place is the running thread's counter,
// which stands past it already (after a built-in call, on the next statement's code); else the
// place itself.
int32_t executing_cell(int32_t place);

// The script log: lines held for the whole run of the editor, mirrored to the open mission's
// SAILLOG.txt. Clear empties the list (the file is kept) and switches logging off.
class TSailScriptLog {
public:
    TSailScriptLog() { lines_.reserve(10'000); }
    void Clear();
    // Appends "<tick>:<place>: <text>" and writes the whole list to the file, replacing it; false
    // when the file could not be written (the line is kept).
    bool Add(int32_t game_tick, const std::string& place, const std::string& text,
             const std::string& file);
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// The editor's log, which the AddToLog built-in and every compile and mission load reach.
TSailScriptLog& sail_script_log();
void SAILLogClear();
// Logs a line of the thread at its counter into the open mission's SAILLOG.txt.
void SAILLogAdd(int32_t counter, const std::string& text);

} // namespace kelm

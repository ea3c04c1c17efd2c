// The in-game log text box: the dialogue log as coloured lines (dialogue word-wrapped under its
// speaker, one line per hint or notice), its filters, and the double click from a shown line
// back to its log entry.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

struct TDialogLog;

// Dialogue, other notices, hints, queries, query answers, the chosen answer (0xBBGGRR).
extern const uint32_t Log_Colours[6];
// For each shown line, the index of the log entry it came from.
extern std::vector<int32_t> LogIDSL;
// The number of log entries at the last rebuild, minus 1.
extern int32_t LogLines;

// The log's text for a box `boxWidth` pixels wide whose font measures with `width`; `ids` gets
// each line's entry index. The filters of interface_actions.h leave their groups out.
std::u16string BuildLogText(const std::vector<TDialogLog>& log,
                            const std::function<int32_t(const std::u16string&)>& width,
                            int32_t boxWidth, std::vector<int32_t>& ids);
// Rebuilds the bound text box when entries came or a filter changed; every frame.
void UpdateLog();
// The double click on shown line `line`: its entry's action; a line outside does nothing.
void LogDBLClick(int32_t line);
// The double click at height `y` in the bound text box (QV_LOG_DBLCLICK).
void LogDoubleClickAt(int32_t y);

} // namespace kelm

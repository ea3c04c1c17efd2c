// The texts a mission brings, shared by the mission loader that fills them, the game tick and
// the script built-ins that read them: the mission's text lines and the counter templates.
#pragma once

#include <string>
#include <vector>

namespace kelm {

// The lines of the mission's text file in order (speech, question, objective and result
// entries, each a key line and its content lines); refilled by each mission load.
extern std::vector<std::u16string> mission_strings;
// Counter templates (an id line, then its template line).
extern std::vector<std::u16string> CounterTexts;

} // namespace kelm

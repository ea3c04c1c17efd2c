// The menu's data files as Lua statements: a credits line as the call that shows it, and a
// skirmish map's "skirmishinfo.txt" as the table that describes it. The files come from
// strangers: every text reaches Lua as an escaped literal, and a value is copied as it stands
// only when it is a number, true, false or a table of plain data; nothing in a file can call a
// function or read a variable.
#pragma once

#include <string>
#include <vector>

namespace kelm {

// The statement of one credits line (empty for a line that sends nothing): AddCreditSpace,
// AddCredit, AddCreditImage (":I>file:X:Y"), AddCreditImageOffset (":O>file:X:Y:align:O:CH")
// or AddCreditCustom (":C>text"); other lines of three or more characters starting with ":"
// send nothing.
std::string CreditsStatement(const std::string& Line);
// The table text describing skirmish map folder Map from its description's lines (null: none,
// the folder name as title): the "option" lines as the options, every other "key=value" line
// with a name for a key as a field.
std::string SkirmishInfo(const std::string& Map, const std::vector<std::string>* Lines);

} // namespace kelm

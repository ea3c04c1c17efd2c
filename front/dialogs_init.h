// The dialogs' standard answer lists: the button texts a game dialog offers, in the language of
// the texts. Rebuilt whenever the language texts are loaded again (start, mod switch).
#pragma once

#include "core/text/unicode_string_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

extern std::unique_ptr<TUnicodeStringList> AnswerYesNo;    // texts 483, 484
extern std::unique_ptr<TUnicodeStringList> AnswerOk;       // text 485
extern std::unique_ptr<TUnicodeStringList> AnswerOkGo;     // texts 485, 487
extern std::unique_ptr<TUnicodeStringList> AnswerCancel;   // text 486
extern std::unique_ptr<TUnicodeStringList> AnswerOkCancel; // texts 485, 486

void InitDialogs();
void FreeDialogs();

// A question of two answers as a yes-or-no box: 0 for yes, 1 for no.
int32_t YesNoDialog(const std::u16string& question, const std::vector<std::u16string>& answers);

} // namespace kelm

// The dialogs' standard answer lists: the button texts a game dialog offers, in the language of
// the texts. Rebuilt whenever the language texts are loaded again (start, mod switch).
#pragma once

#include "core/text/unicode_string_list.h"

#include <memory>

namespace kelm {

extern std::unique_ptr<TUnicodeStringList> AnswerYesNo;    // texts 483, 484
extern std::unique_ptr<TUnicodeStringList> AnswerOk;       // text 485
extern std::unique_ptr<TUnicodeStringList> AnswerOkGo;     // texts 485, 487
extern std::unique_ptr<TUnicodeStringList> AnswerCancel;   // text 486
extern std::unique_ptr<TUnicodeStringList> AnswerOkCancel; // texts 485, 486

void InitDialogs();
void FreeDialogs();

} // namespace kelm

// The dialogs' standard answer lists (see dialogs_init.h).
#include "front/dialogs_init.h"

#include "core/text/lang_texts.h"
#include "platform/dialog.h"
#include "platform/utf.h"

#include <initializer_list>

namespace kelm {

// Builds the shared button lists from the language texts and offers a plain yes-or-no system box.
// The list pointers are null before InitDialogs and after FreeDialogs, and each InitDialogs
// replaces the lists, so a pointer taken from them earlier must not be kept.
std::unique_ptr<TUnicodeStringList> AnswerYesNo;
std::unique_ptr<TUnicodeStringList> AnswerOk;
std::unique_ptr<TUnicodeStringList> AnswerOkGo;
std::unique_ptr<TUnicodeStringList> AnswerCancel;
std::unique_ptr<TUnicodeStringList> AnswerOkCancel;

namespace {

std::unique_ptr<TUnicodeStringList> MakeList(std::initializer_list<int32_t> ids) {
    auto list = std::make_unique<TUnicodeStringList>();
    for (int32_t id : ids)
        list->Add(LangGetString(id));
    return list;
}

} // namespace

void InitDialogs() {
    FreeDialogs();
    AnswerYesNo = MakeList({TID_msg_Yes, TID_msg_No});
    AnswerOk = MakeList({TID_msg_Ok});
    AnswerOkGo = MakeList({TID_msg_Ok, TID_msg_Locate});
    AnswerCancel = MakeList({TID_msg_Cancel});
    AnswerOkCancel = MakeList({TID_msg_Ok, TID_msg_Cancel});
}

void FreeDialogs() {
    AnswerYesNo.reset();
    AnswerOk.reset();
    AnswerOkGo.reset();
    AnswerCancel.reset();
    AnswerOkCancel.reset();
}

int32_t YesNoDialog(const std::u16string& question, const std::vector<std::u16string>&) {
    // The box has its own two buttons, so the answers passed in are not used. Any result other
    // than IDYES counts as 1, the no.
    return platform::MessageBox(platform::Utf16ToUtf8(question), "Kelmfront", platform::MB_YESNO) ==
                   platform::IDYES
               ? 0
               : 1;
}

} // namespace kelm

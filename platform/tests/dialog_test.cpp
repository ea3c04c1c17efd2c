// Message boxes: the recording double, default answers, and the path that must never wait.
#include "platform/dialog.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace kelm::platform {
namespace {

TEST(Dialog, ScriptRecordsBoxesAndAnswersInOrderThenDefaults) {
    ScopedDialogScript script({IDNO, IDRETRY});
    EXPECT_EQ(MessageBox("Overwrite?", "Save", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox("Disk full", "Save", MB_RETRYCANCEL), IDRETRY);
    // Script used up: the box's default button answers.
    EXPECT_EQ(MessageBox("Quit?", "Kelmfront", MB_YESNO | MB_DEFBUTTON2), IDNO);
    ASSERT_EQ(script.Boxes().size(), 3u);
    EXPECT_EQ(script.Boxes()[0].text, "Overwrite?");
    EXPECT_EQ(script.Boxes()[0].caption, "Save");
    EXPECT_EQ(script.Boxes()[0].flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(script.Boxes()[2].answer, IDNO);
}

TEST(Dialog, NestedScriptsRestoreTheOuterOne) {
    ScopedDialogScript outer;
    {
        ScopedDialogScript inner({IDCANCEL});
        EXPECT_EQ(MessageBox("a", "b", MB_OKCANCEL), IDCANCEL);
        EXPECT_EQ(inner.Boxes().size(), 1u);
    }
    MessageBox("c", "d");
    EXPECT_EQ(outer.Boxes().size(), 1u);
    EXPECT_EQ(outer.Boxes()[0].text, "c");
}

TEST(Dialog, DefaultAnswerTable) {
    struct Case {
        uint32_t flags;
        int32_t answer;
    };
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_ICONWARNING, IDNO},
        {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_YESNO | MB_DEFBUTTON3, IDYES}, // no third button: the first
        {MB_RETRYCANCEL | MB_TOPMOST, IDRETRY},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogDefaultAnswer(c.flags), c.answer) << c.flags;
}

TEST(Dialog, WithoutScriptAndNoDialogsSetItWritesToStderrAndNeverWaits) {
    setenv("KELM_NO_DIALOGS", "1", 1);
    ASSERT_TRUE(DialogsMustNotWait());
    testing::internal::CaptureStderr();
    int32_t answer = MessageBox("Cannot open data1.qvp", "Error", MB_YESNO | MB_ICONERROR);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, IDYES);
    EXPECT_EQ(err, "[Error] error: Cannot open data1.qvp\n");
    // The parts of a message stay apart: CR and CR LF become line breaks.
    testing::internal::CaptureStderr();
    MessageBox("Fatal Error: TOGL.SetPF: PF = 0\r\rError Log Created, Details Follow.\r\nEnd",
               "Error Report", MB_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[Error Report] Fatal Error: TOGL.SetPF: PF = 0\n\nError Log Created, Details "
              "Follow.\nEnd\n");
}

} // namespace
} // namespace kelm::platform

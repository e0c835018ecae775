// Text typed into the window is read as code page 936: a character that code page lacks is "?",
// never a look-alike of it ("\u00B2" would become "2" by best fit, a text the user never typed).

#include "platform/win32/Win32Window.h"
#include "seam/WindowSystem.h"

#include "PreparedLayer.h"
#include "WindowTable.h"

#include <gtest/gtest.h>

namespace {

using TypedText = MainWindowTest;

TEST_F(TypedText, CharactersWithALookAlikeAreQuestionMarks) {
    const WindowTable table = ReadWindowTable();
    ASSERT_TRUE(BuildMainWindow());
    for (const char* name : {"InputArea", "ReferenceField"}) {
        SCOPED_TRACE(name);
        const int control = ControlNamed(table, name);
        ASSERT_GE(control, 0);
        // What typing leaves in the control: "a\u00B2b\u00B3".
        SetWindowTextW(GetDlgItem(MainWindowHandle(), control), L"a\u00B2b\u00B3");
        EXPECT_EQ(GetControlText(control), "a?b?");
    }
}

} // namespace

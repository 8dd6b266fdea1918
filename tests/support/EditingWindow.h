#pragma once

#include "TestWindow.h"
#include "WindowParts.h"
#include "widgets/PlainTextPane.h"

// The main window over the fakes, shown and active with the focus in the source pane; the
// page is the test's and the history starts empty, so keys typed into the pane act as a
// user's would.
struct EditingWindow : TestWindow
{
    explicit EditingWindow(const QString &text = QString())
    {
        parts(main).txtWrite().setText(text);
        parts(main).history().ClearHistory(); // the page put in by the test is the starting point
        main.show();
        main.activateWindow();
        (void)QTest::qWaitForWindowActive(&main);
        parts(main).txtWrite().setFocus();
    }
    SourceEdit &edit() { return parts(main).txtWrite().widget(); }
};

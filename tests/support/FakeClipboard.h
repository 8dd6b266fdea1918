/*
 * Keeps the clipboard text in a public string and counts clears for tests to check.
 */
#pragma once

#include "platform/Clipboard.h"

// A clipboard in memory.
class FakeClipboard : public Clipboard
{
public:
    QString contents;
    int clears = 0;

    void clear() override
    {
        contents.clear();
        ++clears;
    }
    void setText(const QString &text) override { contents = text; }
    QString text() const override { return contents; }
};

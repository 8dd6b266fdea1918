#pragma once

// What the break before a block of the widget stands for in the text, kept as the block's
// user state. A line too long to lay out at a key's pace is shown as several blocks, each
// after a soft break, which is no character of the text.
enum BlockStart : int
{
    AfterCrLf = -1, // what a new block is by itself
    AfterLoneLf = 1,
    AfterSoftBreak = 2,
};

#pragma once

class CommonDialogs;
class PaneAppearance;
struct CommonDialog;

// Special > Font and Special > Colour: the source pane's font, text and background colour.
// Display settings only: the text, the preview and the files never see them.
class FontColourCommands
{
public:
    FontColourCommands(CommonDialog &cmDialog, CommonDialogs &dialogs, PaneAppearance &pane);

    void mnuSpecialItem_Click(int index);
    void mnuColourItem_Click(int index);

private:
    CommonDialog &m_cd;
    CommonDialogs &m_dialogs;
    PaneAppearance &m_pane;
};

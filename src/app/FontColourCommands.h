#pragma once

#include <QObject>

class CommonDialogs;
class PaneAppearance;
struct CommonDialog;

// Special > Font and Special > Colour: the source pane's font, text and background colour.
// Display settings only: the text, the preview and the files never see them.
class FontColourCommands : public QObject
{
    Q_OBJECT
public:
    FontColourCommands(CommonDialog &cmDialog, CommonDialogs &dialogs, PaneAppearance &pane,
                       QObject *parent = nullptr);

    void chooseFont();
    void chooseForeground();
    void chooseBackground();

private:
    // Shows the colour dialog; false when the user cancelled it.
    bool askColour();

    CommonDialog &m_cd;
    CommonDialogs &m_dialogs;
    PaneAppearance &m_pane;
};

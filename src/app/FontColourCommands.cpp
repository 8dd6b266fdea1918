#include "app/FontColourCommands.h"

#include "app/PaneAppearance.h"
#include "platform/CommonDialog.h"
#include "platform/CommonDialogs.h"

FontColourCommands::FontColourCommands(CommonDialog &cmDialog, CommonDialogs &dialogs,
                                       PaneAppearance &pane)
    : m_cd(cmDialog), m_dialogs(dialogs), m_pane(pane)
{
}

void FontColourCommands::mnuSpecialItem_Click(int index)
{
    if (index != 0)
        return; // index 1 is the title of the Colour submenu
    m_cd.FontName = QStringLiteral("Arial");
    // A cancelled dialog changes nothing, whether or not CancelError is set.
    if (m_dialogs.ShowFont(m_cd) == CommonDialogs::Result::Cancelled)
        return;
    m_pane.setFont(m_cd.FontName, m_cd.FontSize, m_cd.FontBold, m_cd.FontItalic);
}

void FontColourCommands::mnuColourItem_Click(int index)
{
    if (m_dialogs.ShowColor(m_cd) == CommonDialogs::Result::Cancelled)
        return;
    if (index == 0)
        m_pane.setForeColor(m_cd.Color);
    else if (index == 1)
        m_pane.setBackColor(m_cd.Color);
}

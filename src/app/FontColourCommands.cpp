/*
 * Runs the Special menu's font and colour commands through one shared common-dialog structure.
 * Each command shows its dialog through CommonDialogs and, unless the user cancels, copies the
 * chosen values from that structure onto the pane's appearance.
 */
#include "app/FontColourCommands.h"

#include "platform/ColorRef.h"
#include "platform/CommonDialog.h"
#include "platform/CommonDialogs.h"
#include "widgets/PaneAppearance.h"

FontColourCommands::FontColourCommands(CommonDialog &cmDialog, CommonDialogs &dialogs,
                                       PaneAppearance &pane, QObject *parent)
    : QObject(parent), m_cd(cmDialog), m_dialogs(dialogs), m_pane(pane)
{
}

void FontColourCommands::chooseFont()
{
    // The font dialog is always primed with Arial, whatever font the pane currently uses.
    m_cd.FontName = QStringLiteral("Arial");
    // A cancelled dialog changes nothing, whether or not CancelError is set.
    if (m_dialogs.ShowFont(m_cd) == CommonDialogs::Result::Cancelled)
        return;
    m_pane.setFont(m_cd.FontName, m_cd.FontSize, m_cd.FontBold, m_cd.FontItalic);
}

bool FontColourCommands::askColour()
{
    return m_dialogs.ShowColor(m_cd) != CommonDialogs::Result::Cancelled;
}

void FontColourCommands::chooseForeground()
{
    // m_cd.Color is read only when the dialog returned without a cancel.
    if (askColour())
        m_pane.setForeColor(ColorRef::toColor(m_cd.Color));
}

void FontColourCommands::chooseBackground()
{
    if (askColour())
        m_pane.setBackColor(ColorRef::toColor(m_cd.Color));
}

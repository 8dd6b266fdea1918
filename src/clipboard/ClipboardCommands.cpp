/*
 * Edit menu commands that always act on the source pane. Cut and Paste first mark the next edit so
 * it is recorded under its own kind, then replace the selection. Pasted text has its line ends
 * turned into the page's own.
 */
#include "clipboard/ClipboardCommands.h"

#include "clipboard/ClipboardTexts.h"
#include "platform/Clipboard.h"
#include "platform/MessageBoxes.h"
#include "text/AppTexts.h"
#include "text/SourcePane.h"

namespace {

// Clipboard text with every line end (CR LF, CR or LF) as the page's own: other programs
// put LF there.
QString withLineEnds(const QString &text, LineEnds ends)
{
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    const QStringView lineEnd = lineEndText(ends);
    QString out;
    // The extra sixteenth leaves room for line ends that grow, such as LF becoming CR LF.
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const QChar c = text.at(i);
        // With LF line ends, "a\r\nb\rc" becomes "a\nb\nc": a CR LF pair and a lone CR each count
        // as one line end.
        if (c == u'\r') {
            out += lineEnd;
            if (i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += lineEnd;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

ClipboardCommands::ClipboardCommands(SourcePane &txtWrite, Clipboard &clipboard,
                                     MessageBoxes &messages, QObject *parent)
    : QObject(parent), m_txtWrite(txtWrite), m_clipboard(clipboard), m_messages(messages)
{
}

void ClipboardCommands::notSelected()
{
    m_messages.show(ClipboardTexts::notSelected(), AppTexts::appTitle(), MessageBoxes::Buttons::Ok,
                    MessageBoxes::Icon::Information);
}

void ClipboardCommands::Cut()
{
    // The clipboard is cleared before the selection is looked at, so Cut or Copy with nothing
    // selected still leaves it empty.
    m_clipboard.clear();
    if (m_txtWrite.selLength() == 0) {
        notSelected();
        return;
    }
    m_clipboard.setText(m_txtWrite.selText());
    // The mark must come before setSelText, so the removal is recorded as one Cut edit.
    m_txtWrite.markNextEdit(EditKind::CutText);
    m_txtWrite.setSelText(QString());
}

void ClipboardCommands::Copy()
{
    m_clipboard.clear();
    if (m_txtWrite.selLength() != 0)
        m_clipboard.setText(m_txtWrite.selText());
    else
        notSelected();
}

void ClipboardCommands::Paste()
{
    PasteText(m_clipboard.text());
}

void ClipboardCommands::PasteText(const QString &text)
{
    m_txtWrite.markNextEdit(EditKind::PasteText);
    m_txtWrite.setSelText(withLineEnds(text, m_txtWrite.lineEnds()));
}

void ClipboardCommands::SelectAll()
{
    m_txtWrite.setSelStart(0);
    m_txtWrite.setSelLength(m_txtWrite.text().size());
}

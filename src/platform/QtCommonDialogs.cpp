/*
 * Runs Qt's file, font and colour dialogs over the active window from a CommonDialog's settings.
 * Open and save share one file dialog, which returns the chosen path with native separators, or
 * nothing on cancel. The font and colour dialogs copy the choice back into the settings and report
 * Confirmed or Cancelled. The initial folder and the filter string are turned into Qt's forms
 * first.
 */
#include "platform/QtCommonDialogs.h"

#include "platform/ColorRef.h"
#include "platform/CommonDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

std::optional<QString> showFileDialog(const CommonDialog &cd, QFileDialog::AcceptMode mode)
{
    // The dialog takes the last part of a folder that is not there as a file name to fill
    // in; such a folder starts at home with the name box empty.
    QString folder = QtCommonDialogs::mapInitDir(cd.InitDir);
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QFileDialog dialog(QApplication::activeWindow(), cd.DialogTitle, folder);
    dialog.setAcceptMode(mode);
    // Open accepts only an existing file, while save accepts any name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    const QStringList filters = QtCommonDialogs::nameFilters(cd.Filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // Cancelling and an empty selection both give nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

} // namespace

QString QtCommonDialogs::mapInitDir(const QString &initDir)
{
    // Both spellings of that path, in any case, stand for the user's documents folder.
    if (initDir.compare(QStringLiteral("c:/My Documents"), Qt::CaseInsensitive) == 0 ||
        initDir.compare(QStringLiteral("C:\\My Documents"), Qt::CaseInsensitive) == 0)
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Backslashes are also replaced by hand, because fromNativeSeparators changes them only on
    // Windows.
    return QDir::fromNativeSeparators(QString(initDir).replace(u'\\', u'/'));
}

QStringList QtCommonDialogs::nameFilters(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Strips a trailing parenthesised list from the description, since the patterns are put back
    // in parentheses below.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    // Parts are read in description and pattern pairs, and an odd last part is dropped: "Text
    // (*.txt)|*.txt;*.*" gives "Text (*.txt *)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(trailingPatterns);
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString &pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QStringLiteral("*.*"))
                pattern = QStringLiteral("*");
        }
        out << QStringLiteral("%1 (%2)").arg(description, patterns.join(u' '));
    }
    return out;
}

std::optional<QString> QtCommonDialogs::ShowOpen(const CommonDialog &cd)
{
    return showFileDialog(cd, QFileDialog::AcceptOpen);
}

std::optional<QString> QtCommonDialogs::ShowSave(const CommonDialog &cd)
{
    return showFileDialog(cd, QFileDialog::AcceptSave);
}

CommonDialogs::Result QtCommonDialogs::ShowFont(CommonDialog &cd)
{
    QFont initial(cd.FontName);
    // The dialog lists only the families the font system has, never an alias such as
    // "Arial": select the family that the name resolves to.
    initial.setFamily(QFontInfo(initial).family());
    // A size of zero or less opens the dialog at 8 points.
    initial.setPointSizeF(cd.FontSize > 0 ? cd.FontSize : 8);
    initial.setBold(cd.FontBold);
    initial.setItalic(cd.FontItalic);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, QApplication::activeWindow());
    if (!ok)
        return Result::Cancelled;
    cd.FontName = chosen.family();
    cd.FontSize = chosen.pointSizeF();
    cd.FontBold = chosen.bold();
    cd.FontItalic = chosen.italic();
    return Result::Confirmed;
}

CommonDialogs::Result QtCommonDialogs::ShowColor(CommonDialog &cd)
{
    const QColor chosen =
        QColorDialog::getColor(ColorRef::toColor(cd.Color), QApplication::activeWindow());
    // getColor returns an invalid colour when the user cancels.
    if (!chosen.isValid())
        return Result::Cancelled;
    cd.Color = ColorRef::fromColor(chosen);
    return Result::Confirmed;
}

#pragma once

#include "platform/CommonDialog.h"
#include "platform/CommonDialogs.h"

#include <QList>
#include <QStringList>

// Answers the common dialogs from a script and records how each was asked for.
class FakeCommonDialogs : public CommonDialogs
{
public:
    struct Asked
    {
        QString kind; // "open", "save", "font", "color"
        CommonDialog state;
    };
    // For a file dialog: the path chosen, or an empty string to cancel. Font and colour
    // dialogs take the next entry of fonts / colors, or cancel when none is left.
    QStringList paths;
    QList<CommonDialog> fonts;
    QList<quint32> colors;
    QList<Asked> asked;

    std::optional<QString> ShowOpen(const CommonDialog &cd) override
    {
        return file(QStringLiteral("open"), cd);
    }
    std::optional<QString> ShowSave(const CommonDialog &cd) override
    {
        return file(QStringLiteral("save"), cd);
    }
    Result ShowFont(CommonDialog &cd) override
    {
        asked.append({QStringLiteral("font"), cd});
        if (fonts.isEmpty())
            return Result::Cancelled;
        const CommonDialog chosen = fonts.takeFirst();
        cd.FontName = chosen.FontName;
        cd.FontSize = chosen.FontSize;
        cd.FontBold = chosen.FontBold;
        cd.FontItalic = chosen.FontItalic;
        return Result::Confirmed;
    }
    Result ShowColor(CommonDialog &cd) override
    {
        asked.append({QStringLiteral("color"), cd});
        if (colors.isEmpty())
            return Result::Cancelled;
        cd.Color = colors.takeFirst();
        return Result::Confirmed;
    }
    QStringList kinds() const
    {
        QStringList out;
        for (const Asked &a : asked)
            out << a.kind + u' ' + a.state.InitDir;
        return out;
    }

private:
    std::optional<QString> file(const QString &kind, const CommonDialog &cd)
    {
        asked.append({kind, cd});
        const QString path = paths.isEmpty() ? QString() : paths.takeFirst();
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }
};

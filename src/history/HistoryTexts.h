/*
 * Gathers the translatable strings of the edit history: the names of the edit kinds, and the list
 * entries and button tips that put such a name in place of %1.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

// Texts of the edit history that the user sees.
class HistoryTexts
{
    // Gives this class a static tr() with the translation context HistoryTexts, even though it is
    // not a QObject.
    Q_DECLARE_TR_FUNCTIONS(HistoryTexts)

public:
    static QString addText() { return tr("Add Text"); }
    static QString deleteText() { return tr("Delete Text"); }
    static QString replaceText() { return tr("Replace Text"); }
    static QString cutText() { return tr("Cut Text"); }
    static QString pasteText() { return tr("Paste Text"); }
    static QString undoEntry(const QString &name) { return tr("Undo %1").arg(name); }
    static QString redoEntry(const QString &name) { return tr("Redo %1").arg(name); }
    static QString undoTip(const QString &name) { return tr("Undo %1 (Ctrl+Z)").arg(name); }
    static QString redoTip(const QString &name) { return tr("Redo %1 (Ctrl+Y)").arg(name); }
};

/*
 * Builds a page identity for a file path and replaces a page's identity, signalling with the old
 * identity only when something differs.
 */
#include "text/Page.h"

#include <QFileInfo>

#include <utility>

PageIdentity PageIdentity::ofFile(const QString &path, CodePage codePage)
{
    const QFileInfo file(path);
    return {file.absoluteFilePath(), file.fileName(), codePage, {}};
}

void Page::setIdentity(const PageIdentity &identity)
{
    // Equality covers every field, so setting an equal identity emits nothing.
    if (identity == m_identity)
        return;
    const PageIdentity before = std::exchange(m_identity, identity);
    emit identityChanged(before);
}

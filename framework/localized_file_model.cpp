/*
 * Rewrites the size and date cells of a file system model in the application's default QLocale and
 * leaves other cells and roles to the base proxy.
 */
#include "framework/localized_file_model.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QLocale>

QVariant LocalizedFileModel::data(const QModelIndex& index, int role) const
{
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (!files || role != Qt::DisplayRole || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
    case SizeColumn:
        // Folders have no size to show.
        if (files->isDir(source))
            break;
        // Units step by 1024 with two decimals, so 1536 bytes reads as 1.50 of the first unit
        // above bytes.
        return QLocale().formattedDataSize(files->size(source), 2, QLocale::DataSizeTraditionalFormat);
    case DateColumn: {
        const QDateTime modified = files->lastModified(source);
        if (!modified.isValid())
            break;
        return QLocale().toString(modified, QLocale::ShortFormat);
    }
    default: break;
    }
    return QIdentityProxyModel::data(index, role);
}

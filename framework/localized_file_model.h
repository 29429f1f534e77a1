#pragma once

#include <QIdentityProxyModel>

// The file chooser's list as the default locale writes it: the file system
// model formats sizes and dates in the system's locale, which on a desktop
// without a Japanese environment is English.
class LocalizedFileModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The columns of the file system model.
    enum Column { NameColumn, SizeColumn, TypeColumn, DateColumn };

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

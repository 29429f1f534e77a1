#include "framework/control_id.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kIdProperty = "tintwrControlId";
}

void SetControlId(QWidget* w, int id) { w->setProperty(kIdProperty, id); }

int GetControlId(const QWidget* w) { return w ? w->property(kIdProperty).toInt() : 0; }

QWidget* GetDlgItem(const QWidget* parent, int id)
{
    if (!parent)
        return nullptr;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (GetControlId(child) == id)
            return child;
    return nullptr;
}

#include "framework/dialog.h"

CDialog* CDialog::OfControl(const QWidget* control)
{
    return control ? qobject_cast<CDialog*>(control->parentWidget()) : nullptr;
}

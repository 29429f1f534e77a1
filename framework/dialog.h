#pragma once

#include "framework/cmd_target.h"

#include <QWidget>

// What a control tells its dialog about itself, apart from the commands it
// sends: Change is an edit's text changed by the user, LineTooLong an edit
// of the user's refused for the line it would make (the edit control's
// EN_CHANGE and EN_MAXTEXT).
enum class ControlNotify {
    Change,
    LineTooLong,
};

// A dialog: a widget built from a template whose controls tell it of their
// changes. The dialog hands each notice on as controlNotified to whoever
// owns it (a tab view connects its pages when it makes them).
class CDialog : public QWidget, public CCmdTarget
{
    Q_OBJECT
public:
    explicit CDialog(QWidget* parent = nullptr) : QWidget(parent) { }

    // The dialog that holds the control as a direct child; null when it is
    // held by anything else.
    static CDialog* OfControl(const QWidget* control);

    // Called by the dialog's control with that identifier.
    void NotifyFromControl(int id, ControlNotify code) { emit controlNotified(id, code); }

signals:
    void controlNotified(int id, ControlNotify code);
};

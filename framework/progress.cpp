#include "framework/progress.h"

#include "framework/termination_signals.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

CProgress::CProgress(QWidget* owner) : m_owner(owner ? owner->window() : nullptr)
{
    if (m_owner)
        QCoreApplication::instance()->installEventFilter(this);
}

CProgress::~CProgress()
{
    QCoreApplication::instance()->removeEventFilter(this);
    if (!m_closeRequested || !m_owner)
        return;
    // Queued: the work's caller finishes unwinding before the window closes.
    QMetaObject::invokeMethod(m_owner.data(), "close", Qt::QueuedConnection);
}

void CProgress::SetRange(qint64 total) { m_total = total; }

bool CProgress::Step(qint64 done)
{
    // A termination signal ends the work as a cancel does.
    if (TerminationRequested())
        m_cancelled = true;
    if (m_cancelled)
        return false;
    // A step from inside the events of another does not run them again.
    if (m_stepping)
        return true;
    m_stepping = true;
    OnStep(done, m_total);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_stepping = false;
    if (TerminationRequested())
        m_cancelled = true;
    return !m_cancelled;
}

bool CProgress::IsOwnersInput(QObject* watched, QEvent* event) const
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease: break;
    case QEvent::Shortcut:
        // An action's shortcut may belong to no widget; none runs meanwhile.
        return true;
    default: return false;
    }
    if (watched->isWidgetType())
        return static_cast<QWidget*>(watched)->window() == m_owner;
    if (watched->isWindowType())
        return static_cast<QWindow*>(watched) == m_owner->windowHandle();
    return false;
}

bool CProgress::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_owner)
        return false;
    if (event->type() == QEvent::Close && watched == m_owner) {
        m_closeRequested = true;
        m_cancelled = true;
        event->ignore();
        return true;
    }
    if (!IsOwnersInput(watched, event))
        return false;
    // Escape cancels, as the progress window's cancel button does; the
    // rest of the input is dropped.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        m_cancelled = true;
    return true;
}

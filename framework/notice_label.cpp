/*
 * Keeps a tooltip-coloured label along the bottom edge of its parent. ShowNotice places it, raises
 * it and starts a timer whose timeout runs Dismiss, while an event filter on the parent places it
 * again on each resize during that time.
 */
#include "framework/notice_label.h"

#include <QEvent>

NoticeLabel::NoticeLabel(QWidget* over) : QLabel(over)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setFrameShape(QFrame::Box);
    setMargin(4);
    setWordWrap(true);
    hide();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &NoticeLabel::Dismiss);
    // Follows the widget's size while it shows.
    over->installEventFilter(this);
}

void NoticeLabel::ShowNotice(const QString& text)
{
    setText(text);
    Place();
    raise();
    show();
    // Starting a running timer restarts it, so a second notice gets the full time.
    m_timer.start(kShownMs);
}

void NoticeLabel::Dismiss()
{
    m_timer.stop();
    hide();
}

bool NoticeLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize && isVisible())
        Place();
    // The resize is only observed here and still reaches the widget.
    return QLabel::eventFilter(watched, event);
}

void NoticeLabel::Place()
{
    const QWidget* over = parentWidget();
    const int width = over->width();
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    // A 40-pixel label over a 300-pixel-high widget starts at y = 260.
    setGeometry(0, over->height() - height, width, height);
}

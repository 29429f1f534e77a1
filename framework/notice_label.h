#pragma once

#include <QLabel>
#include <QTimer>

// A short notice over the bottom edge of a widget, in the colours of a
// tooltip. It takes no focus, no key and no click, so that the user's typing
// goes on into the widget while it shows, and it goes by itself after a few
// seconds (or at once with Dismiss).
class NoticeLabel : public QLabel
{
    Q_OBJECT
public:
    static constexpr int kShownMs = 6000;

    explicit NoticeLabel(QWidget* over);

    // Shows text, or shows it for longer when it is already shown.
    void ShowNotice(const QString& text);
    void Dismiss();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    QTimer m_timer;
};

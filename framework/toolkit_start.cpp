#include "framework/toolkit_start.h"

#include <QLoggingCategory>
#include <QString>

#include <cstdio>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

struct StartState
{
    QByteArray failureLine;
    std::function<void()> cleanup;
    bool verbose = false;
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> held;
};

StartState* g_start = nullptr;

void Emit(QtMessageHandler handler, const HeldMessage& m)
{
    const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
    if (handler) {
        handler(m.type, context, m.text);
        return;
    }
    const QByteArray line = qFormatLogMessage(m.type, context, m.text).toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    StartState& s = *g_start;
    HeldMessage m{type, QByteArray(context.category ? context.category : "default"), text};
    if (type != QtFatalMsg) {
        s.held.push_back(std::move(m));
        return;
    }
    // The platform could not be started: say so in one line and end here,
    // before Qt aborts. The stack is not unwound, hence the cleanup.
    if (s.verbose) {
        for (const HeldMessage& h : s.held)
            Emit(s.previous, h);
        Emit(s.previous, m);
    }
    const QByteArray line = s.failureLine + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    if (s.cleanup)
        s.cleanup();
    ::_exit(1);
}

} // namespace

ToolkitStart::ToolkitStart(QByteArray failureLine, std::function<void()> cleanup, bool verbose)
{
    g_start = new StartState{std::move(failureLine), std::move(cleanup), verbose, nullptr, {}};
    g_start->previous = qInstallMessageHandler(HoldMessage);
}

ToolkitStart::~ToolkitStart() { Done(); }

void ToolkitStart::Done()
{
    if (!g_start)
        return;
    StartState* s = std::exchange(g_start, nullptr);
    qInstallMessageHandler(s->previous);
    for (const HeldMessage& m : s->held)
        Emit(s->previous, m);
    delete s;
}

void QuietToolkitLog(bool verbose)
{
    if (!verbose)
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

/*
 * Registers the compiled-in Qt resources once and reads the preview page's layout script from
 * them.
 */
#include "resources/program_resources.h"

#include <QFile>

// Q_INIT_RESOURCE names a function of the global namespace.
static void RegisterResourceFile() { Q_INIT_RESOURCE(tintwr); }

void InitProgramResources()
{
    // The comma expression makes a value for the static, whose initialiser runs once even with
    // several threads calling.
    static const bool registered = (RegisterResourceFile(), true);
    (void)registered;
}

QString PageLayoutScript()
{
    // Registered first, so that the ":/" path can be found; a failed open gives an empty string.
    InitProgramResources();
    QFile file(QStringLiteral(":/tintwr/page_layout.js"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

/*
 * Installs the toolkit's Japanese translator plus a second one that looks file-kind names up under
 * another context, and takes both out again on destruction.
 */
#include "framework/ui_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <cstring>

QString JapaneseUi::CFileKindTranslator::translate(
    const char* context, const char* sourceText, const char* disambiguation, int n) const
{
    // A null string makes Qt go on to the other installed translators.
    if (!context || std::strcmp(context, "QAbstractFileIconProvider") != 0)
        return QString();
    return m_base.translate("QFileDialog", sourceText, disambiguation, n);
}

JapaneseUi::JapaneseUi()
{
    m_loaded = m_qtbase.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (m_loaded) {
        QCoreApplication::installTranslator(&m_qtbase);
        QCoreApplication::installTranslator(&m_fileKinds);
    }
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
}

JapaneseUi::~JapaneseUi()
{
    if (m_loaded) {
        QCoreApplication::removeTranslator(&m_fileKinds);
        QCoreApplication::removeTranslator(&m_qtbase);
    }
    // m_oldLocale was default-constructed before the constructor's body ran, so it holds the
    // earlier default.
    QLocale::setDefault(m_oldLocale);
}

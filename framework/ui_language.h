#pragma once

#include <QLocale>
#include <QTranslator>

// The toolkit speaks Japanese while the object lives: its own translation
// (qtbase_ja) for the standard dialogs, and Japanese as the default locale
// for what they format (dates, sizes, file types). Made once the
// application object exists.
class JapaneseUi
{
public:
    JapaneseUi();
    ~JapaneseUi();
    JapaneseUi(const JapaneseUi&) = delete;
    JapaneseUi& operator=(const JapaneseUi&) = delete;

    // Whether the toolkit's translation was found.
    bool HasTranslation() const { return m_loaded; }

private:
    // The file choosers name file kinds under a context that the
    // translation files of this toolkit version do not carry yet; the same
    // words are translated under the file dialog's context.
    class CFileKindTranslator : public QTranslator
    {
    public:
        explicit CFileKindTranslator(const QTranslator& base) : m_base(base) { }
        QString translate(
            const char* context, const char* sourceText, const char* disambiguation, int n) const override;
        bool isEmpty() const override { return false; }

    private:
        const QTranslator& m_base;
    };

    QTranslator m_qtbase;
    CFileKindTranslator m_fileKinds{m_qtbase};
    QLocale m_oldLocale;
    bool m_loaded = false;
};

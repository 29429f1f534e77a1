#pragma once

#include "core_base/win_types.h"

#include <QFont>
#include <QString>

#include <string>

// A font object described by a LOGFONT, as the program stores fonts. It
// keeps the LOGFONT it was made from, so GetLogFont answers with exactly
// those 60 bytes, and the QFont that the widgets use.
class CFont
{
public:
    // A point font: MakePointFont's rule with the screen's (or the given)
    // vertical pixels per inch. faceName is converted to CP932.
    bool CreatePointFont(int tenthsOfPoint, const QString& faceName);
    bool CreatePointFont(int tenthsOfPoint, const QString& faceName, int logPixelsY);

    // False, leaving the object as it was, when no font can be made from lf
    // (see IsUsableLogFont).
    bool CreateFontIndirect(const LOGFONT& lf);

    void DeleteObject();
    bool IsNull() const { return !m_valid; }

    // The LOGFONT the font was made from; all zero when there is no font.
    LOGFONT GetLogFont() const { return m_logFont; }
    // The font for widgets; the application's default font when there is none.
    const QFont& GetQFont() const { return m_font; }

    // A LOGFONT can make a font when its face name is not empty and ends
    // within its 32 bytes, its weight lies in 0..1000 and its height and
    // width are at most kMaxFontPixels in magnitude. Anything else is a
    // damaged record: a font from it would be a guess, or an enormous one.
    static constexpr int kMaxFontPixels = 2048;
    static bool IsUsableLogFont(const LOGFONT& lf);

private:
    LOGFONT m_logFont;
    QFont m_font;
    bool m_valid = false;
};

// The mapping between the two descriptions: face name (CP932 <-> Unicode),
// pixel height (|lfHeight|; 0 keeps the default size), weight (0 is normal),
// italic, underline, strike-out, fixed pitch and the family's style hint.
QFont QFontFromLogFont(const LOGFONT& lf);
// The LOGFONT of a font as a chooser hands it back: lfHeight is minus the
// pixel height (a character height), lfCharSet the default character set.
LOGFONT LogFontFromQFont(const QFont& font);
// A face name as a LOGFONT holds it: CP932, cut at a character boundary to
// fit its 32 bytes with the terminating zero.
std::string FaceNameFromQString(const QString& face);

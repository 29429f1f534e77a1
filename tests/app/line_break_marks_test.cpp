#include "framework/lone_line_breaks.h"
#include "resources/command_ids.h"
#include "support/program_test.h"
#include "workspace/my_view.h"

#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

// A character as a widget's font draws it, the fonts that stand in for it
// included, black on white.
QImage Drawn(const QFont& font, char32_t c)
{
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignCenter, QString::fromUcs4(&c, 1));
    return image;
}

} // namespace

class LineBreakMarks : public ProgramTest
{ };

// The marks of a lone CR and LF are drawn by an installed font in the text
// edit and the source tab: neither is the blank box of a character that no
// font has, and the two tell apart.
TEST_F(LineBreakMarks, AreDrawnAndTellApartInBothEdits)
{
    Start();
    const char32_t noFontHasIt = 0x10FFFD;
    for (QPlainTextEdit* edit : {Edit(), View()->GetSourceEdit().GetWidget()}) {
        ASSERT_NE(edit, nullptr);
        const QFont font = edit->font();
        SCOPED_TRACE(font.family().toStdString());
        const QImage box = Drawn(font, noFontHasIt);
        const QImage cr = Drawn(font, kLoneCrMark);
        const QImage lf = Drawn(font, kLoneLfMark);
        EXPECT_NE(cr, box);
        EXPECT_NE(lf, box);
        EXPECT_NE(cr, lf);
    }
}

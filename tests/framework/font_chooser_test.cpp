/*
 * Opens the font dialog on a LOGFONT record, drives its lists as a user would, and compares the
 * record it gives back with the one it got. The parameterized tests run the same checks over a
 * table of fonts, and two plain tests cover picking styles and sizes and the captions of styles.
 * Expected values depend on the installed DejaVu and Noto CJK fonts and on 96 pixels per inch.
 */
#include "core_base/point_font.h"
#include "core_text/code_page.h"
#include "framework/font.h"
#include "framework/font_chooser.h"
#include "framework/qt_code_page.h"

#include <QFontDatabase>
#include <QListWidget>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

constexpr int kDpi = 96;

// The face goes in as UTF-8 and is stored in code page 932, as the record holds it. A negative
// height is the character height in pixels, so -16 at 96 pixels per inch is 12 points.
LOGFONT Font(const char* utf8Face, std::int32_t height, std::int32_t weight, bool italic)
{
    LOGFONT lf;
    lf.setFaceName(Cp932FromUtf8(utf8Face));
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfCharSet = 1;
    return lf;
}

// The style the list shows as current, by its own name.
QString CurrentStyle(const CFontChooser& dlg)
{
    // With no current item the result is empty, which the callers' checks on the style then catch.
    QListWidgetItem* item = dlg.StyleList()->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// Oblique counts as slanted too, since DejaVu Sans names its slanted styles that way and a test
// for italic alone would miss them.
bool Slanted(const QString& family, const QString& style)
{
    return QFontDatabase::font(family, style, 12).style() != QFont::StyleNormal;
}

// As a click in a list does it.
void Click(QListWidget* list, const QString& text, int role = Qt::DisplayRole)
{
    // The first match becomes the current row, and the list's own signals carry the change to the
    // dialog. Styles are looked up by Qt::UserRole, because two styles can share one caption.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(role).toString() == text) {
            list->setCurrentRow(i);
            return;
        }
    // This marks the test as failed but does not stop it, so the checks after the call still run
    // on the old selection.
    ADD_FAILURE() << "no item " << text.toStdString();
}

struct ChooserCase
{
    const char* name;
    LOGFONT lf;
    // Rounded to whole points: a height of -13 is 13 * 72 / 96 = 9.75 and shows as 10.
    int points; // shown at 96 pixels per inch
    // A weight of 0 in the record shows as a 400 style, so this can differ from lf.lfWeight.
    int shownWeight; // of the style shown first
    const char* otherFamily;
};

class FontChooserOpens : public ::testing::TestWithParam<ChooserCase>
{ };

TEST_P(FontChooserOpens, OnTheFontAndGivesItBackUnchanged)
{
    const ChooserCase& c = GetParam();
    CFontChooser dlg(c.lf, kDpi);
    const QString face = QStringFromCp932(c.lf.faceName());
    ASSERT_TRUE(dlg.FamilyList()->currentItem());
    EXPECT_EQ(dlg.FamilyList()->currentItem()->text(), face);
    // The face may be a Windows name or one that is not installed, so weights and slants are asked
    // of the family that stands in for it.
    const QString real = StyleFamilyOf(face);
    const QString style = CurrentStyle(dlg);
    ASSERT_FALSE(style.isEmpty()) << real.toStdString();
    EXPECT_EQ(QFontDatabase::weight(real, style), c.shownWeight) << style.toStdString();
    EXPECT_EQ(Slanted(real, style), c.lf.lfItalic != 0) << style.toStdString();
    EXPECT_EQ(
        dlg.SizeList()->currentItem() ? dlg.SizeList()->currentItem()->text() : QString(), QString::number(c.points));
    EXPECT_EQ(dlg.findChild<QSpinBox*>()->value(), c.points);
    // OK at once.
    EXPECT_EQ(dlg.SelectedLogFont(), c.lf);
}

// The font is changed through the family list alone, so whatever else differs afterwards was lost
// in the switch. For the weight zero case the result must still hold 0, not the 400 of the style
// shown.
TEST_P(FontChooserOpens, AnotherFamilyKeepsWeightSlantAndSize)
{
    const ChooserCase& c = GetParam();
    CFontChooser dlg(c.lf, kDpi);
    const QString other = QString::fromUtf8(c.otherFamily);
    Click(dlg.FamilyList(), other);
    const LOGFONT chosen = dlg.SelectedLogFont();
    EXPECT_EQ(chosen.faceName(), Cp932FromQString(other));
    EXPECT_EQ(chosen.lfWeight, c.lf.lfWeight);
    EXPECT_EQ(chosen.lfItalic, c.lf.lfItalic);
    EXPECT_EQ(chosen.lfHeight, c.lf.lfHeight);
    const QString style = CurrentStyle(dlg);
    EXPECT_EQ(Slanted(StyleFamilyOf(other), style), c.lf.lfItalic != 0) << style.toStdString();
    EXPECT_EQ(QFontFromLogFont(chosen).italic(), c.lf.lfItalic != 0);

    // Back to where it started: the font as it was.
    Click(dlg.FamilyList(), QStringFromCp932(c.lf.faceName()));
    EXPECT_EQ(dlg.SelectedLogFont(), c.lf);
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontChooserOpens,
    ::testing::Values(ChooserCase{"regular", Font("DejaVu Sans", -16, 400, false), 12, 400, "DejaVu Serif"},
        ChooserCase{"bold", Font("DejaVu Sans", -16, 700, false), 12, 700, "Noto Sans CJK JP"},
        ChooserCase{"italic", Font("DejaVu Serif", -13, 400, true), 10, 400, "DejaVu Sans"},
        ChooserCase{"bold italic", Font("DejaVu Sans", -24, 700, true), 18, 700, "DejaVu Serif"},
        ChooserCase{"weight zero", MakePointFont(120, Cp932FromUtf8("ＭＳ Ｐゴシック"), kDpi), 12, 400, "DejaVu Sans"},
        ChooserCase{"missing face", Font("NoSuchFace", -19, 0, false), 14, 400, "DejaVu Sans Mono"},
        ChooserCase{"bitmap face", MakePointFont(140, "FixedSys", kDpi), 14, 400, "DejaVu Sans"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "bold italic" becomes
        // "bold_italic".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

TEST(FontChooser, StyleAndSizeTheUserPicksReachTheFont)
{
    const LOGFONT start = MakePointFont(120, Cp932FromUtf8("ＭＳ Ｐゴシック"), kDpi);
    CFontChooser dlg(start, kDpi);
    const QString real = StyleFamilyOf(QString::fromUtf8("ＭＳ Ｐゴシック"));
    QString bold;
    for (const QString& s : QFontDatabase::styles(real))
        if (QFontDatabase::weight(real, s) == 700 && !Slanted(real, s))
            bold = s;
    ASSERT_FALSE(bold.isEmpty());
    // Taken before the first click, while the style that stands for weight 0 is still current, so
    // that the test can return to it later.
    const QString regular = CurrentStyle(dlg);

    Click(dlg.StyleList(), bold, Qt::UserRole);
    EXPECT_EQ(dlg.SelectedLogFont().lfWeight, 700);
    EXPECT_EQ(dlg.SelectedLogFont().faceName(), start.faceName());
    // A new family looks for the bold the user picked.
    Click(dlg.FamilyList(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(QFontDatabase::weight(QStringLiteral("DejaVu Serif"), CurrentStyle(dlg)), 700);
    EXPECT_EQ(dlg.SelectedLogFont().lfWeight, 700);
    Click(dlg.FamilyList(), QString::fromUtf8("ＭＳ Ｐゴシック"));
    Click(dlg.StyleList(), regular, Qt::UserRole);
    EXPECT_EQ(dlg.SelectedLogFont(), start); // weight 0 again, not 400

    Click(dlg.SizeList(), QStringLiteral("14"));
    // 14 points are 14 * 96 / 72 = 18.67 pixels, and the fraction is dropped.
    EXPECT_EQ(dlg.SelectedLogFont().lfHeight, -18);
    // The number box has to work like the list: 12 points give 16 pixels, the starting height, and
    // the rest of the record stays as it was.
    dlg.findChild<QSpinBox*>()->setValue(12);
    EXPECT_EQ(dlg.SelectedLogFont(), start);
}

TEST(FontChooser, StyleNamesReadInTheToolkitsWords)
{
    // Without a translation the toolkit's words are its English ones.
    const struct
    {
        const char* style;
        // Regular and Book both read as Normal, so a caption alone does not tell which style is
        // meant.
        const char* caption;
    } cases[] = {
        {"Regular", "Normal"},
        {"Book", "Normal"},
        {"Bold", "Bold"},
        {"Oblique", "Oblique"},
        {"Bold Oblique", "Bold Oblique"},
        {"ExtraLight", "Extra Light"},
        {"Demi Bold", "Demi Bold"},
        {"Condensed Bold", "Condensed Bold"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StyleCaption(QString::fromLatin1(c.style)), QString::fromLatin1(c.caption)) << c.style;
}

} // namespace

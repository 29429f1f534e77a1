#include "app/about_dlg.h"
#include "framework/dialog_template.h"
#include "framework/font.h"
#include "framework/qt_prompts.h"
#include "framework/screen_dpi.h"
#include "resources/about_template.h"
#include "resources/dialog_templates.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every text of a dialog made from a template shows whole.
void ExpectTextsFit(QWidget& dialog)
{
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_LE(label->sizeHint().width(), label->width());
        EXPECT_LE(label->sizeHint().height(), label->height());
        EXPECT_TRUE(dialog.rect().contains(label->geometry()));
    }
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), button->width());
        EXPECT_TRUE(dialog.rect().contains(button->geometry()));
    }
}

class DialogTexts : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { SetScreenLogPixelsYOverride(GetParam()); }
    void TearDown() override { SetScreenLogPixelsYOverride(0); }
};

TEST_P(DialogTexts, EveryStaticTextFitsItsControlWithTheProgramsFonts)
{
    for (unsigned id : {IDD_ABOUTBOX, IDD_EDIT_PAGE, IDD_PREVIEW_PAGE, IDD_SOURCE_PAGE}) {
        SCOPED_TRACE(id);
        const DlgTemplate* tmpl = FindDialogTemplate(id);
        ASSERT_NE(tmpl, nullptr);
        QWidget dialog;
        BuildDialogControls(*tmpl, &dialog);
        ExpectTextsFit(dialog);

        // The units are the template's: the font's own base, widened only
        // where a text would not fit.
        const DialogBaseUnits font = BaseUnitsOf(dialog.font());
        const DialogBaseUnits used = TemplateBaseUnits(*tmpl, dialog.font());
        EXPECT_GE(used.cx, font.cx);
        EXPECT_GE(used.cy, font.cy);
        EXPECT_EQ(dialog.size(), MapDialogRect(QRect(0, 0, tmpl->cx, tmpl->cy), used).size());
    }
    CAboutDlg about;
    ExpectTextsFit(about);
}

INSTANTIATE_TEST_SUITE_P(PixelsPerInch, DialogTexts, ::testing::Values(96, 120, 144));

TEST(DialogUnits, TextStaticsWidenTheBaseJustEnough)
{
    CFont pointFont;
    ASSERT_TRUE(pointFont.CreatePointFont(90, QString::fromUtf8("ＭＳ Ｐゴシック"), 96));
    const QFont font = pointFont.GetQFont();
    const DialogBaseUnits own = BaseUnitsOf(font);
    const QSize text = StaticTextSize(QStringLiteral("v.2.0.0.1"), font);
    const auto templateWith = [](int cx, int cy, const char* caption) {
        return DlgTemplate{1, 100, 50, 0, "", 0,
            {{-1, DlgControlKind::Static, 0, 0, cx, cy, 0x50000000, caption}}};
    };
    // Wide enough already: the font's own units.
    const DialogBaseUnits roomy = TemplateBaseUnits(templateWith(200, 16, "v.2.0.0.1"), font);
    EXPECT_EQ(roomy.cx, own.cx);
    EXPECT_EQ(roomy.cy, own.cy);
    // Too narrow: the smallest width unit that fits it.
    const DialogBaseUnits fitted = TemplateBaseUnits(templateWith(4, 16, "v.2.0.0.1"), font);
    EXPECT_GE(MapDialogRect(QRect(0, 0, 4, 8), fitted).width(), text.width());
    EXPECT_LT(MapDialogRect(QRect(0, 0, 4, 8), {fitted.cx - 1, fitted.cy}).width(), text.width());
    EXPECT_EQ(fitted.cy, own.cy);
    // Too low: the height unit grows the same way.
    const DialogBaseUnits taller = TemplateBaseUnits(templateWith(200, 1, "v.2.0.0.1"), font);
    EXPECT_GE(MapDialogRect(QRect(0, 0, 1, 1), taller).height(), text.height());
    EXPECT_EQ(taller.cx, own.cx);
    // A static without text changes nothing.
    EXPECT_EQ(TemplateBaseUnits(templateWith(1, 1, ""), font).cx, own.cx);
}

}  // namespace

namespace {

TEST(MessageBoxes, AreWideEnoughForTheirCaption)
{
    const struct { const char* text; MsgButtons buttons; } cases[] = {
        {"x", MsgButtons::Ok},
        {"無題 への変更を保存しますか?", MsgButtons::YesNoCancel},
        {"'/a/very/long/path/that/is/wider/than/any/caption/of/the/program/tintwr.html' を開くことができません。(Error:2)",
            MsgButtons::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Velmor Tintwright"), QString::fromUtf8(c.text));
        PrepareMessageBox(box, c.buttons);
        box.show();
        QCoreApplication::processEvents();
        EXPECT_GE(box.width(), TitleBarWidthFor(box.windowTitle()));
        // The text still shows whole.
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_GE(label->width(), std::min(label->sizeHint().width(), label->minimumSizeHint().width()));
        EXPECT_EQ(box.buttons().size(), c.buttons == MsgButtons::Ok ? 1 : 3);
        box.close();
    }
}

}  // namespace

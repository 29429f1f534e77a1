/*
 * Checks that the texts of dialogs, message boxes, the progress window and the file chooser show
 * whole and, where Qt supplies them, in Japanese. Template dialogs are built from the real
 * resource table at several screen resolutions, then measured against what their fonts need. The
 * later tests show real Qt windows and look inside them for child widgets, so they need a running
 * QApplication and let events run before they measure. Resolution, translation and MIME database
 * are set up for one test at a time.
 */
#include "app/about_dlg.h"
#include "framework/dialog_template.h"
#include "framework/font.h"
#include "framework/font_chooser.h"
#include "framework/progress_dialog.h"
#include "framework/qt_prompts.h"
#include "framework/screen_dpi.h"
#include "framework/ui_language.h"
#include "resources/about_template.h"
#include "resources/dialog_templates.h"
#include "support/private_mime_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

namespace {

// Every text of a dialog made from a template shows whole.
void ExpectTextsFit(QWidget& dialog)
{
    // Labels without text have nothing to measure and are skipped. geometry() is in the parent's
    // coordinates, so the rectangle test is right only for direct children of the dialog.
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
        // Strictly less, unlike the labels: a button also draws a frame around its text.
        EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), button->width());
        EXPECT_TRUE(dialog.rect().contains(button->geometry()));
    }
}

// Runs each test at the pixels per inch given as its parameter. The override outlives the fixture
// object, so TearDown sets it back to 0 to keep it from the tests that follow.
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
        // Ends the test here, as the pointer is dereferenced below.
        ASSERT_NE(tmpl, nullptr);
        QWidget dialog;
        BuildDialogControls(*tmpl, &dialog);
        ExpectTextsFit(dialog);

        // The units are the template's: the font's own base, widened only
        // where a text would not fit.
        const DialogBaseUnits font = BaseUnitsOf(dialog.font());
        // Both units come from the font the dialog has after its controls are built, so the
        // comparison is with the font really in use.
        const DialogBaseUnits used = TemplateBaseUnits(*tmpl, dialog.font());
        EXPECT_GE(used.cx, font.cx);
        EXPECT_GE(used.cy, font.cy);
        // Four horizontal units make one cx and eight vertical ones one cy. With a base of 8 by
        // 16, the edit page's 122 by 84 units would be 244 by 168 pixels.
        EXPECT_EQ(dialog.size(), MapDialogRect(QRect(0, 0, tmpl->cx, tmpl->cy), used).size());
    }
    // The real dialog class is measured too, not just its template.
    CAboutDlg about;
    ExpectTextsFit(about);
}

// The About dialog's 9 points come to 12, 15 and 18 pixels at these resolutions (9 * 96 / 72 =
// 12), so rounding is tried at different font sizes.
INSTANTIATE_TEST_SUITE_P(
    PixelsPerInch, DialogTexts, ::testing::Values(96, 120, 144), ::testing::PrintToStringParamName());

TEST(DialogUnits, TextStaticsWidenTheBaseJustEnough)
{
    CFont pointFont;
    // The size is in tenths of a point: 90 is 9 points, or 12 pixels at 96 per inch.
    ASSERT_TRUE(pointFont.CreatePointFont(90, QString::fromUtf8("ＭＳ Ｐゴシック"), 96));
    const QFont font = pointFont.GetQFont();
    const DialogBaseUnits own = BaseUnitsOf(font);
    const QSize text = StaticTextSize(QStringLiteral("v.2.0.0.1"), font);
    // Makes a template with a single static, so that nothing else can widen the base. Style
    // 0x50000000 is WS_CHILD | WS_VISIBLE.
    const auto templateWith = [](int cx, int cy, const char* caption) {
        return DlgTemplate{1, 100, 50, 0, "", 0, {{-1, DlgControlKind::Static, 0, 0, cx, cy, 0x50000000, caption}}};
    };
    // Wide enough already: the font's own units.
    const DialogBaseUnits roomy = TemplateBaseUnits(templateWith(200, 16, "v.2.0.0.1"), font);
    EXPECT_EQ(roomy.cx, own.cx);
    EXPECT_EQ(roomy.cy, own.cy);
    // Too narrow: the smallest width unit that fits it.
    const DialogBaseUnits fitted = TemplateBaseUnits(templateWith(4, 16, "v.2.0.0.1"), font);
    // A rectangle 4 units wide is exactly cx pixels wide. If the text needs 50 pixels, cx must be
    // 50: it fits at 50, and the next line shows that 49 would be too small.
    EXPECT_GE(MapDialogRect(QRect(0, 0, 4, 8), fitted).width(), text.width());
    EXPECT_LT(MapDialogRect(QRect(0, 0, 4, 8), {fitted.cx - 1, fitted.cy}).width(), text.width());
    EXPECT_EQ(fitted.cy, own.cy);
    // Too low: the height unit grows the same way.
    const DialogBaseUnits taller = TemplateBaseUnits(templateWith(200, 1, "v.2.0.0.1"), font);
    // One vertical unit is an eighth of cy, so a text 12 pixels high needs a cy of about 96. Only
    // the lower bound is checked here.
    EXPECT_GE(MapDialogRect(QRect(0, 0, 1, 1), taller).height(), text.height());
    EXPECT_EQ(taller.cx, own.cx);
    // A static without text changes nothing.
    EXPECT_EQ(TemplateBaseUnits(templateWith(1, 1, ""), font).cx, own.cx);
}

} // namespace

namespace {

TEST(MessageBoxes, AreWideEnoughForTheirCaption)
{
    // With "x" the caption decides the width, with the long path the text does; the question has
    // the three-button row.
    const struct
    {
        const char* text;
        MsgButtons buttons;
    } cases[] = {
        {"x", MsgButtons::Ok},
        {"無題 への変更を保存しますか?", MsgButtons::YesNoCancel},
        {"'/a/very/long/path/that/is/wider/than/any/caption/of/the/program/tintwr.html' "
         "を開くことができません。(Error:2)",
            MsgButtons::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Velmor Tintwright"), QString::fromUtf8(c.text));
        PrepareMessageBox(box, c.buttons);
        box.show();
        // Lets the pending show and layout events run, so that the widths below are final.
        QCoreApplication::processEvents();
        EXPECT_GE(box.width(), TitleBarWidthFor(box.windowTitle()));
        // The text still shows whole.
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        // The name is the one Qt gives the label inside its message box; the lookup depends on it.
        ASSERT_NE(label, nullptr);
        // A label that wraps may be narrower than its sizeHint, so the smaller of the two hints is
        // enough.
        EXPECT_GE(label->width(), std::min(label->sizeHint().width(), label->minimumSizeHint().width()));
        EXPECT_EQ(box.buttons().size(), c.buttons == MsgButtons::Ok ? 1 : 3);
        box.close();
    }
}

TEST(ProgressWindow, IsWideEnoughForItsCaption)
{
    const QString caption = QStringLiteral("Velmor Tintwright");
    ProgressDialog progress(nullptr, QStringLiteral("読み込んでいます..."), caption);
    progress.SetRange(10);
    // Waits 50 ms past the delay before the step, after which the window is expected on the
    // screen.
    QTest::qWait(int(ProgressDialog::kShowAfterMs) + 50);
    progress.Step(1);
    QProgressDialog* shown = nullptr;
    // The Qt window is looked up among the top-level widgets; were several progress dialogs
    // visible, the last would be taken.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible())
            shown = d;
    ASSERT_NE(shown, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown->windowTitle(), caption);
    EXPECT_GE(shown->width(), TitleBarWidthFor(caption));
}

} // namespace

namespace {

// The words of a column are Japanese; the program's own name may stand among them.
bool HasLatinLetters(QString s)
{
    // The name goes first, or the type "Velmor Tintwright プロジェクト" would count as Latin. The copy
    // taken by value leaves the caller's string alone. Only plain A to Z are looked for, in either
    // case.
    s.remove(QStringLiteral("Velmor Tintwright"));
    return s.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

TEST(JapaneseUi, FileChooserColumnsAndDatesReadInJapanese)
{
    // Declared before the dialog, and so destroyed after it: the database, the translation and the
    // folder last as long as the dialog that uses them.
    const PrivateMimeDatabase mimeDatabase({QStringLiteral(TINTWR_MIME_PACKAGE)});
    ASSERT_TRUE(mimeDatabase.IsReady());
    JapaneseUi japanese;
    ASSERT_TRUE(japanese.HasTranslation());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A project and a folder: the type column names the project type by its
    // Japanese comment.
    const struct
    {
        const char* name;
        const char* size;
        const char* kind;
    } cases[] = {
        {"a.twr", "3 バイト", "Velmor Tintwright プロジェクト"},
        {"sub", "", "フォルダ"},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        // An empty size also marks the entry as a folder.
        if (*c.size == 0) {
            ASSERT_TRUE(QDir().mkdir(path));
            continue;
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the data starts with a zero byte, where a plain C string
        // would end. The file closes at the end of this pass, so its 3 bytes are written before
        // the chooser reads them.
        f.write(QByteArray("\x00\x01\x02", 3));
    }

    QFileDialog dlg;
    FileChooserOptions options;
    options.title = QStringLiteral("開く");
    options.filters = {QStringLiteral("すべてのﾌｧｲﾙ (*.*)|*.*")};
    options.proposedPath = dir.filePath(QStringLiteral("a.twr"));
    PrepareFileDialog(dlg, options);
    dlg.setViewMode(QFileDialog::Detail);
    dlg.show();
    auto* view = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    const int rows = int(std::size(cases));
    // Qt's file model fills in the folder in the background, so the rows are waited for, up to 10
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) == rows; }, 10000));

    QStringList headers;
    for (int c = 0; c < 4; ++c)
        headers.append(model->headerData(c, Qt::Horizontal).toString());
    EXPECT_FALSE(HasLatinLetters(headers.join(QLatin1Char(' ')))) << headers.join(' ').toStdString();
    for (int r = 0; r < rows; ++r) {
        const QString name = model->index(r, 0, view->rootIndex()).data().toString();
        SCOPED_TRACE(name.toStdString());
        // Rows are matched by name, so the test doesn't depend on how the chooser sorts files and
        // folders.
        const auto c = std::find_if(
            std::begin(cases), std::end(cases), [&](const auto& k) { return QString::fromUtf8(k.name) == name; });
        ASSERT_NE(c, std::end(cases));
        const QString size = model->index(r, 1, view->rootIndex()).data().toString();
        const QString kind = model->index(r, 2, view->rootIndex()).data().toString();
        const QString date = model->index(r, 3, view->rootIndex()).data().toString();
        for (const QString& text : {size, kind, date})
            EXPECT_FALSE(HasLatinLetters(text)) << text.toStdString();
        const QFileInfo info(dir.filePath(name));
        // The expected date is made from the file's own time with an explicit Japanese locale, so
        // neither the clock nor the system's locale matters.
        EXPECT_EQ(date, QLocale(QLocale::Japanese, QLocale::Japan).toString(info.lastModified(), QLocale::ShortFormat));
        EXPECT_EQ(size, QString::fromUtf8(c->size));
        EXPECT_EQ(kind, QString::fromUtf8(c->kind));
        // A size is shown whole, not cut to "3…ト".
        EXPECT_GE(view->header()->sectionSize(1), view->fontMetrics().horizontalAdvance(size));
    }
    // The titles, filters and the proposed name stay the program's.
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("開く"));
    // The child widgets examined above exist only in Qt's own dialog, not in a native one.
    EXPECT_TRUE(dlg.testOption(QFileDialog::DontUseNativeDialog));
    dlg.close();
}

TEST(JapaneseUi, FontStylesReadInTheToolkitsJapaneseWords)
{
    JapaneseUi japanese;
    ASSERT_TRUE(japanese.HasTranslation());
    // Different English names may share a word, as Oblique and Italic do, and a compound style is
    // put together word by word: "Bold Oblique" gives "太字 斜体".
    const char* const cases[][2] = {
        {"Regular", "標準"},
        {"Book", "標準"},
        {"Bold", "太字"},
        {"Oblique", "斜体"},
        {"Italic", "斜体"},
        {"Bold Oblique", "太字 斜体"},
        {"ExtraLight", "極細"},
        {"Light", "細字"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StyleCaption(QString::fromLatin1(c[0])), QString::fromUtf8(c[1])) << c[0];
}

} // namespace

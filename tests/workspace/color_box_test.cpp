/*
 * Drives the colour box as a user would, with double clicks on real controls of a shown dialog
 * page, and compares the stored colour, the painted colour and the document's modified flag. The
 * fixture ties a document, a recording view with scripted prompts and two boxes together. A test
 * queues the chooser's answer before the double click, since the prompt is answered during it.
 */
#include "framework/control_id.h"
#include "framework/document.h"
#include "recording_tab_view.h"
#include "support/scripted_prompts.h"
#include "workspace/color_box.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>

namespace {

struct ColorBoxTest : ::testing::Test
{
    CDocument doc;
    CScriptedPrompts prompts;
    // Declared after the document and the prompts, so it is destroyed before both of them, which
    // it is connected to in SetUp.
    std::unique_ptr<CRecordingTabView> view = std::make_unique<CRecordingTabView>();
    CColorBox topLeft;
    CColorBox topRight;

    void SetUp() override
    {
        view->SetPrompts(&prompts);
        doc.AddView(view.get());
        ASSERT_EQ(view->AddPage(QStringLiteral("a"), 130, 130), 0);
        ASSERT_TRUE(topLeft.SubclassDlgItem(1000, view->GetPage(0)));
        ASSERT_TRUE(topRight.SubclassDlgItem(1003, view->GetPage(0)));
        view->resize(400, 300);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void TearDown() override
    {
        // The boxes let go of their controls while the view that holds those controls still
        // exists.
        topLeft.UnsubclassWindow();
        topRight.UnsubclassWindow();
    }
    static void DoubleClick(CColorBox& box)
    {
        QWidget* w = box.GetWidget();
        QTest::mouseDClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    static COLORREF Shown(CColorBox& box)
    {
        // The centre pixel lies well inside the sunken edge, so this is the fill colour as
        // painted, not the value the box stores.
        QWidget* w = box.GetWidget();
        const QColor c = w->grab().toImage().pixelColor(w->rect().center());
        return RGB(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
    }
};

TEST_F(ColorBoxTest, StartsRedWithASunkenEdgeAndPaintsItsColor)
{
    EXPECT_EQ(topLeft.GetColor(), RGB(255, 0, 0));
    auto* frame = qobject_cast<QFrame*>(topLeft.GetWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->frameWidth(), 2);
    EXPECT_EQ(GetExStyle(frame) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
    EXPECT_EQ(Shown(topLeft), RGB(255, 0, 0));

    topLeft.SetColor(RGB(0, 128, 255));
    EXPECT_EQ(topLeft.GetColor(), RGB(0, 128, 255));
    EXPECT_EQ(Shown(topLeft), RGB(0, 128, 255));
    EXPECT_FALSE(doc.IsModified());
}

struct ChooserCase
{
    const char* name;
    std::optional<COLORREF> answer;
    COLORREF expected;
    bool modified;
    friend void PrintTo(const ChooserCase& c, std::ostream* os) { *os << c.name; }
};

class ColorBoxChooserTest : public ColorBoxTest, public ::testing::WithParamInterface<ChooserCase>
{ };

TEST_P(ColorBoxChooserTest, DoubleClickAsksWithTheCurrentColor)
{
    // A colour set by the program leaves the document unmodified, which the cases that expect no
    // modification rely on.
    topLeft.SetColor(RGB(10, 20, 30));
    prompts.QueueColor(GetParam().answer);
    DoubleClick(topLeft);

    const auto asked = prompts.RecordsOf(CScriptedPrompts::Kind::Color);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].initialColor, RGB(10, 20, 30));
    EXPECT_EQ(topLeft.GetColor(), GetParam().expected);
    EXPECT_EQ(Shown(topLeft), GetParam().expected);
    EXPECT_EQ(doc.IsModified(), GetParam().modified);
}

// Only a colour that differs from the current one modifies the document: confirming 10, 20, 30
// again counts the same as cancelling. The case names become part of the test names, so they hold
// letters only.
INSTANTIATE_TEST_SUITE_P(Answers, ColorBoxChooserTest,
    ::testing::Values(ChooserCase{"NewColor", RGB(1, 2, 3), RGB(1, 2, 3), true},
        ChooserCase{"SameColor", RGB(10, 20, 30), RGB(10, 20, 30), false},
        ChooserCase{"Cancelled", std::nullopt, RGB(10, 20, 30), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColorBoxTest, CustomColorsAreSharedBetweenBoxes)
{
    EXPECT_EQ(prompts.CustomColors()[0], RGB(255, 255, 255));
    // Both choosers are cancelled, so the custom colour passes from one box to the other even when
    // no colour is chosen.
    prompts.QueueColor(std::nullopt, [](CPrompts& p) { p.CustomColors()[5] = RGB(9, 8, 7); });
    DoubleClick(topLeft);
    // Starts with a value other than the expected one, so the test fails if the second action does
    // not run.
    COLORREF seen = 0;
    prompts.QueueColor(std::nullopt, [&seen](CPrompts& p) { seen = p.CustomColors()[5]; });
    DoubleClick(topRight);
    EXPECT_EQ(seen, RGB(9, 8, 7));
    EXPECT_TRUE(prompts.AllAnswersUsed());
}

TEST_F(ColorBoxTest, WithoutPromptsADoubleClickChangesNothing)
{
    view->SetPrompts(nullptr);
    DoubleClick(topLeft);
    EXPECT_EQ(topLeft.GetColor(), RGB(255, 0, 0));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ColorBoxTest, DetachedBoxKeepsItsColorAndLeavesTheControl)
{
    QWidget* w = topLeft.UnsubclassWindow();
    EXPECT_EQ(GetControlId(w), 1000);
    EXPECT_EQ(topLeft.GetWidget(), nullptr);
    topLeft.SetColor(RGB(0, 0, 255));
    // This answer must stay in the queue: that it is unused shows that the double click on the
    // released control asked nothing.
    prompts.QueueColor(RGB(1, 1, 1));
    QTest::mouseDClick(w, Qt::LeftButton, {}, w->rect().center());
    EXPECT_EQ(topLeft.GetColor(), RGB(0, 0, 255));
    EXPECT_FALSE(prompts.AllAnswersUsed());
    // The control can be taken again under the same id, which also leaves the box attached for
    // TearDown.
    EXPECT_TRUE(topLeft.SubclassDlgItem(1000, view->GetPage(0)));
}

} // namespace

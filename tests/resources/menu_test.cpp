/*
 * Checks the main window's key table and the program's document string. Each key row goes through
 * FindAccelerator() and must give its command or nothing, while CDocString splits the string and
 * is read back field by field.
 */
#include "framework/doc_string.h"
#include "framework/menu.h"
#include "resources/command_ids.h"
#include "resources/main_accelerators.h"
#include "resources/strings.h"

#include <QKeySequence>

#include <gtest/gtest.h>

namespace {

struct KeyCase
{
    int key;
    Qt::KeyboardModifiers modifiers;
    int command; // 0: no entry
};

class Accelerators : public ::testing::TestWithParam<KeyCase>
{ };

// For a row with command 0 the lookup must return an empty optional; an id of 0 would fail.
TEST_P(Accelerators, MapKeysWithTheirExactModifiers)
{
    const std::optional<unsigned> id = FindAccelerator(MainAccelerators(), GetParam().key, GetParam().modifiers);
    if (GetParam().command == 0)
        EXPECT_FALSE(id.has_value());
    else
        EXPECT_EQ(id, std::optional<unsigned>(unsigned(GetParam().command)));
}

// One modifier too many is enough to miss: Ctrl+C copies, but Ctrl+Shift+C has no entry. The
// keypad flag is the exception, since Shift+Insert from the keypad still pastes.
INSTANTIATE_TEST_SUITE_P(MainFrame, Accelerators,
    ::testing::Values(KeyCase{Qt::Key_N, Qt::ControlModifier, ID_FILE_NEW},
        KeyCase{Qt::Key_O, Qt::ControlModifier, ID_FILE_OPEN}, KeyCase{Qt::Key_S, Qt::ControlModifier, ID_FILE_SAVE},
        KeyCase{Qt::Key_Z, Qt::ControlModifier, ID_EDIT_UNDO},
        KeyCase{Qt::Key_Backspace, Qt::AltModifier, ID_EDIT_UNDO}, KeyCase{Qt::Key_X, Qt::ControlModifier, ID_EDIT_CUT},
        KeyCase{Qt::Key_Delete, Qt::ShiftModifier, ID_EDIT_CUT}, KeyCase{Qt::Key_C, Qt::ControlModifier, ID_EDIT_COPY},
        KeyCase{Qt::Key_Insert, Qt::ControlModifier, ID_EDIT_COPY},
        KeyCase{Qt::Key_V, Qt::ControlModifier, ID_EDIT_PASTE},
        KeyCase{Qt::Key_Insert, Qt::ShiftModifier | Qt::KeypadModifier, ID_EDIT_PASTE},
        KeyCase{Qt::Key_F6, Qt::NoModifier, ID_NEXT_PANE}, KeyCase{Qt::Key_F6, Qt::ShiftModifier, ID_PREV_PANE},
        KeyCase{Qt::Key_C, Qt::NoModifier, 0}, KeyCase{Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, 0},
        KeyCase{Qt::Key_N, Qt::ControlModifier | Qt::AltModifier, 0}, KeyCase{Qt::Key_Delete, Qt::NoModifier, 0},
        KeyCase{Qt::Key_A, Qt::ControlModifier, 0}),
    [](const auto& info) {
        // Names each case after its keys, so the first becomes Ctrl_N_0. GoogleTest wants letters,
        // digits and underscores in a name, hence the replaced plus signs, and the index keeps
        // names distinct.
        return QKeySequence(int(info.param.modifiers) | int(info.param.key))
                   .toString(QKeySequence::PortableText)
                   .replace(QLatin1Char('+'), QLatin1Char('_'))
                   .toStdString()
            + "_" + std::to_string(info.index);
    });

TEST(DocString, SplitsTheDocumentStringIntoItsFields)
{
    // An empty field does not shift the others: docName is blank, yet TWR is still found as
    // fileNewName.
    const CDocString docString(QString::fromUtf8(strings::kDocString));
    EXPECT_EQ(docString.Get(CDocString::windowTitle).toStdString(), "Velmor Tintwright");
    EXPECT_EQ(docString.Get(CDocString::docName).toStdString(), "");
    EXPECT_EQ(docString.Get(CDocString::fileNewName).toStdString(), "TWR");
    EXPECT_EQ(docString.Get(CDocString::filterName).toStdString(), "TWR ファイル (*.twr)");
    EXPECT_EQ(docString.Get(CDocString::filterExt).toStdString(), ".twr");
    EXPECT_EQ(docString.Get(CDocString::regFileTypeId).toStdString(), "");
    EXPECT_EQ(docString.Get(CDocString::regFileTypeName).toStdString(), "");
}

} // namespace

/*
 * Implements the program's prompts with Qt dialogs run modally. The Prepare functions set up a
 * dialog that the caller has already built, and the CQtPrompts methods then execute it and
 * translate Qt's result into the interface's own types. The message box and the choosers check
 * TerminationRequested before they open a dialog and answer as if the user had dismissed it, so a
 * program that is ending does not wait for input.
 */
#include "framework/qt_prompts.h"

#include "framework/font_chooser.h"
#include "framework/localized_file_model.h"
#include "framework/progress_dialog.h"
#include "framework/screen_dpi.h"
#include "framework/termination_signals.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTreeView>

namespace {

// COLORREF has no alpha, so the QColor comes out opaque, and FromQColor drops any alpha on the way
// back.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

COLORREF FromQColor(const QColor& c)
{
    return RGB(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
}

QMessageBox::Icon ToQtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Warning:
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// The order matters: the widget-based dialog is chosen first because the proxy model and the tree
// view belong to it, and the filters are set before one is selected.
void PrepareFileDialog(QFileDialog& dlg, const FileChooserOptions& options)
{
    // The toolkit's own chooser, which speaks the program's language
    // whatever the desktop's is.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    // The dialog is the proxy's parent and deletes it.
    dlg.setProxyModel(new LocalizedFileModel(&dlg));
    // The size column as wide as its widest entry: "1,023 バイト" would
    // otherwise be cut to "1…ト".
    if (auto* view = dlg.findChild<QTreeView*>(QStringLiteral("treeView")))
        view->header()->setSectionResizeMode(LocalizedFileModel::SizeColumn, QHeaderView::ResizeToContents);
    dlg.setWindowTitle(options.title);
    dlg.setOption(QFileDialog::HideNameFilterDetails, true);
    const QStringList filters = QtNameFilters(options.filters);
    dlg.setNameFilters(filters);
    if (options.selectedFilter >= 0 && options.selectedFilter < filters.size())
        dlg.selectNameFilter(filters[options.selectedFilter]);
    dlg.setDefaultSuffix(options.defaultSuffix);
    // A folder that no longer exists is skipped, and the dialog keeps its own starting directory.
    if (!options.folder.isEmpty() && QFileInfo(options.folder).isDir())
        dlg.setDirectory(options.folder);
    // Runs after the folder step so that an absolute path wins: "/a/b.twr" opens /a with b.twr
    // proposed, while a bare "b.twr" keeps the folder set above.
    if (!options.proposedPath.isEmpty()) {
        const QFileInfo fi(options.proposedPath);
        if (fi.isAbsolute())
            dlg.setDirectory(fi.absolutePath());
        dlg.selectFile(fi.fileName());
    }
}

// Gives one output per input in the same order, which keeps selectedFilter valid as an index into
// the result. "Data|*.a;*.b" becomes "Data (*.a *.b)", and a filter without a bar becomes its name
// followed by " (*)".
QStringList QtNameFilters(const QStringList& filters)
{
    QStringList out;
    for (const QString& f : filters) {
        const qsizetype bar = f.indexOf(QLatin1Char('|'));
        const QString name = bar < 0 ? f : f.left(bar);
        QStringList patterns
            = (bar < 0 ? QStringLiteral("*") : f.mid(bar + 1)).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // Qt takes "*.*" literally and would hide names without a dot, so it is replaced by "*".
        for (QString& p : patterns)
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        // The last parenthesised part is the pattern; the dialog hides it.
        out.append(name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return out;
}

int TitleBarWidthFor(const QString& title)
{
    // The window manager draws the caption in its title font, with the
    // window's icon before it and its buttons after it.
    const QFontMetrics fm(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    // Seven font heights stand in for the icon, buttons and margins: a 200-pixel caption in a
    // 20-pixel-high font asks for 340.
    return fm.horizontalAdvance(title) + fm.height() * 7;
}

// Set the window title before calling this, because the caption's width is read from the box here.
void PrepareMessageBox(QMessageBox& box, MsgButtons buttons)
{
    if (buttons == MsgButtons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (buttons == MsgButtons::YesNo) {
        // The question of whether to do something that cannot be undone:
        // Enter and Escape both leave things as they are.
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // The box sizes itself to its layout, so the caption's room is a row of
    // the layout: a box narrower than its caption would have it cut.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int width = TitleBarWidthFor(box.windowTitle());
        // The spacer has no height and spans all columns in a new last row, so it widens the box
        // without moving its contents.
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
            grid->columnCount());
    }
}

MsgAnswer CQtPrompts::MessageBox(
    QWidget* owner, const QString& text, const QString& caption, MsgIcon icon, MsgButtons buttons)
{
    // The program is ending: no question is asked any more.
    if (TerminationRequested())
        return NoAnswer(buttons);
    QMessageBox box(ToQtIcon(icon), caption, text, QMessageBox::NoButton, owner);
    PrepareMessageBox(box, buttons);
    // Cancel has no case of its own: it reaches the default, where NoAnswer gives Cancel for
    // YesNoCancel.
    switch (box.exec()) {
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Ok: return MsgAnswer::Ok;
    default: return NoAnswer(buttons);
    }
}

std::optional<COLORREF> CQtPrompts::ChooseColor(QWidget* owner, COLORREF initial)
{
    if (TerminationRequested())
        return std::nullopt;
    // QColorDialog keeps its custom colours in static storage, so the run's set is copied in
    // before the dialog is built and copied out afterwards.
    auto& custom = CustomColors();
    for (int i = 0; i < int(custom.size()); ++i)
        QColorDialog::setCustomColor(i, ToQColor(custom[i]));
    QColorDialog dlg(ToQColor(initial), owner);
    const bool ok = dlg.exec() == QDialog::Accepted;
    // Copied back before the result is checked, so custom colours edited in a cancelled chooser
    // are kept too.
    for (int i = 0; i < int(custom.size()); ++i)
        custom[i] = FromQColor(QColorDialog::customColor(i));
    if (!ok)
        return std::nullopt;
    return FromQColor(dlg.selectedColor());
}

std::optional<LOGFONT> CQtPrompts::ChooseFont(QWidget* owner, const LOGFONT& initial)
{
    if (TerminationRequested())
        return std::nullopt;
    // The chooser is given the screen's vertical DPI along with the initial font.
    CFontChooser dlg(initial, GetScreenLogPixelsY(), owner);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.SelectedLogFont();
}

std::optional<QString> CQtPrompts::ChooseOpenFile(QWidget* owner, const FileChooserOptions& options)
{
    if (TerminationRequested())
        return std::nullopt;
    QFileDialog dlg(owner);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile also accepts a name that does not exist yet, so without existingOnly the caller must
    // handle a missing file.
    dlg.setFileMode(options.existingOnly ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    PrepareFileDialog(dlg, options);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return QFileInfo(dlg.selectedFiles().first()).absoluteFilePath();
}

std::optional<QString> CQtPrompts::ChooseSaveFile(QWidget* owner, const FileChooserOptions& options)
{
    QFileDialog dlg(owner);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // Qt's option is the negative of ours, hence the inversion.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !options.confirmOverwrite);
    PrepareFileDialog(dlg, options);
    // The same dialog is executed again after a missing folder, so the user goes on from it
    // instead of starting over. Termination is checked on each round, which also ends the loop
    // when the signal arrives while the warning is open.
    for (;;) {
        if (TerminationRequested() || dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        const QFileInfo chosen(dlg.selectedFiles().first());
        // The chosen name's folder must exist; the chooser stays open until it does.
        if (QFileInfo(chosen.absolutePath()).isDir())
            return chosen.absoluteFilePath();
        // The warning's parent is the chooser, not the owner, so it appears over the dialog it
        // refers to.
        QMessageBox box(QMessageBox::Warning, options.title,
            QStringLiteral("%1\nフォルダが見つかりません。フォルダ名を確かめてください。")
                .arg(QDir::toNativeSeparators(chosen.absolutePath())),
            QMessageBox::NoButton, &dlg);
        PrepareMessageBox(box, MsgButtons::Ok);
        box.exec();
    }
}

std::unique_ptr<CProgress> CQtPrompts::BeginProgress(QWidget* owner, const QString& text, const QString& caption)
{
    // No window opens yet: the ProgressDialog starts its clock here and shows itself from a later
    // step. The caller owns the object, and destroying it releases the owner's window.
    return std::make_unique<ProgressDialog>(owner, text, caption);
}

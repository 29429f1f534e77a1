/*
 * Lets the user choose a family, style and size, and turns the choice back into a LOGFONT that
 * differs from the initial one only where the choice does. The Select methods change m_choice and
 * then call ShowChoice, which brings the lists, the size box and the sample into line with it.
 * While m_updating is set, signals from the widgets are ignored, so these updates do not come back
 * as new choices. After a change of family, FillStyles has to run before ShowChoice, which can
 * mark only a style that is already listed.
 */
#include "framework/font_chooser.h"

#include "core_base/point_font.h"
#include "framework/face_aliases.h"
#include "framework/font.h"
#include "framework/qt_code_page.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {

// The fixed-pitch bit joined with the modern family 0x30, which QFontFromLogFont reads as fixed
// pitch and a typewriter hint.
constexpr std::uint8_t kFixedPitchModern = 0x31;
// Sizes a font can be made in at any usual screen resolution.
constexpr int kMinPoints = 1;
constexpr int kMaxPoints = 999;

// Half the divisor is added to round to nearest, which holds for values that are not negative. 13
// pixels at 96 per inch: (13 * 72 + 48) / 96 gives 10 points. A zero divisor gives 0.
int MulDivRounded(long long a, long long b, long long c) { return c == 0 ? 0 : int((a * b + c / 2) / c); }

int PointsOfHeight(std::int32_t lfHeight, int logPixelsY)
{
    return MulDivRounded(std::llabs(static_cast<long long>(lfHeight)), 72, logPixelsY);
}

QString FaceOf(const LOGFONT& lf) { return QStringFromCp932(lf.faceName()); }

// The toolkit's own words for styles; the names that fonts use for the
// normal style all read as its word for normal.
const char* StyleWordKey(const QString& word)
{
    // The words are in lower case because the lookup lowers its argument; the keys are the
    // toolkit's translation keys and keep their spelling.
    static const struct
    {
        const char* word;
        const char* key;
    } kWords[] = {
        {"regular", "Normal"},
        {"normal", "Normal"},
        {"book", "Normal"},
        {"roman", "Normal"},
        {"bold", "Bold"},
        {"italic", "Italic"},
        {"oblique", "Oblique"},
        {"thin", "Thin"},
        {"hairline", "Thin"},
        {"extralight", "Extra Light"},
        {"ultralight", "Extra Light"},
        {"light", "Light"},
        {"medium", "Medium"},
        {"semibold", "Demi Bold"},
        {"demibold", "Demi Bold"},
        {"demi", "Demi"},
        {"extrabold", "Extra Bold"},
        {"ultrabold", "Extra Bold"},
        {"black", "Black"},
        {"heavy", "Black"},
    };
    const QString w = word.toLower();
    for (const auto& entry : kWords)
        if (w == QLatin1String(entry.word))
            return entry.key;
    // Null tells StyleCaption to show the word as it is, and StyleWords not to join a pair.
    return nullptr;
}

QStringList StyleWords(const QString& style)
{
    // "Extra Light" and "Demi Bold" are one word each.
    QStringList words = style.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Two neighbours are joined only when the table knows them as one word: "Extra Light" matches
    // "extralight", while "Bold Italic" stays two words.
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (StyleWordKey(words[i] + words[i + 1])) {
            words[i] += words[i + 1];
            words.removeAt(i + 1);
        }
    }
    return words;
}

QStringList ListedFamilies(const QString& face)
{
    QStringList families;
    for (const QString& f : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(f))
            families.append(f);
    // The faces that stand for installed families can be chosen by their
    // names, and the current face is listed even when nothing stands for it.
    for (const FaceAlias& a : WindowsFaceAliases())
        families.append(a.face);
    if (!face.isEmpty())
        families.append(face);
    // The current face or an alias may also be installed, so its name can occur twice. Duplicates
    // are compared exactly, so names differing in case both stay.
    families.sort(Qt::CaseInsensitive);
    families.removeDuplicates();
    return families;
}

QString Translated(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

// Italic and oblique styles both slant; the toolkit's italic() counts
// only the first.
bool IsSlanted(const QString& family, const QString& style)
{
    // The size is only an argument the call needs; the slant is what is read.
    return QFontDatabase::font(family, style, 12).style() != QFont::StyleNormal;
}

} // namespace

// Gives the family whose styles can be asked of the font database. A listed family is returned
// unchanged; another name is resolved through QFontInfo to the family that would be used for it.
// The alias families are put on the font here, so the result does not depend on the substitutions
// having been registered before.
QString StyleFamilyOf(const QString& family)
{
    if (QFontDatabase::families().contains(family))
        return family;
    QFont font(family);
    for (const FaceAlias& a : WindowsFaceAliases())
        if (a.face.compare(family, Qt::CaseInsensitive) == 0)
            font.setFamilies(QStringList{family} + a.families);
    return QFontInfo(font).family();
}

// Picks the style with the lowest score; empty when the family has no styles.
QString NearestStyle(const QString& family, int weight, bool italic)
{
    const QString real = StyleFamilyOf(family);
    const int wanted = weight == 0 ? 400 : weight;
    QString best;
    long bestScore = 0;
    for (const QString& style : QFontDatabase::styles(real)) {
        const int w = QFontDatabase::weight(real, style);
        const bool it = IsSlanted(real, style);
        // A stretch of 0 means that any width will do, so it counts as normal width.
        const int stretch = QFontDatabase::font(real, style, 12).stretch();
        const bool normalWidth = stretch == 0 || stretch == QFont::Unstretched;
        // The penalties are ranked: slant outweighs width, and width outweighs any weight
        // difference, which stays below 10000 for weights up to 1000. With 400 italic wanted, an
        // upright 400 scores 100000 and an italic 700 scores 300, so the italic wins.
        const long score = (it != italic ? 100000L : 0L) + (normalWidth ? 0L : 10000L) + std::abs(w - wanted);
        // On equal scores the style listed first stays.
        if (best.isEmpty() || score < bestScore) {
            best = style;
            bestScore = score;
        }
    }
    return best;
}

// For display only: the caption may be translated, so the database's own style name has to be kept
// beside it for lookups.
QString StyleCaption(const QString& style)
{
    QStringList out;
    for (const QString& word : StyleWords(style)) {
        const char* key = StyleWordKey(word);
        out.append(key ? QCoreApplication::translate("QFontDatabase", key) : word);
    }
    return out.join(QLatin1Char(' '));
}

FontChoice InitialFontChoice(const LOGFONT& lf, int logPixelsY)
{
    FontChoice c;
    c.family = FaceOf(lf);
    c.style = NearestStyle(c.family, lf.lfWeight, lf.lfItalic != 0);
    // A zero height means the default size, so the application font's point size is shown.
    // Otherwise -16 at 96 pixels per inch becomes 12 points.
    c.pointSize = lf.lfHeight == 0 ? QFontInfo(QFont()).pointSize() : PointsOfHeight(lf.lfHeight, logPixelsY);
    c.pointSize = std::clamp(c.pointSize, kMinPoints, kMaxPoints);
    return c;
}

LOGFONT ChosenLogFont(const LOGFONT& initial, const FontChoice& start, const FontChoice& chosen, int logPixelsY)
{
    // Starting from the initial record keeps the fields the dialog does not offer, such as
    // underline, strike-out and character set.
    LOGFONT lf = initial;
    if (chosen.family != start.family) {
        lf.setFaceName(FaceNameFromQString(chosen.family));
        // An alias face is not in the database itself, so the pitch is asked of the family that
        // stands for it.
        lf.lfPitchAndFamily = QFontDatabase::isFixedPitch(StyleFamilyOf(chosen.family)) ? kFixedPitchModern : 0;
    }
    // Points are compared, not pixels, so rounding cannot alter an untouched size: -14 at 96
    // pixels per inch shows as 11 points and stays -14 while 11 remains chosen.
    if (chosen.pointSize != start.pointSize) {
        lf.lfHeight = MakePointFont(chosen.pointSize * 10, "", logPixelsY).lfHeight;
        // The old width belonged to the old height; zero lets the width follow the new one.
        lf.lfWidth = 0;
    }
    // The listed style may be only the nearest match. A weight of 500 in a family that has only a
    // 400 style therefore stays 500 until the user picks a style. Returning to the starting family
    // and style also restores the initial weight and slant.
    const bool styleKept = !chosen.styleChosen || (chosen.family == start.family && chosen.style == start.style);
    if (!styleKept) {
        const QString real = StyleFamilyOf(chosen.family);
        // The database answers a negative weight for a style it does not know; 400 is used then.
        const int weight = QFontDatabase::weight(real, chosen.style);
        lf.lfWeight = weight > 0 ? weight : 400;
        lf.lfItalic = IsSlanted(real, chosen.style) ? 1 : 0;
    }
    return lf;
}

// A resolution of zero or less becomes 96, so the conversions between pixels and points have a
// positive one to work with.
CFontChooser::CFontChooser(const LOGFONT& initial, int logPixelsY, QWidget* parent)
    : QDialog(parent), m_initial(initial), m_logPixelsY(logPixelsY > 0 ? logPixelsY : 96)
{
    setWindowTitle(Translated("QFontDialog", "Select Font"));
    m_start = InitialFontChoice(initial, m_logPixelsY);
    m_choice = m_start;
    // The weight and slant last asked for, by the initial font or by a chosen style. Only
    // SelectStyle changes them later.
    m_weight = initial.lfWeight == 0 ? 400 : initial.lfWeight;
    m_italic = initial.lfItalic != 0;

    m_families = new QListWidget(this);
    m_families->addItems(ListedFamilies(m_start.family));
    m_styles = new QListWidget(this);
    m_sizes = new QListWidget(this);
    QList<int> sizes = QFontDatabase::standardSizes();
    // A starting size outside the standard ones, such as 13, gets a row of its own so that
    // ShowChoice can mark it.
    if (!sizes.contains(m_start.pointSize))
        sizes.append(m_start.pointSize);
    std::sort(sizes.begin(), sizes.end());
    for (int s : sizes) {
        auto* item = new QListWidgetItem(QString::number(s), m_sizes);
        item->setData(Qt::UserRole, s);
    }
    m_sizeBox = new QSpinBox(this);
    m_sizeBox->setRange(kMinPoints, kMaxPoints);

    auto* familyLabel = new QLabel(Translated("QFontDialog", "&Font"), this);
    familyLabel->setBuddy(m_families);
    auto* styleLabel = new QLabel(Translated("QFontDialog", "Font st&yle"), this);
    styleLabel->setBuddy(m_styles);
    auto* sizeLabel = new QLabel(Translated("QFontDialog", "&Size"), this);
    // The label's shortcut key leads to the box, where a size can be typed, and not to the list.
    sizeLabel->setBuddy(m_sizeBox);

    auto* sampleBox = new QGroupBox(Translated("QFontDialog", "Sample"), this);
    m_sample = new QLabel(QStringLiteral("AaBbYyZz あぁアァ亜宇"), sampleBox);
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumHeight(fontMetrics().height() * 4);
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(m_sample);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(familyLabel, 0, 0);
    grid->addWidget(styleLabel, 0, 1);
    grid->addWidget(sizeLabel, 0, 2);
    // The family and style lists span two rows, beside the size box and the size list below it.
    grid->addWidget(m_families, 1, 0, 2, 1);
    grid->addWidget(m_styles, 1, 1, 2, 1);
    grid->addWidget(m_sizeBox, 1, 2);
    grid->addWidget(m_sizes, 2, 2);
    grid->addWidget(sampleBox, 3, 0, 1, 3);
    grid->addWidget(buttons, 4, 0, 1, 3);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);

    // Filled and shown before the signals are connected, so that the initial state does not count
    // as a choice by the user.
    FillStyles();
    ShowChoice();

    connect(m_families, &QListWidget::currentTextChanged, this, [this](const QString& f) {
        if (!m_updating && !f.isEmpty())
            SelectFamily(f);
    });
    // The item is null when the list loses its current row, as on clearing. The style is read from
    // the item's data because its text is a translated caption.
    connect(m_styles, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (!m_updating && item)
            SelectStyle(item->data(Qt::UserRole).toString());
    });
    connect(m_sizes, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (!m_updating && item)
            SelectPointSize(item->data(Qt::UserRole).toInt());
    });
    connect(m_sizeBox, &QSpinBox::valueChanged, this, [this](int points) {
        if (!m_updating)
            SelectPointSize(points);
    });
}

// Computed afresh on each call, so it also answers correctly while the dialog is open; the sample
// uses it too.
LOGFONT CFontChooser::SelectedLogFont() const { return ChosenLogFont(m_initial, m_start, m_choice, m_logPixelsY); }

void CFontChooser::SelectFamily(const QString& family)
{
    if (family == m_choice.family)
        return;
    m_choice.family = family;
    // Another family keeps the weight and slant the font has.
    m_choice.style = NearestStyle(family, m_weight, m_italic);
    FillStyles();
    ShowChoice();
}

void CFontChooser::SelectStyle(const QString& style)
{
    m_choice.style = style;
    // Stays set from here on, so a later change of family also writes the weight and slant of the
    // style then selected.
    m_choice.styleChosen = true;
    const QString real = StyleFamilyOf(m_choice.family);
    m_weight = QFontDatabase::weight(real, style);
    if (m_weight <= 0)
        m_weight = 400;
    m_italic = IsSlanted(real, style);
    ShowChoice();
}

void CFontChooser::SelectPointSize(int points)
{
    // The size box and the lists share this range, so the value can be shown as it is stored.
    m_choice.pointSize = std::clamp(points, kMinPoints, kMaxPoints);
    ShowChoice();
}

void CFontChooser::FillStyles()
{
    // Clearing and refilling can move the current row. The flag is simply reset at the end, not
    // restored, so this must not be called from within ShowChoice's own guarded part.
    m_updating = true;
    m_styles->clear();
    for (const QString& style : QFontDatabase::styles(StyleFamilyOf(m_choice.family))) {
        auto* item = new QListWidgetItem(StyleCaption(style), m_styles);
        item->setData(Qt::UserRole, style);
    }
    m_updating = false;
}

void CFontChooser::ShowChoice()
{
    m_updating = true;
    const QList<QListWidgetItem*> family = m_families->findItems(m_choice.family, Qt::MatchExactly);
    // A row that is already current is left alone, so the list does not jump under the user's
    // click.
    if (!family.isEmpty() && m_families->currentItem() != family.first()) {
        m_families->setCurrentItem(family.first());
        m_families->scrollToItem(family.first(), QAbstractItemView::PositionAtCenter);
    }
    for (int i = 0; i < m_styles->count(); ++i)
        if (m_styles->item(i)->data(Qt::UserRole).toString() == m_choice.style && m_styles->currentRow() != i)
            m_styles->setCurrentRow(i);
    // A size set in the box may have no row; the old row must not stay highlighted then.
    m_sizes->clearSelection();
    for (int i = 0; i < m_sizes->count(); ++i)
        if (m_sizes->item(i)->data(Qt::UserRole).toInt() == m_choice.pointSize) {
            m_sizes->setCurrentRow(i);
            m_sizes->scrollToItem(m_sizes->item(i));
        }
    // Setting the value signals a change when it differs; m_updating keeps that from calling
    // SelectPointSize again.
    m_sizeBox->setValue(m_choice.pointSize);
    // Made from the very record the dialog answers with, so alias faces and kept weights appear in
    // the sample as they will in use.
    m_sample->setFont(QFontFromLogFont(SelectedLogFont()));
    m_updating = false;
}

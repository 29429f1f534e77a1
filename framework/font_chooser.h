#pragma once

#include "core_base/win_types.h"

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QSpinBox;

// What the font chooser shows: a family as the list names it, one of its
// styles by its own name, a size in whole points. styleChosen tells whether
// the user picked the style; a style that followed a change of family
// does not count.
struct FontChoice
{
    QString family;
    QString style;
    int pointSize = 0;
    bool styleChosen = false;

    bool operator==(const FontChoice&) const = default;
};

// The installed family whose styles a listed family shows: itself, or for a
// face this system lacks, the family that stands in for it.
QString StyleFamilyOf(const QString& family);
// The style of the family nearest to a weight (0 is normal) and a slant:
// the slant first, then the weight, then the normal width.
QString NearestStyle(const QString& family, int weight, bool italic);
// A style's name as the user reads it, word by word in the toolkit's
// language where its translation knows the word.
QString StyleCaption(const QString& style);

// The choice the chooser opens on for lf: its face (listed even when this
// system lacks it), the style nearest to its weight and slant, its height in
// points at logPixelsY.
FontChoice InitialFontChoice(const LOGFONT& lf, int logPixelsY);
// The LOGFONT for what the user chose, starting from initial: what the user
// left as it opened stays exactly as initial had it (the face's bytes, the
// height, the weight and slant, every other field); a new family brings its
// name and pitch, a new size its height, a style picked by the user its
// weight and slant.
LOGFONT ChosenLogFont(const LOGFONT& initial, const FontChoice& start, const FontChoice& chosen, int logPixelsY);

// The font chooser for screen fonts, without effects: family, style and size
// lists and a sample in the chosen font.
class CFontChooser : public QDialog
{
    Q_OBJECT
public:
    CFontChooser(const LOGFONT& initial, int logPixelsY, QWidget* parent = nullptr);

    FontChoice StartChoice() const { return m_start; }
    FontChoice Choice() const { return m_choice; }
    LOGFONT SelectedLogFont() const;

    // What a click in each list does.
    void SelectFamily(const QString& family);
    void SelectStyle(const QString& style);
    void SelectPointSize(int points);

    QListWidget* FamilyList() const { return m_families; }
    QListWidget* StyleList() const { return m_styles; }
    QListWidget* SizeList() const { return m_sizes; }

private:
    void FillStyles();
    void ShowChoice();

    LOGFONT m_initial;
    int m_logPixelsY;
    FontChoice m_start;
    FontChoice m_choice;
    // The weight and slant a new family's style is matched to.
    int m_weight = 400;
    bool m_italic = false;
    bool m_updating = false;
    QListWidget* m_families = nullptr;
    QListWidget* m_styles = nullptr;
    QListWidget* m_sizes = nullptr;
    QSpinBox* m_sizeBox = nullptr;
    QLabel* m_sample = nullptr;
};

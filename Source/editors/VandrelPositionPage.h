// Source/editors/VandrelPositionPage.h
//
// The position page of the properties editors: where the component sits on its band, how big it is,
// the offsets of its continued content, and the component it shifts below — all in the report's unit.
#pragma once
#include "Source/editors/VandrelEditorBlock.h"

#include <QList>

#include <memory>

namespace Ui {
class TVandrelPositionPage;
}
class QLabel;
class TppStretchable;

class VANDREL_RT_EXPORT TVandrelPositionPage : public TVandrelEditorBlock
{
    Q_OBJECT

public:
    // The lengths the page can offer.
    enum tPositionMeasure {
        pmLeft = 0x01,
        pmWidth = 0x02,
        pmTop = 0x04,
        pmHeight = 0x08,
        pmBottomOffset = 0x10,
        pmOverflowOffset = 0x20,
        pmStopPosition = 0x40,
    };
    Q_DECLARE_FLAGS(tPositionMeasures, tPositionMeasure)
    // Where the component sits and how big it is, and how far below it the band goes on.
    static constexpr tPositionMeasures PlacementMeasures {pmLeft, pmWidth, pmTop, pmHeight, pmBottomOffset};
    static constexpr tPositionMeasures AllMeasures {pmLeft,         pmWidth,          pmTop,         pmHeight,
                                                    pmBottomOffset, pmOverflowOffset, pmStopPosition};

    explicit TVandrelPositionPage(QWidget *parent = nullptr);
    ~TVandrelPositionPage() override;

    // Offers only the lengths in measures (all of them unless told): a component that has no content
    // to continue on another page has no use for the others. A length not offered is hidden, and
    // neither read nor written.
    void ShowMeasures(tPositionMeasures measures);
    // Whether the page names the report's unit beside the edits; an editor that names it elsewhere
    // hides it.
    void ShowUnitName(bool show);

    void Refresh() override;

Q_SIGNALS:
    // The user typed into the edit of a length (which is written when the edit is left).
    void MeasureEdited(TVandrelPositionPage::tPositionMeasure which);
    // The user chose the component to shift below, and it was written.
    void ShiftRelativeToChosen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One length of the component, its edit and spinner.
    struct Measure
    {
        tPositionMeasure which;
        QLabel *label;
        TQxNumericEdit *edit;
        TQxNumericSpinner *spinner;
        bool mayBeNegative;
        int (TppStretchable::*read)() const;
        void (TppStretchable::*write)(int);
    };

    // The edit's value, in the report's unit, written to its length (the edit's exit).
    void commit(const Measure &measure);
    // Lists the components this one may shift below, and selects the current one.
    void fillShiftRelativeTo();
    void shiftRelativeToClick(int index);

    std::unique_ptr<Ui::TVandrelPositionPage> ui;
    QList<Measure> FMeasures;
    tPositionMeasures FShown = AllMeasures;
    QList<QPointer<TppStretchable>> FShiftTargets;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TVandrelPositionPage::tPositionMeasures)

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
class TppStretchable;

class VANDREL_RT_EXPORT TVandrelPositionPage : public TVandrelEditorBlock
{
    Q_OBJECT

public:
    explicit TVandrelPositionPage(QWidget *parent = nullptr);
    ~TVandrelPositionPage() override;

    void Refresh() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One length of the component, its edit and spinner.
    struct Measure
    {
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
    QList<QPointer<TppStretchable>> FShiftTargets;
};

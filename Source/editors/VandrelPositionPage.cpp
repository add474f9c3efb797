// Source/editors/VandrelPositionPage.cpp
//
// The position page: each length is committed when its edit is left or its spinner clicked.
#include "Source/editors/VandrelPositionPage.h"

#include "Host/model/Strings.h"
#include "Source/VandrelUtility.h"
#include "Source/components/VandrelControls.h"
#include "Source/controls/VandrelSupportControls.h"
#include "ui_VandrelPositionPage.h"

#include <QEvent>

TVandrelPositionPage::TVandrelPositionPage(QWidget *parent)
    : TVandrelEditorBlock(parent), ui(std::make_unique<Ui::TVandrelPositionPage>())
{
    ui->setupUi(this);
    // Each row ties a length's flag to its label, edit and spinner, whether it may be negative
    // (only the two offsets), and its getter and setter on TppStretchable, so the loops below
    // handle every length alike.
    FMeasures = {
        {pmLeft, ui->lbPosLeft, ui->PosLeft, ui->PosLeftSetter, false, &TppStretchable::Left,
         &TppStretchable::SetLeft},
        {pmWidth, ui->lbPosWidth, ui->PosWidth, ui->PosWidthSetter, false, &TppStretchable::Width,
         &TppStretchable::SetWidth},
        {pmTop, ui->lbPosTop, ui->PosTop, ui->PosTopSetter, false, &TppStretchable::Top,
         &TppStretchable::SetTop},
        {pmHeight, ui->lbPosHeight, ui->PosHeight, ui->PosHeightSetter, false, &TppStretchable::Height,
         &TppStretchable::SetHeight},
        {pmBottomOffset, ui->lbBottomOffset, ui->BottomOffset, ui->BottomOffsetSetter, true,
         &TppStretchable::BottomOffset, &TppStretchable::SetBottomOffset},
        {pmOverflowOffset, ui->lbOverflowOffset, ui->OverflowOffset, ui->OverflowOffsetSetter, true,
         &TppStretchable::OverflowOffset, &TppStretchable::SetOverflowOffset},
        {pmStopPosition, ui->lbStopPosition, ui->StopPosition, ui->StopPositionSetter, false,
         &TppStretchable::StopPosition, &TppStretchable::SetStopPosition},
    };
    for (const Measure &measure : std::as_const(FMeasures)) {
        measure.spinner->SetNumericEdit(measure.edit);
        // The lambdas hold a copy of the row, so the connections do not depend on where FMeasures
        // keeps its elements; both the edit's exit and a spinner click commit the length.
        connect(measure.edit, &QLineEdit::editingFinished, this, [this, measure] { commit(measure); });
        connect(measure.spinner, &TQxNumericSpinner::Clicked, this, [this, measure] { commit(measure); });
        connect(measure.edit, &QLineEdit::textEdited, this,
                [this, which = measure.which] { Q_EMIT MeasureEdited(which); });
    }
    // activated comes only from a user's choice, so the setCurrentIndex in fillShiftRelativeTo
    // writes nothing.
    connect(ui->ShiftRelativeTo, &QComboBox::activated, this, &TVandrelPositionPage::shiftRelativeToClick);
    // The list is filled again as it opens, so it shows the band as it is now.
    ui->ShiftRelativeTo->installEventFilter(this);
}

TVandrelPositionPage::~TVandrelPositionPage() = default;

void TVandrelPositionPage::ShowMeasures(tPositionMeasures measures)
{
    // Refresh and commit both consult FShown, which is how a hidden length is neither read nor
    // written.
    FShown = measures;
    for (const Measure &measure : std::as_const(FMeasures)) {
        const bool shown = FShown.testFlag(measure.which);
        // A length's label, edit and spinner are shown or hidden together.
        for (QWidget *part : std::initializer_list<QWidget *> {measure.label, measure.edit, measure.spinner})
            part->setVisible(shown);
    }
}

void TVandrelPositionPage::ShowUnitName(bool show)
{
    ui->lbLocationUnits->setVisible(show);
}

void TVandrelPositionPage::Refresh()
{
    TVandrelCustomComponent *component = Component();
    // With no component bound, even the unit label keeps its old text.
    if (!component)
        return;
    const TppUnitType unit = component->Units();
    ui->lbLocationUnits->setText(qxUnitName(unit));
    for (const Measure &measure : std::as_const(FMeasures)) {
        if (!FShown.testFlag(measure.which))
            continue;
        // The unit is applied to every shown length on each refresh, before its value is set, so a
        // change of the report's unit changes the edits too.
        qxApplyUnitToMeasure(measure.edit, measure.spinner, measure.mayBeNegative, unit);
        // A length being typed is written when its edit is left; a refresh meanwhile leaves it alone.
        if (measure.edit->hasFocus() && measure.edit->isModified())
            continue;
        // The component stores thousandths of a millimetre; the edit shows the length in the
        // report's unit, and commit converts back.
        measure.edit->SetValue(Variant(ppFromMMThousandths((component->*measure.read)(), unit)));
    }
    fillShiftRelativeTo();
}

bool TVandrelPositionPage::eventFilter(QObject *watched, QEvent *event)
{
    // Filling selects without the user choosing anything, so it writes nothing.
    if (watched == ui->ShiftRelativeTo && event->type() == QEvent::MouseButtonPress && Component())
        fillShiftRelativeTo();
    // The press is passed on, not consumed, so the list still opens.
    return TVandrelEditorBlock::eventFilter(watched, event);
}

void TVandrelPositionPage::commit(const Measure &measure)
{
    // A hidden length is never written, even if its edit still gets an exit or a click.
    if (updating() || !FShown.testFlag(measure.which))
        return;
    TVandrelCustomComponent *component = Component();
    // Clearing the modified flag first lets the next refresh show the stored value in this edit
    // again.
    measure.edit->setModified(false);
    const double value = measure.edit->GetValue().toDouble();
    (component->*measure.write)(ppToMMThousandths(value, component->Units()));
    written();
}

void TVandrelPositionPage::fillShiftRelativeTo()
{
    TVandrelCustomComponent *component = Component();
    TStrings candidates;
    QxFillShiftRelativeList(component, &candidates);
    // Item i of the combo and entry i of FShiftTargets are kept in step; shiftRelativeToClick
    // relies on this to find the chosen target.
    FShiftTargets.clear();
    ui->ShiftRelativeTo->clear();
    // The index stays at -1, so nothing is selected, unless a match is found below.
    int current = -1;
    for (int i = 0; i < candidates.Count(); ++i) {
        auto *target = qobject_cast<TppStretchable *>(candidates.Objects(i));
        FShiftTargets.append(target);
        ui->ShiftRelativeTo->addItem(candidates.Strings(i));
        // A candidate that is not a TppStretchable is stored as null and never matches.
        if (target && target == component->ShiftRelativeTo())
            current = i;
    }
    // A target that is not among the candidates shows as no selection.
    if (!component->ShiftRelativeTo() && !FShiftTargets.isEmpty())
        current = 0;
    ui->ShiftRelativeTo->setCurrentIndex(current);
}

void TVandrelPositionPage::shiftRelativeToClick(int index)
{
    // The index is checked against FShiftTargets because that list matches the items.
    if (updating() || index < 0 || index >= FShiftTargets.size())
        return;
    // The stored pointer may be null, and then it is written as it is.
    Component()->SetShiftRelativeTo(FShiftTargets.at(index));
    written();
    // The signal follows only a write made by the user's choice.
    Q_EMIT ShiftRelativeToChosen();
}

// Source/editors/VandrelMaxLengthField.cpp
//
// The maximum length field of the rich text editors.
#include "Source/editors/VandrelMaxLengthField.h"

#include "Source/components/VandrelControls.h"
#include "Source/controls/VandrelSupportControls.h"
#include "ui_VandrelMaxLengthField.h"

#include <algorithm>
#include <climits>

// Leaving the edit and clicking the spinner both end in commit, so either one writes the typed
// maximum.
TVandrelMaxLengthField::TVandrelMaxLengthField(QWidget *parent)
    : TVandrelEditorBlock(parent), ui(std::make_unique<Ui::TVandrelMaxLengthField>())
{
    ui->setupUi(this);
    ui->rtMaxLengthSetter->SetNumericEdit(ui->rtMaxLength);
    connect(ui->rtMaxLength, &QLineEdit::editingFinished, this, &TVandrelMaxLengthField::commit);
    connect(ui->rtMaxLengthSetter, &TQxNumericSpinner::Clicked, this, &TVandrelMaxLengthField::commit);
}

TVandrelMaxLengthField::~TVandrelMaxLengthField() = default;

void TVandrelMaxLengthField::Refresh()
{
    // A component that is not a rich text leaves the edit showing what it showed before.
    if (auto *richText = qobject_cast<TQxCustomRichText *>(Component()))
        ui->rtMaxLength->SetValue(Variant(richText->MaxLength()));
}

void TVandrelMaxLengthField::commit()
{
    auto *richText = qobject_cast<TQxCustomRichText *>(Component());
    // Nothing is written while the block is updating or when the component is not a rich text.
    if (updating() || !richText)
        return;
    const double typed = ui->rtMaxLength->GetValue().toDouble();
    // The typed number is clamped before the conversion and its fraction dropped: -5 gives 0, 12.7
    // gives 12, and 3e10 gives INT_MAX.
    const int maxLength = int(std::clamp(typed, 0.0, double(INT_MAX)));
    richText->SetMaxLength(maxLength);
    written();
    // Emitted after written(), so a listener finds the component already holding the new maximum.
    Q_EMIT MaxLengthWritten(maxLength);
}

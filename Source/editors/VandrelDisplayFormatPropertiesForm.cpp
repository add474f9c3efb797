// Source/editors/VandrelDisplayFormatPropertiesForm.cpp
//
// The display-format picker: samples by the data type of the component's field, every change of the
// edit written through.
#include "Source/editors/VandrelDisplayFormatPropertiesForm.h"

#include "Host/data/DesignFields.h"
#include "Source/VandrelUtility.h"
#include "Source/components/VandrelControls.h"
#include "Source/editors/VandrelFormatPage.h"
#include "Source/editors/VandrelFormatSampleList.h"
#include "ui_VandrelDisplayFormatPropertiesForm.h"

#include <QLineEdit>

TVandrelDisplayFormatProperties::TVandrelDisplayFormatProperties(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TVandrelDisplayFormatProperties>())
{
    ui->setupUi(this);
    // A small fixed tool window that stays above the designer.
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(QSize(270, 206).expandedTo(sizeHint()));
    PositionFormNearCursor(this);
    QLineEdit *format = ui->FormatPage->FormatEdit();
    connect(format, &QLineEdit::textChanged, this, &TVandrelDisplayFormatProperties::theFormatChange);
    connect(ui->FormatPage->Samples(), &TVandrelFormatSampleList::FormatChosen, format, &QLineEdit::setText);
}

TVandrelDisplayFormatProperties::~TVandrelDisplayFormatProperties() = default;

void TVandrelDisplayFormatProperties::SetTheControl(TVandrelCustomComponent *component)
{
    FComponent = component;
    if (!component)
        return;
    const TppDataType dataType = ppDesignFieldDataType(component->DataPipeline(), component->DataField());
    ui->FormatPage->Samples()->Fill(component, dataType);
    ui->FormatPage->FormatEdit()->setText(component->DisplayFormat());
}

TVandrelCustomComponent *TVandrelDisplayFormatProperties::TheControl() const
{
    return FComponent;
}

void TVandrelDisplayFormatProperties::theFormatChange(const QString &text)
{
    if (!FComponent)
        return;
    // The component's setter repaints it and refreshes its open editor.
    FComponent->SetDisplayFormat(text);
}

// Source/editors/VandrelFormatPage.cpp
//
// The format page's controls; what they do belongs to the window that shows them.
#include "Source/editors/VandrelFormatPage.h"

#include "ui_VandrelFormatPage.h"

TVandrelFormatPage::TVandrelFormatPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TVandrelFormatPage>())
{
    ui->setupUi(this);
}

TVandrelFormatPage::~TVandrelFormatPage() = default;

QLineEdit *TVandrelFormatPage::FormatEdit() const
{
    return ui->theFormat;
}

TVandrelFormatSampleList *TVandrelFormatPage::Samples() const
{
    return ui->FormatSamples;
}

// Source/editors/VandrelFormatPage.h
//
// The display format of a data field: an edit for the format and, below it, the samples of the formats
// that suit the field's data type. The data editors show it as their "Field Format" page and the
// display-format picker as its whole window; whoever shows it decides what choosing a format does.
#pragma once
#include "Source/VandrelExport.h"

#include <QWidget>

#include <memory>

namespace Ui {
class TVandrelFormatPage;
}
class QLineEdit;
class TVandrelFormatSampleList;

class VANDREL_RT_EXPORT TVandrelFormatPage : public QWidget
{
    Q_OBJECT

public:
    explicit TVandrelFormatPage(QWidget *parent = nullptr);
    ~TVandrelFormatPage() override;

    QLineEdit *FormatEdit() const;
    TVandrelFormatSampleList *Samples() const;

private:
    std::unique_ptr<Ui::TVandrelFormatPage> ui;
};

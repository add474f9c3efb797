// Samples/qxaCalSamplesForm.h
#pragma once
#include "Samples/qxaSampleForm.h"

#include <memory>

namespace Ui {
class TqxaCalSamples;
}

// "Vandrel Calendar Examples": the calendar components on the calendar of November and December 2000
// with each day's orders and vendor invoices; its report starts as the template "Calendar 8 1/2 x 14".
class TqxaCalSamples : public TqxaSampleForm
{
    Q_OBJECT

public:
    // Raises Exception when the database at databasePath cannot be read.
    explicit TqxaCalSamples(const QString &databasePath, QWidget *parent = nullptr);
    ~TqxaCalSamples() override;

private:
    void btnDesignClick() { showDesigner(); }
    void BitBtn1Click() { closeForm(); }

    std::unique_ptr<Ui::TqxaCalSamples> ui;
};

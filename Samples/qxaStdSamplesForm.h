// Samples/qxaStdSamplesForm.h
#pragma once
#include "Samples/qxaSampleForm.h"

#include <memory>

namespace Ui {
class TqxaStdSamples;
}

// "Vandrel Standard Controls": the standard components on the order, client, catalogue, letter and
// vendor pipelines; its report starts as the template "System Pipeline Info".
class TqxaStdSamples : public TqxaSampleForm
{
    Q_OBJECT

public:
    // Raises Exception when the database at databasePath cannot be read.
    explicit TqxaStdSamples(const QString &databasePath, QWidget *parent = nullptr);
    ~TqxaStdSamples() override;

private:
    void SpeedButton1Click() { showDesigner(); }
    void BitBtn1Click() { closeForm(); }

    std::unique_ptr<Ui::TqxaStdSamples> ui;
};

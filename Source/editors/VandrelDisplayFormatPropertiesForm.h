// Source/editors/VandrelDisplayFormatPropertiesForm.h
//
// The display-format picker: it offers the display formats that suit a component's data field and
// writes the format typed or clicked into the component's DisplayFormat at once. There is nothing to
// confirm or cancel: closing it keeps what was written.
#pragma once
#include "Source/VandrelExport.h"

#include <QDialog>
#include <QPointer>

#include <memory>

namespace Ui {
class TVandrelDisplayFormatProperties;
}
class TVandrelCustomComponent;

class VANDREL_RT_EXPORT TVandrelDisplayFormatProperties : public QDialog
{
    Q_OBJECT

public:
    explicit TVandrelDisplayFormatProperties(QWidget *parent = nullptr);
    ~TVandrelDisplayFormatProperties() override;

    // Binds the picker to component (not owned; nullptr binds none): the samples for the type of its
    // field, and its current format in the edit.
    void SetTheControl(TVandrelCustomComponent *component);
    TVandrelCustomComponent *TheControl() const;

private:
    void theFormatChange(const QString &text);

    std::unique_ptr<Ui::TVandrelDisplayFormatProperties> ui;
    QPointer<TVandrelCustomComponent> FComponent;
};

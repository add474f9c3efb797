// Source/editors/VandrelMaxLengthField.h
//
// The maximum length of a rich text's formatted text (in characters), with a spinner; written when the
// edit is left or the spinner clicked.
#pragma once
#include "Source/editors/VandrelEditorBlock.h"

#include <memory>

namespace Ui {
class TVandrelMaxLengthField;
}

class VANDREL_RT_EXPORT TVandrelMaxLengthField : public TVandrelEditorBlock
{
    Q_OBJECT

public:
    explicit TVandrelMaxLengthField(QWidget *parent = nullptr);
    ~TVandrelMaxLengthField() override;

    void Refresh() override;

Q_SIGNALS:
    // A new maximum was written to the component.
    void MaxLengthWritten(int maxLength);

private:
    void commit();

    std::unique_ptr<Ui::TVandrelMaxLengthField> ui;
};

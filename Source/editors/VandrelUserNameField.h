// Source/editors/VandrelUserNameField.h
//
// The user-name field of the properties editors: the name the designer lists the component by.
#pragma once
#include "Source/editors/VandrelEditorBlock.h"

#include <memory>

namespace Ui {
class TVandrelUserNameField;
}

class VANDREL_RT_EXPORT TVandrelUserNameField : public TVandrelEditorBlock
{
    Q_OBJECT

public:
    explicit TVandrelUserNameField(QWidget *parent = nullptr);
    ~TVandrelUserNameField() override;

    void Refresh() override;

private:
    void UserNameChange();

    std::unique_ptr<Ui::TVandrelUserNameField> ui;
};

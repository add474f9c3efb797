// Source/editors/VandrelZeroBehaviorBox.h
//
// The zero-behaviour box of the properties editors: what the component prints for a zero or blank value.
#pragma once
#include "Source/editors/VandrelEditorBlock.h"

#include <memory>

namespace Ui {
class TVandrelZeroBehaviorBox;
}

class VANDREL_RT_EXPORT TVandrelZeroBehaviorBox : public TVandrelEditorBlock
{
    Q_OBJECT

public:
    explicit TVandrelZeroBehaviorBox(QWidget *parent = nullptr);
    ~TVandrelZeroBehaviorBox() override;

    void Refresh() override;

private:
    void ZeroBehaviorClick(int index);

    std::unique_ptr<Ui::TVandrelZeroBehaviorBox> ui;
};

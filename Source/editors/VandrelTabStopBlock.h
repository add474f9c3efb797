// Source/editors/VandrelTabStopBlock.h
//
// The tab-stop block of the properties editors: the component's tab stops in the report's unit, in the
// order they are kept, with a value to add or remove. A value already listed cannot be added twice.
#pragma once
#include "Source/editors/VandrelEditorBlock.h"

#include <memory>

namespace Ui {
class TVandrelTabStopBlock;
}

class VANDREL_RT_EXPORT TVandrelTabStopBlock : public TVandrelEditorBlock
{
    Q_OBJECT

public:
    explicit TVandrelTabStopBlock(QWidget *parent = nullptr);
    ~TVandrelTabStopBlock() override;

    void Refresh() override;

private:
    // Selects the entry equal to the typed value; Remove is offered for a listed value, Add otherwise.
    void SyncState();
    void TabStopsClick();
    void btnAddClick();
    void btnRemoveClick();
    void writeTabStops();

    std::unique_ptr<Ui::TVandrelTabStopBlock> ui;
};

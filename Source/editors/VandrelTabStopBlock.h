// Source/editors/VandrelTabStopBlock.h
//
// The tab-stop block of the properties editors: the component's tab stops in the report's unit, in the
// order they are kept, with a value to add or remove. A value already listed cannot be added twice.
#pragma once
#include "Source/editors/VandrelEditorBlock.h"

#include <memory>
#include <optional>

namespace Ui {
class TVandrelTabStopBlock;
}

// A tab stop typed or listed in the report's unit as the length it stands for, in thousandths of a
// millimetre: "10", "10.0" and "10.0000" are one stop, and so are two millimetre values that differ only
// past the third decimal. Nothing for text that is no number or no length a page could hold.
VANDREL_RT_EXPORT std::optional<qint64> qxTabStopMMThou(const QString &text, TppUnitType unit);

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

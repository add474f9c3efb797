// Source/controls/VandrelSupportControls_p.h
//
// What the pickers share inside the unit: the delegate through which the open list asks its picker to
// draw and measure each entry.
#pragma once
#include "Source/controls/VandrelSupportControls.h"

#include <QAbstractItemDelegate>

class TQxPickerItemDelegate : public QAbstractItemDelegate
{
public:
    explicit TQxPickerItemDelegate(TQxBaseComboBox *picker) : QAbstractItemDelegate(picker), FPicker(picker)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    TQxBaseComboBox *FPicker;
};

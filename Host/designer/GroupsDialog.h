// Host/designer/GroupsDialog.h
#pragma once
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>

class TComponent;
class TppGroup;
class TppReport;
namespace Ui {
class TppGroupsDialog;
}

// What the groups dialog says about one group: the group it stands for (nullptr for one to add) and
// its settings.
struct TppGroupSettings
{
    QPointer<TppGroup> group;
    QString breakName;
    bool newPage = false;
    bool resetPageNo = false;
    bool keepTogether = false;
    bool reprintOnSubsequentPage = false;
};

// The report's groups, outermost first: add one breaking on a field, remove one, and change how each
// breaks pages. The report changes only when the dialog is accepted (ppApplyGroupSettings).
class TppGroupsDialog : public QDialog
{
    Q_OBJECT

public:
    // fieldNames: the fields offered to break on (any other may be typed).
    TppGroupsDialog(TppReport *report, const QStringList &fieldNames, QWidget *parent = nullptr);
    ~TppGroupsDialog() override;

    QList<TppGroupSettings> Groups() const { return FGroups; }

private:
    void showGroup(int row);
    void storeGroup();
    void refreshList();

    std::unique_ptr<Ui::TppGroupsDialog> ui;
    QList<TppGroupSettings> FGroups;
    int FShownRow = -1;
};

// Makes the report's groups those of settings, in that order: groups left out go with their header
// and footer bands, new ones come with a header and a footer band, named uniquely under root.
void ppApplyGroupSettings(TppReport *report, const QList<TppGroupSettings> &settings, TComponent *root);

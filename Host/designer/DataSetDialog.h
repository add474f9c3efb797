// Host/designer/DataSetDialog.h
#pragma once
#include "Host/designer/DataEdits.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

class TSqlDatabase;
struct TppSqlSample;

namespace Ui {
class TppDataSetDialog;
}

// What a new or edited data set reads: one of the database's tables (chosen from the list the database
// gives) or a query typed as SQL, with its first rows and columns shown (a table's when it is chosen, a
// query's on Test) so that a newcomer sees what the report will get. The dialog works on copies of the
// connections' settings and reads on connections of its own; the design is never touched.
class TppDataSetDialog : public QDialog
{
    Q_OBJECT

public:
    // connections are the design's, read when the dialog opens; a relative SQLite file is found from
    // folder; passwords are those given this session, by connection name.
    TppDataSetDialog(const QList<TSqlDatabase *> &connections, const QString &folder,
                     const QHash<QString, QString> &passwords, QWidget *parent = nullptr);
    ~TppDataSetDialog() override;

    // Starts on a table (false) or a query (true).
    void SetQuery(bool query);
    // Starts on the connection with that name.
    void SetConnection(const QString &connectionName);
    // Shows a data set to edit: its connection and what it reads; a table stays a table, a query a query.
    void SetChoice(const QString &connectionName, const TppDataSetChoice &choice);
    TppDataSetChoice Choice() const;
    QString ConnectionName() const;

    // How many rows the grid shows at most.
    static constexpr int SampleRows = 20;

private:
    TSqlDatabase *currentConnection() const;
    QString currentPassword() const;
    void showKind();
    void listTables();
    void sampleTable();
    void testQuery();
    void showSample(const TppSqlSample &sample);
    void showFailure(const QString &reason);
    void updateOk();

    std::unique_ptr<Ui::TppDataSetDialog> ui;
    std::vector<std::unique_ptr<TSqlDatabase>> FConnections;
    QString FFolder;
    QHash<QString, QString> FPasswords;
    QString FWantedTable;
};

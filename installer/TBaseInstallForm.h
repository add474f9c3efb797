// installer/TBaseInstallForm.h
#pragma once
#include <QList>
#include <QWizard>
#include <QWizardPage>

class QTextDocument;
class SetupWizard;

// A page of the setup: its caption is the window's while it shows, the theme picture is at its left (the
// wizard's when the page has none of its own), and it says which buttons show under it.
class TBaseInstallForm : public QWizardPage
{
    Q_OBJECT
public:
    explicit TBaseInstallForm(QWidget *parent = nullptr);

    // The buttons under the page, left to right; QWizard::Stretch between groups. By default
    // "< Previous", "Next >" and "Cancel".
    virtual QList<QWizard::WizardButton> Buttons() const;
    // What "Print" prints on this page; nullptr when the page has no Print.
    virtual const QTextDocument *PrintedText() const { return nullptr; }
    // The button a page moves on with, focused when it shows.
    virtual QWizard::WizardButton ForwardButton() const { return QWizard::NextButton; }

protected:
    SetupWizard *Setup() const;
    // Shows problem under the page's controls in the page's ProblemLabel (empty hides it).
    void ShowProblem(const QString &problem);
};

// tests/script/ScriptTestSupport.h — the listing the scripting tests print, read from a template with the
// script in it, and the examples of docs/scripting.md they run.
#pragma once
#include "Host/core/Exception.h"
#include "Host/data/JITPipeline.h"
#include "Host/report/Report.h"
#include "Host/template/Template.h"

#include "tests/support/PrintedReport.h"

#include <QFile>
#include <QHash>
#include <QMetaProperty>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace script_testing {

using namespace testing_support;

// The examples of docs/scripting.md by name: the JavaScript of each "<!-- example: NAME -->" block.
inline QHash<QString, QStringList> documentedExamples()
{
    QFile file(QStringLiteral(VANDREL_SOURCE_DIR "/docs/scripting.md"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression block(QStringLiteral("<!-- example: (\\w+) -->\\n```js\\n(.*?)```"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QHash<QString, QStringList> examples;
    for (auto match = block.globalMatch(text); match.hasNext();) {
        const auto found = match.next();
        QString script = found.captured(2);
        script.chop(1); // the newline before the closing fence
        examples.insert(found.captured(1), script.split(QLatin1Char('\n')));
    }
    return examples;
}

inline QStringList example(const char *name)
{
    const QStringList script = documentedExamples().value(QString::fromLatin1(name));
    EXPECT_FALSE(script.isEmpty()) << "no example " << name << " in docs/scripting.md";
    return script;
}

// The value of a string-list property as templates write it.
inline QString scriptText(const QStringList &script)
{
    const QMetaObject &meta = TppReport::staticMetaObject;
    return ppPropertyValueText(meta.property(meta.indexOfProperty("Script")), QVariant(script));
}

// Orders of three cities, grouped by city: a city caption and the motto (a field of the system
// pipeline's own) in the group header, customer and amount in the detail with a page break below them,
// the city's total in the group footer, a note in the summary. Amounts 10, 20 | 30 | 40.
inline QString listingTemplate(const QStringList &script, const QString &budgets = {})
{
    return QStringLiteral(R"(object Listing: TppReport
  DataPipeline = Orders
  Script = %1
%2  object CityGroup: TppGroup
    BreakName = 'City'
    DataPipeline = Orders
  end
  object CityHeader: TppGroupHeaderBand
    Group = CityGroup
    Height = 14000
    object CityText: TQxDBText
      Left = 0
      Top = 1000
      Width = 60000
      Height = 5000
      DataPipeline = Orders
      DataField = 'City'
      Font.Name = 'Arial'
    end
    object MottoText: TQxDBText
      Left = 0
      Top = 7000
      Width = 180000
      Height = 5000
      DataPipeline = ppSystemInfo
      DataField = 'Motto'
      Font.Name = 'Arial'
    end
  end
  object Detail: TppDetailBand
    Height = 7000
    PrintHeight = phDynamic
    object CustomerText: TQxDBText
      Left = 0
      Top = 500
      Width = 150000
      Height = 5000
      DataPipeline = Orders
      DataField = 'Customer'
      Font.Name = 'Arial'
      Font.Size = 6
    end
    object AmountText: TQxDBText
      Left = 155000
      Top = 500
      Width = 30000
      Height = 5000
      DataPipeline = Orders
      DataField = 'Amount'
      Font.Name = 'Arial'
    end
    object BreakOnLarge: TQxPageBreak
      Left = 0
      Top = 6500
      Width = 180000
      Height = 500
      ForcePageBreak = False
      MinLeftOnPage = 0
    end
  end
  object CityFooter: TppGroupFooterBand
    Group = CityGroup
    Height = 7000
    object CityTotal: TQxDBCalc
      Left = 100000
      Top = 500
      Width = 50000
      Height = 5000
      DataPipeline = Orders
      DataField = 'Amount'
      DisplayFormat = '#,0.00'
      CalcType = ctSum
      ResetGroup = CityGroup
      Font.Name = 'Arial'
    end
  end
  object Summary: TppSummaryBand
    Height = 8000
    object SummaryNote: TQxText
      Left = 0
      Top = 1000
      Width = 180000
      Height = 5000
      Caption = 'End of the listing'
      Font.Name = 'Arial'
    end
  end
end
)")
        .arg(scriptText(script), budgets);
}

// The component of that name owned by owner or by what it owns, at any depth.
inline TComponent *findNamed(TComponent *owner, const QString &name)
{
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent *component = owner->Components(i);
        if (component->Name() == name)
            return component;
        if (TComponent *found = findNamed(component, name))
            return found;
    }
    return nullptr;
}

// The module the listing prints in: the orders (in code) and a system pipeline with the field "Motto"
// of the application's own. The report is read from its template into it.
class ListingModule
{
public:
    ListingModule()
    {
        FOrders->SetName(QStringLiteral("Orders"));
        FOrders->DefineField(QStringLiteral("City"), dtString, 20);
        FOrders->DefineField(QStringLiteral("Customer"), dtString, 20);
        FOrders->DefineField(QStringLiteral("Amount"), dtInteger, 4);
        FOrders->SetRecordCount(4);
        FOrders->OnGetFieldValue = [](const QString &field, int record) -> Variant {
            static const char *const cities[] = {"Avon", "Avon", "Bath", "Cork"};
            static const char *const customers[] = {"Ada", "Bob", "Cy", "Di"};
            if (field == QLatin1String("City"))
                return Variant(QString::fromLatin1(cities[record]));
            if (field == QLatin1String("Customer"))
                return Variant(QString::fromLatin1(customers[record]));
            return Variant(qint32(10 * (record + 1)));
        };
        FSystem = ppReadComponent(QStringLiteral("object ppSystemInfo: TQxSystemPipeline\n"
                                                 "  FieldList = '1.3:Motto,0,10,40,40,0'\n"
                                                 "end\n"),
                                  &FModule);
        FModule.SetName(QStringLiteral("Module"));
    }

    // Reads the report; its references to Orders and ppSystemInfo find them in the module.
    TppReport *read(const QString &templateText)
    {
        ppSetGlobalComponentResolver([this](const QString &name) { return FModule.FindComponent(name); });
        TComponent *read = ppReadComponent(templateText, &FModule);
        ppSetGlobalComponentResolver({});
        return qobject_cast<TppReport *>(read);
    }

    TComponent &module() { return FModule; }

private:
    TComponent FModule;
    TppJITPipeline *FOrders = new TppJITPipeline(&FModule);
    TComponent *FSystem = nullptr;
};

} // namespace script_testing

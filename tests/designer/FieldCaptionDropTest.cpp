// tests/designer/FieldCaptionDropTest.cpp — a field dropped from the Data pane brings its name as a
// caption into the band above, in the same step of undo, unless the View menu's setting is off.
#include "tests/designer/DesignerWindowFixture.h"

namespace designertest {
namespace {

// The labels of a band, by caption, with where they stand.
QList<TppLabel *> labelsOf(TppBand *band)
{
    QList<TppLabel *> labels;
    for (TppComponent *component : band->Objects()) {
        if (auto *label = qobject_cast<TppLabel *>(component))
            labels.append(label);
    }
    return labels;
}

TppBand *bandNamed(TppReport *report, const QString &name)
{
    return qobject_cast<TppBand *>(report->FindComponent(name));
}

TEST_F(DesignerWindowTest, DroppedFieldBringsItsCaptionIntoTheBandAboveInOneStep)
{
    const struct
    {
        const char *dropOn;
        bool captionsOn;
        const char *captionBand; // nullptr: no caption anywhere
    } cases[] = {
        {"Detail", true, "Header"},
        {"Footer", true, "Detail"},
        {"Header", true, nullptr}, // nothing prints above the first band
        {"Detail", false, nullptr},
    };
    QAction *setting = window->Action(QStringLiteral("ViewFieldCaptions"));
    ASSERT_NE(setting, nullptr);
    EXPECT_TRUE(setting->isChecked()) << "on until the user turns it off";
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.dropOn) + (c.captionsOn ? " on" : " off"));
        ASSERT_TRUE(window->OpenFile(modulePath));
        if (setting->isChecked() != c.captionsOn)
            setting->trigger();
        const int stepsBefore = window->Document()->UndoStack()->count();

        dropField(QStringLiteral("OrderPipeline"), QStringLiteral("Customer"),
                  bandArea(c.dropOn).topLeft() + QPoint(200, 8));
        TppBand *target = bandNamed(report(), QLatin1String(c.dropOn));
        ASSERT_EQ(target->Objects().size(), 1);
        auto *text = qobject_cast<TppDBText *>(target->Objects().first());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(window->Document()->UndoStack()->count(), stepsBefore + 1);

        int captions = 0;
        for (TppBand *band : report()->Bands()) {
            for (TppLabel *label : labelsOf(band)) {
                ++captions;
                ASSERT_NE(c.captionBand, nullptr) << "caption in " << band->Name().toStdString();
                EXPECT_EQ(band->Name(), QLatin1String(c.captionBand));
                EXPECT_EQ(label->Caption(), QStringLiteral("Customer"));
                EXPECT_EQ(label->Left(), text->Left());
                EXPECT_LE(label->Top() + label->Height(), band->Height()) << "inside its band";
            }
        }
        EXPECT_EQ(captions, c.captionBand ? 1 : 0);

        // One undo takes the field and its caption away together.
        window->Action(QStringLiteral("EditUndo"))->trigger();
        for (TppBand *band : report()->Bands())
            EXPECT_TRUE(band->Objects().isEmpty()) << band->Name().toStdString();
    }
    // The choice is remembered for the next designer.
    EXPECT_FALSE(QSettings().value(QStringLiteral("Designer/FieldCaptionsOnDrop"), true).toBool());
}

} // namespace
} // namespace designertest

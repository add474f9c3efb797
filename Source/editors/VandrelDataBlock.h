// Source/editors/VandrelDataBlock.h
//
// The data block of the data editors: the pipeline and the field a component prints and, on the format
// page it is given, the display format with samples that suit the field. A component without a pipeline
// of its own shows the report's main pipeline, and nothing is written until the user picks one.
#pragma once
#include "Source/editors/VandrelEditorBlock.h"

#include <memory>

namespace Ui {
class TVandrelDataBlock;
}
class TVandrelFieldChoice;
class TVandrelFormatPage;

class VANDREL_RT_EXPORT TVandrelDataBlock : public TVandrelEditorBlock
{
    Q_OBJECT

public:
    explicit TVandrelDataBlock(QWidget *parent = nullptr);
    ~TVandrelDataBlock() override;

    // The page that shows and writes the component's display format; none for components without one.
    // Given once, before the first refresh.
    void SetFormatPage(TVandrelFormatPage *page);
    // The choice behind the lists, for editors that filter the fields or choose the samples' type.
    TVandrelFieldChoice *Choice();

    // Raises VandrelException "UltimateOwner property cannot be nil" for a component without a module.
    void Refresh() override;

    // The pipeline list, which editors focus when they open.
    QWidget *PipelineList() const;

private:
    void PipelineClick();
    void FieldClick();
    void FormatChange(const QString &format);

    std::unique_ptr<Ui::TVandrelDataBlock> ui;
    TVandrelFormatPage *FFormatPage = nullptr;
    TVandrelFieldChoice *FChoice = nullptr;
};

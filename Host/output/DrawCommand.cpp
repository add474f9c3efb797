// Host/output/DrawCommand.cpp
//
// The draw commands pages are made of. Their state is only published properties, which lets one
// generic Assign copy any of them for the page cache and lets the archive store them by name.
#include "Host/output/DrawCommand.h"

#include "Host/core/Exception.h"
#include "Host/model/ClassRegistry.h"
#include "Host/output/DrawBarCode.h"
#include "Host/output/DrawImage.h"
#include "Host/text/RichEdit.h"
#include "Host/text/RichTextEngine.h"

#include <QMetaProperty>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

} // namespace

// ---- TppDrawCommand -----------------------------------------------------------------------------

TppDrawCommand::TppDrawCommand(QObject *parent) : TPersistent(parent) { }

void TppDrawCommand::SetBoundsMMThou(const QRect &boundsMMThou)
{
    FLeft = boundsMMThou.left();
    FTop = boundsMMThou.top();
    FWidth = boundsMMThou.width();
    FHeight = boundsMMThou.height();
}

QRect TppDrawCommand::BoundsMMThou() const
{
    // Far beyond any paper (half a kilometre), yet no sum of two of them overflows an int.
    static constexpr int limit = 1 << 29;
    const auto held = [](int value) { return std::clamp(value, -limit, limit); };
    return QRect(held(FLeft), held(FTop), held(FWidth), held(FHeight));
}

bool TppDrawCommand::Draw(TppDevice *)
{
    return false;
}

bool TppDrawCommand::ResetForReuse()
{
    return false;
}

void TppDrawCommand::Assign(const TPersistent *source)
{
    if (!source || source->metaObject() != metaObject()) {
        TPersistent::Assign(source);
        return;
    }
    ppAssignPublishedProperties(this, source);
}

TppDrawCommand *TppDrawCommand::Clone() const
{
    std::unique_ptr<TPersistent> object(ppCreateObject(ClassName(), nullptr));
    auto *command = qobject_cast<TppDrawCommand *>(object.get());
    if (!command)
        throw Exception(QStringLiteral("%1 is not a draw command").arg(ClassName()));
    command->Assign(this);
    object.release();
    return command;
}

// ---- TppDrawText --------------------------------------------------------------------------------

TppDrawText::TppDrawText(QObject *parent) : TppDrawCommand(parent) { }

bool TppDrawText::ResetForReuse()
{
    // A subclass's own state is not known here.
    if (metaObject() != &staticMetaObject || !objectName().isEmpty() || !dynamicPropertyNames().isEmpty())
        return false;
    static const TFont newFont;
    SetBoundsMMThou({});
    FState = State {};
    FFont.Assign(&newFont);
    FFont.OnChange = nullptr;
    return true;
}

void TppDrawText::SetDataTypeOrdinal(int ordinal)
{
    FState.dataType
        = ordinal >= 0 && ordinal < ppDataTypeCount ? static_cast<TppDataType>(ordinal) : dtNotKnown;
}

QStringList TppDrawText::TabStopPositionsText() const
{
    QStringList positions;
    for (const int position : FState.tabStopPositions)
        positions.append(QString::number(position));
    return positions;
}

void TppDrawText::SetTabStopPositionsText(const QStringList &positions)
{
    FState.tabStopPositions.clear();
    for (const QString &text : positions) {
        bool ok = false;
        const int position = text.trimmed().toInt(&ok);
        if (ok)
            FState.tabStopPositions.append(position);
    }
}

QStringList TppDrawText::LinesToDraw() const
{
    if (!FState.wrappedText.isEmpty())
        return FState.wrappedText;
    if (FState.isMemo || FState.wordWrap) {
        // Text the engine did not wrap is wrapped to the rectangle; what does not fit is not shown.
        return TppPlainText::WordWrap(FState.text, 0, BoundsMMThou(), FFont, FState.textAlignment,
                                      FState.leading, FState.tabStopPositions)
            .lines;
    }
    QString line = FState.text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return {line};
}

// ---- TppDrawShape -------------------------------------------------------------------------------

TppDrawShape::TppDrawShape(QObject *parent) : TppDrawCommand(parent) { }

// ---- TppDrawLine --------------------------------------------------------------------------------

TppDrawLine::TppDrawLine(QObject *parent) : TppDrawCommand(parent) { }

// ---- TppDrawRichText ----------------------------------------------------------------------------

TppDrawRichText::TppDrawRichText(QObject *parent) : TppDrawCommand(parent) { }

void TppDrawRichText::Paint(QPainter &painter) const
{
    const QRect bounds = BoundsMMThou();
    if (!FTransparent)
        painter.fillRect(bounds, ppColorToQColor(FColor));
    // The edit takes in no more than the stream can hold, as the text was when it was measured.
    TppRichEdit edit;
    edit.SetMaxLength(
        std::max<int>(1, static_cast<int>(std::min<qsizetype>(FRichTextStream.size(), INT_MAX))));
    try {
        edit.LoadFromStream(FRichTextStream);
    } catch (const Exception &) {
        return; // a damaged stream (an archive from elsewhere) shows its background only
    }
    TppRTFEngine::DrawRichText(painter, *edit.Document(), FStartCharPos, FEndCharPos, bounds);
}

// ---- Registration -------------------------------------------------------------------------------

namespace {
using DrawCommandClasses
    = TppClassList<TppDrawText, TppDrawShape, TppDrawLine, TppDrawRichText, TppDrawImage, TppDrawBarCode>;
} // namespace

void ppRegisterDrawCommandClasses()
{
    DrawCommandClasses::Register();
}

void ppUnRegisterDrawCommandClasses()
{
    DrawCommandClasses::UnRegister();
}

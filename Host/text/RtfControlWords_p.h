// Host/text/RtfControlWords_p.h
//
// The control words the RTF reader acts on, and what each one does. A word not in the table is ignored,
// as RTF asks of a reader; a destination word not in it is skipped with its group when it is marked \*.
#pragma once
#include <QByteArray>
#include <QHash>

enum class RtfWord {
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    DefaultFont,
    UnicodeSkip,
    Unicode,
    // destinations
    FontTable,
    ColorTable,
    SkippedDestination,
    ParagraphNumbering,
    NumberingText,
    NumberingBullet,
    // font table
    Font,
    FontCharset,
    FontCodePage,
    // colour table
    Red,
    Green,
    Blue,
    // characters
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineDotted,
    UnderlineDash,
    UnderlineDashDot,
    UnderlineDashDotDot,
    UnderlineWave,
    UnderlineNone,
    Strike,
    Protect,
    Hidden,
    Super,
    Sub,
    NoSuperSub,
    FontSize,
    Foreground,
    Background,
    // paragraphs
    ParagraphDefault,
    AlignLeft,
    AlignRight,
    AlignCenter,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstLineIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineMultiple,
    TabRight,
    TabCenter,
    TabDecimal,
    TabStop,
    BarTab,
    // tables, text boxes, pictures
    InTable,
    TableLevel,
    CellEnd,
    NestedCellEnd,
    RowEnd,
    NestedRowEnd,
    NestedRowProperties,
    Picture,
    ShapePicture,
    Shape,
    ShapeInstructions,
    ShapeText,
    ShapeProperty,
    ShapePropertyName,
    ShapePropertyValue,
    DrawingObject,
    DrawingText,
    PositionX,
    PositionOnPage,
    MarginLeft,
    MarginTop,
    // styles
    StyleSheet,
    Style,
    StyleBasedOn,
    // text
    ParagraphEnd,
    LineBreak,
    Tab,
    Character
};

struct RtfWordInfo
{
    RtfWord word;
    char16_t character = 0; // Word::Character: the character it stands for
};

// Every control word the reader knows, by name.
const QHash<QByteArray, RtfWordInfo> &rtfControlWords();

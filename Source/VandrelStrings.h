// Source/VandrelStrings.h
#pragma once
#include "Source/VandrelExport.h"
#include <QHash>
#include <QString>
#include <QStringList>

// Every text the component set shows a user, by name. Code never keeps a copy: converting an entry to
// QString looks it up at that moment, so a translation installed with VandrelSetTranslation replaces
// every text at once. The names are part of the public interface; translations key on them.
#define VANDREL_RESOURCE_STRINGS(X)                                                                          \
    X(rsToolPage, "Vandrel")                                                                                 \
    X(rsCalendarToolPage, "VandrelCalendar")                                                                 \
    X(rsTextToolHint, "QxText")                                                                              \
    X(rsDBTextToolHint, "QxDBText")                                                                          \
    X(rsDBFieldNameToolHint, "QxDBFieldName")                                                                \
    X(rsDBCalcToolHint, "QxDBCalc")                                                                          \
    X(rsCodedFieldToolHint, "QxCodedField")                                                                  \
    X(rsRichTextToolHint, "QxARichText")                                                                     \
    X(rsDBRichTextToolHint, "QxDBRichText")                                                                  \
    X(rsPageBreakToolHint, "QxPageBreak")                                                                    \
    X(rsShapeToolHint, "QxShape")                                                                            \
    X(rsLineToolHint, "QxLine")                                                                              \
    X(rsCalTextToolHint, "QxCalendarText")                                                                   \
    X(rsCalDBTextToolHint, "QxCalendarDBText")                                                               \
    X(rsCalCodedFieldToolHint, "QxCalendarCodedField")                                                       \
    X(rsCalDBCalcToolHint, "QxCalendarDBCalc")                                                               \
    X(rsCalShapeToolHint, "QxCalendarShape")                                                                 \
    X(rsCalLineToolHint, "QxCalendarLine")                                                                   \
    X(rsAutosize, "Autosize")                                                                                \
    X(rsUAutosize, "Autosize")                                                                               \
    X(rsKeepTogether, "KeepTogether")                                                                        \
    X(rsUKeepTogether, "Keep Together")                                                                      \
    X(rsMergeEnabled, "MergeEnabled")                                                                        \
    X(rsUMergeEnabled, "Merge Enabled")                                                                      \
    X(rsParentHeight, "ParentHeight")                                                                        \
    X(rsUParentHeight, "Parent Height")                                                                      \
    X(rsParentWidth, "ParentWidth")                                                                          \
    X(rsUParentWidth, "Parent Width")                                                                        \
    X(rsReprintOnOverflow, "ReprintOnOverflow")                                                              \
    X(rsUReprintOnOverflow, "Reprint On Overflow")                                                           \
    X(rsReprintOnSubsequent, "ReprintOnSubsequent")                                                          \
    X(rsUReprintOnSubsequent, "Reprint On Subsequent")                                                       \
    X(rsShiftWithParent, "ShiftWithParent")                                                                  \
    X(rsUShiftWithParent, "Shift With Parent")                                                               \
    X(rsShowMergeFields, "ShowMergeFields")                                                                  \
    X(rsUShowMergeFields, "Show Merge Fields")                                                               \
    X(rsStretch, "Stretch")                                                                                  \
    X(rsUStretch, "Stretch")                                                                                 \
    X(rsStretchWithParent, "StretchWithParent")                                                              \
    X(rsUStretchWithParent, "Stretch With Parent")                                                           \
    X(rsSuppressRepeatedValues, "SuppressRepeatedValues")                                                    \
    X(rsUSuppressRepeatedValues, "Suppress Repeated Values")                                                 \
    X(rsTransparent, "Transparent")                                                                          \
    X(rsUTransparent, "Transparent")                                                                         \
    X(rsVisible, "Visible")                                                                                  \
    X(rsUVisible, "Enabled")                                                                                 \
    X(rsWordWrap, "WordWrap")                                                                                \
    X(rsUWordWrap, "Word Wrap")                                                                              \
    X(rsPrintOnOddPages, "PrintOnOddPages")                                                                  \
    X(rsUPrintOnOddPages, "Print On Odd Pages")                                                              \
    X(rsPrintOnEvenPages, "PrintOnEvenPages")                                                                \
    X(rsUPrintOnEvenPages, "Print On Even Pages")                                                            \
    X(rsAlternateTransparent, "AlternateTransparent")                                                        \
    X(rsUAlternateTransparent, "Alternate Transparent Setting")                                              \
    X(rsOverrideFontName, "OverrideFontName")                                                                \
    X(rsUOverrideFontName, "Override Font Name")                                                             \
    X(rsOverrideFontSize, "OverrideFontSize")                                                                \
    X(rsUOverrideFontSize, "Override Font Size")                                                             \
    X(rsOverrideFontColor, "OverrideFontColor")                                                              \
    X(rsUOverrideFontColor, "Override Font Color")                                                           \
    X(rsError, "ERROR: ")                                                                                    \
    X(rsMFErrBadPipe, "Unknown data pipeline name")                                                          \
    X(rsMFErrBadField, "Unknown field name")                                                                 \
    X(rsMFNeedUOwner, "UltimateOwner property cannot be nil")                                                \
    X(rsNumberTooLarge, "Number too large")                                                                  \
    X(rsChqErrNegAmt, "Negative amounts not allowed")                                                        \
    X(rsNotSupported, "This operation is not supported")                                                     \
    X(rsNotWhileOpen, "Cannot set while open.")                                                              \
    X(rsNotWhileClosed, "Cannot set while closed.")                                                          \
    X(rsCDSInvalidSpecs, "Day Name field and/or lookup field invalid.")                                      \
    X(rsInvalidAssignment, "Invalid Assignment")                                                             \
    X(rsControlRequired, "A control to edit is required")                                                    \
    X(rsSPPipeRequired, "A pipeline is required")                                                            \
    X(rsStringsNeeded, "A string list is required")                                                          \
    X(rsBSInvalidValue, "Invalid brush style")                                                               \
    X(rsPSInvalidValue, "Pen style combo doesn't handle this style.")                                        \
    X(rsPMInvalidMode, "Pen mode combo doesn't handle this mode.")                                           \
    X(rsSTInvalidValue, "Shape type combo doesn't handle this shape.")                                       \
    X(rsUProperties, "Properties")                                                                           \
    X(rsRTFSaveEdits, "Do you wish to save your changes?")                                                   \
    X(rsTXEnlargeMenuCap, "Enlarge Text Edit Area")                                                          \
    X(rsTXShrinkMenuCap, "Decrease Text Edit Area")                                                          \
    X(rsTXEnlargePrompt, "Ctrl+E to enlarge text edit area")                                                 \
    X(rsTXShrinkPrompt, "Ctrl+E to view other properties on page")                                           \
    X(rsUForcePageBreak, "Force Page Break")                                                                 \
    X(rsPBPOnPage, " left on page")                                                                          \
    X(rsNone, "<None>")                                                                                      \
    X(rsBGNone, "<Report/Sub-Report>")                                                                       \
    X(rsCalcCount, "Count")                                                                                  \
    X(rsCalcSum, "Sum")                                                                                      \
    X(rsCalcMin, "Minimum Value")                                                                            \
    X(rsCalcMax, "Maximum Value")                                                                            \
    X(rsCalcAverage, "Average")                                                                              \
    X(rsTextZeroNone, "No Change")                                                                           \
    X(rsTextZeroBlank, "Blank")                                                                              \
    X(rsTextZeroSuppress, "Suppress")                                                                        \
    X(rsTextAlignLeft, "Left")                                                                               \
    X(rsTextAlignRight, "Right")                                                                             \
    X(rsTextAlignCenter, "Center")                                                                           \
    X(rsTextAlignJustified, "Justified")                                                                     \
    X(rsTextAlignJustForced, "Justify Last Lines")                                                           \
    X(rsEMAllDifferent, "All days different")                                                                \
    X(rsEMMonthsDifferent, "Different in/out of month")                                                      \
    X(rsEMDaysDifferent, "Different days of week")                                                           \
    X(rsEMAllSame, "All days the same")                                                                      \
    X(rsLPTop, "Across Top")                                                                                 \
    X(rsLPBottom, "Across Bottom")                                                                           \
    X(rsLPLeft, "Along Left Side")                                                                           \
    X(rsLPRight, "Along Right Side")                                                                         \
    X(rsLSSingle, "Single Line")                                                                             \
    X(rsLSDouble, "Double Line")                                                                             \
    X(rsPMBlack, "Always Black")                                                                             \
    X(rsPMWhite, "Always White")                                                                             \
    X(rsPMNOP, "No Change (NOP)")                                                                            \
    X(rsPMNOT, "Inverse (NOT)")                                                                              \
    X(rsPMCopy, "Pen Color")                                                                                 \
    X(rsPMNotCopy, "Inverse Of Pen Color")                                                                   \
    X(rsPMMergePenNot, "Merge Pen NOT")                                                                      \
    X(rsPMMaskPenNot, "Mask Pen NOT")                                                                        \
    X(rsPMMergeNotPen, "Merge NOT Pen")                                                                      \
    X(rsPMMaskNotPen, "Mask NOT Pen")                                                                        \
    X(rsPMMerge, "Merge")                                                                                    \
    X(rsPMNotMerge, "Merge Inverse")                                                                         \
    X(rsPMMask, "Mask")                                                                                      \
    X(rsPMNotMask, "Mask Inverse")                                                                           \
    X(rsPMXOR, "XOR")                                                                                        \
    X(rsPMNotXOR, "NOT XOR")                                                                                 \
    X(rsPSSolid, "Solid")                                                                                    \
    X(rsPSDash, "Dash")                                                                                      \
    X(rsPSDot, "Dot")                                                                                        \
    X(rsPSDashDot, "Dash Dot")                                                                               \
    X(rsPSDashDotDot, "Dash Dot Dot")                                                                        \
    X(rsPSClear, "Clear")                                                                                    \
    X(rsPSInsideFrame, "Thin")                                                                               \
    X(rsBSSolid, "Solid")                                                                                    \
    X(rsBSClear, "Clear")                                                                                    \
    X(rsBSHorizontal, "Stripes")                                                                             \
    X(rsBSVertical, "Bars")                                                                                  \
    X(rsBSFDiagonal, "Diagonal Down")                                                                        \
    X(rsBSBDiagonal, "Diagonal Up")                                                                          \
    X(rsBSCross, "Grid")                                                                                     \
    X(rsBSDiagCross, "Cross Hatch")                                                                          \
    X(rsSTRectangle, "Rectangle")                                                                            \
    X(rsSTSquare, "Square")                                                                                  \
    X(rsSTRoundRectangle, "Rounded Rectangle")                                                               \
    X(rsSTRoundSquare, "Rounded Square")                                                                     \
    X(rsSTEllipse, "Ellipse")                                                                                \
    X(rsSTCircle, "Circle")                                                                                  \
    X(rsCLBlack, "Black")                                                                                    \
    X(rsCLMaroon, "Maroon")                                                                                  \
    X(rsCLGreen, "Green")                                                                                    \
    X(rsCLOlive, "Olive")                                                                                    \
    X(rsCLNavy, "Navy")                                                                                      \
    X(rsCLPurple, "Purple")                                                                                  \
    X(rsCLTeal, "Teal")                                                                                      \
    X(rsCLGray, "Gray")                                                                                      \
    X(rsCLSilver, "Silver")                                                                                  \
    X(rsCLRed, "Red")                                                                                        \
    X(rsCLLime, "Lime")                                                                                      \
    X(rsCLYellow, "Yellow")                                                                                  \
    X(rsCLBlue, "Blue")                                                                                      \
    X(rsCLFuchsia, "Fuchsia")                                                                                \
    X(rsCLAqua, "Aqua")                                                                                      \
    X(rsCLWhite, "White")                                                                                    \
    X(rsCLCustom, "(custom)")                                                                                \
    X(rsCLBadColorList, "Invalid color list entry '%1': the color is not a whole number")                    \
    X(rsCLBadColorFile, "Cannot load colors from %1: %2")                                                    \
    X(rsCLBadColorLine, "line %1 is not a color name, '=' and a color value")                                \
    X(rsCLFileTooLarge, "the file is larger than %1 bytes")                                                  \
    X(rsCLCannotSaveColors, "Cannot save colors to %1: %2")                                                  \
    X(rsCLFileFilter, "Vandrel Color Files (*.qxc)|*.qxc|Text Files (*.txt)|*.txt|Any File (*.*)|*.*")       \
    X(rsDTBoolean, "Boolean")                                                                                \
    X(rsDTDate, "Date")                                                                                      \
    X(rsDTTime, "Time")                                                                                      \
    X(rsDTDateTime, "DateTime")                                                                              \
    X(rsDTInteger, "Integer")                                                                                \
    X(rsDTSingle, "Single")                                                                                  \
    X(rsDTDouble, "Double")                                                                                  \
    X(rsDTExtended, "Extended")                                                                              \
    X(rsDTCurrency, "Currency")                                                                              \
    X(rsDTChar, "Char")                                                                                      \
    X(rsDTString, "String")                                                                                  \
    X(rsDTVariant, "Variant")                                                                                \
    X(rsDTLongInt, "LongInt")                                                                                \
    X(rsDTBlob, "Blob")                                                                                      \
    X(rsDTMemo, "Memo")                                                                                      \
    X(rsDTGraphic, "Graphic")                                                                                \
    X(rsCDSDateField, "Date")                                                                                \
    X(rsCDSVisibleDateField, "Visible Date")                                                                 \
    X(rsCDSFOMField, "First Of Month")                                                                       \
    X(rsCDSLOMField, "Last Of Month")                                                                        \
    X(rsCDSDateNameField, "Date Name")                                                                       \
    X(rsCDSInMonthField, "In Month")                                                                         \
    X(rsCDSCalIndexField, "Calendar Index")                                                                  \
    X(rsSPCurrentDateTime, "Current Date & Time")                                                            \
    X(rsSPPrintDateTime, "Print Date & Time")                                                                \
    X(rsSPPageNo, "Page Number In Master Report")                                                            \
    X(rsSPPageCount, "Page Total Of Master Report")                                                          \
    X(rsSPPageNumberGroup, "Page Number In Group")                                                           \
    X(rsSPPageCountGroup, "Page Total Of Group")                                                             \
    X(rsSPCopyNo, "Copy Number")                                                                             \
    X(rsSPCopyCount, "Copy Count")                                                                           \
    X(rsSPUsername, "Username")                                                                              \
    X(rsSPComputerName, "Computer Name")                                                                     \
    X(rsSPReportName, "Report Name")                                                                         \
    X(rsSPArchiveFileName, "Archive File Name")                                                              \
    X(rsSPDocumentName, "Document Name")                                                                     \
    X(rsSPPrinterName, "Printer Name")                                                                       \
    X(rsSPTemplateName, "Template Name")                                                                     \
    X(rsSPFileName, "Text File Name")                                                                        \
    X(rsSPPPVersion, "Report Engine Version")                                                                \
    X(rsSPQxVersion, "Vandrel Version")                                                                      \
    X(rsSPAutoSearchDescription, "Auto Search Description")                                                  \
    X(rsSPApptitle, "Application Title")                                                                     \
    X(rsSPAppFileName, "Application File Name")                                                              \
    X(rsSPAppParameters, "Application Parameters")                                                           \
    X(rsSPAppCompany, "Application Author")                                                                  \
    X(rsSPAppCopyright, "Application Copyright")                                                             \
    X(rsSPAppFileVersion, "Application File Version")                                                        \
    X(rsSPAppProductName, "Application Product Name")                                                        \
    X(rsSPAppProductVersion, "Application Product Version")                                                  \
    X(rsSPAppDescription, "Application Description")                                                         \
    X(rsOptSpaceSample, "Add space fld not empty")                                                           \
    X(rsOptNewLineSample, "Add new line fld not empty")                                                      \
    X(rsOptPrefixSample, "Add prefix fld not empty")                                                         \
    X(rsOptSuffixSample, "Add suffix fld not empty")                                                         \
    X(rsChqZero, "Zero")                                                                                     \
    X(rsChqOne, "One")                                                                                       \
    X(rsChqTwo, "Two")                                                                                       \
    X(rsChqThree, "Three")                                                                                   \
    X(rsChqFour, "Four")                                                                                     \
    X(rsChqFive, "Five")                                                                                     \
    X(rsChqSix, "Six")                                                                                       \
    X(rsChqSeven, "Seven")                                                                                   \
    X(rsChqEight, "Eight")                                                                                   \
    X(rsChqNine, "Nine")                                                                                     \
    X(rsChqTen, "Ten")                                                                                       \
    X(rsChqEleven, "Eleven")                                                                                 \
    X(rsChqTwelve, "Twelve")                                                                                 \
    X(rsChqThirteen, "Thirteen")                                                                             \
    X(rsChqFourteen, "Fourteen")                                                                             \
    X(rsChqFifteen, "Fifteen")                                                                               \
    X(rsChqSixteen, "Sixteen")                                                                               \
    X(rsChqSeventeen, "Seventeen")                                                                           \
    X(rsChqEighteen, "Eighteen")                                                                             \
    X(rsChqNineteen, "Nineteen")                                                                             \
    X(rsChqTwenty, "Twenty")                                                                                 \
    X(rsChqTwentyOne, "Twenty-One")                                                                          \
    X(rsChqTwentyTwo, "Twenty-Two")                                                                          \
    X(rsChqTwentyThree, "Twenty-Three")                                                                      \
    X(rsChqTwentyFour, "Twenty-Four")                                                                        \
    X(rsChqTwentyFive, "Twenty-Five")                                                                        \
    X(rsChqTwentySix, "Twenty-Six")                                                                          \
    X(rsChqTwentySeven, "Twenty-Seven")                                                                      \
    X(rsChqTwentyEight, "Twenty-Eight")                                                                      \
    X(rsChqTwentyNine, "Twenty-Nine")                                                                        \
    X(rsChqThirty, "Thirty")                                                                                 \
    X(rsChqThirtyOne, "Thirty-One")                                                                          \
    X(rsChqThirtyTwo, "Thirty-Two")                                                                          \
    X(rsChqThirtyThree, "Thirty-Three")                                                                      \
    X(rsChqThirtyFour, "Thirty-Four")                                                                        \
    X(rsChqThirtyFive, "Thirty-Five")                                                                        \
    X(rsChqThirtySix, "Thirty-Six")                                                                          \
    X(rsChqThirtySeven, "Thirty-Seven")                                                                      \
    X(rsChqThirtyEight, "Thirty-Eight")                                                                      \
    X(rsChqThirtyNine, "Thirty-Nine")                                                                        \
    X(rsChqFourty, "Fourty")                                                                                 \
    X(rsChqFourtyOne, "Fourty-One")                                                                          \
    X(rsChqFourtyTwo, "Fourty-Two")                                                                          \
    X(rsChqFourtyThree, "Fourty-Three")                                                                      \
    X(rsChqFourtyFour, "Fourty-Four")                                                                        \
    X(rsChqFourtyFive, "Fourty-Five")                                                                        \
    X(rsChqFourtySix, "Fourty-Six")                                                                          \
    X(rsChqFourtySeven, "Fourty-Seven")                                                                      \
    X(rsChqFourtyEight, "Fourty-Eight")                                                                      \
    X(rsChqFourtyNine, "Fourty-Nine")                                                                        \
    X(rsChqFifty, "Fifty")                                                                                   \
    X(rsChqFiftyOne, "Fifty-One")                                                                            \
    X(rsChqFiftyTwo, "Fifty-Two")                                                                            \
    X(rsChqFiftyThree, "Fifty-Three")                                                                        \
    X(rsChqFiftyFour, "Fifty-Four")                                                                          \
    X(rsChqFiftyFive, "Fifty-Five")                                                                          \
    X(rsChqFiftySix, "Fifty-Six")                                                                            \
    X(rsChqFiftySeven, "Fifty-Seven")                                                                        \
    X(rsChqFiftyEight, "Fifty-Eight")                                                                        \
    X(rsChqFiftyNine, "Fifty-Nine")                                                                          \
    X(rsChqSixty, "Sixty")                                                                                   \
    X(rsChqSixtyOne, "Sixty-One")                                                                            \
    X(rsChqSixtyTwo, "Sixty-Two")                                                                            \
    X(rsChqSixtyThree, "Sixty-Three")                                                                        \
    X(rsChqSixtyFour, "Sixty-Four")                                                                          \
    X(rsChqSixtyFive, "Sixty-Five")                                                                          \
    X(rsChqSixtySix, "Sixty-Six")                                                                            \
    X(rsChqSixtySeven, "Sixty-Seven")                                                                        \
    X(rsChqSixtyEight, "Sixty-Eight")                                                                        \
    X(rsChqSixtyNine, "Sixty-Nine")                                                                          \
    X(rsChqSeventy, "Seventy")                                                                               \
    X(rsChqSeventyOne, "Seventy-One")                                                                        \
    X(rsChqSeventyTwo, "Seventy-Two")                                                                        \
    X(rsChqSeventyThree, "Seventy-Three")                                                                    \
    X(rsChqSeventyFour, "Seventy-Four")                                                                      \
    X(rsChqSeventyFive, "Seventy-Five")                                                                      \
    X(rsChqSeventySix, "Seventy-Six")                                                                        \
    X(rsChqSeventySeven, "Seventy-Seven")                                                                    \
    X(rsChqSeventyEight, "Seventy-Eight")                                                                    \
    X(rsChqSeventyNine, "Seventy-Nine")                                                                      \
    X(rsChqEighty, "Eighty")                                                                                 \
    X(rsChqEightyOne, "Eighty-One")                                                                          \
    X(rsChqEightyTwo, "Eighty-Two")                                                                          \
    X(rsChqEightyThree, "Eighty-Three")                                                                      \
    X(rsChqEightyFour, "Eighty-Four")                                                                        \
    X(rsChqEightyFive, "Eighty-Five")                                                                        \
    X(rsChqEightySix, "Eighty-Six")                                                                          \
    X(rsChqEightySeven, "Eighty-Seven")                                                                      \
    X(rsChqEightyEight, "Eighty-Eight")                                                                      \
    X(rsChqEightyNine, "Eighty-Nine")                                                                        \
    X(rsChqNinety, "Ninety")                                                                                 \
    X(rsChqNinetyOne, "Ninety-One")                                                                          \
    X(rsChqNinetyTwo, "Ninety-Two")                                                                          \
    X(rsChqNinetyThree, "Ninety-Three")                                                                      \
    X(rsChqNinetyFour, "Ninety-Four")                                                                        \
    X(rsChqNinetyFive, "Ninety-Five")                                                                        \
    X(rsChqNinetySix, "Ninety-Six")                                                                          \
    X(rsChqNinetySeven, "Ninety-Seven")                                                                      \
    X(rsChqNinetyEight, "Ninety-Eight")                                                                      \
    X(rsChqNinetyNine, "Ninety-Nine")                                                                        \
    X(rsChqHundred, "Hundred")                                                                               \
    X(rsChqHundreds, "Hundred")                                                                              \
    X(rsChqThousand, "Thousand")                                                                             \
    X(rsChqThousands, "Thousand")                                                                            \
    X(rsChqMillion, "Million")                                                                               \
    X(rsChqMillions, "Million")                                                                              \
    X(rsChqBillion, "Billion")                                                                               \
    X(rsChqBillions, "Billion")                                                                              \
    X(rsChqTrillion, "Trillion")                                                                             \
    X(rsChqTrillions, "Trillion")                                                                            \
    X(rsChqLastSegSep, "And")                                                                                \
    X(rsChqUnitNameS, "Dollar")                                                                              \
    X(rsChqUnitNameP, "Dollars")                                                                             \
    X(rsChqFracNameS, "Cent")                                                                                \
    X(rsChqFracNameP, "Cents")                                                                               \
    X(rsCCVersionRO, "Qx Version Number is read only")                                                       \
    X(rsCCInvalidShift, "Cannot shift relative to component")                                                \
    X(rsMFErrInfiniteRecursion, "Cannot embed merge field in itself")                                        \
    X(rsFnChqWords, "CWords")                                                                                \
    X(rsFnChqAmount, "CAmount")                                                                              \
    X(rsInvalidComponent, "Invalid component type")                                                          \
    X(rsInvalidValue, "Invalid Value")                                                                       \
    X(rsCLCantHandleColor, "Color combo cannot handle this color")                                           \
    X(rsCLButtonFace, "Button Face")                                                                         \
    X(rsColorListDisplay, "(colors)")                                                                        \
    X(rsDTNotKnown, "Unknown")                                                                               \
    X(rsRTFRemoveField, "Do you want to remove this merge field?")                                           \
    X(rsRTFRemoveFormatting, "Do you want to irrevocably remove all formatting?")                            \
    X(rsSPPMEdit, "Fields Editor")                                                                           \
    X(rsSPRemoveField, "Remove this field?")                                                                 \
    X(rsMFErrTooLong, "Merged text longer than %1 characters")

// Each X(name, text) becomes one enumerator in list order from 0, so rsToolPage is 0 and
// rsCalendarToolPage is 1. Inserting an entry shifts the id of every later one. That matters to
// anything that keeps ids as ints, but not to translations, which key on names. The underlying
// type is int, so static_cast<int> gives the array index used in VandrelStrings.cpp.
enum class TQxStringId : int {
#define VANDREL_STRING_ID(name, text) name,
    // Only the name is used here; the text goes to the default table in VandrelStrings.cpp, which
    // expands the same list in the same order.
    VANDREL_RESOURCE_STRINGS(VANDREL_STRING_ID)
#undef VANDREL_STRING_ID
};

// Each entry expands to "+1", so a list of N entries gives 0 + 1 + … + 1 = N. The last entry,
// rsMFErrTooLong, therefore has id VandrelStringCount - 1. This is the bound that every lookup
// checks ids against.
inline constexpr int VandrelStringCount = 0
#define VANDREL_STRING_COUNT(name, text) +1
    VANDREL_RESOURCE_STRINGS(VANDREL_STRING_COUNT)
#undef VANDREL_STRING_COUNT
    ;

// One named entry of the table.
class VANDREL_RT_EXPORT TQxResourceString
{
public:
    // The entry id names.
    constexpr explicit TQxResourceString(TQxStringId id) : FId(id) { }

    // The entry's id.
    TQxStringId id() const { return FId; }
    // The entry's name in the table.
    const char *name() const;
    // The entry's text in the loaded translation, or its default text.
    QString text() const;
    // The entry's text, as text() gives it.
    operator QString() const { return text(); }

private:
    // The id is the object's only state. The text is looked up on every text() call or conversion,
    // so a constant made before a translation was installed still shows the translated text. A
    // QString already taken from it keeps the text it had at that moment.
    TQxStringId FId;
};

// One inline constexpr TQxResourceString per entry, named like the entry. Code writes rsNone
// wherever a QString is wanted, and the implicit conversion looks up the current text. Because the
// enumerators are scoped in the enum class, these constants can reuse the same identifiers. Being
// inline, each is a single object in every file that includes this header.
#define VANDREL_STRING_CONSTANT(name, text) inline constexpr TQxResourceString name {TQxStringId::name};
VANDREL_RT_EXPORT VANDREL_RESOURCE_STRINGS(VANDREL_STRING_CONSTANT)
#undef VANDREL_STRING_CONSTANT

// The current text of an entry, and the text it has without a translation.
VANDREL_RT_EXPORT QString VandrelLoadStr(TQxStringId id);
// Gives the built-in text even while a translation is installed, and an empty QString for an id
// outside the table.
VANDREL_RT_EXPORT QString VandrelDefaultStr(TQxStringId id);
// Gives the entry's identifier as written in the list, for example "rsNone", which is also the key
// a translation uses. It returns "" for an id outside the table, and VandrelFindString maps the
// name back to the id.
VANDREL_RT_EXPORT const char *VandrelStringName(TQxStringId id);

// The entry with this name (exact case, as in the code); false when there is none.
VANDREL_RT_EXPORT bool VandrelFindString(const QString &name, TQxStringId &id);

// Installs a translation: texts by entry name. Entries it does not name keep their own text. Returns
// the names it holds that the table does not know (a translation made for another version), which are
// ignored.
VANDREL_RT_EXPORT QStringList VandrelSetTranslation(const QHash<QString, QString> &textsByName);
// Returns every entry to its built-in text. After this call, VandrelLoadStr and
// TQxResourceString::text give what VandrelDefaultStr gives. Strings converted earlier keep the
// translated text they were given.
VANDREL_RT_EXPORT void VandrelClearTranslation();

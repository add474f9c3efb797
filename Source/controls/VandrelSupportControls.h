// Source/controls/VandrelSupportControls.h
//
// The input controls of the set's dialogs: six pickers that draw a small sample beside each entry (font
// names, pen modes, pen styles, shape types, colours, brush styles), an edit that takes only numbers, and
// a spinner that steps the number in a linked numeric edit between limits. Dialogs read and write them
// through the properties declared here.
#pragma once
#include "Host/core/Variant.h"
#include "Host/model/Graphics.h"
#include "Source/VandrelExport.h"
#include "Source/VandrelStrings.h"
#include "Source/VandrelTypes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include <span>

class QToolButton;

// Named colours as the colour pickers and the custom colour dialog exchange them.
struct tQxColorEntry
{
    QString name;
    TColor color = 0;
    friend bool operator==(const tQxColorEntry &, const tQxColorEntry &) = default;
};
using tQxColorEntries = QList<tQxColorEntry>;

// ---------------------------------------------------------------------------------------------------
// Pickers
// ---------------------------------------------------------------------------------------------------

// A combo box whose entries (and the chosen entry in the closed box) are drawn by the picker itself: the
// background, a sample at the left, then the caption. Every entry is at least 1.7 times the control's
// font size high. DropDownWidth (pixels; 0: as wide as the control) is the open list's width. Sorted
// shows the entries in alphabetical order of their captions (any letter case; equal captions in the order
// they were added) instead of the order they were added in.
class VANDREL_RT_EXPORT TQxBaseComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(int DropDownWidth READ DropDownWidth WRITE SetDropDownWidth)
    Q_PROPERTY(bool Sorted READ Sorted WRITE SetSorted)

public:
    explicit TQxBaseComboBox(QWidget *parent = nullptr);
    ~TQxBaseComboBox() override;

    int DropDownWidth() const { return FDropDownWidth; }
    void SetDropDownWidth(int widthPixels);
    bool Sorted() const { return FSorted; }
    // Sorting puts the present entries in order; switching it off again leaves them where they are.
    virtual void SetSorted(bool sorted);

    // The height of one entry in pixels, from the control's font.
    virtual int MeasureItem() const;
    // Draws entry index into rect: background, sample, caption. state tells whether the entry is
    // selected (highlighted) and whether it or the control is disabled.
    virtual void DrawItem(QPainter &painter, int index, const QRect &rect, QStyle::State state) const;

    void showPopup() override;

protected:
    // Where the sample of an entry drawn in rect lies; the caption starts 4 pixels right of it.
    virtual QRect SampleRect(const QRect &rect) const = 0;
    virtual void DrawSample(QPainter &painter, int index, const QRect &sample, QStyle::State state) const = 0;
    // The colour the caption is written in when the entry is neither selected nor greyed.
    virtual QColor CaptionColor() const;
    // Outline and text colour of a sample: grey text when greyed, highlight text when selected,
    // window text otherwise.
    QColor SampleForeground(QStyle::State state) const;
    // The sunken frame around a sample: light 3D colour top and left, dark shadow bottom and right.
    void DrawSampleFrame(QPainter &painter, const QRect &sample) const;
    // The index at which an entry captioned caption takes its alphabetical place: after every entry
    // whose caption sorts before it or equals it.
    int alphabeticalPlace(const QString &caption) const;
    // Puts the entries in alphabetical order, keeping the selected entry selected.
    void sortEntries();

    void paintEvent(QPaintEvent *event) override;

private:
    int FDropDownWidth = 0;
    bool FSorted = false;
};

// A picker of enumerated values: each entry's caption comes from the string table and carries the
// ordinal it stands for. The entries are rebuilt, captions read again, whenever the picker is filled.
class VANDREL_RT_EXPORT TQxEnumeratedComboBox : public TQxBaseComboBox
{
    Q_OBJECT

public:
    struct Entry
    {
        TQxResourceString caption;
        int value;
    };

    // The entries in table order, with the default entry's value and the error for unknown values.
    TQxEnumeratedComboBox(std::span<const Entry> entries, int defaultValue, TQxResourceString invalidValue,
                          QWidget *parent);

    // Fills the entries from the table (captions from the string table now), in table order unless
    // Sorted, and selects the default entry when none is selected.
    void BuildEntries();
    // Builds the entries again, so that they follow the table's order once sorting is switched off.
    void SetSorted(bool sorted) override;

protected:
    // The value of the selected entry; the default when none is selected.
    int selectedValue() const;
    // Selects the entry holding value; raises Exception with the picker's message when none does.
    void selectValue(int value);

    void changeEvent(QEvent *event) override;

private:
    std::span<const Entry> FEntries;
    int FDefaultValue;
    TQxResourceString FInvalidValue;
};

class VANDREL_RT_EXPORT TQxPenModeCombo : public TQxEnumeratedComboBox
{
    Q_OBJECT
    Q_PROPERTY(ppGraphicsEnums::TPenMode PenMode READ GetPenMode WRITE SetPenMode)

public:
    explicit TQxPenModeCombo(QWidget *parent = nullptr);
    TPenMode GetPenMode() const { return TPenMode(selectedValue()); }
    void SetPenMode(TPenMode mode) { selectValue(mode); }

protected:
    QRect SampleRect(const QRect &rect) const override;
    void DrawSample(QPainter &painter, int index, const QRect &sample, QStyle::State state) const override;
};

class VANDREL_RT_EXPORT TQxPenStyleCombo : public TQxEnumeratedComboBox
{
    Q_OBJECT
    Q_PROPERTY(ppGraphicsEnums::TPenStyle PenStyle READ GetPenStyle WRITE SetPenStyle)

public:
    explicit TQxPenStyleCombo(QWidget *parent = nullptr);
    TPenStyle GetPenStyle() const { return TPenStyle(selectedValue()); }
    void SetPenStyle(TPenStyle style) { selectValue(style); }

protected:
    QRect SampleRect(const QRect &rect) const override;
    void DrawSample(QPainter &painter, int index, const QRect &sample, QStyle::State state) const override;
};

class VANDREL_RT_EXPORT TQxShapeTypeCombo : public TQxEnumeratedComboBox
{
    Q_OBJECT
    Q_PROPERTY(VandrelEnums::TShapeType ShapeType READ GetShapeType WRITE SetShapeType)

public:
    explicit TQxShapeTypeCombo(QWidget *parent = nullptr);
    TShapeType GetShapeType() const { return TShapeType(selectedValue()); }
    void SetShapeType(TShapeType shape) { selectValue(int(shape)); }

protected:
    QRect SampleRect(const QRect &rect) const override;
    void DrawSample(QPainter &painter, int index, const QRect &sample, QStyle::State state) const override;
};

class VANDREL_RT_EXPORT TQxBrushStyleCombo : public TQxEnumeratedComboBox
{
    Q_OBJECT
    Q_PROPERTY(ppGraphicsEnums::TBrushStyle BrushStyle READ GetBrushStyle WRITE SetBrushStyle)

public:
    explicit TQxBrushStyleCombo(QWidget *parent = nullptr);
    TBrushStyle GetBrushStyle() const { return TBrushStyle(selectedValue()); }
    void SetBrushStyle(TBrushStyle style) { selectValue(style); }

protected:
    QRect SampleRect(const QRect &rect) const override;
    void DrawSample(QPainter &painter, int index, const QRect &sample, QStyle::State state) const override;
};

// The installed font families, each entry written beside "Aj" in its own face. The list is built when
// it is first opened or typed into; until then it holds only the names assigned.
class VANDREL_RT_EXPORT TQxFontNameCombo : public TQxBaseComboBox
{
    Q_OBJECT
    Q_PROPERTY(QString FontName READ GetFontName WRITE SetFontName)

public:
    explicit TQxFontNameCombo(QWidget *parent = nullptr);

    // The selected entry's name; "Arial" when none is selected.
    QString GetFontName() const;
    // Selects the entry of that name (any letter case), adding it when the list has none.
    void SetFontName(const QString &name);
    // Replaces the entries by the installed font families, sorted, each once.
    void BuildFontList();

    void showPopup() override;

protected:
    QRect SampleRect(const QRect &rect) const override;
    void DrawSample(QPainter &painter, int index, const QRect &sample, QStyle::State state) const override;
    QColor CaptionColor() const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildOnDemand();

    QString FFontName;
};

// Named colours, always sorted by name whatever Sorted says, each beside a swatch. ColorList is the entries
// as text: "Aqua,16776960;Black,0" (name, comma, the colour's decimal $00BBGGRR value; entries joined by
// ";").
class VANDREL_RT_EXPORT TQxColorCombo : public TQxBaseComboBox
{
    Q_OBJECT
    Q_PROPERTY(QString ColorList READ GetColorList WRITE SetColorList)
    Q_PROPERTY(int SelectedColor READ SelectedColor WRITE SetSelectedColor)

public:
    explicit TQxColorCombo(QWidget *parent = nullptr);

    // The entries in their displayed order, as colour list text.
    QString GetColorList() const;
    // Replaces the entries by those of text. A list whose colour values are not whole numbers is refused
    // with Exception naming the entry, and the picker keeps its entries.
    void SetColorList(const QString &text);
    TColor SelectedColor() const { return FSelectedColor; }
    // Selects the entry of that colour, adding a "(custom)" entry when there is none.
    void SetSelectedColor(TColor color);

    // Adds (name, color) in its sorted place unless an entry already has that colour.
    void AddColor(const QString &name, TColor color);
    // Remove every entry of that colour / of that name (any letter case), then select an entry again.
    void RemoveColor(TColor color);
    void RemoveColorByName(const QString &name);
    bool HasColor(TColor color) const;
    // Replaces the entries by a copy of entries, then ListChanged.
    void AssignColorList(const tQxColorEntries &entries);
    // The entries in their displayed order.
    tQxColorEntries ColorEntries() const;
    // Selects the entry holding SelectedColor; failing that the first entry, whose colour is then taken.
    void ListChanged();
    // The sixteen standard colours.
    void AddStandardColors();

    TColor colorAt(int index) const;

Q_SIGNALS:
    // The user picked an entry (not emitted when the selection is set in code).
    void Click();

protected:
    QRect SampleRect(const QRect &rect) const override;
    void DrawSample(QPainter &painter, int index, const QRect &sample, QStyle::State state) const override;

private:
    void addSorted(const QString &name, TColor color);
    template<typename Matches> void removeWhere(Matches matches);

    TColor FSelectedColor = ppColors::clBlack;
};

// Reads a colour list text into its entries, in text order: a piece without a comma is a name with
// colour 0, an empty piece an empty name. Raises Exception naming the first entry whose colour is not a
// whole number of 32 bits.
VANDREL_RT_EXPORT tQxColorEntries qxParseColorList(const QString &text);
// Reads a colour value as the colour lists and files write it: decimal, or hexadecimal after "$"; 32
// bits. False when text is no such number.
VANDREL_RT_EXPORT bool qxStrToColor(const QString &text, TColor &color);
// The colour list text of entries.
VANDREL_RT_EXPORT QString qxColorListText(const tQxColorEntries &entries);

// ---------------------------------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------------------------------

// A right-aligned edit that takes digits only, plus the locale's decimal separator when decimals are
// allowed (no more than AllowedDecimals of them after it) and a leading "-" when negatives are. Escape
// brings back the text it held when the user entered it.
class VANDREL_RT_EXPORT TQxNumericEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(int AllowedDecimals READ AllowedDecimals WRITE SetAllowedDecimals)
    Q_PROPERTY(bool AcceptNegative READ AcceptNegative WRITE SetAcceptNegative)

public:
    static constexpr int MaxDecimals = 12;

    explicit TQxNumericEdit(QWidget *parent = nullptr);

    int AllowedDecimals() const { return FAllowedDecimals; }
    // Values outside 0..12 are ignored.
    virtual void SetAllowedDecimals(int decimals);
    bool AcceptNegative() const { return FAcceptNegative; }
    virtual void SetAcceptNegative(bool accept);
    // The number shown: an integer, or a double when the text holds the decimal separator. Text that is
    // no number reads as 0 (and a broken decimal text is replaced by "0").
    virtual Variant GetValue();
    // Shows value as an integer, or with exactly AllowedDecimals decimals.
    virtual void SetValue(const Variant &value);

    // Whether a typed character would be taken at the caret, by the rules above.
    bool AcceptsKey(QChar key) const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool inAcceptedSet(QChar key) const;

    int FAllowedDecimals = 0;
    bool FAcceptNegative = false;
    QString FEnterText;
};

// Up and down arrows beside a numeric edit: each click adds or subtracts IncValue and writes the result
// into the edit, clamped to MinValue..MaxValue (or wrapped round when Wrap is set). The arrows sit one
// above the other (up on top), or side by side when Orientation is udHorizontal (the one stepping
// down on the left, pointing left; the one stepping up on the right, pointing right).
class VANDREL_RT_EXPORT TQxNumericSpinner : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double CurValue READ GetCurValue WRITE SetCurValue)
    Q_PROPERTY(double IncValue READ IncValue WRITE SetIncValue)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(bool Wrap READ Wrap WRITE SetWrap)
    Q_PROPERTY(bool ArrowKeys READ ArrowKeys WRITE SetArrowKeys)
    Q_PROPERTY(TUDAlignButton AlignButton READ AlignButton WRITE SetAlignButton)
    Q_PROPERTY(TUDOrientation Orientation READ Orientation WRITE SetOrientation)

public:
    enum TUDAlignButton { udLeft, udRight };
    Q_ENUM(TUDAlignButton)
    enum TUDOrientation { udHorizontal, udVertical };
    Q_ENUM(TUDOrientation)
    enum TUDBtnType { btNext, btPrev };
    Q_ENUM(TUDBtnType)

    explicit TQxNumericSpinner(QWidget *parent = nullptr);

    // The current value, read again from the linked edit first.
    virtual double GetCurValue();
    // Ignored outside MinValue..MaxValue.
    virtual void SetCurValue(double value);
    double IncValue() const { return FIncValue; }
    virtual void SetIncValue(double value);
    double MinValue() const { return FMinValue; }
    virtual void SetMinValue(double value);
    double MaxValue() const { return FMaxValue; }
    virtual void SetMaxValue(double value);
    bool Wrap() const { return FWrap; }
    void SetWrap(bool wrap) { FWrap = wrap; }
    // Whether the Up and Down keys in the linked edit step the value as the arrows do.
    bool ArrowKeys() const { return FArrowKeys; }
    void SetArrowKeys(bool arrowKeys) { FArrowKeys = arrowKeys; }
    TUDAlignButton AlignButton() const { return FAlignButton; }
    void SetAlignButton(TUDAlignButton align) { FAlignButton = align; }
    TUDOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TUDOrientation orientation);
    TQxNumericEdit *NumericEdit() const { return FNumericEdit; }
    // Links edit (not owned; the link clears itself when the edit is destroyed), puts the spinner
    // beside it when neither sits in a layout, and shows the current value in it.
    virtual void SetNumericEdit(TQxNumericEdit *edit);

    // One step up (btNext) or down (btPrev), as a click on that arrow does.
    virtual void Click(TUDBtnType button);

    QToolButton *upButton() const { return FUp; }
    QToolButton *downButton() const { return FDown; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void Clicked(TUDBtnType button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Decimals and sign the linked edit needs to show the limits and the step.
    void adaptEdit();

    double FCurValue = 0;
    double FIncValue = 1;
    double FMinValue = 0;
    double FMaxValue = 32000;
    bool FWrap = false;
    bool FArrowKeys = true;
    TUDAlignButton FAlignButton = udRight;
    TUDOrientation FOrientation = udVertical;
    QPointer<TQxNumericEdit> FNumericEdit;
    QToolButton *FUp;
    QToolButton *FDown;
};

// Source/controls/QxRichEdit.h
//
// The rich edit control of the set's dialogs: a window onto the formatted text of a TppRichEdit, in
// which the user types, selects, formats characters and paragraphs, undoes and uses the clipboard (RTF
// between rich edits, so that protected runs stay protected; plain text elsewhere). The text loads and
// saves as RTF, or loads plain text as it is.
//
// Text marked protected (the editors keep merge-field references so) changes only when OnProtectChange
// allows it: typing, deleting, pasting, dropping and formatting all ask before they touch it, so that
// nothing can be typed into a protected run or take part of one away. Typed and pasted plain text is
// never protected itself, whatever the text beside it is.
#pragma once
#include "Host/model/Graphics.h"
#include "Source/VandrelExport.h"

#include <QTextEdit>

#include <functional>
#include <memory>
#include <optional>

class TppRichEdit;

class VANDREL_RT_EXPORT TQxRichEdit : public QTextEdit
{
    Q_OBJECT

public:
    // Asked before a change touches protected text: it would replace the characters [startPos, endPos)
    // (an insertion when both are equal: one between two protected characters). Set allow to let it
    // through. Without a handler protected text never changes.
    using tProtectChange = std::function<void(TQxRichEdit *sender, int startPos, int endPos, bool &allow)>;

    // The MIME type of the RTF the control puts on the clipboard and takes from it.
    static constexpr const char *RtfMimeType = "text/rtf";

    explicit TQxRichEdit(QWidget *parent = nullptr);
    ~TQxRichEdit() override;

    // The formatted text behind the window; its protect-change question is this control's.
    TppRichEdit *RichEdit() const { return FRichEdit.get(); }

    // ---- The whole text
    // Replaces the text by bytes, RTF or else plain text in the rich edit's DefaultFont, asking first
    // when protected text would go; then empties the undo buffer and clears the modified flag. Damaged RTF
    // or a refusal raises Exception and leaves the text as it was.
    void LoadFromStream(const QByteArray &bytes);
    QByteArray SaveToStream() const;
    // The plain text, paragraphs ending in "\n".
    QString Text() const;
    int TextLength() const;
    // The most characters the text takes; typing and pasting stop there.
    int MaxLength() const;
    void SetMaxLength(int length);
    bool Modified() const;
    void SetModified(bool modified);
    // The colour behind the text.
    void SetColor(TColor color);

    // ---- Selection (positions count characters, a paragraph end one)
    int SelStart() const;
    int SelLength() const;
    void Select(int start, int length);
    QString SelText() const;
    bool IsProtected(int position) const;
    enum tProtection { NotProtected, Protected, PartlyProtected };
    // Whether the selected characters (with none selected: the one before the caret) are protected.
    tProtection SelectionProtection() const;

    // ---- Changes the program makes; each asks as typing does, and false means it was refused
    // Puts text in place of the selection in the format of its first character (the one before the
    // caret when nothing is selected), unprotected, and leaves the caret after it.
    bool ReplaceSelection(const QString &text);
    bool DeleteSelection();
    bool CutSelection();
    void CopySelection();
    bool PasteClipboard();
    bool CanPaste() const;
    bool SetSelectionProtected(bool protect);
    bool CanUndo() const;
    void Undo();
    void EmptyUndoBuffer();
    // Several changes undone as one: between BeginEdit and EndEdit.
    void BeginEdit();
    void EndEdit();

    // ---- Character attributes. The selection's are those of its first character (with none selected:
    // of the text typed next); a style holds for the selection when every selected character has it.
    QTextCharFormat SelectionFormat() const;
    QString SelectionFontName() const;
    int SelectionFontSize() const; // points
    TColor SelectionFontColor() const;
    bool SelectionHasStyle(TFontStyle style) const;
    // Each changes the selection (with none selected: the text typed next); false when refused.
    bool SetSelectionFontName(const QString &name);
    bool SetSelectionFontSize(int points);
    bool SetSelectionFontColor(TColor color);
    bool SetSelectionStyle(TFontStyle style, bool on);

    // ---- Paragraph format, as rich edit controls state it: the first line's indent from the left
    // edge, the other lines' offset from the first line's, the right indent, tab positions, all in
    // twips; the alignment; and whether the paragraph is bulleted.
    struct tParaFormat
    {
        Qt::Alignment alignment = Qt::AlignLeft;
        int startIndentTwips = 0;
        int rightIndentTwips = 0;
        int offsetTwips = 0;
        QList<int> tabsTwips;
        bool bullet = false;
    };
    enum tParaMask {
        pmAlignment = 0x01,
        pmStartIndent = 0x02,
        pmRightIndent = 0x04,
        pmOffset = 0x08,
        pmOffsetIndent = 0x10, // startIndentTwips moves each paragraph's indent by that much
        pmTabStops = 0x20,
        pmNumbering = 0x40,
    };
    // The first selected paragraph's format.
    tParaFormat ParaFormat() const;
    // Writes the parts mask names to every paragraph the selection touches; an indent never goes left of
    // the edge. Paragraph formats change no character, so protected text does not refuse them.
    void SetParaFormat(int mask, const tParaFormat &format);

    tProtectChange OnProtectChange;

Q_SIGNALS:
    // The text or its formatting changed.
    void Change();
    // The caret moved or the selection changed.
    void SelectionChange();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    struct tEdit;

    // Whether replacing [from, to) by inserted characters may go ahead: room for them, and the
    // protection's consent when protected text would change.
    bool mayChange(int from, int to, int inserted);
    // Whether [from, to) holds protected text, or (from == to) lies between two protected characters.
    bool touchesProtected(int from, int to) const;
    // What a key would change, when it changes the text; nothing for keys that only move or select.
    std::optional<tEdit> editOfKey(QKeyEvent *event) const;
    // Inserts text in place of the selection, unprotected, in the format of its start.
    void insertPlain(const QString &text);
    bool applyCharFormat(const QTextCharFormat &format);
    // Shows the rich edit's (new) document.
    void attachDocument();
    void syncSelection();

    std::unique_ptr<TppRichEdit> FRichEdit;
};

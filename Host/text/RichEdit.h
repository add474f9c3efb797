// Host/text/RichEdit.h
#pragma once
#include "Host/core/HostExport.h"
#include "Host/model/Component.h"
#include "Host/model/Graphics.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>

class QTextCharFormat;
class QTextCursor;
class QTextDocument;

// A rich edit without a window: formatted text that components load, search, change and hand on as
// RTF. Positions are 0-based characters of the plain text, a paragraph end counting as one character.
//
// Text marked protected (the editors keep merge-field references so) changes only when the
// OnProtectChange handler allows it; without a handler it never does. Every change that touches
// protected text asks, loading and emptying included.
class VANDREL_HOST_EXPORT TppRichEdit : public TComponent
{
    Q_OBJECT

public:
    // (sender, first protected position, last protected position, allow): set allow to let the change
    // through.
    using ProtectChangeHandler
        = std::function<void(TppRichEdit *sender, int startPos, int endPos, bool &allow)>;

    // The most characters of text an edit holds unless told otherwise.
    static constexpr int DefaultMaxLength = 2000000;

    explicit TppRichEdit(TComponent *owner = nullptr);
    ~TppRichEdit() override;

    // The formatted text. Exposed for measuring and drawing; changes made to it directly bypass the
    // protection and the maximum length. A load replaces it (DocumentReplaced).
    QTextDocument *Document() const;

    // Loads RTF, or plain text when the bytes do not start as RTF does (a data field that holds plain
    // text prints as written, in DefaultFont). Text beyond MaxLength is dropped. Damaged RTF raises
    // Exception and leaves the edit as it was; so does a load that protected text refuses.
    void LoadFromStream(const QByteArray &bytes);
    // The text as RTF.
    QByteArray SaveToStream() const;
    // Empties the edit; false when protected text refused it.
    bool Clear();

    // The plain text, paragraphs ending in "\n"; its lines (what a line list shows).
    QString Text() const;
    // The plain text's lines.
    QStringList Lines() const;
    // The plain text's length in characters.
    int TextLength() const;

    // Where the selection starts in the plain text (the caret when nothing is selected).
    int SelStart() const { return FSelStart; }
    // How many characters the selection takes.
    int SelLength() const { return FSelLength; }
    // Positions beyond the text are held to its end.
    void SetSelStart(int position);
    // Sets how many characters the selection takes; it ends at the text's end at the latest.
    void SetSelLength(int length);
    // Selects the whole text.
    void SelectAll();
    // The selected plain text.
    QString SelText() const;

    // Where text first occurs in the plain text within [startPos, startPos + length), or -1.
    int FindText(const QString &text, int startPos, int length) const;

    // Puts text in place of the selection, in the character format of the selection's first character
    // (of the character before the caret when nothing is selected), and leaves the caret after it.
    // Text beyond MaxLength is dropped. False when protected text refused the change.
    bool ReplaceSelection(const QString &text);
    // What ReplaceSelection would put in the text for text: line ends as paragraph ends ("\n"), and no
    // more than MaxLength leaves room for.
    QString FittingText(const QString &text) const;
    // Changes made between BeginUpdate and EndUpdate reach the text's layout once, at EndUpdate: a run
    // of replacements in one long paragraph lays the paragraph out once, not once a replacement.
    void BeginUpdate();
    void EndUpdate();
    // Each changes the font name, size (points) or colour of the selected text; false when protection
    // refused.
    bool SetSelectionFontName(const QString &name);
    bool SetSelectionFontSize(int points);
    bool SetSelectionFontColor(TColor color);

    // The most characters the text holds.
    int MaxLength() const { return FMaxLength; }
    // A new maximum drops text beyond it at the next load or change; 0 means the default.
    void SetMaxLength(int length);
    // The most paragraphs an RTF load keeps (0: as many as MaxLength leaves room for), for a text of
    // which only so much can ever show.
    int MaxParagraphs() const { return FMaxParagraphs; }
    void SetMaxParagraphs(int paragraphs) { FMaxParagraphs = std::max(0, paragraphs); }
    // The edit's background colour, kept for whoever shows it; printing uses the component's.
    TColor Color() const { return FColor; }
    void SetColor(TColor color) { FColor = color; }
    // Whether the text changed since Modified was last cleared.
    bool Modified() const { return FModified; }
    void SetModified(bool modified) { FModified = modified; }
    // Whether an editor showing the text takes Tab, and Return, as text rather than moving on; kept for
    // editors.
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool want) { FWantTabs = want; }
    // Whether an editor showing the text takes Return as text; kept for editors.
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool want) { FWantReturns = want; }
    // The font plain text loads in.
    TFont *DefaultFont() const { return FDefaultFont; }

    // Asked before a change touches protected text; the change happens only when it allows it.
    ProtectChangeHandler OnProtectChange;

Q_SIGNALS:
    // A load put a new document in place of the old one, which is still alive while this is emitted: a
    // window showing the text takes the new document before the old one goes.
    void DocumentReplaced();

private:
    // Whether a change of [startPos, endPos) may go ahead: true when it touches no protected text or
    // the handler allows it.
    bool mayChange(int startPos, int endPos);
    // Merges format into the selected text's, unless protected text refuses it.
    bool mergeIntoSelection(const QTextCharFormat &format);
    QTextCursor selectionCursor() const;
    void dropBeyondMaxLength();
    void clampSelection();

    std::unique_ptr<QTextDocument> FDocument;
    TFont *FDefaultFont;
    int FSelStart = 0;
    int FSelLength = 0;
    int FMaxLength = DefaultMaxLength;
    int FMaxParagraphs = 0;
    TColor FColor = ppColors::clWhite;
    bool FModified = false;
    bool FWantTabs = false;
    bool FWantReturns = true;
};

// A new hidden rich edit of the class the host uses.
VANDREL_HOST_EXPORT std::unique_ptr<TppRichEdit> ppCreateRichEdit(TComponent *owner = nullptr);

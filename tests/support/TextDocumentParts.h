// tests/support/TextDocumentParts.h — what a rich text document holds, read the way tests compare it:
// its paragraphs' texts and the formats of the pieces that hold a given text.
#pragma once
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace testing_support {

// The paragraphs' texts, one line each; line breaks inside a paragraph stay U+2028.
inline QString paragraphTexts(const QTextDocument &document)
{
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        paragraphs.append(block.text());
    return paragraphs.join(u'\n');
}

// The character format of the first fragment that holds part.
inline QTextCharFormat charFormatOf(const QTextDocument &document, const QString &part)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(part))
                return it.fragment().charFormat();
    ADD_FAILURE() << "no fragment holds " << part.toStdString();
    return {};
}

// The format of the first paragraph that holds part.
inline QTextBlockFormat blockFormatOf(const QTextDocument &document, const QString &part)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.text().contains(part))
            return block.blockFormat();
    ADD_FAILURE() << "no paragraph holds " << part.toStdString();
    return {};
}

} // namespace testing_support

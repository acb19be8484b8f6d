#pragma once

#include "html/RichText.h"

#include <QString>
#include <QStringList>

// Turns a rich-text document into an HTML fragment: font runs become FONT
// tags with B, I, STRIKE and U inside, aligned and bulleted paragraphs P and
// LI tags, every line starts with <BR>, and selected characters become named
// entities.
class TRichEditToHtml
{
public:
    TRichEditToHtml();

    // Clears Strings and fills it with the fragment, one document line per
    // entry, framed by the default font's opening line and three closing
    // lines.
    void ConvertToHtmlStrings(const TRichText &Value, QStringList &Strings);

    // The frame of a whole document, for callers that want one; the
    // fragment does not use it.
    const QString &Title() const { return FTitle; }
    void SetTitle(const QString &value) { FTitle = value; }
    const QStringList &Header() const { return FHeader; }
    void SetHeader(const QStringList &value) { FHeader = value; }
    const QStringList &Footer() const { return FFooter; }
    void SetFooter(const QStringList &value) { FFooter = value; }

    // The named entity of c ("&eacute;"), or c itself.
    static QString CharToEntity(QChar c);

private:
    // (numbering, alignment) of a paragraph.
    struct TParaKind
    {
        bool Bullet = false;
        TParaAlignment Alignment = paLeft;
        friend bool operator==(const TParaKind &, const TParaKind &) = default;
    };

    QString FontStartTag(const TRichFont &font);
    QString ParaStartTag(const TParaKind &kind);
    static bool FontsDiffer(const TRichFont &a, const TRichFont &b);

    QString FEndSection;
    QString FEndPara;
    QString FTitle;
    QStringList FFooter;
    QStringList FHeader;
};

// The fragment of a stored long description (RTF or plain text), as the
// image pages insert it: lines to be joined with CR LF.
QStringList LongDescriptionHtmlLines(const QString &rtfDescription);

// The fragment of a stored long description on one line (its lines joined by
// <br>), as the slideshow's script holds it; empty for a blank description.
QString LongDescriptionHtml(const QString &rtfDescription);

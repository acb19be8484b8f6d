#include "html/RtfReader.h"

#include "html/CodePages.h"
#include "html/RtfKeywords.h"

#include <QMap>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Deeper groups are read in the state of the deepest one kept; no real
// document comes near this.
constexpr int kMaxDepth = 200;
constexpr int kMaxUcSkip = 16;
// 16383 half points is the largest size RTF editors accept.
constexpr double kMaxFontSize = 16383 / 2.0;

enum class Dest {
    Text,
    // The bullet or number drawn before a list paragraph (\listtext,
    // \pntext): read like text, dropped when its group closes unless the
    // group turns out to hold the item itself (ListTextHoldsItem).
    ListText,
    FontTable,
    ColorTable,
    // Text that is not the document's: ignored, only the group structure
    // is followed.
    Skip,
};

struct CharState
{
    int Font = -1; // -1: the document's default font (\deff)
    double Size = 12;
    std::optional<TColor> Color;
    TFontStyles Style;
    bool Hidden = false;
};

struct ParaState
{
    TParaAlignment Alignment = paLeft;
    bool Bullet = false;
};

struct GroupState
{
    CharState Char;
    ParaState Para;
    int Uc = 1;
    Dest Destination = Dest::Text;
};

struct FontEntry
{
    QString Name;
    int Charset = 1;  // DEFAULT_CHARSET
    int CodePage = 0; // \cpg, 0 when not given
    bool NameDone = false;
};

class RtfParser
{
public:
    explicit RtfParser(const QString &source)
        : fSource(source)
    {
        fStack.reserve(kMaxDepth + 1);
        fStack.push_back(GroupState{});
    }

    TRichText Parse()
    {
        const qsizetype n = fSource.size();
        while (fPos < n && !fDone) {
            const char16_t c = fSource.at(fPos).unicode();
            if (c == u'{') {
                ++fPos;
                PushGroup();
            } else if (c == u'}') {
                ++fPos;
                PopGroup();
            } else if (c == u'\\') {
                ++fPos;
                ReadControl();
            } else {
                ++fPos;
                if (c == u'\r' || c == u'\n')
                    continue;
                fIgnorable = false;
                if (SkipFallback())
                    continue;
                if (c < 0x20 && c != u'\t')
                    continue;
                if (c >= 0x80 && c < 0x100)
                    Text(DecodeByte(static_cast<unsigned char>(c)));
                else
                    Text(QChar(c));
            }
        }
        // A document without a closing brace keeps its last paragraph, but
        // not a list marker left open at its end.
        if (fListTextDepth != 0)
            DropListText();
        if (!fParagraph.Runs.isEmpty())
            EndParagraph();
        NoteDefaultFont(ResolveFont(Top().Char));
        // Whole: the document's group closed, and nothing but line ends and
        // blanks (or the NUL a C string ends with) follows it.
        fWellFormed = fDone;
        for (qsizetype i = fPos; fWellFormed && i < n; ++i)
            fWellFormed = fSource.at(i).isSpace() || fSource.at(i).isNull();
        return std::move(fDocument);
    }

    bool WellFormed() const { return fWellFormed; }

private:
    GroupState &Top() { return fStack.back(); }

    void PushGroup()
    {
        fUcSkip = 0;
        fIgnorable = false;
        if (int(fStack.size()) > kMaxDepth) {
            ++fExtraDepth;
            return;
        }
        fStack.push_back(fStack.back());
    }

    void PopGroup()
    {
        fUcSkip = 0;
        fIgnorable = false;
        if (fExtraDepth > 0) {
            --fExtraDepth;
            return;
        }
        if (Top().Destination == Dest::ColorTable)
            EndColor(false);
        if (fListTextDepth != 0 && fStack.size() == fListTextDepth)
            DropListText();
        if (fStack.size() <= 2) {
            // The document's own group has closed; anything after it is not
            // part of the document.
            fDone = true;
            return;
        }
        fStack.pop_back();
    }

    // Characters after \uN stand in for it in readers without Unicode.
    bool SkipFallback()
    {
        if (fUcSkip <= 0)
            return false;
        --fUcSkip;
        return true;
    }

    void ReadControl()
    {
        const qsizetype n = fSource.size();
        if (fPos >= n)
            return;
        const QChar c = fSource.at(fPos);
        if (!IsAsciiLetter(c)) {
            ++fPos;
            ReadSymbol(c);
            return;
        }
        QString word;
        while (fPos < n && IsAsciiLetter(fSource.at(fPos))) {
            if (word.size() < 32)
                word += fSource.at(fPos);
            ++fPos;
        }
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        if (fPos < n && fSource.at(fPos) == u'-') {
            negative = true;
            ++fPos;
        }
        while (fPos < n && fSource.at(fPos).isDigit() && fSource.at(fPos).unicode() < 0x80) {
            hasParam = true;
            if (param < 100000000000LL)
                param = param * 10 + (fSource.at(fPos).unicode() - u'0');
            ++fPos;
        }
        if (negative)
            param = -param;
        param = std::clamp<long long>(param, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        if (fPos < n && fSource.at(fPos) == u' ')
            ++fPos;
        ControlWord(word, hasParam, int(param));
    }

    static bool IsAsciiLetter(QChar c)
    {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    }

    static int HexValue(QChar c)
    {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        return -1;
    }

    void ReadSymbol(QChar c)
    {
        const char16_t u = c.unicode();
        if (u == u'*') {
            fIgnorable = true;
            return;
        }
        if (u == u'\'') {
            fIgnorable = false;
            int value = 0;
            for (int k = 0; k < 2; ++k) {
                const int digit = fPos < fSource.size() ? HexValue(fSource.at(fPos)) : -1;
                if (digit < 0)
                    return;
                value = value * 16 + digit;
                ++fPos;
            }
            if (SkipFallback())
                return;
            Text(DecodeByte(static_cast<unsigned char>(value)));
            return;
        }
        if (SkipFallback())
            return;
        switch (u) {
        case u'\\':
        case u'{':
        case u'}':
            Text(c);
            break;
        case u'~':
            Text(QChar(0x00A0));
            break;
        case u'_':
            Text(QChar(0x2011));
            break;
        case u'\r':
        case u'\n':
            // A backslash before a line end is an old way of writing \par.
            ParagraphBreak();
            break;
        default: // \- (optional hyphen), \| \: and unknown symbols
            break;
        }
        fIgnorable = false;
    }

    void ControlWord(const QString &word, bool hasParam, int param)
    {
        const bool ignorable = fIgnorable;
        fIgnorable = false;
        const auto found = RtfKeywords().constFind(word);
        if (found != RtfKeywords().constEnd() && *found == Kw::Bin) {
            // Binary data may hold any byte, braces included.
            const qsizetype count = hasParam && param > 0 ? param : 0;
            fPos = std::min(fSource.size(), fPos + count);
            return;
        }
        if (SkipFallback())
            return;
        GroupState &state = Top();
        if (state.Destination == Dest::Skip)
            return;
        if (found == RtfKeywords().constEnd()) {
            // An unknown destination marked ignorable is skipped whole; other
            // unknown words are ignored and their text is read.
            if (ignorable)
                state.Destination = Dest::Skip;
            return;
        }
        const Kw kw = *found;
        const bool on = !hasParam || param != 0;
        CharState &ch = state.Char;
        switch (kw) {
        case Kw::Plain:
            ch = CharState{};
            break;
        case Kw::Bold:
            ch.Style.Bold = on;
            break;
        case Kw::Italic:
            ch.Style.Italic = on;
            break;
        case Kw::Underline:
            ch.Style.Underline = on;
            break;
        case Kw::UnderlineNone:
            ch.Style.Underline = false;
            break;
        case Kw::Strike:
        case Kw::StrikeDouble:
            ch.Style.StrikeOut = on;
            break;
        case Kw::FontSize:
            if (hasParam && param > 0)
                ch.Size = std::min(param / 2.0, kMaxFontSize);
            break;
        case Kw::ColorIndex:
            if (hasParam && param >= 0 && param < fColors.size())
                ch.Color = fColors.at(param);
            else
                ch.Color.reset();
            break;
        case Kw::Font:
            if (state.Destination == Dest::FontTable) {
                fFontEntry = param;
                fFonts[param] = FontEntry{};
                fResolvedIndex = std::numeric_limits<int>::min();
            } else if (hasParam) {
                ch.Font = param;
            }
            break;
        case Kw::Hidden:
            ch.Hidden = on;
            break;
        case Kw::DefaultFont:
            if (hasParam)
                fDefaultFont = param;
            break;
        case Kw::AnsiCodePage:
            fCodePage = SupportedCodePage(param);
            break;
        case Kw::Ansi:
        case Kw::OtherCharset:
            fCodePage = 1252;
            break;
        case Kw::Uc:
            state.Uc = std::clamp(param, 0, kMaxUcSkip);
            break;
        case Kw::Unicode: {
            if (!hasParam)
                break;
            const char16_t unit = static_cast<char16_t>(param < 0 ? param + 65536 : param);
            Text(QChar(unit));
            fUcSkip = state.Uc;
            break;
        }
        case Kw::Bin:
            break;
        case Kw::Charset:
            if (state.Destination == Dest::FontTable && fFonts.contains(fFontEntry))
                fFonts[fFontEntry].Charset = param;
            break;
        case Kw::CodePage:
            if (state.Destination == Dest::FontTable && fFonts.contains(fFontEntry))
                fFonts[fFontEntry].CodePage = param;
            break;
        case Kw::Red:
        case Kw::Green:
        case Kw::Blue:
            if (state.Destination == Dest::ColorTable) {
                const TColor part = TColor(std::clamp(param, 0, 255));
                const int shift = kw == Kw::Red ? 0 : kw == Kw::Green ? 8 : 16;
                fColor = (fColor.value_or(0) & ~(TColor(0xFF) << shift)) | (part << shift);
            }
            break;
        case Kw::Par:
        case Kw::Row:
            ParagraphBreak();
            break;
        case Kw::Pard:
            state.Para = ParaState{};
            // A list marker makes the paragraph it stands before a list
            // item; a paragraph that starts afresh after it is none unless
            // it says so itself (\ls, \pn). The \pard a writer puts inside
            // the marker's own group only resets that group.
            if (state.Destination == Dest::Text)
                fParagraphListText = false;
            break;
        case Kw::AlignLeft:
            state.Para.Alignment = paLeft;
            break;
        case Kw::AlignCenter:
            state.Para.Alignment = paCenter;
            break;
        case Kw::AlignRight:
            state.Para.Alignment = paRight;
            break;
        case Kw::AlignJustify:
            state.Para.Alignment = paJustify;
            break;
        case Kw::ListIndex:
            if (param > 0)
                state.Para.Bullet = true;
            break;
        case Kw::Line:
            Text(RichLineBreak);
            break;
        case Kw::Tab:
        case Kw::Cell:
            Text(QChar(u'\t'));
            break;
        case Kw::EmDash:
            Text(QChar(0x2014));
            break;
        case Kw::EnDash:
            Text(QChar(0x2013));
            break;
        case Kw::EmSpace:
            Text(QChar(0x2003));
            break;
        case Kw::EnSpace:
            Text(QChar(0x2002));
            break;
        case Kw::Bullet:
            Text(QChar(0x2022));
            break;
        case Kw::LQuote:
            Text(QChar(0x2018));
            break;
        case Kw::RQuote:
            Text(QChar(0x2019));
            break;
        case Kw::LDblQuote:
            Text(QChar(0x201C));
            break;
        case Kw::RDblQuote:
            Text(QChar(0x201D));
            break;
        case Kw::FontTableDest:
            state.Destination = Dest::FontTable;
            break;
        case Kw::ColorTableDest:
            state.Destination = Dest::ColorTable;
            fColors.clear();
            fColor.reset();
            break;
        case Kw::ListTextDest:
            // The bullet or number drawn before a list paragraph: not the
            // item's text, but it makes the paragraph a list item.
            if (state.Destination == Dest::Text && fExtraDepth == 0) {
                fParagraphListText = true;
                state.Destination = Dest::ListText;
                fListTextDepth = fStack.size();
                fBeforeListText = fParagraph;
            } else {
                state.Destination = Dest::Skip;
            }
            break;
        case Kw::PnDest:
            // Paragraph numbering is a property of the enclosing paragraph.
            if (fStack.size() >= 2 && fExtraDepth == 0)
                fStack[fStack.size() - 2].Para.Bullet = true;
            state.Destination = Dest::Skip;
            break;
        case Kw::SkipDest:
            state.Destination = Dest::Skip;
            break;
        }
    }

    void EndColor(bool always)
    {
        if (always || fColor.has_value())
            fColors.append(fColor);
        fColor.reset();
    }

    QChar DecodeByte(unsigned char byte)
    {
        const GroupState &state = Top();
        int codePage = fCodePage;
        if (state.Destination == Dest::FontTable) {
            if (fFonts.contains(fFontEntry))
                codePage = FontCodePage(fFonts.value(fFontEntry));
        } else {
            const int font = state.Char.Font < 0 ? fDefaultFont : state.Char.Font;
            const auto it = fFonts.constFind(font);
            if (it != fFonts.constEnd())
                codePage = FontCodePage(*it);
        }
        return DecodeCodePageByte(codePage, byte);
    }

    int FontCodePage(const FontEntry &font) const
    {
        if (font.CodePage > 0)
            return SupportedCodePage(font.CodePage);
        return CodePageOfCharset(font.Charset, fCodePage);
    }

    void Text(QChar c)
    {
        GroupState &state = Top();
        switch (state.Destination) {
        case Dest::Text:
        case Dest::ListText: {
            if (state.Char.Hidden)
                return;
            if (c.unicode() == 0x0B)
                c = RichLineBreak;
            else if (c.unicode() < 0x20 && c != u'\t')
                return;
            const TRichFont font = ResolveFont(state.Char);
            // A marker in the Symbol font says nothing about the text's font.
            if (state.Destination == Dest::Text)
                NoteDefaultFont(font);
            fParagraph.Append(QString(c), font);
            break;
        }
        case Dest::FontTable: {
            if (!fFonts.contains(fFontEntry))
                return;
            FontEntry &font = fFonts[fFontEntry];
            if (font.NameDone)
                return;
            if (c == u';')
                font.NameDone = true;
            else if (font.Name.size() < 256 && c.unicode() >= 0x20)
                font.Name += c;
            fResolvedIndex = std::numeric_limits<int>::min();
            break;
        }
        case Dest::ColorTable:
            if (c == u';')
                EndColor(true);
            break;
        case Dest::Skip:
            break;
        }
    }

    TRichFont ResolveFont(const CharState &ch)
    {
        const int index = ch.Font < 0 ? fDefaultFont : ch.Font;
        if (index != fResolvedIndex) {
            auto it = fFonts.constFind(index);
            if (it == fFonts.constEnd())
                it = fFonts.constFind(fDefaultFont);
            fResolvedName = it != fFonts.constEnd() ? it->Name.trimmed() : QString();
            if (fResolvedName.isEmpty())
                fResolvedName = EditorDefaultFont().Name;
            fResolvedIndex = index;
        }
        TRichFont font;
        font.Name = fResolvedName;
        font.Size = ch.Size;
        font.Color = ch.Color;
        font.Style = ch.Style;
        return font;
    }

    // The document's default font is that of its first character (or of its
    // first, empty, paragraph) without the styles: a description that opens
    // with a bold heading is not bold throughout.
    void NoteDefaultFont(const TRichFont &font)
    {
        if (fDefaultSet)
            return;
        fDocument.DefaultFont = font;
        fDocument.DefaultFont.Style = TFontStyles{};
        fDefaultSet = true;
    }

    void ParagraphBreak()
    {
        if (Top().Destination == Dest::ListText)
            ListTextHoldsItem();
        if (Top().Destination == Dest::Text)
            EndParagraph();
    }

    // The marker's group closes: its text was the marker, not the item.
    void DropListText()
    {
        fParagraph = std::move(fBeforeListText);
        fBeforeListText = TRichParagraph{};
        fListTextDepth = 0;
    }

    // A marker never spans a paragraph break. A list-text group that holds
    // one was left open by its writer (AbiWord does so when it cannot
    // resolve the list) and holds the item itself: what it read so far and
    // whatever follows in it is the document's text.
    void ListTextHoldsItem()
    {
        for (std::size_t i = fListTextDepth - 1; i < fStack.size(); ++i) {
            if (fStack[i].Destination == Dest::ListText)
                fStack[i].Destination = Dest::Text;
        }
        fBeforeListText = TRichParagraph{};
        fListTextDepth = 0;
    }

    void EndParagraph()
    {
        const GroupState &state = Top();
        NoteDefaultFont(fParagraph.Runs.isEmpty() ? ResolveFont(state.Char) : fParagraph.Runs.first().Font);
        fParagraph.Alignment = state.Para.Alignment;
        fParagraph.Bullet = state.Para.Bullet || fParagraphListText;
        fDocument.Paragraphs.append(std::move(fParagraph));
        fParagraph = TRichParagraph{};
        fParagraphListText = false;
    }

    const QString &fSource;
    qsizetype fPos = 0;
    bool fDone = false;
    bool fWellFormed = false;
    std::vector<GroupState> fStack;
    int fExtraDepth = 0;
    bool fIgnorable = false;
    int fUcSkip = 0;

    int fCodePage = 1252;
    int fDefaultFont = 0;
    QMap<int, FontEntry> fFonts;
    int fFontEntry = -1;
    int fResolvedIndex = std::numeric_limits<int>::min();
    QString fResolvedName;
    QList<std::optional<TColor>> fColors;
    std::optional<TColor> fColor;

    TRichText fDocument;
    bool fDefaultSet = false;
    TRichParagraph fParagraph;
    bool fParagraphListText = false;
    // The stack size of the list-text group being read (0: none), and the
    // paragraph as it was before the marker's text was added to it.
    std::size_t fListTextDepth = 0;
    TRichParagraph fBeforeListText;
};

} // namespace

bool IsRtf(const QString &text)
{
    return text.startsWith(QLatin1String("{\\rtf"));
}

TRichText ReadRtf(const QString &rtf, bool *wellFormed)
{
    RtfParser parser(rtf);
    TRichText document = parser.Parse();
    if (wellFormed)
        *wellFormed = parser.WellFormed();
    return document;
}

TRichText ReadRichText(const QString &text)
{
    return IsRtf(text) ? ReadRtf(text) : RichTextFromPlainText(text);
}

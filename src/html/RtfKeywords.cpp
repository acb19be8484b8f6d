/*
 * Maps RTF control word text to Kw values through one hash table, built on the first call and then
 * returned by reference for the rest of the program. Several words share one value: the underline
 * variants, mac/pc/pca, cell and row with their nested forms, qj/qd, enspace/qmspace,
 * pntext/listtext, and the long list of destinations that all map to SkipDest. Lookups are exact
 * and case-sensitive on the whole word.
 */
#include "html/RtfKeywords.h"

const QHash<QString, Kw> &RtfKeywords()
{
    // A function-local static initialised by a lambda, so C++ builds the table once, even when the
    // first calls come from several threads.
    static const QHash<QString, Kw> table = [] {
        QHash<QString, Kw> t;
        // QHash::insert replaces an earlier value, so if a word were added twice its last Kw would
        // win.
        auto add = [&t](const char *word, Kw kw) { t.insert(QString::fromLatin1(word), kw); };
        add("plain", Kw::Plain);
        add("b", Kw::Bold);
        add("i", Kw::Italic);
        // Every underline style, whether dotted, double, wavy or thick, reads as plain Underline.
        for (const char *word :
             {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd", "ulthdash",
              "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            add(word, Kw::Underline);
        add("ulnone", Kw::UnderlineNone);
        add("strike", Kw::Strike);
        // Double strike has its own value, apart from single strike.
        add("striked", Kw::StrikeDouble);
        add("fs", Kw::FontSize);
        add("cf", Kw::ColorIndex);
        // The keys hold no digits, so a word must be looked up without its numeric parameter: fs,
        // not fs24. "f" and "fs" are separate keys.
        add("f", Kw::Font);
        add("v", Kw::Hidden);
        add("deff", Kw::DefaultFont);
        add("ansicpg", Kw::AnsiCodePage);
        add("ansi", Kw::Ansi);
        // All three of these character sets share one value, apart from ansi.
        add("mac", Kw::OtherCharset);
        add("pc", Kw::OtherCharset);
        add("pca", Kw::OtherCharset);
        add("uc", Kw::Uc);
        // u and uc are different words; only an exact key finds either.
        add("u", Kw::Unicode);
        add("bin", Kw::Bin);
        add("fcharset", Kw::Charset);
        add("cpg", Kw::CodePage);
        add("red", Kw::Red);
        add("green", Kw::Green);
        add("blue", Kw::Blue);
        add("par", Kw::Par);
        add("pard", Kw::Pard);
        add("ql", Kw::AlignLeft);
        add("qc", Kw::AlignCenter);
        add("qr", Kw::AlignRight);
        add("qj", Kw::AlignJustify);
        // Distributed alignment is read as justified.
        add("qd", Kw::AlignJustify);
        add("ls", Kw::ListIndex);
        add("line", Kw::Line);
        add("tab", Kw::Tab);
        add("cell", Kw::Cell);
        // Nested table cells and rows read like ordinary ones.
        add("nestcell", Kw::Cell);
        add("row", Kw::Row);
        add("nestrow", Kw::Row);
        add("emdash", Kw::EmDash);
        add("endash", Kw::EnDash);
        add("emspace", Kw::EmSpace);
        add("enspace", Kw::EnSpace);
        add("qmspace", Kw::EnSpace);
        add("bullet", Kw::Bullet);
        add("lquote", Kw::LQuote);
        add("rquote", Kw::RQuote);
        add("ldblquote", Kw::LDblQuote);
        add("rdblquote", Kw::RDblQuote);
        add("fonttbl", Kw::FontTableDest);
        add("colortbl", Kw::ColorTableDest);
        // Both list-text destinations share one value.
        add("pntext", Kw::ListTextDest);
        add("listtext", Kw::ListTextDest);
        add("pn", Kw::PnDest);
        // All of these destinations map to the one SkipDest value. The keys are case-sensitive, so
        // mmathPr matches only with that exact casing.
        for (const char *word : {"stylesheet",
                                 "info",
                                 "pict",
                                 "header",
                                 "headerl",
                                 "headerr",
                                 "headerf",
                                 "footer",
                                 "footerl",
                                 "footerr",
                                 "footerf",
                                 "object",
                                 "fldinst",
                                 "footnote",
                                 "annotation",
                                 "atnauthor",
                                 "atnid",
                                 "atndate",
                                 "txe",
                                 "xe",
                                 "tc",
                                 "tcn",
                                 "private",
                                 "listtable",
                                 "listoverridetable",
                                 "revtbl",
                                 "rsidtbl",
                                 "filetbl",
                                 "generator",
                                 "themedata",
                                 "colorschememapping",
                                 "latentstyles",
                                 "datastore",
                                 "xmlnstbl",
                                 "pgdsctbl",
                                 "shp",
                                 "shpinst",
                                 "shppict",
                                 "nonshppict",
                                 "docvar",
                                 "userprops",
                                 "template",
                                 "title",
                                 "subject",
                                 "author",
                                 "operator",
                                 "keywords",
                                 "comment",
                                 "doccomm",
                                 "company",
                                 "creatim",
                                 "revtim",
                                 "printim",
                                 "buptim",
                                 "bkmkstart",
                                 "bkmkend",
                                 "field_off",
                                 "ftnsep",
                                 "ftnsepc",
                                 "ftncn",
                                 "aftnsep",
                                 "aftnsepc",
                                 "aftncn",
                                 "pnseclvl",
                                 "expandedcolortbl",
                                 "mmathPr",
                                 "wgrffmtfilter",
                                 "fchars",
                                 "lchars",
                                 "protusertbl",
                                 "listpicture",
                                 "objdata",
                                 "panose",
                                 "falt",
                                 "fontemb",
                                 "fontfile"})
            add(word, Kw::SkipDest);
        return t;
    }();
    return table;
}

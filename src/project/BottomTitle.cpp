#include "project/Errors.h"
#include "project/Project.h"
#include "project/Texts.h"

// The bottom title is kept scrambled: a marker, then every character XORed
// with one of two 8-bit keys by turns. Both keys have the high bit set, so
// printable ASCII and Latin-1 text (line breaks included) scrambles to
// characters XML can hold; the few that would not (C1 controls, two
// half-width forms) are replaced when the project file is written. Stored
// files depend on these three values.
namespace {

const QString kMarker = QStringLiteral("#LFBT1#");
constexpr char16_t kOddKey = 0x9C;  // positions 1, 3, 5, ...
constexpr char16_t kEvenKey = 0x87; // positions 2, 4, 6, ...

char16_t KeyAt(qsizetype index) // index counted from 0 after the marker
{
    return index % 2 == 0 ? kOddKey : kEvenKey;
}

} // namespace

QString EncBottomTitle(const QString &title)
{
    QString result = kMarker;
    result.reserve(kMarker.size() + title.size());
    for (qsizetype i = 0; i < title.size(); ++i)
        result += QChar(char16_t(title.at(i).unicode() ^ KeyAt(i)));
    return result;
}

QString TProject::DecBottomTitle() const
{
    const QString fatal = QStringLiteral("Fatal Error!");
    if (Version != 0) {
        if (!BottomTitle.startsWith(kMarker))
            throw ECryptError(fatal);
        QString result;
        result.reserve(BottomTitle.size() - kMarker.size());
        for (qsizetype i = kMarker.size(); i < BottomTitle.size(); ++i)
            result += QChar(char16_t(BottomTitle.at(i).unicode() ^ KeyAt(i - kMarker.size())));
        return result;
    }

    // Files without a version kept the title as ANSI bytes.
    QByteArray bytes = ToAnsi(TrimBlanks(BottomTitle));
    const QByteArray marker = kMarker.toLatin1();
    if (!bytes.startsWith(marker))
        throw EError(fatal);
    bytes.remove(0, marker.size());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(quint8(bytes[i]) ^ quint8(KeyAt(i)));
    return FromAnsi(bytes);
}

/*
 * Check functions for the fuzz targets. Each one feeds raw input bytes to a single reader or
 * converter and throws TFuzzFinding, through Expect, when a round trip or range rule fails.
 * Expected refusals, such as an EFileError on the first load, end a check quietly. File checks
 * write the input to a per-process scratch folder, read it, save it and read it back, then compare
 * both results as text lists with ProjectFields and FirstDifference. FuzzTargets pairs each check
 * with the name its input folders use.
 */
#include "FuzzChecks.h"

#include "html/RichEditToHtml.h"
#include "html/RtfReader.h"
#include "html/RtfWriter.h"
#include "imaging/ImageHeader.h"
#include "imaging/Imaging.h"
#include "imaging/PictureSource.h"
#include "project/Base64.h"
#include "project/Errors.h"
#include "project/PictureFiles.h"
#include "project/Project.h"
#include "project/ProjectSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vips/vips8>

namespace {

// The message goes into the finding, which the runner reports next to the input's path.
void Expect(bool condition, const QString &what)
{
    if (!condition)
        throw TFuzzFinding(what);
}

// A folder of this process for the files the checks write.
QString ScratchPath(const QString &name)
{
    // The folder is created on first use and removed at process exit. All checks share it, so a
    // fixed name such as in.lfp is overwritten by every input.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/lumafold-fuzz-XXXXXX"));
    return dir.filePath(name);
}

QString WriteScratch(const QString &name, const QByteArray &data)
{
    const QString path = ScratchPath(name);
    QFile file(path);
    // A short write also counts as failure. It is thrown as std::runtime_error, so the runner does
    // not catch it as a finding.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        throw std::runtime_error("cannot write the scratch file");
    return path;
}

// Every stored setting and every entry's fields as text, for comparing two
// projects; the bottom title as it reads.
QStringList ProjectFields(const TProject &p)
{
    QStringList fields;
    for (const TSetting &s : ProjectSettings()) {
        // When decoding a scrambled setting fails, the field becomes "<name> damaged" so the two
        // projects can still be compared.
        if (s.Flags & sfScrambled) {
            try {
                fields << s.NameText() + u'=' + p.DecBottomTitle();
            } catch (const EError &) {
                fields << s.NameText() + QStringLiteral(" damaged");
            }
        } else {
            fields << s.NameText() + u'=' + s.Get(p);
        }
    }
    // One line per file entry: the three strings fill %1 to %3 in one call, then each number fills
    // the next free marker, %4 to %8.
    for (const TFileInfo &f : p.FilesList)
        fields << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                      .arg(f.FileName, f.Description, f.RTFDescription)
                      .arg(f.Second)
                      .arg(int(f.SecondSettings))
                      .arg(f.Rotate)
                      .arg(f.FlipHorz)
                      .arg(f.FlipVert);
    return fields;
}

QString FirstDifference(const QStringList &a, const QStringList &b)
{
    // The loop runs to the longer list's length, and value() past the end gives an empty string.
    // For example, a = {x} and b = {x, y} give "[1] '' became 'y'".
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (a.value(i) != b.value(i))
            return QStringLiteral("[%1] '%2' became '%3'").arg(i).arg(a.value(i), b.value(i));
    }
    return QString();
}

} // namespace

void CheckProjectFile(const QByteArray &input)
{
    TProject first;
    try {
        // Only an EFileError on the first open means the input is no project; any other exception
        // escapes as a test error.
        first.Open(WriteScratch(QStringLiteral("in.lfp"), input));
    } catch (const EFileError &) {
        return;
    }
    first.SaveAs(ScratchPath(QStringLiteral("out.lfp")));
    TProject second;
    try {
        // A file this program saved must open again: any EError here is a finding, and every
        // compared field must match afterwards.
        second.Open(ScratchPath(QStringLiteral("out.lfp")));
    } catch (const EError &e) {
        throw TFuzzFinding(QStringLiteral("a saved project does not open: ") + e.Message());
    }
    const QStringList a = ProjectFields(first);
    const QStringList b = ProjectFields(second);
    Expect(a == b, QStringLiteral("save and open changed the project: ") + FirstDifference(a, b));
}

void CheckColorTemplates(const QByteArray &input)
{
    TProject first;
    const QString in = WriteScratch(QStringLiteral("in.dat"), input);
    try {
        first.LoadTemplates(in);
    } catch (const EFileError &) {
        return;
    }
    // Saving rewrites the file it is given, keeping its root.
    first.SaveTemplates(in);
    TProject second;
    try {
        second.LoadTemplates(in);
    } catch (const EError &e) {
        throw TFuzzFinding(QStringLiteral("saved templates do not load: ") + e.Message());
    }
    // Counts first, then each template's name and every color, compared index by index.
    Expect(first.ColorTemplates.size() == second.ColorTemplates.size(),
           QStringLiteral("save and load changed the number of templates"));
    for (size_t i = 0; i < first.ColorTemplates.size(); ++i) {
        const TColorTemplate &x = first.ColorTemplates[i];
        const TColorTemplate &y = second.ColorTemplates[i];
        Expect(x.Name == y.Name && x.BackColor == y.BackColor && x.TextColor == y.TextColor &&
                   x.LinkColor == y.LinkColor && x.ActiveLinkColor == y.ActiveLinkColor &&
                   x.VisitedLinkColor == y.VisitedLinkColor && x.HoverColor == y.HoverColor &&
                   x.DropShadowColor == y.DropShadowColor && x.BorderColor == y.BorderColor &&
                   x.TableHeaderTextColor == y.TableHeaderTextColor && x.TableHeaderBackColor == y.TableHeaderBackColor,
               QStringLiteral("save and load changed template %1").arg(i));
    }
}

void CheckRtf(const QByteArray &input)
{
    // The project file holds a description byte for byte.
    const QString text = QString::fromLatin1(input);
    // fromLatin1 maps each byte to one character, so any input is a valid text. An exception
    // thrown by LongDescriptionHtmlLines on the same text escapes the check.
    const TRichText document = ReadRtf(text);
    LongDescriptionHtmlLines(text);
    const QString written = WriteRtf(document);
    // The written RTF must be pure ASCII, and reading it back must give an equal document.
    for (const QChar c : written)
        Expect(c.unicode() < 0x80, QStringLiteral("the RTF writer wrote a character beyond ASCII"));
    const TRichText again = ReadRtf(written);
    Expect(again == document, QStringLiteral("write and read changed the document:\n") + written);
}

void CheckBase64(const QByteArray &input)
{
    // Any text of bytes comes back as it was.
    const QString bytes = QString::fromLatin1(input);
    // Every character here is at most U+00FF, so the round trip must be exact.
    Expect(Base64ToStr(StrToBase64(bytes)) == bytes, QStringLiteral("a text of bytes did not come back"));
    // Characters beyond U+00FF come back as their UTF-8 bytes.
    const QString wide = QString::fromUtf8(input);
    QString expected;
    for (qsizetype i = 0; i < wide.size(); ++i) {
        if (wide.at(i).unicode() <= 0xFF) {
            expected += wide.at(i);
            continue;
        }
        // A valid surrogate pair is converted as one character (n = 2), anything else alone.
        // U+20AC, for instance, is expected back as the three characters of its UTF-8 bytes E2 82
        // AC.
        const qsizetype n =
            wide.at(i).isHighSurrogate() && i + 1 < wide.size() && wide.at(i + 1).isLowSurrogate() ? 2 : 1;
        expected += QString::fromLatin1(QStringView(wide).mid(i, n).toUtf8());
        i += n - 1;
    }
    Expect(Base64ToStr(StrToBase64(wide)) == expected, QStringLiteral("a wide text did not come back as UTF-8"));
    // What decodes encodes to a form that decodes to the same.
    try {
        // Raw input read as Base64 may be refused, but only with an EError whose message starts
        // with "Base64ToStr: ".
        const QString decoded = Base64ToStr(bytes);
        Expect(Base64ToStr(StrToBase64(decoded)) == decoded, QStringLiteral("a decoded text did not come back"));
    } catch (const EError &e) {
        Expect(e.Message().startsWith(QStringLiteral("Base64ToStr: ")),
               QStringLiteral("unexpected error ") + e.Message());
    }
}

void CheckBottomTitle(const QByteArray &input)
{
    const QString text = QString::fromUtf8(input);
    // Decoding arbitrary text under versions 0 and 1 may fail only with "Fatal Error!". After
    // that, under version 1, encoding then decoding must give the text back.
    for (const int version : {0, 1}) {
        TProject p;
        p.Version = version;
        p.BottomTitle = text;
        try {
            p.DecBottomTitle();
        } catch (const EError &e) {
            Expect(e.Message() == QStringLiteral("Fatal Error!"), QStringLiteral("unexpected error ") + e.Message());
        }
    }
    TProject p;
    p.Version = 1;
    p.BottomTitle = EncBottomTitle(text);
    Expect(p.DecBottomTitle() == text, QStringLiteral("a title did not come back"));
}

void CheckImageHeader(const QByteArray &input)
{
    InitImaging();
    // The first byte picks the name's extension: the name must not matter
    // to what is read.
    static const char *const extensions[] = {".jpg", ".png", ".gif", ".tif", ".webp", ".bmp", ".psd", ".heic"};
    // For example, a first byte of 10 gives 10 % 8 = 2, picking ".gif"; empty input picks ".jpg".
    const int pick = input.isEmpty() ? 0 : quint8(input.at(0)) % int(std::size(extensions));
    const QString path = WriteScratch(QStringLiteral("picture") + QLatin1String(extensions[pick]), input);

    const QString format = PictureFileFormat(path);
    // Detection from the file must match detection from the bytes alone, so the extension cannot
    // sway it.
    Expect(format == PictureFormatOf(input), QStringLiteral("the file and its bytes tell different formats"));
    try {
        TPictureSource source(path, true);
        // The pixel count is multiplied in qint64, so two large int sides cannot overflow before
        // the MaxPicturePixels comparison.
        Expect(source.Width() > 0 && source.Height() > 0 &&
                   qint64(source.Width()) * source.Height() <= MaxPicturePixels,
               QStringLiteral("a picture of %1 x %2 pixels was taken").arg(source.Width()).arg(source.Height()));
        Expect(source.Orientation() >= 1 && source.Orientation() <= 8, QStringLiteral("orientation out of range"));
    } catch (const EError &) {
    } catch (const vips::VError &) {
    }
    // Clearing libvips's error buffer keeps messages from one input from piling up across inputs.
    vips_error_clear();
    int width = -1, height = -1;
    // Width and height start at -1, so a reported success that left them untouched still fails the
    // check.
    if (ReadImageSize(path, width, height))
        Expect(width > 0 && height > 0, QStringLiteral("a size of %1 x %2 was read").arg(width).arg(height));
    vips_error_clear();
}

void CheckSetValue(const QByteArray &input)
{
    if (input.isEmpty())
        return;
    const auto settings = ProjectSettings();
    // The first byte picks the setting modulo the table's size, and the rest is the value, read as
    // UTF-8.
    const TSetting &setting = settings[size_t(quint8(input.at(0))) % settings.size()];
    const QString given = QString::fromUtf8(input.mid(1));
    QString stored;
    try {
        stored = ParseSettingValue(setting, given);
    } catch (const EConvertError &e) {
        // A refusal must start with the setting's name and ": ", or be the one message about a
        // blank index file name.
        Expect(e.Message().startsWith(setting.NameText() + QStringLiteral(": ")) ||
                   e.Message() == QStringLiteral("Index file name cannot be left blank!"),
               QStringLiteral("a refusal does not name the setting: ") + e.Message());
        return;
    }
    TProject p;
    p.Version = 1;
    try {
        // A value that ParseSettingValue accepted must store without error and read back unchanged
        // through Get.
        setting.Set(p, stored);
    } catch (const EError &e) {
        throw TFuzzFinding(QStringLiteral("an accepted value does not store: ") + e.Message());
    }
    Expect(setting.Get(p) == stored, QStringLiteral("the stored value changed: '%1'").arg(stored));
    if (setting.Kind == TSettingKind::Integer) {
        // Integer settings must also lie within Min to Max inclusive.
        const int n = stored.toInt();
        Expect(n >= setting.Min && n <= setting.Max, QStringLiteral("%1 is outside the range").arg(n));
    }
    // What get shows, set takes back to the same stored value.
    const QString shown = ShownSettingValue(p, setting);
    QString again;
    try {
        // Parsing the shown text may not throw any EError, and it must give back the same stored
        // value.
        again = ParseSettingValue(setting, shown);
    } catch (const EError &e) {
        throw TFuzzFinding(QStringLiteral("a shown value is refused: ") + e.Message());
    }
    Expect(again == stored, QStringLiteral("'%1' shown as '%2' is taken as '%3'").arg(stored, shown, again));
}

const TFuzzTarget *FuzzTargets(int &count)
{
    // The names match the folders under tests/fuzz/corpus and the fuzz test data, and name the
    // tests. The table is static, so the returned pointer stays valid.
    static const TFuzzTarget targets[] = {
        {"project_file", CheckProjectFile},
        {"color_templates", CheckColorTemplates},
        {"rtf", CheckRtf},
        {"base64", CheckBase64},
        {"bottom_title", CheckBottomTitle},
        {"image_header", CheckImageHeader},
        {"set_value", CheckSetValue},
    };
    // count is set on every call, so callers that want only the table still pass a throwaway int.
    count = int(std::size(targets));
    return targets;
}

#include "cli/CliProject.h"

#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "imaging/PictureCaption.h"
#include "project/ModernPreset.h"
#include "project/ProjectDocument.h"
#include "project/ProjectLock.h"
#include "project/ProjectSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace {

QString MissingProject(const QString &command)
{
    return QStringLiteral("%1: no project file given").arg(command);
}

QString WithSeparator(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Appends the files and remembers their folder, as adding files in the
// window does.
void AppendFiles(TProjectDocument &document, const QStringList &files)
{
    document.InsertFiles(document.FileCount(), files);
    if (!files.isEmpty())
        document.SetValue(QStringLiteral("LastDir"), WithSeparator(QFileInfo(files.first()).absolutePath()));
}

const TSetting &SettingNamed(const QString &name)
{
    if (const TSetting *setting = FindSetting(name))
        return *setting;
    if (const TSetting *nearest = NearestSetting(name))
        throw EUsageError(QStringLiteral("unknown setting '%1' (did you mean '%2'?)").arg(name, nearest->NameText()));
    throw EUsageError(QStringLiteral("unknown setting '%1'").arg(name));
}

// A value given on the command line, in stored form; EUsageError when the
// table refuses it.
QString Parsed(const TSetting &setting, const QString &value)
{
    try {
        return ParseSettingValue(setting, value);
    } catch (const EConvertError &e) {
        throw EUsageError(e.Message());
    }
}

// A setting's value for JSON: Booleans as true or false, numbers as numbers.
QJsonValue JsonValue(const TSetting &setting, const QString &value)
{
    bool ok = false;
    switch (setting.Kind) {
    case TSettingKind::Boolean:
        return value != QLatin1String("0");
    case TSettingKind::Integer:
        if (const int n = value.toInt(&ok); ok)
            return n;
        break;
    case TSettingKind::Colour:
    case TSettingKind::Text:
        break;
    }
    return value;
}

} // namespace

int NewCommand(const TCommandArgs &parsed, const TConsole &console)
{
    const bool modern = parsed.Has("--modern");
    if (parsed.Positional.isEmpty() || parsed.Positional.first().isEmpty())
        throw EUsageError(MissingProject(QStringLiteral("new")));
    const QString projectPath = parsed.Positional.first();
    const TCollectedFiles collected = CollectFiles(parsed.Positional.mid(1));
    // Checked under the lock, so that two commands cannot both create it.
    const TProjectLock lock(AbsolutePath(projectPath));
    if (QFileInfo::exists(projectPath))
        throw EUsageError(QStringLiteral("%1 already exists; not overwriting it").arg(projectPath));

    TProjectDocument document;
    AppendFiles(document, collected.Files);
    if (const QString target = parsed.Value("--target"); !target.isEmpty())
        document.SetValue(QStringLiteral("TargetDir"), WithSeparator(AbsolutePath(target)));
    if (modern) {
        for (const auto &[name, value] : ModernPagesSettings())
            document.SetValue(name, value);
    }
    document.SaveAs(AbsolutePath(projectPath));
    console.PrintLine(QStringLiteral("Created %1 with %2%3.")
                          .arg(AbsolutePath(projectPath), FileCountText(collected), SkippedText(collected)));
    console.PrintLine(QStringLiteral("The gallery will be written to ") +
                      QDir::toNativeSeparators(document.Project().TargetDir));
    return ExitOk;
}

int AddCommand(const TCommandArgs &parsed, const TConsole &console)
{
    if (parsed.Positional.isEmpty())
        throw EUsageError(MissingProject(QStringLiteral("add")));
    if (parsed.Positional.size() < 2)
        throw EUsageError(QStringLiteral("add: no file or folder given"));
    const TCollectedFiles collected = CollectFiles(parsed.Positional.mid(1));

    // Read before the project is held: reading many photos takes a while.
    QStringList captions;
    if (parsed.Has("--captions")) {
        for (const QString &file : collected.Files)
            captions << ShortDescription(ReadPictureCaption(file));
    }

    const TProjectLock lock(AbsolutePath(parsed.Positional.first()));
    const auto document = OpenDocument(parsed.Positional.first());
    const int first = document->FileCount();
    AppendFiles(*document, collected.Files);
    int described = 0;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        if (captions.at(i).isEmpty())
            continue;
        TFileInfo entry = document->File(first + int(i));
        entry.Description = captions.at(i);
        document->SetFile(first + int(i), entry, TChangeReport::Modified);
        ++described;
    }
    document->Save();
    QString captionText;
    if (parsed.Has("--captions"))
        captionText = described == 1 ? QStringLiteral(", 1 with a caption")
                                     : QStringLiteral(", %1 with a caption").arg(described);
    console.PrintLine(QStringLiteral("Added %1 to %2%3%4.")
                          .arg(FileCountText(collected), AbsolutePath(parsed.Positional.first()), captionText,
                               SkippedText(collected)));
    return ExitOk;
}

int SetCommand(const TCommandArgs &parsed, const TConsole &)
{
    if (parsed.Positional.isEmpty())
        throw EUsageError(MissingProject(QStringLiteral("set")));
    if (parsed.Positional.size() < 2)
        throw EUsageError(QStringLiteral("set: no NAME=VALUE given"));

    // Every value is checked before the file is touched.
    std::vector<std::pair<const TSetting *, QString>> assignments;
    for (const QString &arg : parsed.Positional.mid(1)) {
        const qsizetype eq = arg.indexOf(u'=');
        if (eq <= 0)
            throw EUsageError(QStringLiteral("'%1' is not NAME=VALUE").arg(arg));
        const TSetting &setting = SettingNamed(arg.left(eq));
        assignments.emplace_back(&setting, Parsed(setting, arg.mid(eq + 1)));
    }

    const TProjectLock lock(AbsolutePath(parsed.Positional.first()));
    const auto document = OpenDocument(parsed.Positional.first());
    for (const auto &[setting, value] : assignments)
        document->SetValue(*setting, value);
    document->Save();
    return ExitOk;
}

int GetCommand(const TCommandArgs &parsed, const TConsole &console)
{
    if (parsed.Positional.isEmpty())
        throw EUsageError(MissingProject(QStringLiteral("get")));
    std::vector<const TSetting *> settings;
    for (const QString &name : parsed.Positional.mid(1))
        settings.push_back(&SettingNamed(name));
    if (settings.empty()) {
        for (const TSetting &s : ProjectSettings())
            settings.push_back(&s);
    }

    const QString projectPath = parsed.Positional.first();
    const auto document = OpenDocument(projectPath);
    QString text;
    QJsonObject json;
    for (const TSetting *s : settings) {
        QString value;
        try {
            value = ShownSettingValue(document->Project(), *s);
        } catch (const EError &e) {
            throw EError(QStringLiteral("%1: %2: %3").arg(projectPath, QLatin1String(s->Name), e.Message()));
        }
        text += QLatin1String(s->Name) + u'=' + EscapeValue(value) + u'\n';
        json.insert(s->NameText(), JsonValue(*s, value));
    }
    if (parsed.Has("--json"))
        text = QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented));
    console.Print(text);
    return ExitOk;
}

int SettingsCommand(const TCommandArgs &parsed, const TConsole &console)
{
    std::vector<const TSetting *> settings;
    for (const QString &name : parsed.Positional)
        settings.push_back(&SettingNamed(name));
    if (settings.empty()) {
        for (const TSetting &s : ProjectSettings())
            settings.push_back(&s);
    }
    QString text;
    for (const TSetting *s : settings)
        text += s->NameText() + QStringLiteral(": ") + SettingSummary(*s) + u'\n';
    console.Print(text);
    return ExitOk;
}

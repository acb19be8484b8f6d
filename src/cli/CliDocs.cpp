/*
 * Generates the manual page in roff and completion scripts for bash, zsh and fish, all from the
 * command table and the settings table. The man page passes every text through Roff escaping and
 * sets synopses in bold and italics with RoffSynopsis. The three scripts share the data built by
 * OperandArms, OptionValueArms, OptionList and ValueNames: the kind of each command's positional
 * argument, which options take a value and of what kind, and what values each setting takes. Each
 * script's driver walks the words after the command, skips option values, counts positionals and
 * completes by the kind it then looks up.
 */
#include "cli/CliDocs.h"

#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "project/ProjectSettings.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// ------------------------------------------------------------------ man(7)

// Text for a man page line: backslashes and hyphens escaped, no line
// starting with a control character.
QString Roff(const QString &text)
{
    // A backslash becomes \e, roff's printable escape character, and a hyphen becomes \-, roff's
    // minus, so names such as --json print as typed. A leading dot or apostrophe would start a
    // request line, so the zero-width \& goes in front.
    QString result;
    result.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == u'\\')
            result += QLatin1String("\\e");
        else if (c == u'-')
            result += QLatin1String("\\-");
        else
            result += c;
    }
    if (result.startsWith(u'.') || result.startsWith(u'\''))
        result.prepend(QLatin1String("\\&"));
    return result;
}

// Roff text that may break after "/", ">", ";", "," and "=" too: some
// defaults are long runs of markup without a blank.
QString RoffBreakable(const QString &text)
{
    QString result = Roff(text);
    // \: is groff's zero-width break point. The lookahead adds it only where a non-blank follows,
    // so "a/b" becomes "a/\:b" while "a, b" is left alone, since it can already break at the
    // blank.
    static const QRegularExpression breaks(QStringLiteral("([/>;,=])(?=\\S)"));
    result.replace(breaks, QStringLiteral("\\1\\:"));
    return result;
}

// Words in capitals (PROJECT.lfp, FILE) in italics, the rest bold.
QString RoffSynopsis(const QString &text)
{
    QStringList out;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        QString w;
        bool italic = false;
        QString run;
        auto flush = [&]() {
            if (!run.isEmpty())
                w += (italic ? QLatin1String("\\fI") : QLatin1String("\\fB")) + Roff(run) + QLatin1String("\\fR");
            run.clear();
        };
        for (const QChar c : word) {
            // The characters []()|. end the current run and are set in the roman font. Each goes
            // through Roff alone, so a dot comes out as \&., which prints as a plain dot.
            const bool brackets = QStringLiteral("[]()|.").contains(c);
            if (brackets) {
                flush();
                w += Roff(QString(c));
                continue;
            }
            // Capitals make italic runs and other characters bold runs, each closed with \fR. A
            // digit continues an italic run but is bold on its own. So PROJECT.lfp gives
            // \fIPROJECT\fR, a dot and \fBlfp\fR; --target is one bold run; 0|90|180|270 gives
            // bold numbers between roman bars.
            const bool capital = c.isUpper() || (c.isDigit() && italic);
            if (!run.isEmpty() && capital != italic)
                flush();
            italic = capital;
            run += c;
        }
        flush();
        out << w;
    }
    return out.join(u' ');
}

QString HomeShortened(QString text)
{
    // Paths under the home folder of the user running the program come out as ~/, so the page does
    // not carry that user's folder. An empty home, or "/", is skipped; with "/" the pattern would
    // be "//".
    const QString home = QDir::homePath();
    if (!home.isEmpty() && home != QLatin1String("/"))
        text.replace(home + u'/', QStringLiteral("~/"));
    return text;
}

QString ManSection(const THelpSection &section)
{
    // The title goes to upper case, so "Exit status" becomes EXIT STATUS. A tab line becomes a
    // tagged paragraph (.TP) with its term in bold; any other line becomes a plain paragraph
    // (.PP).
    QString page = QStringLiteral(".SH ") + QString::fromLatin1(section.Title).toUpper() + u'\n';
    for (const QString &line : QString::fromUtf8(section.Text).split(u'\n')) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            page += QStringLiteral(".PP\n") + Roff(line) + u'\n';
        else
            page += QStringLiteral(".TP\n.B ") + Roff(line.left(tab)) + u'\n' + Roff(line.mid(tab + 1)) + u'\n';
    }
    return page;
}

// ------------------------------------------------------------- completion

const char *KindName(TArgKind kind)
{
    // Entries, Entry, Number and Text have no name of their own and fall through to "none", for
    // which the scripts offer nothing. The switch lists every enumerator without a default, so a
    // compiler can warn when one is added.
    switch (kind) {
    case TArgKind::Project:
        return "project";
    case TArgKind::NewProject:
        return "newproject";
    case TArgKind::Path:
        return "path";
    case TArgKind::Folder:
        return "folder";
    case TArgKind::File:
        return "file";
    case TArgKind::Setting:
        return "setting";
    case TArgKind::Assignment:
        return "assignment";
    case TArgKind::Template:
        return "template";
    case TArgKind::Command:
        return "command";
    case TArgKind::Choice:
        return "choice";
    case TArgKind::Entries:
    case TArgKind::Entry:
    case TArgKind::Number:
    case TArgKind::Text:
        break;
    }
    return "none";
}

// How completion treats an operand or an option's value: a kind, or
// "choice:a|b|c".
QString CompletionKind(TArgKind kind, const char *choices)
{
    // A Choice with a list becomes, for example, choice:overwrite|ask|skip|update, which each
    // script splits at "|". A Choice without a list comes out as plain "choice", which no script's
    // choice:* arm matches, so nothing is offered.
    if (kind == TArgKind::Choice && choices)
        return QStringLiteral("choice:") + QLatin1String(choices);
    return QLatin1String(KindName(kind));
}

QString ShellQuoted(const QString &text)
{
    // This is POSIX single quoting. Each ' inside becomes '\'' (close the quote, an escaped quote,
    // reopen), so it's becomes 'it'\''s'.
    QString t = text;
    t.replace(u'\'', QLatin1String("'\\''"));
    return u'\'' + t + u'\'';
}

QStringList SettingNames()
{
    QStringList names;
    for (const TSetting &s : ProjectSettings())
        names << s.NameText();
    return names;
}

// The names a setting's value takes: its list, or true and false.
QStringList ValueNames(const TSetting &s)
{
    // Enumerated settings offer their value names. Booleans offer true and false, which set
    // accepts besides -1 and 0. Any other kind offers nothing and gets no case arm in the scripts.
    if (s.IsEnumerated())
        return s.Values();
    if (s.Kind == TSettingKind::Boolean)
        return {QStringLiteral("true"), QStringLiteral("false")};
    return {};
}

QStringList CommandNames()
{
    QStringList names;
    for (const TCliCommand &c : CliCommands())
        names << c.NameText();
    return names;
}

// The shell functions' data, the same for every shell: case arms that set
// the kind of the operand at position n, the options of a command and
// whether an option takes a value.
struct TCaseArm
{
    // Pattern is "COMMAND POSITION" or "COMMAND --option"; Value is the kind from CompletionKind.
    // Each script writes the pattern as a case pattern and the kind as what that arm prints or
    // stores.
    QString Pattern;
    QString Value;
};

// "COMMAND N" for the operand at position N; "COMMAND *" for a repeating
// last operand (the arms before it take the earlier positions).
QList<TCaseArm> OperandArms()
{
    QList<TCaseArm> arms;
    for (const TCliCommand &c : CliCommands()) {
        for (size_t i = 0; i < c.Operands.size(); ++i) {
            // Positions count from 0 at the first word after the command. For new the arms are
            // "new 0" → newproject and "new *" → path; set gives "set 0" → project and "set *" →
            // assignment. A case takes the first arm that matches, and the fixed positions come
            // first, so they win over the repeating one. A position past the last operand of a
            // command without Repeats matches no arm and gets none.
            const bool repeats = c.Repeats && i + 1 == c.Operands.size();
            arms.append({c.NameText() + u' ' + (repeats ? QStringLiteral("*") : QString::number(i)),
                         CompletionKind(c.Operands[i].Kind, c.Operands[i].Choices)});
        }
    }
    return arms;
}

QList<TCaseArm> OptionValueArms()
{
    QList<TCaseArm> arms;
    for (const TCliCommand &c : CliCommands()) {
        for (const TCliOption &o : c.Options) {
            // Only options with a value get an arm: "build --existing" gives
            // choice:overwrite|ask|skip|update and "build --jobs" gives none. The scripts use the
            // match itself as well as the kind. A word that matches means the next word is its
            // value and is not counted as a positional. A flag matches nothing and falls to the
            // return 1 arm.
            if (o.ValueName)
                arms.append({c.NameText() + u' ' + QLatin1String(o.Name), CompletionKind(o.ValueKind, o.Choices)});
        }
    }
    return arms;
}

QString OptionList(const TCliCommand &c)
{
    QStringList names;
    for (const TCliOption &o : c.Options)
        names << QLatin1String(o.Name);
    // Every command's list gets --help added: remove gives "--missing --help", and templates gives
    // "--help" alone.
    names << QStringLiteral("--help");
    return names.join(u' ');
}

} // namespace

QString ManPage()
{
    QString page;
    page += QStringLiteral(".\\\" The manual page of lumafold, made from its command and settings tables.\n");
    // The version macro comes from the build; the date field of .TH is left empty.
    page += QStringLiteral(".TH LUMAFOLD 1 \"\" \"Lumafold ") + QLatin1String(LUMAFOLD_VERSION) +
            QStringLiteral("\" \"User Commands\"\n");
    // Ragged right: some defaults are long words of markup.
    page += QStringLiteral(".ad l\n.nh\n");
    page += QStringLiteral(".SH NAME\nlumafold \\- turn photos and movies into a static web gallery\n");
    page += QStringLiteral(".SH SYNOPSIS\n.B lumafold\n[\\fIPROJECT.lfp\\fR]\n");
    // Each command gets its own synopsis line, separated by .br and set by RoffSynopsis as in the
    // command list below.
    for (const TCliCommand &c : CliCommands())
        page += QStringLiteral(".br\n.B lumafold\n") + RoffSynopsis(c.NameText() + u' ' + QLatin1String(c.Usage)) +
                u'\n';
    page += QStringLiteral(".br\n.B lumafold\n\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n");
    page += QStringLiteral(
        ".SH DESCRIPTION\n"
        "Lumafold turns photos and movies into a static web gallery: resized output images and thumbnails, "
        "thumbnail index pages, one page per picture or a slideshow, and a style sheet, all in one target folder "
        "that any web server can serve. A gallery is described by a project file (\\fI.lfp\\fR), which holds the "
        "list of files with their descriptions, rotations and flips, and every setting.\n"
        ".PP\n"
        "Without arguments, or with the name of one project file, \\fBlumafold\\fR opens the desktop window. Any "
        "other arguments are one of the commands below, which need no display.\n");
    page += QStringLiteral(".SH COMMANDS\n");
    for (const TCliCommand &c : CliCommands()) {
        page += QStringLiteral(".TP\n") + RoffSynopsis(c.NameText() + u' ' + QLatin1String(c.Usage)) + u'\n';
        // Help paragraphs split at a blank line, and simplified() joins each into one line. The
        // first follows the .TP tag; later ones start with .IP, so they keep the same indent.
        const QStringList paragraphs = QString::fromUtf8(c.Help).split(QStringLiteral("\n\n"));
        for (qsizetype i = 0; i < paragraphs.size(); ++i)
            page += (i > 0 ? QStringLiteral(".IP\n") : QString()) + Roff(paragraphs.at(i).simplified()) + u'\n';
        if (c.Options.empty())
            continue;
        // .RS and .RE indent the command's options as a nested list of tagged paragraphs under its
        // entry.
        page += QStringLiteral(".RS\n");
        for (const TCliOption &o : c.Options) {
            QString head = QStringLiteral("\\fB") + Roff(QLatin1String(o.Name)) + QStringLiteral("\\fR");
            if (o.ValueName)
                head += u' ' + (o.Choices ? RoffSynopsis(QString::fromLatin1(o.Choices))
                                          : QStringLiteral("\\fI") + Roff(QLatin1String(o.ValueName)) +
                                                QStringLiteral("\\fR"));
            page += QStringLiteral(".TP\n") + head + u'\n' + Roff(QString::fromUtf8(o.Help)) + u'\n';
        }
        page += QStringLiteral(".RE\n");
    }
    page += QStringLiteral(".SH OPTIONS\n");
    for (const TGlobalOption &o : GlobalOptions())
        page += QStringLiteral(".TP\n.B ") + Roff(QLatin1String(o.Name)) + u'\n' + Roff(QString::fromUtf8(o.Help)) +
                u'\n';
    for (const THelpSection &s : HelpSections())
        page += ManSection(s);

    page += QStringLiteral(
        ".SH SETTINGS\n"
        "Every setting of a project, by the name the project file and the commands \\fBset\\fR, \\fBget\\fR and "
        "\\fBsettings\\fR use, in the order of the project file: what it does, its range or the names of its "
        "values, and the value a new project starts with.\n");
    // Each summary has its home paths shortened first and is then escaped, with break points
    // added, by RoffBreakable.
    for (const TSetting &s : ProjectSettings())
        page += QStringLiteral(".TP\n.B ") + Roff(s.NameText()) + u'\n' + RoffBreakable(HomeShortened(SettingSummary(s))) +
                u'\n';
    // This text does not pass through Roff, so its hyphens are written as \- by hand.
    page += QStringLiteral(
        ".SH FILES\n"
        ".TP\n.I /usr/share/lumafold/templates.dat\n"
        "The colour templates shipped with the program; the window keeps the user's own in "
        "\\fI~/.local/share/Orvanta/Lumafold/templates.dat\\fR, which \\fBtemplates\\fR and \\fBtemplate\\fR read "
        "when it exists.\n"
        ".TP\n.I /usr/share/lumafold/masks/\n"
        "The frame masks that \\fBImageFrameFile\\fR names.\n"
        ".TP\n.I /usr/share/lumafold/help/\n"
        "The help pages the window shows.\n"
        ".TP\n.I ~/.config/Orvanta/\n"
        "Recent projects and the last folders used.\n"
        ".SH EXAMPLES\n"
        ".nf\n"
        "lumafold new holiday.lfp \\-\\-target ~/public_html/holiday ~/Pictures/holiday\n"
        "lumafold describe holiday.lfp 3 \"At the lake\"\n"
        "lumafold rotate holiday.lfp \"IMG_004?.jpg\" 90\n"
        "lumafold set holiday.lfp ImageResizeMethod=Lanczos3 ThumbWidth=160\n"
        "lumafold build holiday.lfp\n"
        ".fi\n");
    return page;
}

QString BashCompletion()
{
    QString s;
    s += QStringLiteral("# bash completion for lumafold, made from its command and settings tables.\n\n");
    // The names sit blank-separated inside one single-quoted word, and compgen -W splits them
    // again in the driver.
    s += QStringLiteral("_lumafold_commands=") + ShellQuoted(CommandNames().join(u' ')) + u'\n';
    s += QStringLiteral("_lumafold_settings=") + ShellQuoted(SettingNames().join(u' ')) + QStringLiteral("\n\n");

    s += QStringLiteral("# The names a setting's value takes, one a line.\n_lumafold_values()\n{\n    case $1 in\n");
    // One arm per setting that has value names, printing them one per line. The driver reads them
    // with IFS set to a newline, so a value may hold blanks.
    for (const TSetting &setting : ProjectSettings()) {
        const QStringList values = ValueNames(setting);
        if (values.isEmpty())
            continue;
        QStringList quoted;
        for (const QString &v : values)
            quoted << ShellQuoted(v);
        s += QStringLiteral("    ") + setting.NameText() + QStringLiteral(") printf '%s\\n' ") + quoted.join(u' ') +
             QStringLiteral(" ;;\n");
    }
    s += QStringLiteral("    esac\n}\n\n");

    s += QStringLiteral("# A command's options.\n_lumafold_options()\n{\n    case $1 in\n");
    for (const TCliCommand &c : CliCommands())
        s += QStringLiteral("    ") + c.NameText() + QStringLiteral(") echo ") + ShellQuoted(OptionList(c)) +
             QStringLiteral(" ;;\n");
    s += QStringLiteral("    esac\n}\n\n");

    // The driver checks the exit status. 0 means the option takes a value, so the next word is
    // skipped as that value; flags and unknown options reach return 1.
    s += QStringLiteral("# What an option's value is, for options that take one.\n_lumafold_option_value()\n{\n"
                        "    case \"$1 $2\" in\n");
    for (const TCaseArm &arm : OptionValueArms())
        s += QStringLiteral("    ") + ShellQuoted(arm.Pattern) + QStringLiteral(") echo ") + ShellQuoted(arm.Value) +
             QStringLiteral(" ;;\n");
    s += QStringLiteral("    *) return 1 ;;\n    esac\n}\n\n");

    s += QStringLiteral("# What the command's operand at position $2 (from 0) is.\n_lumafold_operand()\n{\n"
                        "    case \"$1 $2\" in\n");
    for (const TCaseArm &arm : OperandArms()) {
        QString pattern = arm.Pattern;
        // "new *": any position after the fixed ones.
        if (pattern.endsWith(u'*'))
            s += QStringLiteral("    ") + ShellQuoted(pattern.chopped(1)) + QStringLiteral("*) echo ") +
                 ShellQuoted(arm.Value) + QStringLiteral(" ;;\n");
        else
            s += QStringLiteral("    ") + ShellQuoted(pattern) + QStringLiteral(") echo ") + ShellQuoted(arm.Value) +
                 QStringLiteral(" ;;\n");
    }
    s += QStringLiteral("    *) echo none ;;\n    esac\n}\n\n");

    // The driver re-reads the line up to the cursor. It counts positional words after the command,
    // skipping option values and counting every word after -- as positional, then completes the
    // current word by the kind of that position or pending option. The first word after the
    // program name offers the commands, --help, --version and project files.
    s += QStringLiteral(R"BASH(# Sets COMPREPLY to the lines of $1 that begin with $2, each quoted for the
# shell, with $3 before each.
_lumafold_reply()
{
    local IFS=$'\n' item
    local -a found
    found=($(compgen -W "$1" -- "$2"))
    COMPREPLY=()
    for item in "${found[@]}"; do
        COMPREPLY+=("$3$(printf '%q' "$item")")
    done
}

_lumafold()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    # The words up to the cursor as the command sees them: bash splits
    # NAME=VALUE at "=", the command does not.
    local line=${COMP_LINE:0:COMP_POINT}
    local -a words
    read -ra words <<< "$line"
    [[ -z $line || $line == *[[:space:]] ]] && words+=("")
    local word=${words[${#words[@]}-1]}
    COMPREPLY=()

    if (( ${#words[@]} <= 2 )); then
        local IFS=$' \n'
        COMPREPLY=($(compgen -W "$_lumafold_commands --help --version" -- "$word"))
        COMPREPLY+=($(compgen -f -X '!*.lfp' -- "$word"))
        return
    fi

    local command=${words[1]} i w pending= ended= n=0 kind
    for (( i = 2; i < ${#words[@]} - 1; i++ )); do
        w=${words[i]}
        if [[ -n $pending ]]; then
            pending=
        elif [[ -z $ended && $w == -- ]]; then
            ended=1
        elif [[ -z $ended && $w == -?* ]]; then
            [[ $w != *=* ]] && _lumafold_option_value "$command" "$w" > /dev/null && pending=$w
        else
            (( n++ ))
        fi
    done

    if [[ -n $pending ]]; then
        kind=$(_lumafold_option_value "$command" "$pending")
    elif [[ -z $ended && $word == -* ]]; then
        local IFS=$' \n'
        COMPREPLY=($(compgen -W "$(_lumafold_options "$command")" -- "$word"))
        return
    else
        kind=$(_lumafold_operand "$command" "$n")
    fi

    local IFS=$' \n'
    case $kind in
    project)
        compopt -o filenames 2> /dev/null
        COMPREPLY=($(compgen -f -X '!*.[lL][fF][pP]' -- "$cur") $(compgen -d -- "$cur"))
        ;;
    newproject | file | path)
        compopt -o filenames 2> /dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
        ;;
    folder)
        compopt -o filenames 2> /dev/null
        COMPREPLY=($(compgen -d -- "$cur"))
        ;;
    setting)
        COMPREPLY=($(compgen -W "$_lumafold_settings" -- "$cur"))
        ;;
    assignment)
        if [[ $word == *=* ]]; then
            local name=${word%%=*} prefix=
            # Without "=" among the word breaks, the word is NAME=VALUE.
            [[ $cur == "$word" ]] && prefix="$name="
            _lumafold_reply "$(_lumafold_values "$name")" "${word#*=}" "$prefix"
        else
            local -a names
            names=($(compgen -W "$_lumafold_settings" -- "$word"))
            COMPREPLY=("${names[@]/%/=}")
            compopt -o nospace 2> /dev/null
        fi
        ;;
    template)
        _lumafold_reply "$(lumafold templates 2> /dev/null)" "$cur" ""
        ;;
    command)
        COMPREPLY=($(compgen -W "$_lumafold_commands" -- "$cur"))
        ;;
    choice:*)
        local choices=${kind#choice:}
        COMPREPLY=($(compgen -W "${choices//|/ }" -- "$cur"))
        ;;
    esac
}

complete -F _lumafold lumafold
)BASH");
    return s;
}

QString ZshCompletion()
{
    QString s;
    s += QStringLiteral("#compdef lumafold\n# zsh completion for lumafold, made from its command and settings "
                        "tables.\n\n");
    // Unlike the bash functions, these set reply or REPLY instead of printing, so the driver reads
    // them without a subshell.
    s += QStringLiteral("_lumafold_values()\n{\n    case $1 in\n");
    for (const TSetting &setting : ProjectSettings()) {
        const QStringList values = ValueNames(setting);
        if (values.isEmpty())
            continue;
        QStringList quoted;
        for (const QString &v : values)
            quoted << ShellQuoted(v);
        s += QStringLiteral("    ") + setting.NameText() + QStringLiteral(") reply=(") + quoted.join(u' ') +
             QStringLiteral(") ;;\n");
    }
    s += QStringLiteral("    *) reply=() ;;\n    esac\n}\n\n");

    s += QStringLiteral("_lumafold_options()\n{\n    case $1 in\n");
    for (const TCliCommand &c : CliCommands())
        s += QStringLiteral("    ") + c.NameText() + QStringLiteral(") reply=(") + OptionList(c) +
             QStringLiteral(") ;;\n");
    s += QStringLiteral("    *) reply=() ;;\n    esac\n}\n\n");

    s += QStringLiteral("_lumafold_option_value()\n{\n    case \"$1 $2\" in\n");
    for (const TCaseArm &arm : OptionValueArms())
        s += QStringLiteral("    ") + ShellQuoted(arm.Pattern) + QStringLiteral(") REPLY=") + ShellQuoted(arm.Value) +
             QStringLiteral(" ;;\n");
    s += QStringLiteral("    *) return 1 ;;\n    esac\n}\n\n");

    s += QStringLiteral("_lumafold_operand()\n{\n    case \"$1 $2\" in\n");
    for (const TCaseArm &arm : OperandArms()) {
        // Here too the prefix is quoted and the star stays bare, so it works as a pattern.
        const QString pattern = arm.Pattern.endsWith(u'*') ? ShellQuoted(arm.Pattern.chopped(1)) + u'*'
                                                           : ShellQuoted(arm.Pattern);
        s += QStringLiteral("    ") + pattern + QStringLiteral(") REPLY=") + ShellQuoted(arm.Value) +
             QStringLiteral(" ;;\n");
    }
    s += QStringLiteral("    *) REPLY=none ;;\n    esac\n}\n\n");

    s += QStringLiteral("_lumafold_commands=(\n");
    for (const TCliCommand &c : CliCommands())
        s += QStringLiteral("    ") + ShellQuoted(c.NameText() + u':' + QLatin1String(c.Summary)) + u'\n';
    s += QStringLiteral(")\n_lumafold_settings=(") + SettingNames().join(u' ') + QStringLiteral(")\n\n");

    // Indices in words start at 1 with the program name, so the command is words[2] and its
    // arguments start at 3. The loop stops before CURRENT, the word being completed.
    s += QStringLiteral(R"ZSH(_lumafold()
{
    if (( CURRENT == 2 )); then
        _describe -t commands 'lumafold command' _lumafold_commands
        _files -g '*.lfp'
        return
    fi
    local command=$words[2] w pending= ended= kind
    integer i n=0
    for (( i = 3; i < CURRENT; i++ )); do
        w=$words[i]
        if [[ -n $pending ]]; then
            pending=
        elif [[ -z $ended && $w == -- ]]; then
            ended=1
        elif [[ -z $ended && $w == -?* ]]; then
            [[ $w != *=* ]] && _lumafold_option_value $command $w && pending=$w
        else
            (( n++ ))
        fi
    done
    if [[ -n $pending ]]; then
        _lumafold_option_value $command $pending
        kind=$REPLY
    elif [[ -z $ended && $PREFIX == -* ]]; then
        _lumafold_options $command
        compadd -a reply
        return
    else
        _lumafold_operand $command $n
        kind=$REPLY
    fi
    case $kind in
    project) _files -g '*.(#i)lfp' ;;
    newproject|file|path) _files ;;
    folder) _files -/ ;;
    setting) compadd -a _lumafold_settings ;;
    assignment)
        if [[ $PREFIX == *=* ]]; then
            _lumafold_values ${PREFIX%%=*}
            compset -P '*='
            compadd -a reply
        else
            compadd -S '=' -a _lumafold_settings
        fi
        ;;
    template) compadd -- ${(f)"$(lumafold templates 2>/dev/null)"} ;;
    command) compadd -- ${_lumafold_commands%%:*} ;;
    choice:*) compadd -- ${(s:|:)kind#choice:} ;;
    esac
}

_lumafold "$@"
)ZSH");
    return s;
}

QString FishCompletion()
{
    QString s;
    s += QStringLiteral("# fish completion for lumafold, made from its command and settings tables.\n\n");
    // The switch has no default arm, so a setting without value names prints nothing.
    s += QStringLiteral("function __lumafold_values\n    switch $argv[1]\n");
    for (const TSetting &setting : ProjectSettings()) {
        const QStringList values = ValueNames(setting);
        if (values.isEmpty())
            continue;
        QStringList quoted;
        for (const QString &v : values)
            quoted << ShellQuoted(v);
        s += QStringLiteral("        case ") + setting.NameText() + QStringLiteral("\n            printf '%s\\n' ") +
             quoted.join(u' ') + u'\n';
    }
    s += QStringLiteral("    end\nend\n\n");

    s += QStringLiteral("function __lumafold_option_value\n    switch \"$argv[1] $argv[2]\"\n");
    for (const TCaseArm &arm : OptionValueArms())
        s += QStringLiteral("        case ") + ShellQuoted(arm.Pattern) + QStringLiteral("\n            echo ") +
             ShellQuoted(arm.Value) + u'\n';
    // A quoted '*' is fish's catch-all case. Returning 1 marks a flag or an unknown option, as in
    // the other two scripts.
    s += QStringLiteral("        case '*'\n            return 1\n    end\nend\n\n");

    // fish's case takes its wildcards inside the quotes.
    s += QStringLiteral("function __lumafold_operand\n    switch \"$argv[1] $argv[2]\"\n");
    for (const TCaseArm &arm : OperandArms()) {
        s += QStringLiteral("        case ") + ShellQuoted(arm.Pattern) + QStringLiteral("\n            echo ") + ShellQuoted(arm.Value) +
             u'\n';
    }
    s += QStringLiteral("        case '*'\n            echo none\n    end\nend\n\n");

    s += QStringLiteral("set -g __lumafold_settings ") + SettingNames().join(u' ') + QStringLiteral("\n\n");

    // Unlike bash and zsh, this function offers nothing while the current word starts with a dash;
    // option names come from the complete -l lines written below.
    s += QStringLiteral(R"FISH(function __lumafold_complete
    set -l tokens (commandline -opc)
    set -l cur (commandline -ct)
    set -l command $tokens[2]
    set -l pending
    set -l ended
    set -l n 0
    for w in $tokens[3..-1]
        if test -n "$pending"
            set pending
        else if test -z "$ended"; and test "$w" = --
            set ended 1
        else if test -z "$ended"; and string match -qr -- '^-.' $w
            if not string match -q -- '*=*' $w; and __lumafold_option_value $command $w >/dev/null
                set pending $w
            end
        else
            set n (math $n + 1)
        end
    end
    set -l kind
    if test -n "$pending"
        set kind (__lumafold_option_value $command $pending)
    else if test -z "$ended"; and string match -qr -- '^-' $cur
        return
    else
        set kind (__lumafold_operand $command $n)
    end
    switch $kind
        case project
            __fish_complete_suffix .lfp
        case newproject file path
            __fish_complete_path $cur
        case folder
            __fish_complete_directories $cur
        case setting
            printf '%s\n' $__lumafold_settings
        case assignment
            if string match -q -- '*=*' $cur
                set -l name (string split -m 1 = -- $cur)[1]
                for value in (__lumafold_values $name)
                    echo "$name=$value"
                end
            else
                printf '%s=\n' $__lumafold_settings
            end
        case template
            lumafold templates 2>/dev/null
        case command
)FISH");
    // The raw text stops right after case command, so the command names, taken from the table, are
    // written as that arm's body.
    s += QStringLiteral("            printf '%s\\n' ") + CommandNames().join(u' ') + u'\n';
    // complete -f turns off fish's own file completion, so file names appear only where a kind
    // calls fish's path helpers.
    s += QStringLiteral(R"FISH(        case 'choice:*'
            string split '|' -- (string replace 'choice:' '' -- $kind)
    end
end

complete -c lumafold -f
)FISH");
    // Before a command is given, each command name is offered with its summary as the description.
    for (const TCliCommand &c : CliCommands())
        s += QStringLiteral("complete -c lumafold -n __fish_use_subcommand -a ") + c.NameText() +
             QStringLiteral(" -d ") + ShellQuoted(QLatin1String(c.Summary)) + u'\n';
    s += QStringLiteral("complete -c lumafold -n __fish_use_subcommand -l version -d 'show the version'\n");
    s += QStringLiteral("complete -c lumafold -s h -l help -d 'show help'\n");
    for (const TCliCommand &c : CliCommands()) {
        for (const TCliOption &o : c.Options) {
            // -l wants the long name without dashes, so Name + 2 skips the leading "--" that every
            // option in the table has.
            s += QStringLiteral("complete -c lumafold -n '__fish_seen_subcommand_from ") + c.NameText() +
                 QStringLiteral("' -l ") + QLatin1String(o.Name + 2);
            // -x -a requires a value from the listed choices with file names off; -r -F requires a
            // value with file names forced on. Other valued options get -x alone, and flags get
            // neither.
            if (o.Choices)
                s += QStringLiteral(" -x -a ") + ShellQuoted(QString::fromLatin1(o.Choices).replace(u'|', u' '));
            else if (o.ValueKind == TArgKind::Folder || o.ValueKind == TArgKind::File)
                s += QStringLiteral(" -r -F");
            else if (o.ValueName)
                s += QStringLiteral(" -x");
            // The description is the help up to its first full stop, e.g. "Print JSON for scripts
            // instead of text".
            s += QStringLiteral(" -d ") + ShellQuoted(QString::fromUtf8(o.Help).section(u'.', 0, 0)) + u'\n';
        }
    }
    // Once a command has been given, every further word is completed by __lumafold_complete.
    s += QStringLiteral("complete -c lumafold -n 'not __fish_use_subcommand' -a '(__lumafold_complete)'\n");
    return s;
}

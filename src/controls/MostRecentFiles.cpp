/*
 * Keeps a list of at most fMaxFiles paths, newest first, and mirrors it as numbered actions in an
 * owner menu and optionally in a second pop-up menu. Every setter that changes what is shown calls
 * RebuildMenu, which deletes the tagged actions and inserts fresh ones, so an action from
 * EntryAction must not be kept across changes. Setting a non-blank RegistryPath loads the list
 * from that settings group, and destruction saves it there. A click on an entry either moves an
 * existing file to the top and emits menuClicked, or reports a missing file and drops it.
 */
#include "controls/MostRecentFiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMetaMethod>
#include <QSettings>

#include <algorithm>

namespace {

QString ValueName(int number)
{
    // For example, 3 gives "MRU3".
    return QStringLiteral("MRU") + QString::number(number);
}

} // namespace

TMostRecentFiles::TMostRecentFiles(QObject *parent)
    : QObject(parent)
{}

TMostRecentFiles::~TMostRecentFiles()
{
    // A blank or whitespace-only path means no group was set, so nothing is written.
    if (!fRegistryPath.trimmed().isEmpty())
        Save();
}

void TMostRecentFiles::SetMaxFiles(int value)
{
    // For example, 12 becomes 8 and 0 becomes 1; shrinking drops the oldest files from the end.
    fMaxFiles = std::clamp(value, 1, 8);
    while (fFileList.size() > fMaxFiles)
        fFileList.removeLast();
    RebuildMenu();
}

void TMostRecentFiles::SetShowFullPath(bool value)
{
    fShowFullPath = value;
    RebuildMenu();
}

void TMostRecentFiles::SetOwnerMenuItem(QMenu *menu)
{
    fOwnerMenuItem = menu;
    RebuildMenu();
}

void TMostRecentFiles::SetOwnerMenu(QMenu *menu)
{
    fOwnerMenu = menu;
    RebuildMenu();
}

void TMostRecentFiles::SetMenuPosition(int value)
{
    fMenuPosition = std::max(0, value);
    RebuildMenu();
}

void TMostRecentFiles::SetRegistryPath(const QString &path)
{
    fRegistryPath = path;
    // A blank path loads nothing and leaves the list as it is.
    if (!fRegistryPath.trimmed().isEmpty())
        Load();
}

void TMostRecentFiles::Load()
{
    fFileList.clear();
    QSettings settings;
    settings.beginGroup(fRegistryPath);
    for (int i = 1; i <= fMaxFiles; ++i) {
        const QString name = ValueName(i);
        // The first absent key ends the list, while blank values are skipped and reading goes on.
        if (!settings.contains(name))
            break;
        const QString file = settings.value(name).toString();
        if (file.trimmed().isEmpty())
            continue;
        // Missing files are dropped only when fRemoveMissingFiles is set.
        if (fRemoveMissingFiles && !QFileInfo::exists(file))
            continue;
        fFileList << file;
    }
    RebuildMenu();
}

void TMostRecentFiles::Save() const
{
    QSettings settings;
    if (!settings.isWritable())
        return;
    settings.beginGroup(fRegistryPath);
    // value(i - 1) gives an empty string past the list's end, so unused slots are written as
    // blanks: a list of two with a maximum of 4 writes MRU3 and MRU4 empty, and Load then skips
    // them.
    for (int i = 1; i <= fMaxFiles; ++i)
        settings.setValue(ValueName(i), fFileList.value(i - 1));
}

bool TMostRecentFiles::AddFile(const QString &fileName)
{
    if (!fOwnerMenuItem)
        return false;
    const auto found = std::find_if(fFileList.cbegin(), fFileList.cend(),
                                    [&](const QString &f) { return f.compare(fileName, Qt::CaseInsensitive) == 0; });
    if (found != fFileList.cend()) {
        // A file already at the top keeps its stored spelling.
        if (found == fFileList.cbegin())
            return false;
        fFileList.removeAt(found - fFileList.cbegin());
    }
    fFileList.prepend(fileName);
    while (fFileList.size() > fMaxFiles)
        fFileList.removeLast();
    RebuildMenu();
    return false;
}

QList<QAction *> TMostRecentFiles::Entries() const
{
    QList<QAction *> entries;
    if (!fOwnerMenuItem)
        return entries;
    const QList<QAction *> actions = fOwnerMenuItem->actions();
    for (QAction *a : actions) {
        if (a->data().toInt() == EntryTag && !a->isSeparator())
            entries << a;
    }
    return entries;
}

QAction *TMostRecentFiles::EntryAction(int index) const
{
    return Entries().value(index);
}

void TMostRecentFiles::RebuildMenu()
{
    if (!fOwnerMenuItem)
        return;
    QMenu *owner = fOwnerMenuItem;
    const QList<QAction *> old = owner->actions();
    for (QAction *a : old) {
        if (a->data().toInt() == EntryTag) {
            owner->removeAction(a);
            // deleteLater, not delete: this runs from an entry's own triggered handler through
            // ClickEntry, and deleting the sender during its signal would free it while it is
            // still in use.
            a->deleteLater();
        }
    }
    if (fOwnerMenu) {
        const QList<QAction *> popup = fOwnerMenu->actions();
        // The pop-up is emptied entirely, but only actions this object owns are deleted.
        for (QAction *a : popup) {
            fOwnerMenu->removeAction(a);
            if (a->parent() == this)
                a->deleteLater();
        }
    }
    // The owner menu's own item is disabled while the list is empty.
    owner->menuAction()->setEnabled(!fFileList.isEmpty());
    if (fFileList.isEmpty())
        return;

    // QList::value gives nullptr past the end, and inserting before nullptr appends. The pop-up
    // was emptied above and holds no more actions than have been inserted since, so there every
    // action is appended, in order.
    auto insertAt = [&](QAction *action, int index) {
        const QList<QAction *> current = owner->actions();
        owner->insertAction(current.value(index), action);
        if (fOwnerMenu) {
            const QList<QAction *> popup = fOwnerMenu->actions();
            fOwnerMenu->insertAction(popup.value(index), action);
        }
    };
    auto separator = [this] {
        auto *s = new QAction(this);
        s->setSeparator(true);
        s->setData(EntryTag);
        return s;
    };

    // The position is capped at the menu's end: 10 in a six-item menu becomes 6.
    int position = std::min<int>(fMenuPosition, int(owner->actions().size()));
    // A separator goes before the block unless the block is at the top or already follows one.
    if (position > 0 && !owner->actions().at(position - 1)->isSeparator())
        insertAt(separator(), position++);
    for (qsizetype i = 0; i < fFileList.size(); ++i) {
        const QString &file = fFileList.at(i);
        QString shown = fShowFullPath ? file : QFileInfo(file).fileName();
        // An "&" in a path is shown, not taken as the entry's access key.
        shown.replace(u'&', QStringLiteral("&&"));
        // The number becomes the access key, so a file "a&b.lfp" shown second reads "&2
        // a&&b.lfp".
        auto *entry = new QAction(QStringLiteral("&%1  %2").arg(i + 1).arg(shown), this);
        entry->setData(EntryTag);
        entry->setToolTip(file);
        connect(entry, &QAction::triggered, this, [this, entry] { ClickEntry(int(Entries().indexOf(entry))); });
        insertAt(entry, position++);
    }
    const QList<QAction *> after = owner->actions();
    // A separator goes after the block unless the block ends the menu or is already followed by
    // one.
    if (position < after.size() && !after.at(position)->isSeparator())
        insertAt(separator(), position);
}

void TMostRecentFiles::ClickEntry(int index)
{
    if (index < 0 || index >= fFileList.size())
        return;
    const QString file = fFileList.at(index);
    if (QFileInfo::exists(file)) {
        // An existing file moves to the top; at index 0 the menu stays as it is.
        if (index != 0) {
            fFileList.move(index, 0);
            RebuildMenu();
        }
        Q_EMIT menuClicked(file);
        return;
    }
    // The message box appears only when nothing is connected to fileNotExist.
    if (isSignalConnected(QMetaMethod::fromSignal(&TMostRecentFiles::fileNotExist))) {
        Q_EMIT fileNotExist(file);
    } else {
        QMessageBox::information(fOwnerMenuItem ? fOwnerMenuItem->parentWidget() : nullptr,
                                 QCoreApplication::applicationName(),
                                 QStringLiteral("The file ...\n\"%1\"\nno longer exists.").arg(file));
    }
    // The missing file is dropped after it has been reported.
    fFileList.removeAt(index);
    RebuildMenu();
}

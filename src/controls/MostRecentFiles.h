#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QAction;

// The list of recently used project files: shown as numbered entries of a
// menu ("&1  /path/to/file.lfp"), most recent first, and kept in the
// per-user settings under a group of its own as "MRU1", "MRU2", ... The
// list is read when the group is set and written when the list is
// destroyed.
class TMostRecentFiles : public QObject
{
    Q_OBJECT

public:
    // Menu entries carry this tag, so the list finds its own among the
    // owner menu's other items.
    static constexpr int EntryTag = 0xBAD1DEA;

    explicit TMostRecentFiles(QObject *parent = nullptr);
    // Saves the list when a settings group is set; errors are ignored.
    ~TMostRecentFiles() override;

    int MaxFiles() const { return fMaxFiles; }
    // Kept between 1 and 8; rebuilds the menu.
    void SetMaxFiles(int value);
    bool ShowFullPath() const { return fShowFullPath; }
    void SetShowFullPath(bool value);
    // The menu whose items show the entries, not owned.
    QMenu *OwnerMenuItem() const { return fOwnerMenuItem; }
    void SetOwnerMenuItem(QMenu *menu);
    // An optional pop-up menu that gets a copy of every entry, not owned.
    QMenu *OwnerMenu() const { return fOwnerMenu; }
    void SetOwnerMenu(QMenu *menu);
    int MenuPosition() const { return fMenuPosition; }
    void SetMenuPosition(int value);
    bool RemoveMissingFiles() const { return fRemoveMissingFiles; }
    void SetRemoveMissingFiles(bool value) { fRemoveMissingFiles = value; }

    // The settings group that stores the list; setting it loads the list.
    const QString &RegistryPath() const { return fRegistryPath; }
    void SetRegistryPath(const QString &path);

    const QStringList &FileList() const { return fFileList; }

    // Puts a file at the top (a file already listed in another letter case
    // moves there as now given; one already at the top stays as it is).
    // Nothing happens without an owner menu. Always returns false.
    bool AddFile(const QString &fileName);

    void Load();
    void Save() const;

    // The menu entry of the file at index, or nullptr.
    QAction *EntryAction(int index) const;
    // What a click on the entry at index does.
    void ClickEntry(int index);

Q_SIGNALS:
    // An entry whose file exists was clicked; it is now at the top.
    void menuClicked(const QString &fileName);
    // An entry whose file is missing was clicked; it has been dropped.
    void fileNotExist(const QString &fileName);

private:
    void RebuildMenu();
    QList<QAction *> Entries() const;

    int fMaxFiles = 4;
    int fMenuPosition = 0;
    QPointer<QMenu> fOwnerMenuItem;
    QPointer<QMenu> fOwnerMenu;
    QString fRegistryPath;
    bool fShowFullPath = true;
    QStringList fFileList;
    bool fRemoveMissingFiles = true;
};

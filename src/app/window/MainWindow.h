#pragma once

#include "app/dialogs/Dialogs.h"
#include "builder/BuildCommand.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class TBuildPage;
class TBuildRunner;
class TFilesPage;
class TFileSizes;
class THelp;
class TInstanceFiles;
class TMostRecentFiles;
class TProjectCommands;
class TProjectDocument;
class TProjectHistory;
class TSettingBindings;
class TTemplateCommands;
class TThumbnailPreview;
class TThumbnailsPage;

// The main window: tool bar, navigation bar, the six pages with their
// sub-pages, menus and status bar. It owns the open project (a
// TProjectDocument) and everything that works on it from the window: the
// project commands, the builds, help, the recent projects.
//
// Page indices (the navigation buttons' and Design menu's tags): 0 Files,
// 1 Image and Video Pages, 2 Thumbnail Pages, 3 Gallery Settings,
// 4 Output, 5 Build Gallery.
//
// Its pages, menus and actions are its own; from outside they are found as
// a screen reader finds them, by their object names ("FilesTabSheet",
// "PageControl", "Design1", "NewProject1", "Undo1", ...).
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    enum TPage { FilesPageIndex, ImagesPageIndex, ThumbsPageIndex, GalleryPageIndex, OutputPageIndex, BuildPageIndex };

    // dialogs: how the window asks and shows (the desktop's when null).
    explicit TMainForm(std::unique_ptr<TDialogs> dialogs = nullptr, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Start-up, once the window exists: a new project with its defaults,
    // then fileName, when given, opened as Open Project opens it.
    void Start(const QString &fileName = QString());

    TProjectDocument &Document() const { return *fDocument; }
    TDialogs &Dialogs() const { return *fDialogs; }
    TProjectCommands &Commands() const { return *fCommands; }
    TBuildRunner &Builder() const { return *fBuilder; }
    TMostRecentFiles &RecentFiles() const { return *fRecent; }
    TInstanceFiles &InstanceFiles() const { return *fInstanceFiles; }
    TSettingBindings &Bindings() const { return *fBindings; }
    TTemplateCommands &Templates() const { return *fTemplates; }
    TThumbnailPreview &ThumbnailPreview() const { return *fThumbnailPreview; }
    TProjectHistory &History() const { return *fHistory; }

    // --- navigation ---
    // Shows the page of the sender's "tag" (a page's action, or anything
    // else carrying a page's tag).
    void NavBarButtonClick(QObject *sender);
    // Shows the page, checks its action (and so its navigation button) and
    // gives the page the keyboard focus.
    void ShowPage(int tag);
    int ActivePage() const;
    // The page shown inside the active page (its current tab), or the page.
    QWidget *ActiveSubPage() const;

    // --- busy state ---
    // Disables every menu, the tool bar, the navigation bar, the pages and
    // the status bar; controls inside keep their own states.
    void DisableAllControls();
    void EnableAllControls();
    // The last key pressed in the window (a Qt::Key), kept until read.
    int LastKeyPressed() const { return fLastKeyPressed; }
    void ClearLastKeyPressed() { fLastKeyPressed = 0; }

    // --- the project in the window ---
    // Fills the window from the open project: the colour templates, the
    // file list (no row selected), every setting with the rules that
    // follow (TSettingBindings), the status bar and the thumbnail preview.
    void WriteProjectToControls();
    // The status bar's summary of the file list: files, gallery pages and
    // their total size (each file's size read once, and again whenever the
    // Files page is shown).
    void StatusBarFilesInfo();
    QString StatusText(int panel) const;
    void UpdateTitle();

    // --- commands that are not the project's ---
    void BuildAllBtnClick();
    void BuildImagesBtnClick();
    void BuildThumbsBtnClick();
    void OpenTargetFolderButtonClick();
    void AddFilesClick();
    void ShowHelpTopic(int topic);
    // F1: the topic of the focused control, else of the page shown.
    void ShowContextHelp();
    void ShowAbout();

Q_SIGNALS:
    // A page was shown by the navigation (its tag).
    void pageShown(int tag);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Every command of the window, each one action, whatever shows it.
    struct TActions
    {
        QAction *NewProject;
        QAction *OpenProject;
        QAction *SaveProject;
        QAction *SaveProjectAs;
        QAction *AddImages;
        QAction *ClearFilesList;
        QAction *Exit;
        QAction *Undo;
        QAction *Redo;
        // The pages, in the navigation bar's order; each carries its tag.
        QAction *Pages[6];
        QAction *BuildImages;
        QAction *BuildThumbnails;
        QAction *BuildGallery;
        QAction *Contents;
        QAction *GoToHomepage;
        QAction *Support;
        QAction *About;
    };

    // MainWindow.cpp
    QStackedWidget *MakePages();
    void MakeStatusBar();
    void FixWindowSize();
    // The window's size and place, kept per user between runs.
    void SaveWindowGeometry() const;
    bool RestoreWindowGeometry();
    // Sets a status bar panel's text and tells screen readers.
    void SetStatusPanel(int panel, const QString &text);
    void BuildStarted(TBuildCommand command);
    void BuildFinished(TBuildCommand command, TBuildOutcome outcome);
    // MainCommands.cpp
    void MakeActions();
    // The action of a page.
    QAction *PageAction(int tag) const;
    QWidget *MakeNavBar();
    void ShareActions();
    void MakeMenus();
    void MakeToolBar();
    void FillTemplateList();
    // WindowBindings.cpp
    void MakeBindings();

    std::unique_ptr<TDialogs> fDialogs;
    std::unique_ptr<TInstanceFiles> fInstanceFiles;
    TProjectDocument *fDocument;
    TMostRecentFiles *fRecent;
    TProjectCommands *fCommands;
    TProjectHistory *fHistory;
    TBuildRunner *fBuilder;
    std::unique_ptr<THelp> fHelp;
    TSettingBindings *fBindings = nullptr;
    TTemplateCommands *fTemplates = nullptr;
    TThumbnailPreview *fThumbnailPreview = nullptr;
    std::unique_ptr<TFileSizes> fFileSizes;
    TActions fActions{};
    QMenu *fReopenMenu = nullptr;
    QToolBar *fToolBar = nullptr;
    QWidget *fNavBar;
    QButtonGroup *fNavButtons;
    QStackedWidget *fPages;
    // The pages the window works with, and the tabs of the pages that have
    // sub-pages.
    TFilesPage *fFilesPage;
    TThumbnailsPage *fThumbnailsPage;
    TBuildPage *fBuildPage;
    QTabWidget *fImagesTabs;
    QTabWidget *fThumbsTabs;
    QTabWidget *fGalleryTabs;
    QLabel *fStatus[2];
    QList<QAction *> fDisabledActions;
    // Where the keyboard was when a build began, given back at its end.
    QPointer<QWidget> fFocusBeforeBuild;
    int fLastKeyPressed = 0;
    // Page actions triggered so far, and when a navigation button was last
    // pressed: its click triggered its action when they differ.
    quint64 fPageTriggers = 0;
    quint64 fPageTriggersAtPress = 0;
    // The window is to close once the build it cancelled has stopped.
    bool fCloseAfterBuild = false;
    bool fShown = false;
};

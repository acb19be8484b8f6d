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
class TGeneralPage;
class THelp;
class TImagePagesPage;
class TImagesPage;
class TInstanceFiles;
class TMostRecentFiles;
class TNavigationPage;
class TOutputPage;
class TPictureButton;
class TProjectCommands;
class TProjectDocument;
class TSettingBindings;
class TTemplateCommands;
class TThumbnailPreview;
class TThumbnailsPage;
class TThumbPagesPage;

// The main window: tool bar, navigation bar, the six pages with their
// sub-pages, menus and status bar. It owns the open project (a
// TProjectDocument) and everything that works on it from the window: the
// project commands, the builds, help, the recent projects.
//
// Page indices (the navigation buttons' and Design menu's tags): 0 Files,
// 1 Image and Video Pages, 2 Thumbnail Pages, 3 Gallery Settings,
// 4 Output, 5 Build Gallery.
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

    // --- navigation ---
    // Shows the page of the sender's "tag" (a navigation button or a
    // Design menu item), puts its navigation button down and gives the page
    // the keyboard focus.
    void NavBarButtonClick(QObject *sender);
    void ShowPage(int tag);
    int ActivePage() const;
    // The page shown inside the active page (its current tab), or the page.
    QWidget *ActiveSubPage() const;
    TPictureButton *NavButton(int tag) const;
    QStackedWidget *PageControl() const { return fPages; }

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

    // The pages, for the code that binds and fills their controls.
    TFilesPage *FilesPage;
    TImagesPage *ImagesPage;
    TImagePagesPage *ImagePagesPage;
    TThumbnailsPage *ThumbnailsPage;
    TThumbPagesPage *ThumbPagesPage;
    TGeneralPage *GeneralPage;
    TNavigationPage *NavigationPage;
    TOutputPage *OutputPage;
    TBuildPage *BuildPage;
    QTabWidget *ImagesPageControl;
    QTabWidget *ThumbsPageControl;
    QTabWidget *GalleryPageControl;
    QTabWidget *OutputPageControl;

    // The menus and their commands.
    QMenu *FileMenu;
    QMenu *ReopenMenu;
    QMenu *DesignMenu;
    QMenu *BuildMenu;
    QMenu *HelpMenu;
    QAction *NewProject1;
    QAction *OpenProject1;
    QAction *SaveProject1;
    QAction *SaveProjectAs1;
    QAction *AddImages1;
    QAction *ClearFilesList1;
    QAction *Exit1;
    QAction *DesignPage1[6];
    QAction *BuildImages1;
    QAction *BuildThumbnails1;
    QAction *BuildGallery1;
    QAction *Contents1;
    QAction *GoToHomepage1;
    QAction *Support1;
    QAction *About1;
    QToolBar *ToolBar;

Q_SIGNALS:
    // A page was shown by the navigation (its tag).
    void pageShown(int tag);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // MainWindow.cpp
    QWidget *MakeNavBar();
    QStackedWidget *MakePages();
    void MakeStatusBar();
    void FixWindowSize();
    // Sets a status bar panel's text and tells screen readers.
    void SetStatusPanel(int panel, const QString &text);
    void BuildStarted(TBuildCommand command);
    void BuildFinished(TBuildCommand command);
    // MainCommands.cpp
    void MakeActions();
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
    TBuildRunner *fBuilder;
    std::unique_ptr<THelp> fHelp;
    TSettingBindings *fBindings = nullptr;
    TTemplateCommands *fTemplates = nullptr;
    TThumbnailPreview *fThumbnailPreview = nullptr;
    std::unique_ptr<TFileSizes> fFileSizes;
    QWidget *fNavBar;
    QButtonGroup *fNavButtons;
    QStackedWidget *fPages;
    QLabel *fStatus[2];
    QList<QAction *> fDisabledActions;
    // Where the keyboard was when a build began, given back at its end.
    QPointer<QWidget> fFocusBeforeBuild;
    int fLastKeyPressed = 0;
    bool fShown = false;
};

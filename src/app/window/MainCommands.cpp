#include "app/dialogs/AboutBox.h"
#include "app/AppInfo.h"
#include "app/commands/BuildRunner.h"
#include "app/dialogs/Dialogs.h"
#include "app/files/FilesPage.h"
#include "app/Help.h"
#include "app/window/MainWindow.h"
#include "app/window/MakeControls.h"
#include "app/commands/ProjectCommands.h"
#include "app/bindings/SettingBindings.h"
#include "app/commands/TemplateCommands.h"
#include "app/previews/ThumbnailPreview.h"
#include "project/ProjectDocument.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

QAction *MakeAction(QObject *parent, const char *name, const QString &text, const QString &icon = QString(),
                    const QKeySequence &shortcut = QKeySequence(), const QString &hint = QString())
{
    auto *action = new QAction(text, parent);
    action->setObjectName(QLatin1String(name));
    if (!icon.isEmpty())
        action->setIcon(WindowIcon(icon));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (!hint.isEmpty())
        action->setToolTip(hint);
    return action;
}

} // namespace

void TMainForm::MakeActions()
{
    NewProject1 = MakeAction(this, "NewProject1", QStringLiteral("&New Project"), QStringLiteral("new"),
                             QKeySequence(Qt::CTRL | Qt::Key_N), QStringLiteral("New Project"));
    OpenProject1 = MakeAction(this, "OpenProject1", QStringLiteral("&Open Project..."), QStringLiteral("open"),
                              QKeySequence(Qt::CTRL | Qt::Key_O), QStringLiteral("Open Project"));
    SaveProject1 = MakeAction(this, "SaveProject1", QStringLiteral("&Save Project"), QStringLiteral("save"),
                              QKeySequence(Qt::CTRL | Qt::Key_S), QStringLiteral("Save Project"));
    SaveProjectAs1 = MakeAction(this, "SaveProjectAs1", QStringLiteral("Save Project &As..."),
                                QStringLiteral("save-as"), QKeySequence(), QStringLiteral("Save Project As"));
    AddImages1 = MakeAction(this, "AddImages1", QStringLiteral("Add &Images..."), QStringLiteral("add-files"),
                            QKeySequence(Qt::Key_F3), QStringLiteral("Add Images"));
    ClearFilesList1 =
        MakeAction(this, "ClearFilesList1", QStringLiteral("Cl&ear Files List"), QStringLiteral("clear-list"));
    Exit1 = MakeAction(this, "Exit1", QStringLiteral("E&xit"));
    // Ctrl+X as the menu shows it, and the desktop's usual Ctrl+Q. In a text
    // box Ctrl+X still cuts: the box takes its editing keys first.
    Exit1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Q)});

    const struct
    {
        const char *Name;
        const char *Text;
        int Tag;
        const char *Icon;
    } kPages[] = {
        {"Files1", "&Files", FilesPageIndex, "nav-files"},
        {"GallerySettings1", "&Gallery Settings", GalleryPageIndex, "nav-gallery"},
        {"ThumbnailPages1", "&Thumbnail Pages", ThumbsPageIndex, "nav-thumbnails"},
        {"ImageAndVideoPages1", "&Image And Video Pages", ImagesPageIndex, "nav-images"},
        {"Output1", "&Output", OutputPageIndex, "nav-output"},
        {"BuildGallery1", "&Build Gallery", BuildPageIndex, "nav-build"},
    };
    int i = 0;
    for (const auto &page : kPages) {
        QAction *action = MakeAction(this, page.Name, QLatin1String(page.Text), QLatin1String(page.Icon));
        action->setProperty("tag", page.Tag);
        connect(action, &QAction::triggered, this, [this, action] { NavBarButtonClick(action); });
        DesignPage1[i++] = action;
    }

    BuildImages1 = MakeAction(this, "Images1", QStringLiteral("&Images"), QStringLiteral("build-images"),
                              QKeySequence(Qt::Key_F7), QStringLiteral("Build Images"));
    BuildThumbnails1 =
        MakeAction(this, "Thumbnails1", QStringLiteral("&Thumbnails"), QStringLiteral("build-thumbnails"),
                   QKeySequence(Qt::Key_F8), QStringLiteral("Build Thumbnails"));
    BuildGallery1 = MakeAction(this, "Gallery1", QStringLiteral("&Gallery"), QStringLiteral("build-gallery"),
                               QKeySequence(Qt::Key_F9), QStringLiteral("Build Gallery"));

    // F1 is the window's context help (the topic of the focused control);
    // the menu shows it beside "Contents", which opens the first topic.
    Contents1 = MakeAction(this, "Contents1", QStringLiteral("&Contents\tF1"), QStringLiteral("help"), QKeySequence(),
                           QStringLiteral("Help"));
    // The tool bar's button reads "Contents", without the menu's key.
    Contents1->setIconText(QStringLiteral("Contents"));
    GoToHomepage1 = MakeAction(this, "GoToHomepage1", QStringLiteral("&Go To Homepage"));
    Support1 = MakeAction(this, "MenuHelpSupport", QStringLiteral("&Support"));
    About1 = MakeAction(this, "About1", QStringLiteral("&About"), QStringLiteral("about"), QKeySequence(),
                        QStringLiteral("About"));

    connect(NewProject1, &QAction::triggered, fCommands, &TProjectCommands::NewProject);
    connect(OpenProject1, &QAction::triggered, fCommands, &TProjectCommands::OpenProject);
    connect(SaveProject1, &QAction::triggered, fCommands, [this] { fCommands->SaveProject(); });
    connect(SaveProjectAs1, &QAction::triggered, fCommands, [this] { fCommands->SaveProjectAs(); });
    connect(AddImages1, &QAction::triggered, this, &TMainForm::AddFilesClick);
    connect(ClearFilesList1, &QAction::triggered, this, [this] { FilesPage->ClearList(); });
    connect(Exit1, &QAction::triggered, this, &QWidget::close);
    connect(BuildImages1, &QAction::triggered, this, &TMainForm::BuildImagesBtnClick);
    connect(BuildThumbnails1, &QAction::triggered, this, &TMainForm::BuildThumbsBtnClick);
    connect(BuildGallery1, &QAction::triggered, this, &TMainForm::BuildAllBtnClick);
    connect(Contents1, &QAction::triggered, this, [this] { ShowHelpTopic(1000); });
    connect(GoToHomepage1, &QAction::triggered, this, [this] { fDialogs->OpenUrl(HomePageUrl()); });
    connect(Support1, &QAction::triggered, this, [this] { fDialogs->OpenUrl(SupportUrl()); });
    connect(About1, &QAction::triggered, this, &TMainForm::ShowAbout);
}

void TMainForm::MakeMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    FileMenu = bar->addMenu(QStringLiteral("&File"));
    FileMenu->setObjectName(QStringLiteral("File1"));
    FileMenu->addAction(NewProject1);
    FileMenu->addAction(OpenProject1);
    ReopenMenu = FileMenu->addMenu(QStringLiteral("&Reopen "));
    ReopenMenu->setObjectName(QStringLiteral("Reopen1"));
    FileMenu->addAction(SaveProject1);
    FileMenu->addAction(SaveProjectAs1);
    FileMenu->addSeparator();
    FileMenu->addAction(AddImages1);
    FileMenu->addSeparator();
    FileMenu->addAction(ClearFilesList1);
    FileMenu->addSeparator();
    FileMenu->addAction(Exit1);

    DesignMenu = bar->addMenu(QStringLiteral("&Design"));
    DesignMenu->setObjectName(QStringLiteral("Design1"));
    for (QAction *page : DesignPage1)
        DesignMenu->addAction(page);

    BuildMenu = bar->addMenu(QStringLiteral("&Build"));
    BuildMenu->setObjectName(QStringLiteral("Build1"));
    BuildMenu->addAction(BuildImages1);
    BuildMenu->addAction(BuildThumbnails1);
    BuildMenu->addSeparator();
    BuildMenu->addAction(BuildGallery1);

    HelpMenu = bar->addMenu(QStringLiteral("&Help"));
    HelpMenu->setObjectName(QStringLiteral("Help1"));
    HelpMenu->addAction(Contents1);
    HelpMenu->addAction(GoToHomepage1);
    HelpMenu->addSeparator();
    HelpMenu->addAction(Support1);
    HelpMenu->addSeparator();
    HelpMenu->addAction(About1);
}

void TMainForm::MakeToolBar()
{
    ToolBar = addToolBar(QStringLiteral("Tool Bar"));
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const int side = IconSide(ToolBar, 20);
    ToolBar->setIconSize(QSize(side, side));
    ToolBar->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    for (QAction *a : {NewProject1, OpenProject1, SaveProject1, SaveProjectAs1})
        ToolBar->addAction(a);
    ToolBar->addSeparator();
    ToolBar->addAction(AddImages1);
    ToolBar->addSeparator();
    for (QAction *a : {BuildImages1, BuildThumbnails1, BuildGallery1})
        ToolBar->addAction(a);
    ToolBar->addSeparator();
    ToolBar->addAction(Contents1);
    ToolBar->addAction(About1);
    // The tool bar's buttons are in the Tab order too.
    for (QToolButton *button : ToolBar->findChildren<QToolButton *>())
        button->setFocusPolicy(Qt::TabFocus);
}

// ----------------------------------------------------------------- commands

void TMainForm::WriteProjectToControls()
{
    FillTemplateList();
    FilesPage->SelectRow(-1);
    fBindings->WriteProjectToControls();
    StatusBarFilesInfo();
    fThumbnailPreview->Invalidate();
}

void TMainForm::FillTemplateList()
{
    fTemplates->FillTemplateList();
}

void TMainForm::AddFilesClick()
{
    if (ActivePage() != FilesPageIndex)
        ShowPage(FilesPageIndex);
    FilesPage->AddFiles();
}

void TMainForm::BuildAllBtnClick()
{
    ShowPage(BuildPageIndex);
    fBuilder->Start(TBuildCommand::Gallery);
}

void TMainForm::BuildImagesBtnClick()
{
    if (fDocument->FileCount() > 0)
        ShowPage(BuildPageIndex);
    fBuilder->Start(TBuildCommand::Images);
}

void TMainForm::BuildThumbsBtnClick()
{
    if (fDocument->FileCount() > 0)
        ShowPage(BuildPageIndex);
    fBuilder->Start(TBuildCommand::Thumbs);
}

void TMainForm::OpenTargetFolderButtonClick()
{
    const QString folder = TargetFolderPath(fDocument->Project().TargetDir);
    if (folder.isEmpty() || !TargetFolderExists(folder))
        return;
    fDialogs->OpenUrl(QUrl::fromLocalFile(folder));
}

void TMainForm::ShowHelpTopic(int topic)
{
    fHelp->ShowTopic(topic);
}

void TMainForm::ShowContextHelp()
{
    QWidget *focus = QApplication::focusWidget();
    const bool onPage = focus && fPages->isAncestorOf(focus);
    ShowHelpTopic(HelpTopicOf(onPage ? focus : ActiveSubPage()));
}

void TMainForm::ShowAbout()
{
    TAboutBox about(this);
    fDialogs->ShowModal(about);
}

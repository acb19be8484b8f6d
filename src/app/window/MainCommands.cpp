#include "app/AppInfo.h"
#include "app/Help.h"
#include "app/bindings/SettingBindings.h"
#include "app/commands/BuildRunner.h"
#include "app/commands/ProjectCommands.h"
#include "app/commands/ProjectHistory.h"
#include "app/commands/TemplateCommands.h"
#include "app/dialogs/AboutBox.h"
#include "app/dialogs/Dialogs.h"
#include "app/files/FilesPage.h"
#include "app/pages/BuildPage.h"
#include "app/previews/ThumbnailPreview.h"
#include "app/window/MainWindow.h"
#include "app/window/MakeControls.h"
#include "controls/Accessibility.h"
#include "controls/PictureButton.h"
#include "project/ProjectDocument.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <iterator>
#include <type_traits>

namespace {

// The pages, in the order of the navigation bar and the Design menu: the
// action's object name and menu text, the bar's button and caption.
const struct
{
    const char *Name;
    const char *Text;
    int Tag;
    const char *Icon;
    const char *Caption;
    const char *Button;
} kPages[] = {
    {"Files1", "&Files", TMainForm::FilesPageIndex, "nav-files", "Files", "FilesSpeedButton"},
    {"GallerySettings1", "&Gallery Settings", TMainForm::GalleryPageIndex, "nav-gallery", "Gallery Settings",
     "GallerySpeedButton"},
    {"ThumbnailPages1", "&Thumbnail Pages", TMainForm::ThumbsPageIndex, "nav-thumbnails", "Thumbnail Pages",
     "ThumbsSpeedButton"},
    {"ImageAndVideoPages1", "&Image And Video Pages", TMainForm::ImagesPageIndex, "nav-images", "Image and Video Pages",
     "ImagesSpeedButton"},
    {"Output1", "&Output", TMainForm::OutputPageIndex, "nav-output", "Output", "AdvancedSpeedButton"},
    {"BuildGallery1", "&Build Gallery", TMainForm::BuildPageIndex, "nav-build", "Build Gallery", "BuildSpeedButton"},
};

// The navigation bar's colours.
const QColor kNavFace(0xA0, 0xA0, 0xA4);
const QColor kNavDown(0x84, 0x92, 0xB5);
const QColor kNavHot(0xD6, 0xD3, 0xDE);

// A button of the navigation bar. It shows its page's action, and is one
// of the bar's exclusive group, which gives the arrow keys and the Tab
// order of a tab list. The group puts the button of the page left up
// through nextCheckState, which a tool button would answer by triggering
// its action, showing that page again: only the button of the page to be
// shown triggers its action.
class TPageTabButton : public TPictureButton
{
public:
    using TPictureButton::TPictureButton;

protected:
    void nextCheckState() override
    {
        if (defaultAction() && !isChecked())
            defaultAction()->trigger();
        else
            QAbstractButton::nextCheckState();
    }
};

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
    fActions.NewProject = MakeAction(this, "NewProject1", QStringLiteral("&New Project"), QStringLiteral("new"),
                                     QKeySequence(Qt::CTRL | Qt::Key_N), QStringLiteral("New Project"));
    fActions.OpenProject = MakeAction(this, "OpenProject1", QStringLiteral("&Open Project..."), QStringLiteral("open"),
                                      QKeySequence(Qt::CTRL | Qt::Key_O), QStringLiteral("Open Project"));
    fActions.SaveProject = MakeAction(this, "SaveProject1", QStringLiteral("&Save Project"), QStringLiteral("save"),
                                      QKeySequence(Qt::CTRL | Qt::Key_S), QStringLiteral("Save Project"));
    fActions.SaveProjectAs = MakeAction(this, "SaveProjectAs1", QStringLiteral("Save Project &As..."),
                                        QStringLiteral("save-as"), QKeySequence(), QStringLiteral("Save Project As"));
    fActions.AddImages = MakeAction(this, "AddImages1", QStringLiteral("Add &Images..."), QStringLiteral("add-files"),
                                    QKeySequence(Qt::Key_F3), QStringLiteral("Add Images"));
    fActions.ClearFilesList =
        MakeAction(this, "ClearFilesList1", QStringLiteral("Cl&ear Files List"), QStringLiteral("clear-list"));
    fActions.Exit = MakeAction(this, "Exit1", QStringLiteral("E&xit"));
    // Ctrl+X as the menu shows it, and the desktop's usual Ctrl+Q. In a text
    // box Ctrl+X still cuts: the box takes its editing keys first.
    fActions.Exit->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Q)});
    fActions.Undo = fHistory->MakeUndoAction(this);
    fActions.Redo = fHistory->MakeRedoAction(this);

    static_assert(std::size(kPages) == std::extent_v<decltype(TActions::Pages)>);
    auto *pages = new QActionGroup(this);
    pages->setExclusive(true);
    int i = 0;
    for (const auto &page : kPages) {
        QAction *action = MakeAction(this, page.Name, QLatin1String(page.Text), QLatin1String(page.Icon));
        action->setProperty("tag", page.Tag);
        // The navigation bar's caption, which its button shows.
        action->setIconText(QLatin1String(page.Caption));
        action->setToolTip(QLatin1String(page.Caption));
        action->setCheckable(true);
        action->setChecked(page.Tag == FilesPageIndex);
        pages->addAction(action);
        connect(action, &QAction::triggered, this, [this, action] {
            ++fPageTriggers;
            NavBarButtonClick(action);
        });
        fActions.Pages[i++] = action;
    }

    fActions.BuildImages = MakeAction(this, "Images1", QStringLiteral("&Images"), QStringLiteral("build-images"),
                                      QKeySequence(Qt::Key_F7), QStringLiteral("Build Images"));
    fActions.BuildThumbnails =
        MakeAction(this, "Thumbnails1", QStringLiteral("&Thumbnails"), QStringLiteral("build-thumbnails"),
                   QKeySequence(Qt::Key_F8), QStringLiteral("Build Thumbnails"));
    fActions.BuildGallery = MakeAction(this, "Gallery1", QStringLiteral("&Gallery"), QStringLiteral("build-gallery"),
                                       QKeySequence(Qt::Key_F9), QStringLiteral("Build Gallery"));
    // The Build page's button says what the menu's "Build" says around it.
    fActions.BuildGallery->setIconText(QStringLiteral("Build Gallery"));

    // F1 is the window's context help (the topic of the focused control);
    // the menu shows it beside "Contents", which opens the first topic.
    fActions.Contents = MakeAction(this, "Contents1", QStringLiteral("&Contents\tF1"), QStringLiteral("help"),
                                   QKeySequence(), QStringLiteral("Help"));
    // The tool bar's button reads "Contents", without the menu's key.
    fActions.Contents->setIconText(QStringLiteral("Contents"));
    fActions.GoToHomepage = MakeAction(this, "GoToHomepage1", QStringLiteral("&Go To Homepage"));
    fActions.Support = MakeAction(this, "MenuHelpSupport", QStringLiteral("&Support"));
    fActions.About = MakeAction(this, "About1", QStringLiteral("&About"), QStringLiteral("about"), QKeySequence(),
                                QStringLiteral("About"));

    connect(fActions.NewProject, &QAction::triggered, fCommands, &TProjectCommands::NewProject);
    connect(fActions.OpenProject, &QAction::triggered, fCommands, &TProjectCommands::OpenProject);
    connect(fActions.SaveProject, &QAction::triggered, fCommands, [this] { fCommands->SaveProject(); });
    connect(fActions.SaveProjectAs, &QAction::triggered, fCommands, [this] { fCommands->SaveProjectAs(); });
    connect(fActions.AddImages, &QAction::triggered, this, &TMainForm::AddFilesClick);
    connect(fActions.ClearFilesList, &QAction::triggered, this, [this] { fFilesPage->ClearList(); });
    connect(fActions.Exit, &QAction::triggered, this, &QWidget::close);
    connect(fActions.BuildImages, &QAction::triggered, this, &TMainForm::BuildImagesBtnClick);
    connect(fActions.BuildThumbnails, &QAction::triggered, this, &TMainForm::BuildThumbsBtnClick);
    connect(fActions.BuildGallery, &QAction::triggered, this, &TMainForm::BuildAllBtnClick);
    connect(fActions.Contents, &QAction::triggered, this, [this] { ShowHelpTopic(1000); });
    connect(fActions.GoToHomepage, &QAction::triggered, this, [this] { fDialogs->OpenUrl(HomePageUrl()); });
    connect(fActions.Support, &QAction::triggered, this, [this] { fDialogs->OpenUrl(SupportUrl()); });
    connect(fActions.About, &QAction::triggered, this, &TMainForm::ShowAbout);
}

QWidget *TMainForm::MakeNavBar()
{
    fNavBar = new QWidget(this);
    fNavBar->setObjectName(QStringLiteral("NavBar"));
    fNavBar->setAutoFillBackground(true);
    QPalette palette = fNavBar->palette();
    palette.setColor(QPalette::Window, kNavFace);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::black);
    fNavBar->setPalette(palette);
    auto *column = new QVBoxLayout(fNavBar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    SetAccessibleRole(fNavBar, QAccessible::PageTabList);
    fNavBar->setAccessibleName(QStringLiteral("Pages"));
    // The buttons are one exclusive group of their own besides the actions'
    // group: in it the arrow keys move from the page shown to the next one
    // (clicking it, so its action shows the page), and Tab reaches the bar
    // at the page shown only.
    fNavButtons = new QButtonGroup(this);
    fNavButtons->setExclusive(true);
    int width = 100;
    for (int i = 0; i < int(std::size(kPages)); ++i) {
        QAction *action = fActions.Pages[i];
        auto *button = new TPageTabButton(fNavBar);
        button->setObjectName(QLatin1String(kPages[i].Button));
        // The page's action gives the caption (and so the name screen
        // readers read), the tip, the picture, and the checked and enabled
        // states; a click triggers it.
        button->setDefaultAction(action);
        const int side = IconSide(button, 16) * 2;
        button->setIconSize(QSize(side, side));
        button->SetWordWrap(true);
        // A page tab of the bar: Tab reaches it, the arrow keys move
        // between the pages.
        button->setFocusPolicy(Qt::StrongFocus);
        SetAccessibleRole(button, QAccessible::PageTab);
        button->setProperty("tag", kPages[i].Tag);
        button->SetColours({kNavFace, kNavDown, kNavDown, kNavDown, kNavHot});
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        fNavButtons->addButton(button, kPages[i].Tag);
        // The buttons share the bar's height up to a limit (below).
        column->addWidget(button, 1000);
        width = std::max(width, button->sizeHint().width());
        // A click on the page already shown changes no state, so the group
        // lets the button leave its action alone; the page is shown again
        // all the same and gets the keyboard, as the Design menu's item
        // does.
        connect(button, &QAbstractButton::pressed, this, [this] { fPageTriggersAtPress = fPageTriggers; });
        connect(button, &QAbstractButton::clicked, action, [this, action] {
            if (fPageTriggers == fPageTriggersAtPress)
                action->trigger();
        });
    }
    fNavBar->setFixedWidth(width);
    // In a tall window the buttons stop a little above their own height and
    // the bar's remaining room stays empty below them.
    int tallest = 0;
    for (QAbstractButton *button : fNavButtons->buttons())
        tallest = std::max(tallest, button->sizeHint().height());
    for (QAbstractButton *button : fNavButtons->buttons())
        button->setMaximumHeight(tallest * 5 / 4);
    column->addStretch(1);
    return fNavBar;
}

void TMainForm::ShareActions()
{
    // One action per command: the navigation bar's buttons (MakeNavBar)
    // and the Build page's buttons show the actions the menus and the tool
    // bar show, so texts, shortcuts and enabled states cannot drift apart.
    fBuildPage->BuildImagesBtn->setDefaultAction(fActions.BuildImages);
    fBuildPage->BuildThumbsBtn->setDefaultAction(fActions.BuildThumbnails);
    fBuildPage->BuildAllBtn->setDefaultAction(fActions.BuildGallery);
}

QAction *TMainForm::PageAction(int tag) const
{
    for (QAction *page : fActions.Pages) {
        if (page->property("tag").toInt() == tag)
            return page;
    }
    return nullptr;
}

void TMainForm::MakeMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    QMenu *fileMenu = bar->addMenu(QStringLiteral("&File"));
    fileMenu->setObjectName(QStringLiteral("File1"));
    fileMenu->addAction(fActions.NewProject);
    fileMenu->addAction(fActions.OpenProject);
    fReopenMenu = fileMenu->addMenu(QStringLiteral("&Reopen "));
    fReopenMenu->setObjectName(QStringLiteral("Reopen1"));
    fileMenu->addAction(fActions.SaveProject);
    fileMenu->addAction(fActions.SaveProjectAs);
    fileMenu->addSeparator();
    fileMenu->addAction(fActions.AddImages);
    fileMenu->addSeparator();
    fileMenu->addAction(fActions.ClearFilesList);
    fileMenu->addSeparator();
    fileMenu->addAction(fActions.Exit);

    QMenu *editMenu = bar->addMenu(QStringLiteral("&Edit"));
    editMenu->setObjectName(QStringLiteral("Edit1"));
    editMenu->addAction(fActions.Undo);
    editMenu->addAction(fActions.Redo);

    QMenu *designMenu = bar->addMenu(QStringLiteral("&Design"));
    designMenu->setObjectName(QStringLiteral("Design1"));
    for (QAction *page : fActions.Pages)
        designMenu->addAction(page);

    QMenu *buildMenu = bar->addMenu(QStringLiteral("&Build"));
    buildMenu->setObjectName(QStringLiteral("Build1"));
    buildMenu->addAction(fActions.BuildImages);
    buildMenu->addAction(fActions.BuildThumbnails);
    buildMenu->addSeparator();
    buildMenu->addAction(fActions.BuildGallery);

    QMenu *helpMenu = bar->addMenu(QStringLiteral("&Help"));
    helpMenu->setObjectName(QStringLiteral("Help1"));
    helpMenu->addAction(fActions.Contents);
    helpMenu->addAction(fActions.GoToHomepage);
    helpMenu->addSeparator();
    helpMenu->addAction(fActions.Support);
    helpMenu->addSeparator();
    helpMenu->addAction(fActions.About);
}

void TMainForm::MakeToolBar()
{
    fToolBar = addToolBar(QStringLiteral("Tool Bar"));
    fToolBar->setObjectName(QStringLiteral("ToolBar"));
    fToolBar->setMovable(false);
    fToolBar->setFloatable(false);
    fToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const int side = IconSide(fToolBar, 20);
    fToolBar->setIconSize(QSize(side, side));
    fToolBar->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    for (QAction *a : {fActions.NewProject, fActions.OpenProject, fActions.SaveProject, fActions.SaveProjectAs})
        fToolBar->addAction(a);
    fToolBar->addSeparator();
    fToolBar->addAction(fActions.AddImages);
    fToolBar->addSeparator();
    for (QAction *a : {fActions.BuildImages, fActions.BuildThumbnails, fActions.BuildGallery})
        fToolBar->addAction(a);
    fToolBar->addSeparator();
    fToolBar->addAction(fActions.Contents);
    fToolBar->addAction(fActions.About);
    // The tool bar's buttons are in the Tab order too.
    for (QToolButton *button : fToolBar->findChildren<QToolButton *>())
        button->setFocusPolicy(Qt::TabFocus);
}

// ----------------------------------------------------------------- commands

void TMainForm::WriteProjectToControls()
{
    FillTemplateList();
    fFilesPage->SelectRow(-1);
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
    fFilesPage->AddFiles();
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

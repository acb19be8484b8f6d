/*
 * Builds and runs the main window. The constructor creates the document and dialogs, then the undo
 * history, the recent-file list, the project commands and the build runner. Next come the actions,
 * the navigation bar and the pages, then the menus, tool bar, status bar and bindings. It wires
 * the document and build signals to the title, the two status panels and the Build page. During a
 * build every control but the Build page is disabled and later restored. An application-wide event
 * filter turns Escape into a cancel request. Closing the window during a build asks first, then
 * waits for the build to end before closing.
 */
#include "app/window/MainWindow.h"

#include "app/AppInfo.h"
#include "app/Help.h"
#include "app/UserSettings.h"
#include "app/commands/BuildRunner.h"
#include "app/commands/GuiBuildHost.h"
#include "app/commands/ProjectCommands.h"
#include "app/commands/ProjectHistory.h"
#include "app/dialogs/Dialogs.h"
#include "app/files/FileSizes.h"
#include "app/files/FilesPage.h"
#include "app/pages/BuildPage.h"
#include "app/pages/GeneralPage.h"
#include "app/pages/ImagePagesPage.h"
#include "app/pages/ImagesPage.h"
#include "app/pages/NavigationPage.h"
#include "app/pages/OutputPage.h"
#include "app/pages/ThumbPagesPage.h"
#include "app/pages/ThumbnailsPage.h"
#include "app/pages/TitlesPage.h"
#include "app/previews/PreviewImage.h"
#include "app/window/MakeControls.h"
#include "builder/BuildDriver.h"
#include "controls/Accessibility.h"
#include "controls/MostRecentFiles.h"
#include "project/ProjectDocument.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QUndoStack>

namespace {

// The access keys of the menu bar ("&File", "&Edit", "&Design", "&Build",
// "&Help"), which the pages leave to it.
const QString kMenuKeys = QStringLiteral("FEDBH");

} // namespace

TMainForm::TMainForm(std::unique_ptr<TDialogs> dialogs, QWidget *parent)
    : QMainWindow(parent)
    , fDialogs(std::move(dialogs))
    , fInstanceFiles(std::make_unique<TInstanceFiles>())
    , fDocument(new TProjectDocument(this))
    , fFileSizes(std::make_unique<TFileSizes>())
{
    InstallControlAccessibility();
    setObjectName(QStringLiteral("MainForm"));
    setWindowIcon(WindowIcon(QStringLiteral("lumafold")));
    SetHelpTopic(this, 1000);
    // Without injected dialogs a widget-based one is made over this window; this must happen
    // before THelp takes a reference to it.
    if (!fDialogs)
        fDialogs = std::make_unique<TWidgetDialogs>(this);
    fHelp = std::make_unique<THelp>(*fDialogs);

    fHistory = new TProjectHistory(*fDocument, this);
    fRecent = new TMostRecentFiles(this);
    fCommands = new TProjectCommands(
        *fDocument, *fDialogs, *fRecent, [this] { WriteProjectToControls(); }, this);
    fCommands->SetTemplateFile(PrepareTemplateFile());
    // The callback answers false only when saving the project failed.
    fBuilder = new TBuildRunner(
        *fDocument, *fDialogs, [this] { return fCommands->SaveProject() != TSaveResult::Failed; }, this);

    // The actions first: the navigation bar and the Build page show them.
    MakeActions();
    // The navigation bar keeps its fixed width and the pages take all the remaining width (stretch
    // 1), with a 4-pixel margin on the right.
    auto *body = new QWidget(this);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(6);
    row->addWidget(MakeNavBar());
    row->addWidget(MakePages(), 1);
    setCentralWidget(body);

    // ShareActions needs the Build page from MakePages and the actions from MakeActions, so it
    // runs after both.
    ShareActions();
    MakeMenus();
    MakeToolBar();
    MakeStatusBar();
    MakeBindings();

    fRecent->SetMaxFiles(5);
    fRecent->SetShowFullPath(true);
    fRecent->SetMenuPosition(2);
    fRecent->SetRemoveMissingFiles(false);
    // fReopenMenu exists only after MakeMenus, which is why the recent-file list is set up here.
    fRecent->SetOwnerMenuItem(fReopenMenu);
    fRecent->SetRegistryPath(ShortVersion());
    connect(fRecent, &TMostRecentFiles::menuClicked, fCommands, &TProjectCommands::Reopen);
    connect(fRecent, &TMostRecentFiles::fileNotExist, fCommands, &TProjectCommands::RecentFileMissing);
    // Every project shown clears the undo stack, so Undo never steps back into the previous
    // project.
    connect(fCommands, &TProjectCommands::projectShown, fHistory, &TProjectHistory::Clear);
    connect(fHistory, &TProjectHistory::restored, fFilesPage, &TFilesPage::ShowRestored);
    connect(fFilesPage, &TFilesPage::listCleared, this, [this] {
        // The message stays for 15 seconds.
        statusBar()->showMessage(QStringLiteral("The file list was cleared. Undo (Ctrl+Z) brings it back."), 15000);
    });
    // After opening a project that has files, its first row is selected.
    connect(fCommands, &TProjectCommands::projectOpened, this, [this] {
        if (fDocument->FileCount() > 0)
            fFilesPage->SelectRow(0);
    });

    connect(fDocument, &TProjectDocument::modifiedChanged, this, &TMainForm::UpdateTitle);
    connect(fDocument, &TProjectDocument::fileNameChanged, this, &TMainForm::UpdateTitle);
    connect(fDocument, &TProjectDocument::projectReplaced, this, &TMainForm::UpdateTitle);
    // Cached file sizes belong to the old project's files, so they are dropped when the project is
    // replaced.
    connect(fDocument, &TProjectDocument::projectReplaced, this, [this] { fFileSizes->Clear(); });
    for (auto signal : {&TProjectDocument::filesInserted, &TProjectDocument::filesRemoved})
        connect(fDocument, signal, this, [this] { StatusBarFilesInfo(); });
    connect(fDocument, &TProjectDocument::filesReset, this, [this] { StatusBarFilesInfo(); });
    // The page count is TableCols x TableRows per page, so only these two settings refresh the
    // files panel.
    connect(fDocument, &TProjectDocument::settingChanged, this, [this](const TSetting *setting) {
        const QLatin1String name = setting->NameText();
        if (name == QLatin1String("TableCols") || name == QLatin1String("TableRows"))
            StatusBarFilesInfo();
    });

    // During a build, panel 0 shows the build status and panel 1 the current file: the same panels
    // that otherwise hold the file count and total size.
    TGuiBuildHost &host = fBuilder->Host();
    connect(&host, &TGuiBuildHost::progressCleared, fBuildPage, &TBuildPage::ClearProgress);
    connect(&host, &TGuiBuildHost::progressShown, fBuildPage, &TBuildPage::ShowProgress);
    connect(&host, &TGuiBuildHost::statusShown, this,
            [this](TBuildStatus status) { SetStatusPanel(0, ::StatusText(status)); });
    connect(&host, &TGuiBuildHost::currentFileShown, this,
            [this](const QString &name) { SetStatusPanel(1, CurrentFileText(name)); });
    connect(fBuilder, &TBuildRunner::started, this, &TMainForm::BuildStarted);
    // A finished build changes the build record that the forecast reads, so the forecast is
    // recomputed.
    connect(fBuilder, &TBuildRunner::finished, this, [this](TBuildCommand command, TBuildOutcome outcome) {
        BuildFinished(command, outcome);
        fBuildPage->UpdateForecast();
    });
    connect(fBuildPage->CancelBtn, &QPushButton::clicked, fBuilder, [this] { fBuilder->Cancel(); });
    // OverwriteImages decides whether a forecast exists at all; it is recomputed only while the
    // Build page is visible.
    connect(fDocument, &TProjectDocument::settingChanged, this, [this](const TSetting *setting) {
        if (setting && setting->NameText() == QLatin1String("OverwriteImages") && fBuildPage->isVisible())
            fBuildPage->UpdateForecast();
    });

    // F1 gives help for the focused control, or for the page shown.
    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &TMainForm::ShowContextHelp);
    // Application-wide, so eventFilter sees key presses aimed at any widget of this window before
    // that widget does.
    qApp->installEventFilter(this);

    UpdateTitle();
    // Runs last, so the minimum size hint covers every control made above.
    FixWindowSize();
}

TMainForm::~TMainForm()
{
    // Removed first, so no key event reaches a window that is being torn down.
    qApp->removeEventFilter(this);
    // A build still running (the application is quitting) stops first,
    // while everything it reports to still exists.
    delete fBuilder;
    fBuilder = nullptr;
    // So does a preview still reading, before the folder it may write the
    // movie frame into goes.
    fFilesPage->PreviewImage->Stop();
}

void TMainForm::Start(const QString &fileName)
{
    fCommands->Start(fileName);
}

// ------------------------------------------------------------------ frame

namespace {

// A page with its help topic, holding one tab widget that fills it; the tab widget is returned
// through tabs.
QWidget *TabbedPage(QWidget *parent, const char *name, int topic, const char *tabsName, QTabWidget **tabs)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QLatin1String(name));
    SetHelpTopic(page, topic);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    *tabs = new QTabWidget(page);
    (*tabs)->setObjectName(QLatin1String(tabsName));
    layout->addWidget(*tabs);
    return page;
}

} // namespace

// Pages are added in index order: ShowPage uses a page tag directly as the stack index, so this
// order must match the page index constants.
QStackedWidget *TMainForm::MakePages()
{
    fPages = new QStackedWidget(this);
    fPages->setObjectName(QStringLiteral("PageControl"));
    const TPageContext context{*fDocument, *fDialogs, *fInstanceFiles};

    fFilesPage = new TFilesPage(context, fPages);
    fPages->addWidget(fFilesPage);

    QWidget *images = TabbedPage(fPages, "ImagesTabSheet", 1011, "ImagesPageControl", &fImagesTabs);
    fImagesTabs->addTab(new TImagesPage(fImagesTabs), QStringLiteral("Images"));
    fImagesTabs->addTab(new TImagePagesPage(fImagesTabs), QStringLiteral("Image and Video Pages"));
    fPages->addWidget(images);

    QWidget *thumbs = TabbedPage(fPages, "ThumbsTabSheet", 1012, "ThumbsPageControl", &fThumbsTabs);
    fThumbnailsPage = new TThumbnailsPage(fThumbsTabs);
    fThumbsTabs->addTab(fThumbnailsPage, QStringLiteral("Thumbnails"));
    fThumbsTabs->addTab(new TThumbPagesPage(fThumbsTabs), QStringLiteral("Thumbnail Pages"));
    fPages->addWidget(thumbs);

    QWidget *gallery = TabbedPage(fPages, "GalleryTabSheet", 1013, "GalleryPageControl", &fGalleryTabs);
    fGalleryTabs->addTab(new TGeneralPage(fGalleryTabs), QStringLiteral("General"));
    fGalleryTabs->addTab(new TNavigationPage(fGalleryTabs), QStringLiteral("Navigation"));
    fGalleryTabs->addTab(new TTitlesPage(fGalleryTabs), QStringLiteral("Titles"));
    fGalleryTabs->addTab(new THeaderFooterPage(fGalleryTabs), QStringLiteral("Header/Footer"));
    fGalleryTabs->addTab(new TMetaTagsPage(fGalleryTabs), QStringLiteral("META Tags"));
    fPages->addWidget(gallery);

    // One page, so no tab: the page itself under the Output page's name.
    auto *output = new QWidget(fPages);
    output->setObjectName(QStringLiteral("OutputTabSheet"));
    SetHelpTopic(output, 1015);
    auto *outputLayout = new QVBoxLayout(output);
    outputLayout->setContentsMargins(0, 0, 0, 0);
    outputLayout->addWidget(new TOutputPage(output));
    fPages->addWidget(output);

    fBuildPage = new TBuildPage(fPages);
    fPages->addWidget(fBuildPage);
    // The forecast reads the build record and stats every source: shown for
    // update builds only, where it says what the build will skip.
    fBuildPage->ForecastSource = [this] {
        const TProject &p = fDocument->Project();
        // Empty, so no forecast is shown, unless update builds are chosen and there are files.
        if (p.OverwriteImages != efUpdate || p.FilesList.empty())
            return QString();
        return ForecastBuild(p).Text();
    };

    // Each page gets access keys, but none of the menu bar's letters.
    for (int i = 0; i < fPages->count(); ++i)
        AssignAccessKeys(fPages->widget(i), kMenuKeys);

    connect(fBuildPage->OpenTargetFolderButton, &QPushButton::clicked, this, &TMainForm::OpenTargetFolderButtonClick);
    return fPages;
}

void TMainForm::MakeStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        fStatus[i] = new QLabel(bar);
        fStatus[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // Unnamed, so that a screen reader reads the panel's text.
        KeepReadableWhenDisabled(fStatus[i]);
    }
    // The first panel holds "Files Count: 9999 - Gallery Pages: 999" whole.
    const int first =
        fStatus[0]->fontMetrics().horizontalAdvance(QStringLiteral("Files Count: 99999 - Gallery Pages: 9999"));
    // Never narrower than 246 pixels; for example, a sample text measuring 250 pixels gives a
    // minimum width of 258.
    fStatus[0]->setMinimumWidth(std::max(246, first + 8));
    bar->addWidget(fStatus[0]);
    bar->addWidget(fStatus[1], 1);
}

void TMainForm::SetStatusPanel(int panel, const QString &text)
{
    // Unchanged text is skipped, so screen readers are not told of a change that did not happen.
    if (fStatus[panel]->text() == text)
        return;
    fStatus[panel]->setText(text);
    AnnounceNameChange(fStatus[panel]);
}

void TMainForm::FixWindowSize()
{
    // The smallest window is the one the pages were designed for: a 676 x
    // 458 client area with the menu bar above, or what our fonts need when
    // that is more. The file list, the previews and the text boxes take
    // whatever room the user gives beyond it.
    ensurePolished();
    // The designed 458 is the client height, so the menu bar's height is added to it.
    const QSize wanted(676, 458 + menuBar()->sizeHint().height());
    // Each side takes the larger value: a hint of 700 x 400 and a wanted 676 x 480 give 700 x 480.
    const QSize smallest = minimumSizeHint().expandedTo(wanted);
    setMinimumSize(smallest);
    resize(smallest);
}

void TMainForm::SaveWindowGeometry() const
{
    // The geometry is stored as Base64 text.
    WriteRegString(QString(), QStringLiteral("WindowGeometry"), QString::fromLatin1(saveGeometry().toBase64()));
}

bool TMainForm::RestoreWindowGeometry()
{
    const QString saved = ReadRegString(QString(), QStringLiteral("WindowGeometry"), QString());
    // False when nothing was saved or Qt rejects the saved data; the caller then centres the
    // window.
    if (saved.isEmpty() || !restoreGeometry(QByteArray::fromBase64(saved.toLatin1())))
        return false;
    // A screen that has gone, or shrunk, must not leave it out of reach.
    if (QScreen *s = screen()) {
        const QRect available = s->availableGeometry();
        // Moved only when the frame lies wholly outside the available area; a partly visible
        // window stays where it is.
        if (!available.intersects(frameGeometry())) {
            QRect frame = frameGeometry();
            frame.moveCenter(available.center());
            move(frame.topLeft());
        }
    }
    return true;
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Geometry is restored on the first show only; later shows keep the window where it is.
    if (fShown)
        return;
    fShown = true;
    if (!RestoreWindowGeometry() && screen()) {
        QScreen *s = screen();
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
    // The document counts as unmodified once the window first appears.
    fDocument->SetModified(false);
}

void TMainForm::UpdateTitle()
{
    setWindowTitle(AppTitle() + QStringLiteral(" - [") + fDocument->FileName() + u']' +
                   (fDocument->Modified() ? QStringLiteral(" *") : QString()));
}

QString TMainForm::StatusText(int panel) const
{
    // A panel number outside 0 and 1 gives empty text.
    return panel >= 0 && panel < 2 ? fStatus[panel]->text() : QString();
}

void TMainForm::StatusBarFilesInfo()
{
    const TProject &p = fDocument->Project();
    const int rows = fDocument->FileCount();
    const int perPage = p.TableCols * p.TableRows;
    // Rounds up: 25 files at 4 x 5 = 20 per page give (25 + 19) / 20 = 2 pages. A grid with no
    // cells gives 0 pages.
    const int pages = perPage < 1 ? 0 : (rows + perPage - 1) / perPage;
    const std::int64_t total = fFileSizes->Total(p.FilesList);
    SetStatusPanel(0, QStringLiteral("Files Count: %1 - Gallery Pages: %2").arg(rows).arg(pages));
    // KB is whole kilobytes, rounded down: 5000 bytes show as 4 KB.
    SetStatusPanel(1, QStringLiteral("Total Size: %1 bytes (%2 KB)").arg(total).arg(total / 1024));
}

// ------------------------------------------------------------- navigation

void TMainForm::NavBarButtonClick(QObject *sender)
{
    // Both page actions and navigation buttons carry a "tag" property; a sender without one is
    // ignored.
    const QVariant tag = sender ? sender->property("tag") : QVariant();
    if (tag.isValid())
        ShowPage(tag.toInt());
}

void TMainForm::ShowPage(int tag)
{
    // A tag outside the stack is ignored.
    if (tag < 0 || tag >= fPages->count())
        return;
    fPages->setCurrentIndex(tag);
    // Its navigation button follows the action.
    if (QAction *action = PageAction(tag))
        action->setChecked(true);
    // The keyboard goes to the page: its first control that takes it.
    QWidget *page = fPages->currentWidget();
    // Walks the focus chain from the page to its first enabled, visible, Tab-reachable descendant.
    // It stops when the chain returns to the page or ends.
    QWidget *first = page->nextInFocusChain();
    while (first && first != page &&
           !(page->isAncestorOf(first) && first->isEnabled() && first->isVisibleTo(page) &&
             (first->focusPolicy() & Qt::TabFocus)))
        first = first->nextInFocusChain();
    if (first && first != page)
        first->setFocus(Qt::OtherFocusReason);
    if (tag == FilesPageIndex) {
        // Files may have changed on the disk meanwhile.
        fFileSizes->Clear();
        StatusBarFilesInfo();
    }
    // Emitted even when the page was already the current one.
    Q_EMIT pageShown(tag);
}

int TMainForm::ActivePage() const
{
    return fPages->currentIndex();
}

// For a tabbed page this is the current tab, which gives context help its topic.
QWidget *TMainForm::ActiveSubPage() const
{
    QWidget *page = fPages->currentWidget();
    for (QTabWidget *tabs : {fImagesTabs, fThumbsTabs, fGalleryTabs}) {
        if (page->isAncestorOf(tabs))
            return tabs->currentWidget();
    }
    return page;
}

// ------------------------------------------------------------- busy state

void TMainForm::DisableAllControls()
{
    // Only actions enabled right now are recorded, so EnableAllControls re-enables those and
    // leaves actions that were already disabled off.
    fDisabledActions.clear();
    const QList<QAction *> actions = findChildren<QAction *>();
    for (QAction *a : actions) {
        if (a->isEnabled()) {
            a->setEnabled(false);
            fDisabledActions << a;
        }
    }
    for (QWidget *w : {static_cast<QWidget *>(menuBar()), static_cast<QWidget *>(fToolBar), fNavBar,
                       static_cast<QWidget *>(statusBar())})
        w->setEnabled(false);
    // Every page but the progress of the build and its Cancel button.
    for (int i = 0; i < fPages->count(); ++i) {
        // The Build page stays enabled, so its progress and Cancel button remain usable.
        if (fPages->widget(i) != fBuildPage)
            fPages->widget(i)->setEnabled(false);
    }
    fBuildPage->SetBuilding(true);
}

void TMainForm::EnableAllControls()
{
    for (QWidget *w : {static_cast<QWidget *>(menuBar()), static_cast<QWidget *>(fToolBar), fNavBar,
                       static_cast<QWidget *>(statusBar())})
        w->setEnabled(true);
    // Every page is re-enabled, the Build page included.
    for (int i = 0; i < fPages->count(); ++i)
        fPages->widget(i)->setEnabled(true);
    fBuildPage->SetBuilding(false);
    for (QAction *a : std::as_const(fDisabledActions))
        a->setEnabled(true);
    fDisabledActions.clear();
}

void TMainForm::BuildStarted(TBuildCommand command)
{
    // Remembered so the keyboard can go back to this control after the build.
    fFocusBeforeBuild = QApplication::focusWidget();
    DisableAllControls();
    // The animation runs for full gallery builds only.
    if (command == TBuildCommand::Gallery)
        fBuildPage->SetAnimation(true);
    // With every control disabled the window itself takes the keys, so
    // Escape reaches it.
    setFocus(Qt::OtherFocusReason);
}

void TMainForm::BuildFinished(TBuildCommand, TBuildOutcome outcome)
{
    fBuildPage->SetAnimation(false);
    if (outcome == TBuildOutcome::Cancelled) {
        // A cancelled build shows how many images and thumbnails it built before it stopped.
        const TBuildSummary &summary = fBuilder->LastResult().Summary;
        fBuildPage->ShowCancelled(summary.ImagesBuilt, summary.ThumbsBuilt);
    }
    EnableAllControls();
    // Undo and Redo follow the steps there are, not the state they had.
    fActions.Undo->setEnabled(fHistory->Stack().canUndo());
    fActions.Redo->setEnabled(fHistory->Stack().canRedo());
    // Focus goes back only to a control still in this window and enabled.
    if (fFocusBeforeBuild && fFocusBeforeBuild->window() == this && fFocusBeforeBuild->isEnabled())
        fFocusBeforeBuild->setFocus(Qt::OtherFocusReason);
    if (fCloseAfterBuild) {
        // The user closed the window and chose to stop the build: the
        // window closes now, asking about unsaved changes as ever.
        fCloseAfterBuild = false;
        // Queued so that the close runs after this handler returns. closeEvent then finds no build
        // running and asks about unsaved changes.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

// ----------------------------------------------------------------- events

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees every key before its controls do.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Every key pressed anywhere in this window is recorded.
        fLastKeyPressed = key->key();
        // Escape during a build only requests a cancel; the key still goes on to its target.
        if (key->key() == Qt::Key_Escape && fBuilder->Running())
            fBuilder->RequestCancel();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (fBuilder->Running()) {
        // The build stops first; the window closes when it has.
        event->ignore();
        // fCloseAfterBuild stops a second close from asking again while the cancel is pending.
        if (!fCloseAfterBuild &&
            fDialogs->AskYesNo(QStringLiteral("A build is running. Do you want to cancel it and close the window?"))) {
            fCloseAfterBuild = true;
            fBuilder->Cancel(true);
        }
        return;
    }
    if (!fCommands->QueryClose()) {
        event->ignore();
        return;
    }
    // Preview files are removed and the geometry is saved only once the close is accepted.
    fInstanceFiles->RemovePreviewFiles();
    SaveWindowGeometry();
    event->accept();
}

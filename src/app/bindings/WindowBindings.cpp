#include "app/window/MainWindow.h"

#include "app/bindings/SettingBindings.h"
#include "app/commands/ProjectCommands.h"
#include "app/commands/TemplateCommands.h"
#include "app/files/FilesPage.h"
#include "app/pages/ThumbnailsPage.h"
#include "app/previews/PreviewSource.h"
#include "app/previews/ThumbnailPreview.h"
#include "project/ModernPreset.h"
#include "project/ProjectDocument.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QStackedWidget>
#include <QTabWidget>

void TMainForm::MakeBindings()
{
    // What the previews and the frame chooser show: the file selected on
    // the Files page, else the sample picture.
    const auto picture = [this] { return SelectedPicture(*fFilesPage, *fDocument, *fInstanceFiles); };
    fBindings = new TSettingBindings(*fPages, {*fDocument, *fDialogs, *fInstanceFiles}, picture, this);

    fTemplates = new TTemplateCommands(
        findChild<QComboBox *>(QStringLiteral("TemplateCombo")), *fDocument, *fDialogs,
        [this] { return fCommands->TemplateFile(); }, this);
    connect(findChild<QAbstractButton *>(QStringLiteral("SaveTemplateButton")), &QAbstractButton::clicked, fTemplates,
            &TTemplateCommands::SaveTemplateButtonClick);
    connect(findChild<QAbstractButton *>(QStringLiteral("DeleteTemplateButton")), &QAbstractButton::clicked, fTemplates,
            &TTemplateCommands::DeleteTemplateButtonClick);
    // Like a colour template, a set of values applied at once; the controls
    // follow through the document.
    connect(findChild<QAbstractButton *>(QStringLiteral("ModernPagesButton")), &QAbstractButton::clicked, this, [this] {
        for (const auto &[name, value] : ModernPagesSettings())
            fDocument->SetValue(name, value);
    });

    // The thumbnail preview follows the settings marked for it (through the
    // document), the file selected on the Files page and that file's
    // rotation and flips; it is drawn when its page comes into sight.
    fThumbnailPreview = new TThumbnailPreview(fThumbnailsPage->ThumbImageEn, *fDocument, picture, this);
    connect(fFilesPage, &TFilesPage::selectionChanged, fThumbnailPreview, &TThumbnailPreview::SelectionChanged);
    connect(fDocument, &TProjectDocument::filesReset, fThumbnailPreview, &TThumbnailPreview::SelectionChanged);
    connect(fDocument, &TProjectDocument::fileChanged, fThumbnailPreview, [this](int row) {
        if (row == SelectedFileRow(*fFilesPage, *fDocument))
            fThumbnailPreview->Invalidate();
    });
    connect(this, &TMainForm::pageShown, fThumbnailPreview, &TThumbnailPreview::Refresh);
    connect(fThumbsTabs, &QTabWidget::currentChanged, fThumbnailPreview, &TThumbnailPreview::Refresh);
}

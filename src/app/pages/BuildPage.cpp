#include "app/pages/BuildPage.h"

#include "app/window/MakeControls.h"
#include "controls/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>

TBuildPage::TBuildPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BuildTabSheet"));
    SetHelpTopic(this, 1016);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QGroupBox *group = MakeGroup(this, QStringLiteral("Build"));
    layout->addWidget(group, 1);
    auto *inner = new QVBoxLayout(group);

    inner->addWidget(
        MakeRadioGroup(group, "OverwriteImgRadio", QStringLiteral("Existing Files"), "OverwriteImages", 4));
    Forecast = new QLabel(group);
    Forecast->setObjectName(QStringLiteral("ForecastLabel"));
    Forecast->setAccessibleName(QStringLiteral("Update forecast"));
    KeepReadableWhenDisabled(Forecast);
    inner->addWidget(Forecast);
    auto *row = new QHBoxLayout;
    QGroupBox *encoding = MakeGroup(group, QStringLiteral(" Output HTML files encoding "));
    auto *encodingLayout = new QHBoxLayout(encoding);
    QComboBox *list = MakeList(encoding, "HTMLFilesEncoding", "HTMLFilesEncoding", QString());
    list->setAccessibleName(QStringLiteral("Output HTML files encoding"));
    encodingLayout->addWidget(list);
    encodingLayout->addStretch(1);
    row->addWidget(encoding, 1);
    OpenTargetFolderButton =
        MakeButton(group, "OpenTargetFolderButton", QStringLiteral("Open Target Folder"),
                   QStringLiteral("Open the target folder in the file manager"), QStringLiteral("open-target-folder"));
    row->addWidget(OpenTargetFolderButton, 0, Qt::AlignBottom);
    inner->addLayout(row);

    QGroupBox *job = MakeGroup(group, QStringLiteral("Build Progress"), "JobGroup");
    auto *grid = new QGridLayout(job);
    const struct
    {
        const char *Name;
        const char *Caption;
    } kLabels[] = {
        {"ImagesLabel", "Images:"},          {"ThumbsLabel", "Thumbnails:"},
        {"ImagePagesLabel", "Image pages:"}, {"ThumbPagesLabel", "Thumbnail pages:"},
        {"CSSLabel", "Style sheet:"},
    };
    for (int i = 0; i < 5; ++i) {
        fLabels[i] = new QLabel(QStringLiteral("N/A"), job);
        fLabels[i]->setObjectName(QLatin1String(kLabels[i].Name));
        auto *caption = new QLabel(QLatin1String(kLabels[i].Caption), job);
        fLabels[i]->setAccessibleName(caption->text().chopped(1));
        KeepReadableWhenDisabled(fLabels[i]);
        KeepReadableWhenDisabled(caption);
        grid->addWidget(caption, i, 0);
        grid->addWidget(fLabels[i], i, 1);
    }
    Animation = new QLabel(job);
    Animation->setObjectName(QStringLiteral("BuildAnimation"));
    Animation->setAccessibleName(QStringLiteral("Building"));
    fMovie = new QMovie(QStringLiteral(":/animation/cogs.gif"), QByteArray(), this);
    Animation->setMovie(fMovie);
    fMovie->jumpToFrame(0);
    Animation->setFixedSize(fMovie->currentImage().size().expandedTo(QSize(16, 16)));
    Animation->hide();
    grid->addWidget(Animation, 0, 2, 5, 1, Qt::AlignRight | Qt::AlignVCenter);
    ProgressBar = new QProgressBar(job);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setAccessibleName(QStringLiteral("Build progress"));
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    KeepReadableWhenDisabled(ProgressBar);
    grid->addWidget(ProgressBar, 5, 0, 1, 3);
    ShowWhenReady = MakeCheck(job, "ShowWhenReady", QStringLiteral("Show gallery in default browser when ready"));
    ShowWhenReady->setChecked(true);
    grid->addWidget(ShowWhenReady, 6, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    inner->addWidget(job, 1);

    auto *buttons = new QHBoxLayout;
    BuildImagesBtn = MakeButton(this, "BuildImagesBtn", QStringLiteral("Images"), QStringLiteral("Build Images"),
                                QStringLiteral("build-images"));
    BuildThumbsBtn = MakeButton(this, "BuildThumbsBtn", QStringLiteral("Thumbnails"),
                                QStringLiteral("Build Thumbnails"), QStringLiteral("build-thumbnails"));
    BuildAllBtn = MakeButton(this, "BuildAllBtn", QStringLiteral("Build Gallery"), QStringLiteral("Build Gallery"),
                             QStringLiteral("build-gallery"));
    BuildAllBtn->setDefault(true);
    // Read out as what they do, not by their short captions.
    BuildImagesBtn->setAccessibleName(QStringLiteral("Build Images"));
    BuildThumbsBtn->setAccessibleName(QStringLiteral("Build Thumbnails"));
    buttons->addStretch(1);
    buttons->addWidget(BuildImagesBtn);
    buttons->addWidget(BuildThumbsBtn);
    buttons->addWidget(BuildAllBtn);
    layout->addLayout(buttons);
}

QLabel *TBuildPage::ProgressLabel(TProgressKind kind) const
{
    const int i = int(kind) - 1;
    return i >= 0 && i < 5 ? fLabels[i] : nullptr;
}

void TBuildPage::ClearProgress()
{
    for (QLabel *label : fLabels)
        label->setText(QStringLiteral("N/A"));
}

void TBuildPage::ShowProgress(TProgressKind kind, int current, int total, bool done)
{
    if (QLabel *label = ProgressLabel(kind))
        label->setText(ProgressText(kind, current, total, done));
    if (done) {
        ProgressBar->setValue(0);
    } else {
        ProgressBar->setMaximum(std::max(total, 1));
        ProgressBar->setValue(std::clamp(current, 0, std::max(total, 1)));
    }
}

void TBuildPage::SetAnimation(bool running)
{
    if (running) {
        Animation->show();
        fMovie->start();
    } else {
        fMovie->stop();
        Animation->hide();
    }
}

void TBuildPage::UpdateForecast()
{
    const QString text = ForecastSource ? ForecastSource() : QString();
    Forecast->setText(text);
    Forecast->setVisible(!text.isEmpty());
}

void TBuildPage::showEvent(QShowEvent *event)
{
    UpdateForecast();
    QWidget::showEvent(event);
}

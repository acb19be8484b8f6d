/*
 * Builds the Build page: settings that a build reads, a progress group with five counters, an
 * animation, a progress bar with Cancel, the show-when-ready check, the picture memory limit and a
 * row of build command buttons. While a build runs, ShowProgress records each kind's current
 * count, total and whether it is still working in fCurrent, fTotals and fWorking. ShowCancelled
 * reads those arrays to write the final counts, and ClearProgress resets the labels and the
 * working flags. SetBuilding switches the controls between idle and running. The forecast label's
 * text comes from the ForecastSource callback each time the page is shown.
 */
#include "app/pages/BuildPage.h"

#include "app/window/MakeControls.h"
#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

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

    // What a build reads from the page, disabled while it runs.
    fSettings = new QWidget(group);
    auto *settings = new QVBoxLayout(fSettings);
    settings->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(fSettings);
    settings->addWidget(
        MakeRadioGroup(fSettings, "OverwriteImgRadio", QStringLiteral("Existing Files"), "OverwriteImages", 4));
    // The forecast sits inside fSettings, so SetBuilding disables it together with the other
    // settings while a build runs.
    Forecast = new QLabel(fSettings);
    Forecast->setObjectName(QStringLiteral("ForecastLabel"));
    Forecast->setAccessibleName(QStringLiteral("Update forecast"));
    KeepReadableWhenDisabled(Forecast);
    settings->addWidget(Forecast);
    auto *row = new QHBoxLayout;
    QGroupBox *encoding = MakeGroup(fSettings, QStringLiteral(" Output HTML files encoding "));
    auto *encodingLayout = new QHBoxLayout(encoding);
    QComboBox *list = MakeList(encoding, "HTMLFilesEncoding", "HTMLFilesEncoding", QString());
    list->setAccessibleName(QStringLiteral("Output HTML files encoding"));
    encodingLayout->addWidget(list);
    encodingLayout->addStretch(1);
    row->addWidget(encoding, 1);
    OpenTargetFolderButton =
        MakeButton(fSettings, "OpenTargetFolderButton", QStringLiteral("Open Target Folder"),
                   QStringLiteral("Open the target folder in the file manager"), QStringLiteral("open-target-folder"));
    row->addWidget(OpenTargetFolderButton, 0, Qt::AlignBottom);
    settings->addLayout(row);

    QGroupBox *job = MakeGroup(group, QStringLiteral("Build Progress"), "JobGroup");
    auto *grid = new QGridLayout(job);
    // The row order here must match TProgressKind minus one: ProgressLabel maps a kind to
    // fLabels[int(kind) - 1], and ShowCancelled indexes kWhat the same way.
    const struct
    {
        const char *Name;
        const char *Caption;
    } kLabels[] = {
        {"ImagesLabel", "Images:"},          {"ThumbsLabel", "Thumbnails:"},
        {"ImagePagesLabel", "Image pages:"}, {"ThumbPagesLabel", "Thumbnail pages:"},
        {"CSSLabel", "Style sheet:"},
    };
    // Five rows, one for each entry of kLabels and each index ProgressLabel accepts.
    for (int i = 0; i < 5; ++i) {
        fLabels[i] = new QLabel(QStringLiteral("N/A"), job);
        fLabels[i]->setObjectName(QLatin1String(kLabels[i].Name));
        auto *caption = new QLabel(QLatin1String(kLabels[i].Caption), job);
        // The caption without its trailing colon: "Images:" gives the accessible name "Images".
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
    // Showing the first frame gives currentImage a size, and the label's fixed size is taken from
    // that size, at least 16 by 16 pixels.
    fMovie->jumpToFrame(0);
    Animation->setFixedSize(fMovie->currentImage().size().expandedTo(QSize(16, 16)));
    Animation->hide();
    // Spans rows 0 to 4 of column 2, beside the five counters.
    grid->addWidget(Animation, 0, 2, 5, 1, Qt::AlignRight | Qt::AlignVCenter);
    ProgressBar = new QProgressBar(job);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setAccessibleName(QStringLiteral("Build progress"));
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    KeepReadableWhenDisabled(ProgressBar);
    grid->addWidget(ProgressBar, 5, 0, 1, 3);
    CancelBtn = MakeButton(job, "CancelBuildBtn", QStringLiteral("Cancel"), QStringLiteral("Stop the build (Esc)"));
    CancelBtn->setAccessibleName(QStringLiteral("Cancel build"));
    CancelBtn->setFocusPolicy(Qt::NoFocus);
    // Its place is kept while hidden, so the progress bar does not jump.
    QSizePolicy keep = CancelBtn->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    CancelBtn->setSizePolicy(keep);
    CancelBtn->hide();
    grid->addWidget(CancelBtn, 5, 3);
    ShowWhenReady = MakeCheck(job, "ShowWhenReady", QStringLiteral("Show gallery in default browser when ready"));
    ShowWhenReady->setChecked(true);
    grid->addWidget(ShowWhenReady, 6, 0, 1, 3);
    MemoryLimit = MakeSpin(job, "MemoryLimitSpinEdit", "MemoryLimit",
                           QStringLiteral("Memory the image jobs may fill with decoded pictures at once, in megabytes; "
                                          "0 takes half of the machine's memory. Jobs wait for it rather than swap."),
                           256, 7);
    auto *memoryRow = new QHBoxLayout;
    fMemoryLabel = MakeLabel(job, QStringLiteral("&Memory for pictures (MB, 0 = automatic):"), MemoryLimit);
    memoryRow->addWidget(fMemoryLabel);
    memoryRow->addWidget(MemoryLimit);
    memoryRow->addStretch(1);
    grid->addLayout(memoryRow, 7, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    // The rows stay together at the top; a taller window leaves room below.
    grid->setRowStretch(8, 1);
    inner->addWidget(job, 1);

    fButtons = new QWidget(this);
    auto *buttons = new QHBoxLayout(fButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    // Makes each command button the same way, with text beside the icon and an icon side derived
    // from 16.
    const auto commandButton = [this](const char *name, const QString &caption) {
        auto *button = new QToolButton(fButtons);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
        button->setAccessibleName(caption);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        const int side = IconSide(button, 16);
        button->setIconSize(QSize(side, side));
        button->setFocusPolicy(Qt::StrongFocus);
        return button;
    };
    BuildImagesBtn = commandButton("BuildImagesBtn", QStringLiteral("Images"));
    BuildThumbsBtn = commandButton("BuildThumbsBtn", QStringLiteral("Thumbnails"));
    BuildAllBtn = commandButton("BuildAllBtn", QStringLiteral("Build Gallery"));
    // Read out as what they do, not by their short captions.
    BuildImagesBtn->setAccessibleName(QStringLiteral("Build Images"));
    BuildThumbsBtn->setAccessibleName(QStringLiteral("Build Thumbnails"));
    buttons->addStretch(1);
    buttons->addWidget(BuildImagesBtn);
    buttons->addWidget(BuildThumbsBtn);
    buttons->addWidget(BuildAllBtn);
    layout->addWidget(fButtons);
}

QLabel *TBuildPage::ProgressLabel(TProgressKind kind) const
{
    // Kind values 1 to 5 map to indices 0 to 4; for example, kind value 3 gives index 2, the image
    // pages label. Any other value, such as 0 or 6, gives nullptr.
    const int i = int(kind) - 1;
    return i >= 0 && i < 5 ? fLabels[i] : nullptr;
}

void TBuildPage::ClearProgress()
{
    for (QLabel *label : fLabels)
        label->setText(QStringLiteral("N/A"));
    for (bool &working : fWorking)
        working = false;
}

void TBuildPage::ShowProgress(TProgressKind kind, int current, int total, bool done)
{
    // A kind without a label still moves the progress bar but records nothing in the arrays.
    if (QLabel *label = ProgressLabel(kind)) {
        label->setText(ProgressText(kind, current, total, done));
        const int i = int(kind) - 1;
        fWorking[i] = !done;
        fTotals[i] = total;
        fCurrent[i] = current;
    }
    // A finished kind empties the bar until the next report arrives.
    if (done) {
        ProgressBar->setValue(0);
    } else {
        // The maximum is kept at least 1, because a range of 0 to 0 turns a QProgressBar into a
        // busy indicator. The clamp keeps the value inside the range: current 12 of total 10 shows
        // 10, and a total of 0 shows 0 of 1.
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

void TBuildPage::SetBuilding(bool building)
{
    // Disabling the two container widgets disables the settings and the command buttons inside
    // them as well.
    fSettings->setEnabled(!building);
    fButtons->setEnabled(!building);
    ShowWhenReady->setEnabled(!building);
    // A running build has read its memory budget already.
    fMemoryLabel->setEnabled(!building);
    MemoryLimit->setEnabled(!building);
    // Cancel is only shown and usable while building; its retained size keeps the layout steady in
    // both states.
    CancelBtn->setVisible(building);
    CancelBtn->setEnabled(building);
}

void TBuildPage::ShowCancelled(int imagesBuilt, int thumbsBuilt)
{
    // Only kinds still marked working get the cancelled text; kinds that finished keep the text of
    // their last report.
    for (int i = 0; i < 5; ++i) {
        if (!fWorking[i])
            continue;
        fWorking[i] = false;
        const auto kind = TProgressKind(i + 1);
        // The file under way when the cancel came was not made; pages are
        // written one by one.
        int made = std::max(fCurrent[i] - 1, 0);
        // For images and thumbnails, the counts given by the caller replace the estimate taken
        // from the last report.
        if (kind == TProgressKind::Images)
            made = imagesBuilt;
        else if (kind == TProgressKind::Thumbs)
            made = thumbsBuilt;
        // Indexed by i, in the same order as the label rows.
        static const char *const kWhat[] = {"Images", "Thumbnails", "Image Pages", "Thumbnail Pages", "CSS Files"};
        fLabels[i]->setText(
            QStringLiteral("Cancelled - %1/%2 %3 built.").arg(made).arg(fTotals[i]).arg(QLatin1String(kWhat[i])));
    }
    ProgressBar->setValue(0);
}

void TBuildPage::UpdateForecast()
{
    // Without a source the text is empty, and the label is hidden.
    const QString text = ForecastSource ? ForecastSource() : QString();
    Forecast->setText(text);
    Forecast->setVisible(!text.isEmpty());
}

void TBuildPage::showEvent(QShowEvent *event)
{
    // The forecast is worked out again each time the page appears, before the base class handles
    // the event.
    UpdateForecast();
    QWidget::showEvent(event);
}

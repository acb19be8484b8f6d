#pragma once

#include "builder/BuildHost.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QMovie;
class QProgressBar;
class QPushButton;
class QToolButton;
class TSpinEdit;

// The page "Build Gallery": what to do with existing files, the encoding
// of the pages, the progress of a build and the three build buttons.
class TBuildPage : public QWidget
{
    Q_OBJECT

public:
    explicit TBuildPage(QWidget *parent = nullptr);

    // Every progress label shows "N/A".
    void ClearProgress();
    // A progress report: the label of its kind and the progress bar.
    void ShowProgress(TProgressKind kind, int current, int total, bool done);
    // The build animation, shown and playing, or hidden.
    void SetAnimation(bool running);
    // While a build runs only the progress and the Cancel button are
    // enabled on the page; the Cancel button shows only then.
    void SetBuilding(bool building);
    // After a cancel: the labels of the stages that were under way read
    // "Cancelled" with how many were made ("Cancelled - 16/20 Images
    // built.").
    void ShowCancelled(int imagesBuilt, int thumbsBuilt);

    // The progress label of a kind (1 images ... 5 style sheet).
    QLabel *ProgressLabel(TProgressKind kind) const;

    // What an update build would do ("12 images, 12 thumbnails, 3 pages to
    // make; 488 up to date"), asked for whenever the page is shown.
    std::function<QString()> ForecastSource;
    void UpdateForecast();
    QLabel *Forecast;

    QPushButton *OpenTargetFolderButton;
    QLabel *Animation;
    QProgressBar *ProgressBar;
    QCheckBox *ShowWhenReady;
    QPushButton *CancelBtn;
    // They show the window's build actions (QToolButton::setDefaultAction).
    QToolButton *BuildImagesBtn;
    QToolButton *BuildThumbsBtn;
    QToolButton *BuildAllBtn;
    TSpinEdit *MemoryLimit;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *fLabels[5];
    // Per kind: a stage reported work and has not reported its end; the
    // total it reported.
    bool fWorking[5] = {};
    int fTotals[5] = {};
    int fCurrent[5] = {};
    QWidget *fSettings = nullptr;
    QWidget *fButtons = nullptr;
    QLabel *fMemoryLabel = nullptr;
    QMovie *fMovie;
};

#pragma once

#include "builder/BuildHost.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QMovie;
class QProgressBar;
class QPushButton;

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
    QPushButton *BuildImagesBtn;
    QPushButton *BuildThumbsBtn;
    QPushButton *BuildAllBtn;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *fLabels[5];
    QMovie *fMovie;
};

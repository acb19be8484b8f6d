/*
 * Builds the add-files dialog's preview pane from a check box, a preview image and a details
 * label, and shows one file at a time. ShowFile keeps the name and runs Refresh only when the name
 * differs. Refresh empties the details and then either clears the picture or starts loading it.
 * When the load ends, the preview's loaded signal runs ShowDetails, which writes the picture's
 * pixel size and the file's size. Toggling the check box also runs Refresh, so turning the preview
 * off clears the pane at once and turning it on loads the same file again.
 */
#include "app/files/FilePreviewPane.h"

#include "app/previews/PreviewImage.h"
#include "project/FileNames.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

TFilePreviewPane::TFilePreviewPane(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FilePreviewPane"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PreviewCheck = new QCheckBox(QStringLiteral("Preview"), this);
    PreviewCheck->setObjectName(QStringLiteral("PreviewCheck"));
    PreviewCheck->setChecked(true);
    layout->addWidget(PreviewCheck);
    Preview = new TPreviewImage(this);
    Preview->setMinimumSize(180, 150);
    layout->addWidget(Preview, 1);
    Details = new QLabel(this);
    Details->setObjectName(QStringLiteral("Details"));
    Details->setWordWrap(true);
    Details->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Two text lines tall, as many as the size and KB lines take, so the pane keeps its height
    // when the details come and go.
    Details->setMinimumHeight(2 * fontMetrics().height());
    layout->addWidget(Details);

    connect(Preview, &TPreviewImage::loaded, this, &TFilePreviewPane::ShowDetails);
    connect(PreviewCheck, &QCheckBox::toggled, this, &TFilePreviewPane::Refresh);
}

void TFilePreviewPane::ShowFile(const QString &fileName)
{
    // Moving over the same file again reloads nothing; the check box reaches Refresh directly,
    // without this test.
    if (fileName == fFileName)
        return;
    fFileName = fileName;
    Refresh();
}

void TFilePreviewPane::Refresh()
{
    Details->clear();
    if (fFileName.isEmpty() || !QFileInfo(fFileName).isFile() || !PreviewCheck->isChecked()) {
        Preview->Clear();
        return;
    }
    if (IsMovieFileName(fFileName))
        Preview->LoadFromMediaFile(TFileInfo(fFileName), QString());
    else
        // The file as a viewer shows it: no project decides its turn yet.
        Preview->LoadFromFile(fFileName, 0, TPreviewFlips(), true);
}

void TFilePreviewPane::ShowDetails(bool ok)
{
    if (!ok) {
        Details->clear();
        return;
    }
    const QSize size = Preview->FullSize();
    // The size of the file the preview loaded, in bytes over 1024 with one decimal: 1536 bytes
    // shows as 1.5 KB.
    const double kilobytes = double(QFileInfo(Preview->FileName()).size()) / 1024.0;
    Details->setText(QStringLiteral("%1 x %2 pixels\n%3 KB")
                         .arg(size.width())
                         .arg(size.height())
                         .arg(QString::asprintf("%.1f", kilobytes)));
}
